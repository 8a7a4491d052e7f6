#pragma once

#include "afw_dsp/EnvelopeStage.h"

namespace afw::dsp
{
// An ADSR envelope whose segments are curved by their shapes. Every segment starts its accumulator at 0, so a
// retrigger restarts the attack from 0 and a parameter change bends the running segment from where it stands.
class ADSRCurve
{
public:
    // Set the times (seconds), sustain and shapes first; re-curves the running segment.
    void update();
    void prepare (double newSampleRate) { sampleRate = newSampleRate; }
    void reset();
    void trigger();
    void stop();

    float getNextSample();
    void process (const juce::dsp::ProcessContextReplacing<float>& context) { applyEnvelope (*this, context); }

    EnvelopeStage getStage() const { return state; }
    float getSustain() const { return sustain; }

    float level = 0.0f, accumulator = 0.0f, releaseLevel = 0.0f, curveBase = 0.0f, curveIncrement = 0.0f;
    EnvelopeStage state = EnvelopeStage::idle;
    float attack = 0.1f, decay = 0.1f, sustain = 1.0f, release = 0.1f;
    float attackCurve = 0.5f, decayCurve = 0.5f, releaseCurve = 0.5f;
    double sampleRate = 44100.0;

private:
    void startSegment (float shape, float span, float seconds);
    void startStageSegment();
};
} // namespace afw::dsp
