#pragma once

#include <juce_core/juce_core.h>

// Where the product keeps its files: presets and preferences, shared by every
// instance on the machine.
struct DataFolders
{
    // "Brisal Audio/Torvel Ferrane" in the user application-data folder; not created.
    static juce::File getDataDirectory();

    // "Presets" in the data folder, created with its parents when missing.
    static juce::File getPresetRootDirectory();
};
