#pragma once

#include "afw_dsp/EnvelopeStage.h"

namespace afw::dsp
{
// A linear ADSR envelope. A stage whose time is 0 gets the rate -1 and is skipped; an attack climbs from
// wherever the level stands, so a retrigger during the release does not jump.
class ADSR
{
public:
    // Set the times (seconds) and the sustain level first; recomputes the rates and moves out of a stage that
    // can no longer run.
    void update();
    void prepare (double newSampleRate) { sampleRate = newSampleRate; }
    void reset();
    void trigger();
    void stop();

    float getNextSample();
    void process (const juce::dsp::ProcessContextReplacing<float>& context) { applyEnvelope (*this, context); }

    EnvelopeStage getStage() const { return state; }
    float getSustain() const { return sustain; }

    EnvelopeStage state = EnvelopeStage::idle;
    float attack = 0.1f, decay = 0.1f, sustain = 1.0f, release = 0.1f;
    double sampleRate = 44100.0;
    float level = 0.0f;
    float attackRate = 1.0f / 4410.0f, decayRate = 0.0f, releaseRate = 0.0f;

private:
    // The stage after a finished (or skipped) attack.
    void endAttack();
};
} // namespace afw::dsp
