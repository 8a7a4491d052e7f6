// Rasterises our SVG artwork with JUCE's own SVG parser, the one the editor draws it with:
//   torvel_rasterise --png in.svg out.png           the image at the SVG's own width and height
//   torvel_rasterise --sheet out.png [--zoom=4] a.svg b.svg ...
//                                                   a labelled contact sheet, to look at a family of icons together
#include "PngFile.h"
#include "ToolArguments.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
const char* usage = "usage: torvel_rasterise --png in.svg out.png\n"
                    "       torvel_rasterise --sheet out.png [--zoom=4] a.svg b.svg ...\n";

// The largest side drawn: beyond it an image would take more memory than anything we draw needs.
constexpr float largestSide = 16384.0f;

// load() sets either a drawable or a fault, never both, so callers must test the fault before they
// use the pointer. The canvas may be filled in beside a fault about the size.
struct Svg
{
    std::unique_ptr<juce::Drawable> drawable;
    juce::Rectangle<float> canvas; // the document's width and height
    juce::String fault;            // why it cannot be drawn as asked, when it cannot
};

Svg load (const juce::File& file)
{
    Svg svg;
    if (!file.existsAsFile())
    {
        svg.fault = "no such file";
        return svg;
    }
    juce::XmlDocument document (file);
    const auto xml = document.getDocumentElement();
    // A missing element and a recorded parse error are each enough to refuse.
    if (xml == nullptr || document.getLastParseError().isNotEmpty())
    {
        const auto error = document.getLastParseError();
        svg.fault = "not an XML document" + (error.isEmpty() ? juce::String() : " (" + error + ")");
        return svg;
    }
    if (!xml->hasTagName ("svg"))
    {
        svg.fault = "not an SVG document: its root element is <" + xml->getTagName() + ">";
        return svg;
    }
    auto width = (float)xml->getDoubleAttribute ("width");
    auto height = (float)xml->getDoubleAttribute ("height");
    // A missing attribute reads as 0. If either side is unusable, both come from the viewBox:
    // width 24 without a height and a viewBox of "0 0 48 32" give 48 x 32.
    if (width <= 0.0f || height <= 0.0f)
    {
        const auto viewBox = juce::StringArray::fromTokens (xml->getStringAttribute ("viewBox"), " ,", "");
        if (viewBox.size() == 4)
        {
            width = viewBox[2].getFloatValue();
            height = viewBox[3].getFloatValue();
        }
    }
    svg.canvas = { width, height };
    // Written as "not greater than 0" so that NaN is refused too. The size is settled before the
    // drawing is parsed or an image allocated.
    if (!(width > 0.0f && height > 0.0f))
        svg.fault = "has no width and height, nor a viewBox to take them from";
    else if (width > largestSide || height > largestSide)
        svg.fault = ToolArguments::show (width) + " x " + ToolArguments::show (height) + " is larger than " +
                    ToolArguments::show (largestSide) + " on a side";
    else
    {
        svg.drawable = juce::Drawable::createFromSVG (*xml);
        if (svg.drawable == nullptr)
            svg.fault = "JUCE's SVG parser makes nothing of it";
    }
    return svg;
}

int rasterise (const juce::File& in, const juce::File& out)
{
    const auto svg = load (in);
    if (svg.fault.isNotEmpty())
        return ToolArguments::fail (in.getFullPathName() + ": " + svg.fault);
    // Rounded up, so a canvas 24.5 wide gets 25 pixels and its last half is not cut off. The image
    // starts cleared, which leaves the background transparent.
    juce::Image image (juce::Image::ARGB, (int)std::ceil (svg.canvas.getWidth()),
                       (int)std::ceil (svg.canvas.getHeight()), true);
    juce::Graphics g (image);
    svg.drawable->draw (g, 1.0f);
    return writePngFile (image, out) ? 0 : ToolArguments::fail ("cannot write " + out.getFullPathName());
}

int sheet (const juce::File& out, float zoom, const juce::Array<juce::File>& files)
{
    // Every file is drawn, or none: the faults of all of them are told at once.
    std::vector<Svg> svgs;
    auto faulty = false;
    for (const auto& file : files)
    {
        svgs.push_back (load (file));
        if (svgs.back().fault.isNotEmpty())
        {
            std::cerr << file.getFullPathName() << ": " << svgs.back().fault << "\n";
            faulty = true;
        }
    }
    // The same status as ToolArguments::fail(), with the messages already printed.
    if (faulty)
        return 1;

    constexpr int columns = 6;
    // At zoom 4 a cell is 40 * 4 + 20 = 180 pixels, which makes the sheet 1080 wide.
    const int cell = juce::roundToInt (40.0f * zoom) + 20;
    const int label = 28;
    // Division rounded up: 7 files give (7 + 5) / 6 = 2 rows.
    const int rows = (files.size() + columns - 1) / columns;
    juce::Image image (juce::Image::RGB, columns * cell, juce::jmax (1, rows) * (cell + label), true);
    juce::Graphics g (image);
    g.fillAll (juce::Colour (0xfffffaf9));
    for (int i = 0; i < files.size(); ++i)
    {
        // Cells fill from left to right, then down: at zoom 4 the file with index 7 is in column 1
        // of row 1, at x 180 and y 180 + 28 = 208.
        const juce::Rectangle<float> area ((float)((i % columns) * cell), (float)((i / columns) * (cell + label)),
                                           (float)cell, (float)cell);
        // svgs has the order of files, and every drawable is set, since any fault has returned
        // above.
        const auto& svg = svgs[(size_t)i];
        g.setColour (juce::Colours::lightgrey);
        g.drawRect (area.reduced (4.0f), 1.0f);
        // The icon at its own size times the zoom, centred; its canvas outlined, so the ink's size shows.
        const auto canvas = svg.canvas * zoom;
        const auto placed = canvas.withCentre (area.getCentre());
        g.setColour (juce::Colour (0x400000ff));
        g.drawRect (placed, 1.0f);
        // Scaled first and moved second, so the offset is in sheet pixels. At zoom 4 a 24 x 16
        // icon becomes 96 x 64 and sits at 42, 58 in the first cell.
        svg.drawable->draw (g, 1.0f, juce::AffineTransform::scale (zoom).translated (placed.getX(), placed.getY()));
        g.setColour (juce::Colours::black);
        g.setFont (12.0f);
        // The name and the unscaled size go in the strip below the cell, on two lines at most.
        g.drawFittedText (
            files[i].getFileNameWithoutExtension() +
                juce::String::formatted (" %gx%g", (double)svg.canvas.getWidth(), (double)svg.canvas.getHeight()),
            area.withY (area.getBottom()).withHeight ((float)label).toNearestInt(), juce::Justification::centredTop, 2);
    }
    return writePngFile (image, out) ? 0 : ToolArguments::fail ("cannot write " + out.getFullPathName());
}
} // namespace

int main (int argc, char** argv)
{
    ToolArguments args (argc, argv);
    const auto png = args.flag ("--png");
    const auto sheetWanted = args.flag ("--sheet");
    const auto zoom = args.number ("--zoom", 0.25, 16.0);
    // Read after the flags and --zoom, so only file names and unknown options are left.
    const auto files = args.positionals();
    // Equal means both were given or neither.
    if (png == sheetWanted)
        args.fault ("give one of --png and --sheet");
    else if (png && files.size() != 2)
        args.fault ("--png takes two files, in.svg and out.png");
    else if (sheetWanted && files.size() < 2)
        args.fault ("--sheet takes out.png and at least one SVG file");
    // Tested apart from the file counts, so both faults can be told. A --zoom that number()
    // refused is empty here and gets no second message.
    if (png && zoom)
        args.fault ("--zoom: only --sheet takes it");
    if (args.failed())
        return args.refuse (usage);

    // Started only once the arguments are accepted; it has to outlive the drawing below, so it
    // stays in main().
    juce::ScopedJuceInitialiser_GUI juce;
    // Relative names are taken from the working directory; getChildFile() leaves an absolute path
    // as it is.
    const auto cwd = juce::File::getCurrentWorkingDirectory();
    if (png)
        return rasterise (cwd.getChildFile (files[0]), cwd.getChildFile (files[1]));

    juce::Array<juce::File> inputs;
    for (int i = 1; i < files.size(); ++i)
        inputs.add (cwd.getChildFile (files[i]));
    // The first file is the output and the rest are inputs, in the order they are laid out.
    return sheet (cwd.getChildFile (files[0]), (float)zoom.value_or (4.0), inputs);
}
