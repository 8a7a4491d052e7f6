/*
 * Routes voice allocation through a VoicesManager once one is set up: a free voice is tried first,
 * and only if there is none is one stolen.
 */
#include "afw_synth/BaseSynthesizer.h"

namespace afw::synth
{
void BaseSynthesizer::setupVoiceManager (int numPlaying)
{
    voicesManager = std::make_unique<VoicesManager>();
    voicesManager->setup (voices, numPlaying);
}

juce::SynthesiserVoice* BaseSynthesizer::findFreeVoice (juce::SynthesiserSound* soundToPlay, int midiChannel,
                                                        int midiNoteNumber, bool stealIfNoneAvailable) const
{
    // JUCE's critical section is re-entrant, so this also works when the calling thread already
    // holds the lock.
    const juce::ScopedLock sl (lock);

    if (voicesManager == nullptr)
        return juce::Synthesiser::findFreeVoice (soundToPlay, midiChannel, midiNoteNumber, stealIfNoneAvailable);

    if (auto* voice = voicesManager->findFreeVoice (soundToPlay))
        return voice;

    return voicesManager->stealVoice (soundToPlay, midiChannel, midiNoteNumber);
}
} // namespace afw::synth
