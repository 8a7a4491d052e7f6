/*
 * Moves the level by a fixed step per sample and changes stage once it reaches that stage's
 * target. update derives the attack and decay steps, which trigger reads to pick its first stage,
 * so changed times or sample rates need update before trigger. stop sets the release step itself.
 */
#include "afw_dsp/ADSR.h"

namespace afw::dsp
{
void ADSR::update()
{
    attackRate = attack > 0.0f ? static_cast<float> (1.0 / (attack * sampleRate)) : -1.0f;
    // A sustain of 1 gives a decay rate of 0, which skips the decay just as a time of 0 does.
    decayRate = decay > 0.0f ? static_cast<float> ((1.0 - sustain) / (sampleRate * decay)) : -1.0f;

    if (state == EnvelopeStage::release && releaseRate <= 0.0f)
    {
        level = 0.0f;
        state = EnvelopeStage::idle;
    }
    else if (state == EnvelopeStage::decay && (decayRate <= 0.0f || sustain >= level))
    {
        state = EnvelopeStage::sustain;
    }
    else if (state == EnvelopeStage::attack && attackRate <= 0.0f)
    {
        endAttack();
    }
}

void ADSR::reset()
{
    state = EnvelopeStage::idle;
    level = 0.0f;
}

void ADSR::trigger()
{
    if (attackRate > 0.0f)
    {
        state = EnvelopeStage::attack;
    }
    else if (decayRate > 0.0f)
    {
        level = 1.0f;
        state = EnvelopeStage::decay;
    }
    else
    {
        level = sustain;
        state = EnvelopeStage::sustain;
    }
}

void ADSR::stop()
{
    if (state == EnvelopeStage::idle)
        return;

    if (release > 0.0f)
    {
        // Divides the current level, so the fall to 0 takes the release time from any height: 0.5
        // over 0.1 s at 44100 Hz steps by 0.5 / 4410.
        releaseRate = static_cast<float> (level / (release * sampleRate));
        state = EnvelopeStage::release;
    }
    else
    {
        level = 0.0f;
        state = EnvelopeStage::idle;
    }
}

float ADSR::getNextSample()
{
    switch (state)
    {
        case EnvelopeStage::attack:
            level += attackRate;
            if (level >= 1.0f)
            {
                level = 1.0f;
                endAttack();
            }
            break;

        case EnvelopeStage::decay:
            level -= decayRate;
            if (sustain >= level)
            {
                level = sustain;
                state = EnvelopeStage::sustain;
            }
            break;

        case EnvelopeStage::sustain:
            level = sustain;
            break;

        case EnvelopeStage::release:
            level -= releaseRate;
            if (0.0f >= level)
            {
                level = 0.0f;
                state = EnvelopeStage::idle;
            }
            break;

        case EnvelopeStage::idle:
            return 0.0f;
    }

    return level;
}

void ADSR::endAttack()
{
    // Leaves the level alone: getNextSample has already set it to 1, while update can call this in
    // mid-climb.
    state = decayRate > 0.0f ? EnvelopeStage::decay : EnvelopeStage::sustain;
}
} // namespace afw::dsp
