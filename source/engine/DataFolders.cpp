/*
 * Builds both folder paths afresh on each call, with the preset folder nested inside the data
 * folder.
 */
#include "engine/DataFolders.h"

juce::File DataFolders::getDataDirectory()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Brisal Audio")
        .getChildFile ("Torvel Ferrane");
}

juce::File DataFolders::getPresetRootDirectory()
{
    auto root = getDataDirectory().getChildFile ("Presets");
    root.createDirectory();
    return root;
}
