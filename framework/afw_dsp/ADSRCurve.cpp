/*
 * Drives attack, decay and release with one recurrence, accumulator = accumulator * curveBase +
 * curveIncrement, and derives the level from the accumulator stage by stage. trigger, stop and the
 * end of the attack choose a stage, load its base and increment through startStageSegment and zero
 * the accumulator. update reloads that pair for the running stage and leaves the accumulator
 * alone.
 */
#include "afw_dsp/ADSRCurve.h"

#include "afw_dsp/CurveLaw.h"

namespace afw::dsp
{
void ADSRCurve::update()
{
    startStageSegment();
}

void ADSRCurve::reset()
{
    state = EnvelopeStage::idle;
    level = 0.0f;
}

void ADSRCurve::trigger()
{
    if (attack > 0.0f)
    {
        state = EnvelopeStage::attack;
    }
    else if (decay > 0.0f)
    {
        level = 1.0f;
        state = EnvelopeStage::decay;
    }
    else
    {
        level = sustain;
        state = EnvelopeStage::sustain;
    }

    // Runs after the stage is chosen, since the stage decides which shape, span and time are
    // loaded.
    startStageSegment();
    accumulator = 0.0f;
}

void ADSRCurve::stop()
{
    // Taken before startStageSegment, which uses it as the release's span; a second stop during a
    // release starts a new one from the current level.
    releaseLevel = level;

    if (state != EnvelopeStage::idle)
    {
        state = EnvelopeStage::release;
        startStageSegment();
    }

    accumulator = 0.0f;
}

float ADSRCurve::getNextSample()
{
    switch (state)
    {
        case EnvelopeStage::attack:
            accumulator = accumulator * curveBase + curveIncrement;
            level = accumulator;
            if (level >= 1.0f)
            {
                level = 1.0f;
                state = decay > 0.0f ? EnvelopeStage::decay : EnvelopeStage::sustain;
                startStageSegment();
                accumulator = 0.0f;
                return 1.0f;
            }
            break;

        case EnvelopeStage::decay:
            accumulator = accumulator * curveBase + curveIncrement;
            // With a sustain of 0.7 the decay ends once the accumulator passes 0.3.
            level = 1.0f - accumulator;
            if (level < sustain)
            {
                level = sustain;
                state = EnvelopeStage::sustain;
                accumulator = 0.0f;
            }
            break;

        case EnvelopeStage::release:
            accumulator = accumulator * curveBase + curveIncrement;
            level = releaseLevel - accumulator;
            if (level < 0.0f)
            {
                state = EnvelopeStage::idle;
                level = 0.0f;
                accumulator = 0.0f;
            }
            break;

        case EnvelopeStage::sustain:
            return sustain;

        case EnvelopeStage::idle:
            break;
    }

    return level;
}

void ADSRCurve::startSegment (float shape, float span, float seconds)
{
    curveBase = curve_law::base (shape);
    curveIncrement = curve_law::increment (curveBase, span, seconds, sampleRate);
}

// The base and increment of the running stage; idle and sustain have none.
void ADSRCurve::startStageSegment()
{
    // The span is the distance the level has to travel, so a release begun at 0.6 gets 0.6.
    if (state == EnvelopeStage::attack)
        startSegment (attackCurve, 1.0f, attack);
    else if (state == EnvelopeStage::decay)
        startSegment (decayCurve, 1.0f - sustain, decay);
    else if (state == EnvelopeStage::release)
        startSegment (releaseCurve, releaseLevel, release);
}
} // namespace afw::dsp
