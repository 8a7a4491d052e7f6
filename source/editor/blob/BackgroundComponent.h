#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Plugin
{
// What lies behind the blob: the editor's background image, a soft shadow under the blob and the six faint axes of
// the hexagon. Never shown as a child: the blob component paints it into every OpenGL frame.
class BackgroundComponent : public juce::Component
{
public:
    explicit BackgroundComponent (const juce::Image& backgroundImage);

    void paint (juce::Graphics& g) override;
    void resized() override {}

    // The image it paints first (the content component replaces it when it re-renders it).
    const juce::Image& getImage() const noexcept { return background; }

    // The spoke along +x before any rotation, for a component of these bounds.
    static juce::Rectangle<int> getSpoke (juce::Rectangle<int> bounds) noexcept;

private:
    const juce::Image& background;
};
} // namespace Plugin
