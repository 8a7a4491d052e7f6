/*
 * Generates an envelope one sample at a time as a state machine whose segments share one
 * accumulator. A segment's curve grows in the accumulator from 0, and getNextSample adds it to, or
 * subtracts it from, the level where the segment began. Each state change is therefore followed by
 * recalcInternal, which derives base and increment from the new state, and by clearing the
 * accumulator.
 */
#include "afw_dsp/LoopeyEnvelope.h"

#include "afw_dsp/CurveLaw.h"

namespace afw::dsp
{
void LoopeyEnvelope::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    loopFade.prepare ({ newSampleRate, 1, 1 });
}

void LoopeyEnvelope::reset()
{
    state = EnvelopeStage::idle;
    level = 0.0f;
}

void LoopeyEnvelope::trigger()
{
    riseFromSustain = false;
    openFade();

    if (tilt > 0.0f)
    {
        state = EnvelopeStage::attack;
    }
    else if (tilt < 1.0f)
    {
        state = EnvelopeStage::decay;
        level = 1.0f;
    }
    else
    {
        state = EnvelopeStage::sustain;
        level = sustain;
    }

    recalcInternal();
    accumulator = 0.0f;
}

void LoopeyEnvelope::stop()
{
    releaseLevel = lastOutput;
    // lastOutput already contains the fade's effect, so the fade is opened again; otherwise the
    // part of the release above the sustain level would be attenuated twice.
    openFade();

    if (state != EnvelopeStage::idle)
        state = EnvelopeStage::release;

    recalcInternal();
    accumulator = 0.0f;
}

void LoopeyEnvelope::recalcInternal()
{
    // A length change made while the fade runs waits for the fade to finish.
    if (!loopFade.isSmoothing() && loopFade.getRampDurationSeconds() != static_cast<double> (length))
        loopFade.setRampDurationSeconds (length);

    loopOff = loop > length;
    const auto cycle = loopOff ? length : loop;

    if (state == EnvelopeStage::attack)
    {
        // The first rise spans 0 to 1, a repeated one only the rest above sustain: with sustain
        // 0.25 that is 0.75.
        curveBase = curve_law::base (attackCurve);
        curveIncrement =
            curve_law::increment (curveBase, riseFromSustain ? 1.0f - sustain : 1.0f, cycle * tilt, sampleRate);
    }
    else if (state == EnvelopeStage::decay)
    {
        curveBase = curve_law::base (decayCurve);
        curveIncrement = curve_law::increment (curveBase, 1.0f - sustain, cycle * (1.0f - tilt), sampleRate);
    }
    else if (state == EnvelopeStage::release)
    {
        curveBase = curve_law::base (releaseCurve);
        curveIncrement = curve_law::increment (curveBase, releaseLevel, release, sampleRate);
    }
}

float LoopeyEnvelope::getNextSample()
{
    if (state == EnvelopeStage::sustain)
    {
        // Read afresh on each call, so a changed sustain level is heard at once, without
        // recalcInternal.
        lastOutput = sustain;
        return lastOutput;
    }

    switch (state)
    {
        case EnvelopeStage::attack:
            accumulator = accumulator * curveBase + curveIncrement;
            level = accumulator + (riseFromSustain ? sustain : 0.0f);
            if (level >= 1.0f)
            {
                level = 1.0f;
                state = tilt < 1.0f ? EnvelopeStage::decay : EnvelopeStage::sustain;
                // The first peak of a looping envelope starts the fade.
                if (!riseFromSustain && !loopOff)
                    loopFade.setGainLinear (0.0f);
                recalcInternal();
                accumulator = 0.0f;
            }
            break;

        case EnvelopeStage::decay:
            accumulator = accumulator * curveBase + curveIncrement;
            level = 1.0f - accumulator;
            if (sustain >= level)
            {
                level = sustain;
                // The running fade decides whether to loop: while it still ramps, another rise
                // starts from sustain; once it has ended, the level holds.
                riseFromSustain = loopFade.isSmoothing() && !loopOff;
                state = riseFromSustain ? EnvelopeStage::attack : EnvelopeStage::sustain;
                recalcInternal();
                accumulator = 0.0f;
            }
            break;

        case EnvelopeStage::release:
            accumulator = accumulator * curveBase + curveIncrement;
            level = releaseLevel - accumulator;
            if (0.0f >= level)
            {
                state = EnvelopeStage::idle;
                level = 0.0f;
                recalcInternal();
                accumulator = 0.0f;
            }
            break;

        case EnvelopeStage::sustain:
        case EnvelopeStage::idle:
            break;
    }

    // Only the part above sustain is faded: sustain 0.4, level 0.9 and fade gain 0.5 give 0.4 +
    // 0.5 x 0.5 = 0.65. The call also moves the fade on by one sample, even when that part is 0.
    lastOutput = juce::jmin (sustain, level) + loopFade.processSample (juce::jmax (level - sustain, 0.0f));
    return lastOutput;
}

void LoopeyEnvelope::openFade()
{
    loopFade.setGainLinear (1.0f);
    // Must follow setGainLinear, which alone would ramp to 1; the reset ends that ramp at its
    // target.
    loopFade.reset();
}
} // namespace afw::dsp
