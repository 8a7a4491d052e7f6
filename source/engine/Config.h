#pragma once

#include "afw_parameters/ConfigurationDescriptor.h"
#include "afw_parameters/DescriptorCounts.h"
#include "afw_synth/LadderFilterDescriptor.h"
#include "afw_synth/ModulationsConfiguration.h"

// Slots of each section's lists. Mirrors, units, the hexagon engine and the controls address parameters by these
// (each section names them as its member types too); hosts see them in this order within each group.
namespace torvel
{
enum Sliders
{
    channel0,
    channel1,
    channel2,
    channel3,
    channel4,
    channel5,
    numSliders
};
enum Booleans
{
    numBooleans
};
enum Choices
{
    numChoices
};
} // namespace torvel

namespace solvane
{
enum Sliders
{
    idleValue0,
    idleValue1,
    idleValue2,
    idleValue3,
    idleValue4,
    idleValue5,
    range,
    strength,
    hold,
    release,
    numSliders
};
enum Booleans
{
    attract,
    select,
    constantMagnet,
    clickOnMagnet,
    clickOffMagnet,
    numBooleans
};
enum Choices
{
    numChoices
};
} // namespace solvane

namespace timeline
{
enum Sliders
{
    trimRecordingStart,
    trimRecordingEnd,
    lengthValue,
    syncValue,
    multiplier,
    offset,
    numSliders
};
enum Booleans
{
    sync,
    play,
    armRecord,
    freeDuration,
    speed,
    loop,
    draw,
    numBooleans
};
enum Choices
{
    retrigger,
    direction,
    numChoices
};
// Values the host never sees: the drawing tools of the path editor.
enum BoolValues
{
    pathLineOrCircle,
    drawToolMagnet,
    drawToolSelect,
    drawToolAdd,
    drawToolDelete,
    drawToolCircle,
    numBoolValues
};
} // namespace timeline

namespace general
{
enum Sliders
{
    inputGain,
    outputGain,
    numSliders
};
enum Booleans
{
    hppre,
    lppre,
    peakPre,
    limiter,
    bypass,
    numBooleans
};
enum Choices
{
    numChoices
};
// Values the host never sees: the editor's page state.
enum BoolValues
{
    audioPanel,
    slvPanel,
    visualisations,
    mainPageConfig,
    numBoolValues
};
} // namespace general

namespace bitcrusher
{
enum Sliders
{
    bitDepth,
    sampleRate,
    bitDynamic,
    mix,
    bitLoFreq,
    bitHiFreq,
    numSliders
};
enum Booleans
{
    bitcrusherBypass,
    numBooleans
};
enum Choices
{
    numChoices
};
} // namespace bitcrusher

namespace distortion
{
enum Sliders
{
    distodrive,
    character,
    dynamic,
    tone,
    feedback,
    frequency,
    distoMix,
    distLoFreq,
    distHiFreq,
    numSliders
};
enum Booleans
{
    distortionBypass,
    feedbackOn,
    numBooleans
};
enum Choices
{
    numChoices
};
} // namespace distortion

namespace peaks
{
enum Sliders
{
    number,
    gain,
    spread,
    peakFreq,
    q,
    contrast,
    numSliders
};
enum Booleans
{
    peakOn,
    adaptiveQ,
    invertContrast,
    numBooleans
};
enum Choices
{
    numChoices
};
} // namespace peaks

namespace sidechain
{
enum Sliders
{
    followgain,
    attack,
    followrelease,
    threshold,
    numSliders
};
enum Booleans
{
    numBooleans
};
enum Choices
{
    numChoices
};
} // namespace sidechain

// Every host parameter and stored value of the product: eight sections and the two ladder filters, laid out for
// hosts in one fixed order. Laid out once, while the processor builds its parameter state; read-only afterwards.
class TorvelConfiguration : public afw::ConfigurationDescriptor
{
public:
    // The six hexagon channel values.
    class Torvel : public afw::parameters::ProcessorDescriptor
    {
    public:
        using Sliders = torvel::Sliders;
        using Booleans = torvel::Booleans;
        using Choices = torvel::Choices;
        static constexpr afw::parameters::DescriptorCounts counts{ torvel::numSliders, torvel::numBooleans,
                                                                   torvel::numChoices, 0, 0 };
        Torvel();
        ~Torvel() override;
    };

    // How the magnet cursor pulls on the axes.
    class Solvane : public afw::parameters::ProcessorDescriptor
    {
    public:
        using Sliders = solvane::Sliders;
        using Booleans = solvane::Booleans;
        using Choices = solvane::Choices;
        static constexpr afw::parameters::DescriptorCounts counts{ solvane::numSliders, solvane::numBooleans,
                                                                   solvane::numChoices, 0, 0 };
        Solvane();
        ~Solvane() override;
    };

    // How recorded, drawn and timeline paths play back.
    class Timeline : public afw::parameters::ProcessorDescriptor
    {
    public:
        using Sliders = timeline::Sliders;
        using Booleans = timeline::Booleans;
        using Choices = timeline::Choices;
        static constexpr afw::parameters::DescriptorCounts counts{ timeline::numSliders, timeline::numBooleans,
                                                                   timeline::numChoices, timeline::numBoolValues, 0 };
        Timeline();
        ~Timeline() override;
    };

    // Gains, filter placement, limiter and the global switch.
    class General : public afw::parameters::ProcessorDescriptor
    {
    public:
        using Sliders = general::Sliders;
        using Booleans = general::Booleans;
        using Choices = general::Choices;
        static constexpr afw::parameters::DescriptorCounts counts{ general::numSliders, general::numBooleans,
                                                                   general::numChoices, general::numBoolValues, 0 };
        General();
        ~General() override;
    };

    class Bitcrusher : public afw::parameters::ProcessorDescriptor
    {
    public:
        using Sliders = bitcrusher::Sliders;
        using Booleans = bitcrusher::Booleans;
        using Choices = bitcrusher::Choices;
        static constexpr afw::parameters::DescriptorCounts counts{ bitcrusher::numSliders, bitcrusher::numBooleans,
                                                                   bitcrusher::numChoices, 0, 0 };
        Bitcrusher();
        ~Bitcrusher() override;
    };

    class Distortion : public afw::parameters::ProcessorDescriptor
    {
    public:
        using Sliders = distortion::Sliders;
        using Booleans = distortion::Booleans;
        using Choices = distortion::Choices;
        static constexpr afw::parameters::DescriptorCounts counts{ distortion::numSliders, distortion::numBooleans,
                                                                   distortion::numChoices, 0, 0 };
        Distortion();
        ~Distortion() override;
    };

    class Peaks : public afw::parameters::ProcessorDescriptor
    {
    public:
        using Sliders = peaks::Sliders;
        using Booleans = peaks::Booleans;
        using Choices = peaks::Choices;
        static constexpr afw::parameters::DescriptorCounts counts{ peaks::numSliders, peaks::numBooleans,
                                                                   peaks::numChoices, 0, 0 };
        Peaks();
        ~Peaks() override;
    };

    // The internal sidechain follower, the seventh modulation source.
    class Sidechain : public afw::parameters::ProcessorDescriptor
    {
    public:
        using Sliders = sidechain::Sliders;
        using Booleans = sidechain::Booleans;
        using Choices = sidechain::Choices;
        static constexpr afw::parameters::DescriptorCounts counts{ sidechain::numSliders, sidechain::numBooleans,
                                                                   sidechain::numChoices, 0, 0 };
        Sidechain();
        ~Sidechain() override;
    };

    // Names the processor, the parameter state's root and the configuration alike.
    static constexpr const char* stateType = "TorvelFerranes";

    // Modulation sources: the six channel values, then the sidechain follower.
    static constexpr int numModulationSources = 7;

    // One parameterless modulator type with a source per instance, each destination mapped from one source
    // between a minimum and a maximum.
    static std::unique_ptr<afw::synth::ModulationsConfiguration> createModulationsConfiguration();

    TorvelConfiguration (const juce::String& configurationName,
                         std::unique_ptr<afw::synth::ModulationsConfiguration> modulationsConfiguration);
    ~TorvelConfiguration() override;

    using afw::ConfigurationDescriptor::createParameterLayout;
    void createParameterLayout (juce::AudioProcessorValueTreeState::ParameterLayout& layout) override;

    Solvane solvane;
    Timeline timeline;
    General general;
    Torvel torvel;
    Bitcrusher bitcrusher;
    Distortion distortion;
    Peaks peaks;
    Sidechain sidechain;

    afw::synth::LadderFilterConfiguration hiCutConfiguration;
    afw::synth::LadderFilterConfiguration lowCutConfiguration;
    afw::synth::LadderFilterDescriptor hiCut;
    afw::synth::LadderFilterDescriptor lowCut;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TorvelConfiguration)
};
