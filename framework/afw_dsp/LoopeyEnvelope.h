#pragma once

#include "afw_dsp/EnvelopeStage.h"

namespace afw::dsp
{
// An envelope that loops: with a loop time not longer than the length it cycles between the sustain level and 1
// (rising over loop x tilt, falling over loop x (1 - tilt)) while a linear fade over the length shrinks the part
// above the sustain level to nothing, then holds the sustain level. With a longer loop time it rises over
// length x tilt, falls to the sustain level and holds it.
class LoopeyEnvelope
{
public:
    // Stores the sample rate in the fade and, when the rate is above 0, sizes its ramp to the length.
    void prepare (double newSampleRate);
    void reset();
    void trigger();
    void stop();

    // Takes over the length, loop, shapes and times set since: the fade's ramp (once it is not running), whether
    // the loop is off, and the running segment's base and increment.
    void recalcInternal();

    float getNextSample();
    void process (const juce::dsp::ProcessContextReplacing<float>& context) { applyEnvelope (*this, context); }

    EnvelopeStage getStage() const { return state; }
    float getSustain() const { return sustain; }

    juce::dsp::Gain<float> loopFade;
    float lastOutput = 0.0f, level = 0.0f, accumulator = 0.0f, releaseLevel = 0.0f, curveBase = 0.0f,
          curveIncrement = 0.0f;
    bool riseFromSustain = true, loopOff = true;
    EnvelopeStage state = EnvelopeStage::idle;
    float length = 0.1f, tilt = 0.5f, loop = 0.1f, sustain = 1.0f, release = 0.1f;
    float attackCurve = 0.5f, decayCurve = 0.5f, releaseCurve = 0.5f;
    double sampleRate = 0.0;

private:
    // The fade back at full gain at once.
    void openFade();
};
} // namespace afw::dsp
