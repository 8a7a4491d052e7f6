/*
 * Gives the modulation tests a complete processor that needs no host. A ModulationSetup flows into
 * Configuration, which creates the modulations for its base class and holds the destination
 * section; Processor then fetches that section and binds two mirrors to the same parameters, one
 * with modulation and one without. A test prepares, runs a block so that processBlock generates
 * the modulation values, and compares what the mirrors return.
 */
#pragma once

// A processor built on the real processor base, configuration and modulation layer: up to four destination
// sliders, a modulator whose source k holds a settable constant (k / 10 unless changed) and a mirror of the
// destinations that reads through the processor's modulation manager.

#include "afw_parameters/ProcessorParameters.h"
#include "afw_synth/AssignationDescriptor.h"
#include "afw_synth/MappingMatrixAssignationDescriptor.h"
#include "support/ConstantSourcesProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

namespace modulation_test
{
namespace destinations
{
// The values index the slider list, so their order must match the ranges and ids arrays in
// Destinations.
enum Sliders : size_t
{
    cutoff, // 20 .. 20000, skewed, so conversions are not the identity
    level,  // 0 .. 1
    amount, // -1 .. 1
    spare
};
// Empty because the section has no toggles; the type exists so that Destinations can still name
// its Booleans.
enum Booleans : size_t
{
};
enum Choices : size_t
{
};
} // namespace destinations

struct Destinations : afw::parameters::ProcessorDescriptor
{
    using Sliders = destinations::Sliders;
    using Booleans = destinations::Booleans;
    using Choices = destinations::Choices;

    // Takes the first count entries of the two arrays, so count must lie between 0 and 4.
    explicit Destinations (int count)
    {
        const juce::NormalisableRange<float> ranges[] = {
            { 20.0f, 20000.0f, 0.0f, 0.3f }, { 0.0f, 1.0f }, { -1.0f, 1.0f }, { 0.0f, 10.0f }
        };
        const char* ids[] = { "cutoff", "level", "amount", "spare" };

        for (int i = 0; i < count; ++i)
        {
            afw::parameters::SliderDescriptor<float> slider;
            slider.id = slider.label = slider.name = ids[i];
            slider.range = ranges[i];
            // The default is the middle of the normalised range, not of the plain one: level gets
            // 0.5, amount 0 and spare 5, but the skewed cutoff gets 20 + 19980 * 0.5^(1 / 0.3),
            // about 2002.
            slider.defaultValue = ranges[i].convertFrom0to1 (0.5f);
            sliders.push_back (slider);
        }

        intValues.push_back ({ "steps", "steps", 4 });
        groupAttributes.groupId = "dst";
        groupAttributes.groupName = "Destinations";
        groupAttributes.modulationDestinations = true;
    }
};

struct ModulationSetup
{
    // Mode 1 selects the weight matrix and 2 or more selects slots, the mode being the number of
    // slots per modulator; below 1 there is no assignation descriptor.
    int assignationMode = 1;
    int numModulators = 7;
    // At most 4, the number of sliders Destinations can describe.
    int numDestinations = 1;
    bool multiChannel = false;
};

class Configuration : public afw::ConfigurationDescriptor
{
public:
    // The base class is initialised before section, which is why makeModulations is static and
    // works from the setup alone.
    explicit Configuration (const ModulationSetup& setup)
        : afw::ConfigurationDescriptor ("test", makeModulations (setup), 1)
        , section (setup.numDestinations)
    {
    }

    using afw::ConfigurationDescriptor::createParameterLayout;

    // Declaring this overload would hide the base class's other overloads of the name; the using
    // declaration above keeps them callable.
    void createParameterLayout (ParameterLayout& layout) override
    {
        addToParameterLayout (&section, layout, true, section.groupAttributes);
    }

    Destinations section;

private:
    static std::unique_ptr<afw::synth::ModulationsConfiguration> makeModulations (const ModulationSetup& setup)
    {
        juce::OwnedArray<afw::parameters::ProcessorDescriptor> modulators;
        // One plain descriptor stands for the whole set of modulators. It brings no generator of
        // its own, and the count vector below has a single element to match this single entry.
        modulators.add (new afw::parameters::ProcessorDescriptor());

        // Stays null for modes below 1 and is handed over in that state.
        std::unique_ptr<afw::parameters::ProcessorDescriptor> assignation;
        if (setup.assignationMode == 1)
            assignation = std::make_unique<afw::synth::MappingMatrixAssignationDescriptor>();
        else if (setup.assignationMode >= 2)
            assignation = std::make_unique<afw::synth::AssignationDescriptor>();

        auto modulations = std::make_unique<afw::synth::ModulationsConfiguration> (
            modulators, std::vector<int>{ setup.numModulators }, setup.assignationMode, std::move (assignation), 0,
            afw::synth::SampleAndHoldDescriptor());
        modulations->multiChannel = setup.multiChannel;
        return modulations;
    }
};

class Processor : public tf::ConstantSourcesProcessor
{
public:
    using Mirror = afw::parameters::ProcessorParameters<Destinations>;

    // The base class has to create the configuration first, since section refers into it and both
    // mirrors are built on section. The cast to a reference throws if the configuration is of
    // another type.
    explicit Processor (const ModulationSetup& setup = {})
        : tf::ConstantSourcesProcessor ("TestState", std::make_unique<Configuration> (setup), setup.numModulators)
        , section (dynamic_cast<Configuration&> (*configuration).section)
        , mirror (section, valueTreeState, nullptr, {}, &modulationManager)
        , plainMirror (section, valueTreeState, nullptr, {}, nullptr)
    {
        for (size_t k = 0; k < sources->values.size(); ++k)
            sources->values[k] = static_cast<float> (k) / 10.0f;
    }

    // The manager is prepared before the mirror that reads through it. The replace mode is passed
    // on here as well, so a change to replaceMode takes effect at the next prepare.
    void prepare (const juce::dsp::ProcessSpec& spec) override
    {
        ++prepareCount;
        modulationManager.prepare (spec);
        modulationManager.setModulationReplaceParameter (replaceMode);
        mirror.prepare (spec);
        plainMirror.prepare (spec);
    }

    // Lets a test have the processor prepared for larger blocks than the host announced, for
    // example 1024 instead of 512. The flag has to be set before this is called.
    void setSpecRequirements (juce::dsp::ProcessSpec& spec) override
    {
        if (doubleBlockSize)
            spec.maximumBlockSize *= 2;
    }

    // Just the length of the buffer is used; the audio in it stays as it was.
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override
    {
        storePlayheadInformation (buffer.getNumSamples());
        modulationManager.generateModulations (buffer.getNumSamples());
    }

    // Returns the value in the parameter's own units: a cutoff stored as 0.5 reads as about 2002.
    // The ID must exist, because an unknown one yields a null parameter that is dereferenced here.
    float get (const juce::String& id) const
    {
        auto* parameter = valueTreeState.getParameter (id);
        return parameter->convertFrom0to1 (parameter->getValue());
    }

    // One block of the given length through processBlock.
    void runBlock (int numSamples)
    {
        // Allocates a fresh buffer on each call and does not prepare the processor, so the caller
        // does that first.
        juce::AudioBuffer<float> buffer (2, numSamples);
        buffer.clear();
        juce::MidiBuffer midi;
        processBlock (buffer, midi);
    }

    float meterLevel (int destination) const { return modulationManager.getDataSource (destination)->level.load(); }

    Destinations& section;
    Mirror mirror;      // modulated through the processor's manager
    Mirror plainMirror; // the same parameters without modulation
    // Read in prepare, not per block.
    bool replaceMode = true;
    bool doubleBlockSize = false;
    int prepareCount = 0;
};

// Channel 0 of a block, as a vector.
inline std::vector<float> channel0 (const juce::dsp::AudioBlock<float>& block)
{
    // Copies the samples, so the result keeps its values when the next block overwrites the buffer
    // behind the view.
    std::vector<float> values;
    for (size_t i = 0; i < block.getNumSamples(); ++i)
        values.push_back (block.getSample (0, static_cast<int> (i)));
    return values;
}
} // namespace modulation_test
