/*
 * Scans the built VST3 bundle through JUCE's plug-in format and checks the description it reports.
 * The path comes from the TF_VST3_BUNDLE macro, so the bundle has to be built before this test
 * runs.
 */
#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

// The built VST3 bundle, loaded the way a host loads it.
TEST (PluginBundle, Vst3DescribesTheProduct)
{
    const juce::File bundle (TF_VST3_BUNDLE);
    ASSERT_TRUE (bundle.isDirectory()) << bundle.getFullPathName();

    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, bundle.getFullPathName());

    // Asserted because the checks below read types[0].
    ASSERT_EQ (types.size(), 1);
    EXPECT_EQ (types[0]->name, "Torvel Ferrane");
    EXPECT_EQ (types[0]->manufacturerName, "Brisal Audio");
    EXPECT_EQ (types[0]->version, "1.0.0");
    EXPECT_FALSE (types[0]->isInstrument);
    EXPECT_EQ (types[0]->category, "Fx");
    EXPECT_EQ (types[0]->numInputChannels, 2);
    EXPECT_EQ (types[0]->numOutputChannels, 2);
}
