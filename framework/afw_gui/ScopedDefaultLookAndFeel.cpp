#include "afw_gui/ScopedDefaultLookAndFeel.h"

#include <algorithm>
#include <vector>

namespace
{
// Every installed look-and-feel, oldest first; touched only on the message thread.
std::vector<juce::LookAndFeel*>& installed()
{
    static std::vector<juce::LookAndFeel*> list;
    return list;
}
} // namespace

ScopedDefaultLookAndFeel::ScopedDefaultLookAndFeel (juce::LookAndFeel& lookAndFeelToInstall)
    : lookAndFeel (lookAndFeelToInstall)
{
    JUCE_ASSERT_MESSAGE_THREAD
    installed().push_back (&lookAndFeel);
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
}

ScopedDefaultLookAndFeel::~ScopedDefaultLookAndFeel()
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto& list = installed();
    list.erase (std::find (list.begin(), list.end(), &lookAndFeel));
    // A default installed by someone else is left alone.
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == &lookAndFeel)
        juce::LookAndFeel::setDefaultLookAndFeel (list.empty() ? nullptr : list.back());
}
