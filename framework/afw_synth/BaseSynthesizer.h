#pragma once

#include "afw_synth/VoicesManager.h"

#include <memory>

namespace afw::synth
{
// A synthesiser that keeps some of its voices spare, so that a stolen voice can
// fade out while a spare one plays the new note.
class BaseSynthesizer : public juce::Synthesiser
{
public:
    // Call once the voices have been added and before the first note; the
    // voices past numPlaying are the spares.
    void setupVoiceManager (int numPlaying);

protected:
    // Always steals when no playing voice is free. Until setupVoiceManager has
    // run, voices are found the plain synthesiser's way.
    juce::SynthesiserVoice* findFreeVoice (juce::SynthesiserSound* soundToPlay, int midiChannel, int midiNoteNumber,
                                           bool stealIfNoneAvailable) const override;

    std::unique_ptr<VoicesManager> voicesManager;
};
} // namespace afw::synth
