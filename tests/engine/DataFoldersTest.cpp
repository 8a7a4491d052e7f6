/*
 * Checks where the data folder lies and that asking for the preset folder creates it.
 */
#include "engine/DataFolders.h"

#include <gtest/gtest.h>

TEST (DataFolders, PresetRootIsCreatedBelowTheUserApplicationDataFolder)
{
    const auto appData = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
    const auto data = DataFolders::getDataDirectory();
    EXPECT_EQ (data, appData.getChildFile ("Brisal Audio/Torvel Ferrane"));
    // Starts without the folder, so that isDirectory below proves it was created by the call and
    // not left from an earlier run.
    data.deleteRecursively();

    const auto root = DataFolders::getPresetRootDirectory();
    EXPECT_EQ (root, data.getChildFile ("Presets"));
    EXPECT_TRUE (root.isDirectory());
}
