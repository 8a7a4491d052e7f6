#pragma once

#include "afw_dsp/LadderFilter.h"

namespace afw::synth
{
// Which controls a ladder filter unit offers, and the mode it is built around.
struct LadderFilterConfiguration
{
    bool hasSwitch = false;   // on/off switch "ladderBypass"
    bool noteCutoff = false;  // stepped "lpf" cutoff in place of the normalised "Cutoff"
    bool hasTrack = false;    // key tracking "Track"; kept only together with hasDrive
    bool slopeChoice = false; // "ladderType" picks the slope within the base mode's family; else the family
    bool fixedMode = false;   // with slopeChoice: no choice, the base mode is used
    bool hasDrive = false;    // drive "Drive"
    afw::dsp::LadderFilterMode mode = afw::dsp::LadderFilterMode::LPF24;
};
} // namespace afw::synth
