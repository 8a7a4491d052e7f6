#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace tf
{
// Counts the repaints a component asks for: installed as its cached image, it is told of every area invalidated.
// The component owns it; the count outlives it. The component then paints through it, so paint it in tests only
// before the counter is installed.
class RepaintCounter : public juce::CachedComponentImage
{
public:
    static std::shared_ptr<int> installOn (juce::Component& component)
    {
        auto count = std::make_shared<int> (0);
        component.setCachedComponentImage (new RepaintCounter (count));
        // Installing it repaints the component: counting starts after.
        *count = 0;
        return count;
    }

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override { return counted(); }
    bool invalidate (const juce::Rectangle<int>&) override { return counted(); }
    void releaseResources() override {}

private:
    explicit RepaintCounter (std::shared_ptr<int> c)
        : count (std::move (c))
    {
    }

    bool counted()
    {
        ++*count;
        return true;
    }

    std::shared_ptr<int> count;
};
} // namespace tf
