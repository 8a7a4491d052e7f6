// What the editor reaches of the engine and the preferences through a parameter state.
#include "engine/PluginProcessor.h"
#include "engine/Utils.h"
#include "support/ProductTestProcessor.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace
{
// Another processor type built on the product's configuration.
struct ForeignProcessor : tf::ProductTestProcessor
{
    void prepare (const juce::dsp::ProcessSpec&) override {}
};
} // namespace

TEST (EditorServices, TheProductsStateLeadsToItsProcessorAndItsManagers)
{
    std::unique_ptr<juce::AudioProcessor> owner (createPluginAudioProcessor());
    auto& state = getSolvaneAudioProcessor (owner.get())->valueTreeState;

    auto* processor = getSolvaneAudioProcessor (&state.processor);
    ASSERT_EQ (processor, owner.get());
    EXPECT_NE (getTorvelConfiguration (state), nullptr);
    EXPECT_NE (processor->getPresetManager(), nullptr);
    EXPECT_NE (processor->getFavoritesManager(), nullptr);

    // A processor of another type on the same configuration is not the product's.
    ForeignProcessor other;
    EXPECT_EQ (getSolvaneAudioProcessor (&other.valueTreeState.processor), nullptr);
    EXPECT_NE (getTorvelConfiguration (other.valueTreeState), nullptr);
}

// The editor keeps its scale on the parameter state's root, so a session brings the window back at its size.
TEST (EditorServices, TheEditorScaleOnTheStateRootTravelsWithTheSession)
{
    const juce::Identifier scale ("scale_fac_id");
    juce::MemoryBlock saved;
    {
        std::unique_ptr<juce::AudioProcessor> owner (createPluginAudioProcessor());
        auto& state = getSolvaneAudioProcessor (owner.get())->valueTreeState;
        EXPECT_FALSE (state.state.hasProperty (scale));
        state.state.setProperty (scale, 1.25, nullptr);
        owner->getStateInformation (saved);
    }
    std::unique_ptr<juce::AudioProcessor> owner (createPluginAudioProcessor());
    owner->setStateInformation (saved.getData(), (int)saved.getSize());
    EXPECT_EQ ((double)getSolvaneAudioProcessor (owner.get())->valueTreeState.state.getProperty (scale), 1.25);
}

// The editor polls preferences that the file watcher may replace at any moment: it gets values, never references
// into the store's tree. A missing key reads as false.
TEST (EditorServices, PreferencesAreReadAsCopies)
{
    static_assert (std::is_same_v<decltype (std::declval<const Preferences&>().getProperty ({})), juce::var>);

    std::unique_ptr<juce::AudioProcessor> owner (createPluginAudioProcessor());
    auto& preferences = getSolvaneAudioProcessor (owner.get())->getPreferences();
    EXPECT_FALSE ((bool)preferences.getProperty ("NoSuchKey"));
}
