/*
 * Shares the voices between a playing pool and a spare pool and decides which voice takes a new
 * note. findFreeVoice looks for an idle playing voice; stealVoice picks a victim, lets it fade out
 * and swaps it with a spare. The swap is one for one, so both pools keep the sizes setup gave
 * them. setup must run first, and the voices must outlive the pointers held here.
 */
#include "afw_synth/VoicesManager.h"

#include <algorithm>

namespace afw::synth
{
void VoicesManager::setup (const juce::OwnedArray<juce::SynthesiserVoice>& synthVoices, int numPlaying)
{
    voices.clear();
    spareVoices.clear();

    // With 20 voices and numPlaying 16, the first 16 play and the last 4 are spares.
    for (auto* synthVoice : synthVoices)
        if (auto* voice = dynamic_cast<SynthVoiceBase*> (synthVoice))
            (voices.size() < numPlaying ? voices : spareVoices).add (voice);

    usableVoices.clear();
    // Room for the larger pool, so that the inserts in findVoiceToSteal need no allocation while
    // notes are played.
    usableVoices.reserve (static_cast<size_t> (std::max (voices.size(), spareVoices.size())));
}

SynthVoiceBase* VoicesManager::findFreeVoice (juce::SynthesiserSound* sound) const
{
    for (auto* voice : voices)
        if (!voice->isVoiceActive() && voice->canPlaySound (sound))
            return voice;

    return nullptr;
}

SynthVoiceBase* VoicesManager::stealVoice (juce::SynthesiserSound* sound, int midiChannel, int midiNoteNumber)
{
    auto* victim = findVoiceToSteal (voices, sound, midiChannel, midiNoteNumber);

    if (victim == nullptr)
        return nullptr;

    auto* replacement = findReplacementVoice (sound, midiChannel, midiNoteNumber);

    // Without a spare to take over, the victim is cut and plays the new note itself.
    if (replacement == nullptr)
        return victim;

    // The victim goes on sounding from the spare pool until its fade kills it, which makes it
    // available as a spare again.
    victim->quickFade();
    voices.set (voices.indexOf (victim), replacement);
    spareVoices.set (spareVoices.indexOf (replacement), victim);
    return replacement;
}

SynthVoiceBase* VoicesManager::findReplacementVoice (juce::SynthesiserSound* sound, int midiChannel, int midiNoteNumber)
{
    for (auto* voice : spareVoices)
        if (!voice->isVoiceActive())
            return voice;

    // All spares are busy, so one of them is cut short.
    auto* replacement = findVoiceToSteal (spareVoices, sound, midiChannel, midiNoteNumber);

    if (replacement != nullptr)
        replacement->kill();

    return replacement;
}

// Order of choice: a voice already on this note, then among the unguarded ones a released voice,
// one held only by a pedal, and the oldest; last the highest guarded note, then the lowest. Null
// comes back only when no voice in the pool can play the sound.
SynthVoiceBase* VoicesManager::findVoiceToSteal (const juce::Array<SynthVoiceBase*>& pool,
                                                 juce::SynthesiserSound* sound, int, int midiNoteNumber)
{
    // Voices still sounding with their key down (or held by a pedal) guard the
    // lowest and highest notes, which are stolen last.
    SynthVoiceBase* low = nullptr;
    SynthVoiceBase* top = nullptr;
    // The list is shared scratch space, so each search overwrites the one before.
    usableVoices.clear();

    for (auto* voice : pool)
    {
        if (!voice->canPlaySound (sound))
            continue;

        // Oldest first; voices of equal age keep their pool order.
        const auto later = std::find_if (usableVoices.begin(), usableVoices.end(),
                                         [voice] (auto* other) { return voice->wasStartedBefore (*other); });
        usableVoices.insert (later, voice);

        if (!voice->isPlayingButReleased())
        {
            const auto note = voice->getCurrentlyPlayingNote();

            if (low == nullptr || note < low->getCurrentlyPlayingNote())
                low = voice;

            if (top == nullptr || note > top->getCurrentlyPlayingNote())
                top = voice;
        }
    }

    // A single guarded note counts as the lowest only.
    if (top == low)
        top = nullptr;

    for (auto* voice : usableVoices)
        if (voice->getCurrentlyPlayingNote() == midiNoteNumber)
            return voice;

    // With notes 48, 60 and 72 held, only 60 is unguarded and is taken, whatever its age.
    const auto isUnguarded = [&] (SynthVoiceBase* voice) { return voice != low && voice != top; };

    for (auto* voice : usableVoices)
        if (isUnguarded (voice) && voice->isPlayingButReleased())
            return voice;

    for (auto* voice : usableVoices)
        if (isUnguarded (voice) && !voice->isKeyDown())
            return voice;

    for (auto* voice : usableVoices)
        if (isUnguarded (voice))
            return voice;

    // With just 48 and 72 held, 72 goes and the bass note stays.
    return top != nullptr ? top : low;
}
} // namespace afw::synth
