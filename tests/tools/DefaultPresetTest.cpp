#include "support/ProductPresets.h"

#include <gtest/gtest.h>

using namespace tf::product;

namespace
{
// The default preset that the build generated.
juce::File generatedDefault()
{
    return juce::File (TF_DEFAULT_PRESET);
}

// Puts a preset where every instance looks for its default, as the run command installs it.
void installAsDefault (const juce::File& preset)
{
    const auto target = CleanPresetRoot::get().getChildFile ("All/-Default-.qval");
    ASSERT_TRUE (target.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (preset.copyFileTo (target));
}
} // namespace

// The generated file is exactly what a fresh processor's capture gives, and loading it brings every parameter and
// path of a changed processor back to the configuration's defaults.
TEST (DefaultPreset, GeneratedFileLoadsBackToTheDefaultState)
{
    const CleanPresetRoot root;
    ASSERT_TRUE (generatedDefault().existsAsFile());
    EXPECT_EQ (TorvelPresetManager::getPresetTypeOfFile (generatedDefault()), TorvelPresetManager::allContent);

    Instance fresh;
    juce::MemoryBlock capture, generated;
    fresh.manager.getState (capture);
    ASSERT_TRUE (generatedDefault().loadFileAsData (generated));
    EXPECT_TRUE (capture == generated);

    const auto defaultPaths = pathsOf (fresh.processor);
    const auto defaults = parameterValues (fresh.processor, true);
    ASSERT_EQ (parameterValues (fresh.processor), defaults);

    setEveryParameter (fresh.processor, 0.8f);
    setPaths (fresh.processor, 0.5f);
    ASSERT_NE (pathsOf (fresh.processor), defaultPaths);
    ASSERT_TRUE (fresh.manager.loadPreset (fresh.manager.createPresetFromFile (generatedDefault())));

    EXPECT_EQ (pathsOf (fresh.processor), defaultPaths);
    auto loaded = parameterValues (fresh.processor);
    EXPECT_EQ (loaded["timelineplay"], 1.0f); // the session's play switch is never a preset's
    loaded["timelineplay"] = defaults.at ("timelineplay");
    EXPECT_EQ (loaded, defaults);
}

// A new instance starts on the installed default preset: the generated one gives the defaults, and one that
// differs gives its own values.
TEST (DefaultPreset, NewInstancesStartOnTheInstalledDefault)
{
    const CleanPresetRoot root;
    installAsDefault (generatedDefault());
    {
        Instance instance;
        EXPECT_EQ (parameterValues (instance.processor), parameterValues (instance.processor, true));
        EXPECT_EQ (instance.manager.getCurrentPreset(), instance.processor.getDefaultPreset());
        EXPECT_EQ (instance.manager.getCurrentPreset().getPresetName().toString(), "-Default-");
        EXPECT_EQ (instance.manager.getCurrentPreset().getPresetCategory().toString(), "All");
    }

    Values expected;
    {
        Instance maker;
        setEveryParameter (maker.processor, 0.3f);
        expected = parameterValues (maker.processor);
        ASSERT_NE (expected, parameterValues (maker.processor, true));
        ASSERT_TRUE (maker.manager.savePreset ("Mine"));
    }
    installAsDefault (CleanPresetRoot::get().getChildFile ("Mine.qva"));

    Instance instance;
    auto started = parameterValues (instance.processor);
    started["timelineplay"] = expected.at ("timelineplay");
    EXPECT_EQ (started, expected);
}
