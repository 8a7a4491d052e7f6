#pragma once

#include "afw_parameters/ProcessorDescriptor.h"
#include "afw_synth/LadderFilterConfiguration.h"

namespace afw::synth
{
namespace ladder_filter
{
enum Sliders
{
    cutoff,
    resonance,
    drive,
    track
};

enum Booleans
{
    onSwitch
};

enum Choices
{
    type
};
} // namespace ladder_filter

// The host parameters of one ladder filter unit, shaped by its configuration. The lists are positional: a drive
// slider only exists after the resonance, a track slider only after the drive.
class LadderFilterDescriptor : public afw::parameters::ProcessorDescriptor
{
public:
    using Sliders = ladder_filter::Sliders;
    using Booleans = ladder_filter::Booleans;
    using Choices = ladder_filter::Choices;

    // The normalised cutoff spans these frequencies, 20 Hz x 1000^v: the cutoff's text and the running unit map it
    // alike, so the text names the frequency the filter runs at.
    static constexpr int lowestCutoffHz = 20;
    static constexpr int highestCutoffHz = 20000;

    // The two frequencies are accepted for the callers' sake; the cutoff range is fixed.
    LadderFilterDescriptor (const LadderFilterConfiguration& configuration, float lowestFrequency,
                            float highestFrequency, const ParameterGroupAttributes& attributes);
    ~LadderFilterDescriptor() override;

    juce::StringArray modeNames{
        "LPF6", "LPF12", "LPF18", "LPF24", "HPF6", "HPF12", "HPF18", "HPF24", "BPF12", "BPF24"
    };
    juce::StringArray slopeNames{ "6dB/Oct", "12dB/Oct", "18dB/Oct", "24dB/Oct" };
    juce::StringArray familyNames{ "LPF", "HPF", "BPF12" };
    LadderFilterConfiguration configuration;
};
} // namespace afw::synth
