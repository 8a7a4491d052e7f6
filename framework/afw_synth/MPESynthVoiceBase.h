#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace afw::synth
{
// The root of the framework's MPE voices; a derived instrument implements the note hooks.
class MPESynthVoiceBase : public juce::MPESynthesiserVoice
{
public:
    ~MPESynthVoiceBase() override;
};
} // namespace afw::synth
