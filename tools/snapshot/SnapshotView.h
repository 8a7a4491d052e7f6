#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// What the command line asks of a view.
struct SnapshotOptions
{
    float scale = 1.0f;
    juce::String page = "none"; // none, effects or path: the editor's open panel
};

// What a view can draw as asked: the scales it takes, and whether it opens one of the editor's pages.
struct SnapshotViewTakes
{
    float minimumScale = 0.25f, maximumScale = 4.0f;
    bool pages = false;
};

// One named picture the snapshot program can write. Each view lives in its own file and registers itself with a
// file-scope instance, so adding a view never touches the others:
//     static const SnapshotView view ("buttons", [] (const SnapshotOptions& options) { ... return image; });
class SnapshotView
{
public:
    using Renderer = std::function<juce::Image (const SnapshotOptions&)>;

    SnapshotView (const char* name, Renderer renderer, SnapshotViewTakes takes = {});

    static const SnapshotView* find (const juce::String& name);
    static juce::StringArray getNames();

    const SnapshotViewTakes& getTakes() const { return takes; }

    juce::Image render (const SnapshotOptions& options) const { return renderer (options); }

    // Paints a component at a scale into an opaque image, as a window would show it.
    static juce::Image paintComponent (juce::Component& component, float scale, juce::Colour background);

    // A labelled grid of pictures: the usual layout for views that show many small things.
    static juce::Image makeSheet (const juce::Array<std::pair<juce::String, juce::Image>>& cells, int columns,
                                  float scale);

private:
    const char* name;
    Renderer renderer;
    SnapshotViewTakes takes;
};
