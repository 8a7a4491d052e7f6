#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Makes a look-and-feel the process-wide default (the one popup menus and tooltip windows outside any editor's tree
// use) for as long as this object lives. Several plug-in editors may each install their own: when the one that is
// the default goes, the most recently installed of those still alive takes over, so the other open editors keep
// their look. Declare it after the look-and-feel it installs. Message thread only.
class ScopedDefaultLookAndFeel
{
public:
    explicit ScopedDefaultLookAndFeel (juce::LookAndFeel& lookAndFeel);
    ~ScopedDefaultLookAndFeel();

private:
    juce::LookAndFeel& lookAndFeel;

    JUCE_DECLARE_NON_COPYABLE (ScopedDefaultLookAndFeel)
};
