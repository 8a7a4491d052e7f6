#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace afw::synth
{
// An MPE synthesiser that steals a voice rather than drop a note.
class BaseMPESynthesizer : public juce::MPESynthesiser
{
public:
    BaseMPESynthesizer();
    ~BaseMPESynthesizer() override;
};
} // namespace afw::synth
