#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace tf
{
// Records the repaints a component asks for: installed as its cached image, it is told of every area invalidated.
// The component owns it; the record outlives it. The component then paints through it (which draws nothing), so a
// test paints another component of the same kind to see the pixels.
class RepaintCounter : public juce::CachedComponentImage
{
public:
    struct Record
    {
        int count = 0;
        bool whole = false;        // the whole component was invalidated
        juce::Rectangle<int> area; // the union of the areas invalidated
    };

    static std::shared_ptr<Record> installOn (juce::Component& component)
    {
        auto record = std::make_shared<Record>();
        component.setCachedComponentImage (new RepaintCounter (record));
        // Installing it repaints the component: recording starts after.
        *record = {};
        return record;
    }

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override
    {
        record->whole = true;
        return counted();
    }
    bool invalidate (const juce::Rectangle<int>& area) override
    {
        record->area = record->area.isEmpty() ? area : record->area.getUnion (area);
        return counted();
    }
    void releaseResources() override {}

private:
    explicit RepaintCounter (std::shared_ptr<Record> r)
        : record (std::move (r))
    {
    }

    bool counted()
    {
        ++record->count;
        return true;
    }

    std::shared_ptr<Record> record;
};
} // namespace tf
