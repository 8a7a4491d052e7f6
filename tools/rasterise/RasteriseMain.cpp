// Rasterises our SVG artwork with JUCE's own SVG parser, the one the editor draws it with:
//   torvel_rasterise --png in.svg out.png           the image at the SVG's own width and height
//   torvel_rasterise --sheet out.png [--zoom=4] a.svg b.svg ...
//                                                   a labelled contact sheet, to look at a family of icons together
#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
struct Svg
{
    std::unique_ptr<juce::Drawable> drawable;
    juce::Rectangle<float> canvas; // the document's width and height
};

Svg load (const juce::File& file)
{
    Svg svg;
    const auto xml = juce::parseXML (file);
    if (xml == nullptr || !xml->hasTagName ("svg"))
        return svg;
    svg.drawable = juce::Drawable::createFromSVG (*xml);
    auto width = (float)xml->getDoubleAttribute ("width");
    auto height = (float)xml->getDoubleAttribute ("height");
    if (width <= 0.0f || height <= 0.0f)
    {
        const auto viewBox = juce::StringArray::fromTokens (xml->getStringAttribute ("viewBox"), " ,", "");
        if (viewBox.size() == 4)
        {
            width = viewBox[2].getFloatValue();
            height = viewBox[3].getFloatValue();
        }
    }
    svg.canvas = { juce::jmax (1.0f, width), juce::jmax (1.0f, height) };
    return svg;
}

bool writePng (const juce::Image& image, const juce::File& out)
{
    out.deleteFile();
    juce::FileOutputStream stream (out);
    juce::PNGImageFormat png;
    return stream.openedOk() && png.writeImageToStream (image, stream);
}

int rasterise (const juce::File& in, const juce::File& out)
{
    const auto svg = load (in);
    if (svg.drawable == nullptr)
    {
        std::cerr << "cannot parse " << in.getFullPathName() << "\n";
        return 1;
    }
    juce::Image image (juce::Image::ARGB, (int)std::ceil (svg.canvas.getWidth()),
                       (int)std::ceil (svg.canvas.getHeight()), true);
    juce::Graphics g (image);
    svg.drawable->draw (g, 1.0f);
    return writePng (image, out) ? 0 : 1;
}

int sheet (const juce::File& out, float zoom, const juce::Array<juce::File>& files)
{
    constexpr int columns = 6;
    const int cell = juce::roundToInt (40.0f * zoom) + 20;
    const int label = 28;
    const int rows = (files.size() + columns - 1) / columns;
    juce::Image image (juce::Image::RGB, columns * cell, juce::jmax (1, rows) * (cell + label), true);
    juce::Graphics g (image);
    g.fillAll (juce::Colour (0xfffffaf9));
    int failures = 0;
    for (int i = 0; i < files.size(); ++i)
    {
        const juce::Rectangle<float> area ((float)((i % columns) * cell), (float)((i / columns) * (cell + label)),
                                           (float)cell, (float)cell);
        const auto svg = load (files[i]);
        g.setColour (juce::Colours::lightgrey);
        g.drawRect (area.reduced (4.0f), 1.0f);
        if (svg.drawable != nullptr)
        {
            // The icon at its own size times the zoom, centred; its canvas outlined, so the ink's size shows.
            const auto canvas = svg.canvas * zoom;
            const auto placed = canvas.withCentre (area.getCentre());
            g.setColour (juce::Colour (0x400000ff));
            g.drawRect (placed, 1.0f);
            svg.drawable->draw (g, 1.0f,
                                juce::AffineTransform::scale (zoom).translated (placed.getX(), placed.getY()));
        }
        else
        {
            ++failures;
            g.setColour (juce::Colours::red);
            g.drawLine ({ area.getTopLeft(), area.getBottomRight() }, 2.0f);
        }
        g.setColour (juce::Colours::black);
        g.setFont (12.0f);
        g.drawFittedText (files[i].getFileNameWithoutExtension() + juce::String::formatted (
                              " %gx%g", (double)svg.canvas.getWidth(), (double)svg.canvas.getHeight()),
                          area.withY (area.getBottom()).withHeight ((float)label).toNearestInt(),
                          juce::Justification::centredTop, 2);
    }
    return writePng (image, out) && failures == 0 ? 0 : 1;
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (argv[i]);

    const auto cwd = juce::File::getCurrentWorkingDirectory();
    if (args.size() == 3 && args[0] == "--png")
        return rasterise (cwd.getChildFile (args[1]), cwd.getChildFile (args[2]));

    if (args.size() >= 3 && args[0] == "--sheet")
    {
        float zoom = 4.0f;
        juce::Array<juce::File> files;
        for (int i = 2; i < args.size(); ++i)
        {
            if (args[i].startsWith ("--zoom="))
                zoom = juce::jlimit (0.25f, 16.0f, args[i].fromFirstOccurrenceOf ("=", false, false).getFloatValue());
            else
                files.add (cwd.getChildFile (args[i]));
        }
        return sheet (cwd.getChildFile (args[1]), zoom, files);
    }

    std::cerr << "usage: torvel_rasterise --png in.svg out.png\n"
                 "       torvel_rasterise --sheet out.png [--zoom=4] a.svg b.svg ...\n";
    return 2;
}
