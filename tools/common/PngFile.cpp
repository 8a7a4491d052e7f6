/*
 * Writes the PNG to a temporary file, then moves that over the target; the inner scope closes the
 * stream first, so the move finds a finished file.
 */
#include "PngFile.h"

bool writePngFile (const juce::Image& image, const juce::File& file)
{
    if (!image.isValid())
        return false;
    juce::TemporaryFile temporary (file);
    {
        juce::FileOutputStream stream (temporary.getFile());
        juce::PNGImageFormat png;
        if (!stream.openedOk() || !png.writeImageToStream (image, stream))
            return false;
        stream.flush();
        if (stream.getStatus().failed())
            return false;
    }
    return temporary.overwriteTargetFileWithTemporary();
}
