/*
 * Checks the editor's resources in two places: the BinaryData table compiled into the program, and
 * the source files on disk under TF_RESOURCES_DIR. The first test counts table entries by kind,
 * then looks up listed names and decodes what it gets. The other two read the folder: each SVG is
 * parsed and walked for forbidden content, and each PNG in the images folder needs an SVG twin.
 */
#include "BinaryData.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace
{
juce::File resourcesFolder()
{
    return juce::File (TF_RESOURCES_DIR);
}

// Walks an SVG's elements and reports what JUCE's parser would ignore or misdraw, and what breaks recolouring by
// exact colour: text, filters, masks and style sheets or classes.
void findForbidden (const juce::XmlElement& element, juce::StringArray& problems)
{
    static const juce::StringArray forbiddenTags { "text", "tspan", "textPath", "filter", "mask", "style" };
    static const juce::StringArray forbiddenAttributes { "class", "style", "filter", "mask" };

    // The namespace prefix is dropped first, so <svg:text> is caught just like <text>. The match
    // is case-sensitive.
    if (forbiddenTags.contains (element.getTagNameWithoutNamespace()))
        problems.add ("<" + element.getTagName() + ">");
    for (int i = 0; i < element.getNumAttributes(); ++i)
        if (forbiddenAttributes.contains (element.getAttributeName (i)))
            problems.add (element.getAttributeName (i) + " on <" + element.getTagName() + ">");
    // Descends even below a forbidden element, so one pass collects the problems of the whole
    // tree.
    for (const auto* child : element.getChildIterator())
        findForbidden (*child, problems);
}
} // namespace

TEST (Resources, EveryKindIsEmbeddedUnderItsResourceName)
{
    int svg = 0, png = 0, fonts = 0;
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        // Resource names carry the file's extension after an underscore instead of a dot, so the
        // suffix tells the kind.
        const juce::String name (BinaryData::namedResourceList[i]);
        svg += name.endsWith ("_svg") ? 1 : 0;
        png += name.endsWith ("_png") ? 1 : 0;
        // The || binds tighter than the ?:, so either font suffix adds one.
        fonts += name.endsWith ("_ttf") || name.endsWith ("_otf") ? 1 : 0;
    }
    // The icon table's 67 resources (checked by the table's own test) and the 20 others; the images; the fonts.
    EXPECT_EQ (svg, 87);
    EXPECT_EQ (png, 17);
    EXPECT_EQ (fonts, 7);

    const char* others[] = {
        "ResizeCorner_svg", "draganddropsource_svg", "cursorAttract_svg", "cursorCross_svg", "cursorMouse_svg",
        "cursorRepel_svg", "cursorTick_svg", "panelopenDefault_svg", "panelopenOn_svg", "centerOpen_svg",
        "centerReactive_svg", "btn_filter_favourites_svg", "btn_filter_fx_svg", "btn_filter_path_svg",
        "favourite_off_svg", "favourite_off_hover_svg", "favourite_on_svg", "favourite_on_hover_svg",
        "fxpresetsicon_svg", "pathpreseticon_svg",
    };
    for (const auto* name : others)
    {
        int size = 0;
        const auto* data = BinaryData::getNamedResource (name, size);
        // Stops the test here, since decoding below would read through the null pointer.
        ASSERT_NE (data, nullptr) << name;
        EXPECT_NE (juce::Drawable::createFromImageData (data, (size_t)size), nullptr) << name;
    }

    const char* images[] = {
        "dashedRectangle_png", "smallDashedBox_png", "Info_png", "penTool_png", "addPenTool_png", "arrow_left_png",
        "arrow_left_hover_png", "arrow_right_png", "arrow_right_hover_png", "infooff_png", "infohover_png",
        "infoon_png", "savedefault_png", "savehover_png", "search_png", "preset_category_selected_png",
        "preset_checkmark_png",
    };
    for (const auto* name : images)
    {
        int size = 0;
        const auto* data = BinaryData::getNamedResource (name, size);
        ASSERT_NE (data, nullptr) << name;
        const auto image = juce::ImageFileFormat::loadFrom (data, (size_t)size);
        EXPECT_TRUE (image.isValid()) << name;
    }
}

TEST (Resources, SvgFilesUseOnlyPlainShapesAndColours)
{
    const auto files = resourcesFolder().findChildFiles (juce::File::findFiles, true, "*.svg");
    // Without this minimum a wrong or empty folder would pass, as the loop would check nothing. It
    // is a lower bound because the recursive search also finds SVGs that are not embedded, such as
    // drawings kept beside the PNGs.
    ASSERT_GE (files.size(), 87);
    for (const auto& file : files)
    {
        const auto xml = juce::XmlDocument::parse (file);
        ASSERT_NE (xml, nullptr) << file.getFullPathName();
        EXPECT_TRUE (xml->hasTagName ("svg")) << file.getFullPathName();

        // Fresh for each file, so a failure lists that file's problems together and the loop goes
        // on to the next.
        juce::StringArray problems;
        findForbidden (*xml, problems);
        EXPECT_TRUE (problems.isEmpty()) << file.getFullPathName() << ": " << problems.joinIntoString (", ");
    }
}

TEST (Resources, EveryImageKeepsItsSvgSource)
{
    // Looks only at the folder's top level: search.png there needs search.svg beside it.
    for (const auto& png : resourcesFolder().getChildFile ("images").findChildFiles (juce::File::findFiles, false,
                                                                                     "*.png"))
        EXPECT_TRUE (png.withFileExtension ("svg").existsAsFile()) << png.getFullPathName();
}
