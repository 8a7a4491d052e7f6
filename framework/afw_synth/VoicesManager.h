#pragma once

#include "afw_synth/SynthVoiceBase.h"

#include <vector>

namespace afw::synth
{
// Splits a synthesiser's voices into a playing pool and a spare pool. A stolen
// voice moves to the spare pool and fades out there while a spare voice takes
// its place and its new note, so stealing never cuts a sound off.
class VoicesManager
{
public:
    // Takes the first numPlaying voices as the playing pool and the rest as
    // spares; voices that are not SynthVoiceBases are left out.
    void setup (const juce::OwnedArray<juce::SynthesiserVoice>& synthVoices, int numPlaying);

    SynthVoiceBase* findFreeVoice (juce::SynthesiserSound* sound) const;
    SynthVoiceBase* stealVoice (juce::SynthesiserSound* sound, int midiChannel, int midiNoteNumber);
    SynthVoiceBase* findVoiceToSteal (const juce::Array<SynthVoiceBase*>& pool, juce::SynthesiserSound* sound,
                                      int midiChannel, int midiNoteNumber);
    SynthVoiceBase* findReplacementVoice (juce::SynthesiserSound* sound, int midiChannel, int midiNoteNumber);

    const juce::Array<SynthVoiceBase*>& getVoices() const noexcept { return voices; }
    const juce::Array<SynthVoiceBase*>& getSpareVoices() const noexcept { return spareVoices; }

private:
    juce::Array<SynthVoiceBase*> voices, spareVoices;
    // Reserved in setup, so that a steal on the audio thread allocates nothing.
    std::vector<SynthVoiceBase*> usableVoices;
};
} // namespace afw::synth
