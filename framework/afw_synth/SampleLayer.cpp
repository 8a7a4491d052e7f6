#include "afw_synth/SampleLayer.h"

#include <cmath>
#include <limits>
#include <new>

namespace afw::synth
{
namespace
{
// JUCE's WAV and AIFF readers are uncompressed and take their length from the
// header, so a damaged or unfinished header can claim far more than the file
// holds; loading that would allocate and zero-fill gigabytes.
bool claimsMoreThanItsFileHolds (juce::AudioFormatReader& reader)
{
    const auto& format = reader.getFormatName();

    if ((format != "WAV file" && format != "AIFF file") || reader.input == nullptr)
        return false;

    const auto fileBytes = reader.input->getTotalLength();

    if (fileBytes < 0)
        return false;

    const auto bytesPerFrame = static_cast<juce::int64> (reader.numChannels) * (reader.bitsPerSample / 8);
    return bytesPerFrame > 0 && reader.lengthInSamples > fileBytes / bytesPerFrame;
}
} // namespace

void SampleLayer::setup (juce::AudioFormatReader* reader)
{
    constexpr auto maxLength = static_cast<juce::int64> (std::numeric_limits<int>::max() - extraSamples);

    if (reader == nullptr || reader->numChannels < 1 || !std::isfinite (reader->sampleRate) ||
        reader->sampleRate <= 0.0 || reader->lengthInSamples < 0 || reader->lengthInSamples > maxLength ||
        claimsMoreThanItsFileHolds (*reader))
    {
        makeEmpty();
        return;
    }

    sourceSampleRate = reader->sampleRate;

    const auto& metadata = reader->metadataValues;

    for (int i = 0; i < metadata.size(); ++i)
    {
        const auto& key = metadata.getAllKeys()[i];

        if (key == loopStartKey)
            loopStart = metadata.getAllValues()[i].getIntValue();
        else if (key == loopEndKey)
            loopEnd = metadata.getAllValues()[i].getIntValue();
    }

    length = static_cast<int> (reader->lengthInSamples);

    // Loop points past the end would read outside the material.
    if (loopStart > length || loopEnd > length)
    {
        makeEmpty();
        return;
    }

    try
    {
        buffer.setSize (2, length + extraSamples);
    }
    catch (const std::bad_alloc&)
    {
        makeEmpty();
        return;
    }

    buffer.clear();

    if (!reader->read (&buffer, 0, length + extraSamples, 0, true, true))
        makeEmpty();
}

void SampleLayer::clear()
{
    if (!buffer.hasBeenCleared())
        buffer.clear();

    loopStart = -1;
    loopEnd = -1;
    length = -1;
}

void SampleLayer::makeEmpty()
{
    clear();
    buffer.setSize (0, 0);
    sourceSampleRate = 0.0;
}
} // namespace afw::synth
