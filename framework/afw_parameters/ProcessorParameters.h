#pragma once

#include "afw_dsp/LinearSmoothedBuffer.h"
#include "afw_parameters/ModulationManagerInterface.h"
#include "afw_parameters/NonAudioParameter.h"
#include "afw_parameters/NonAudioParameterManager.h"
#include "afw_parameters/ProcessorDescriptor.h"

#include <atomic>
#include <type_traits>
#include <vector>

namespace afw::parameters
{
namespace detail
{
// A descriptor class without entries of a kind need not name an enumeration
// for it; each kind then gets an empty one of its own.
enum class NoSliders
{
};
enum class NoBooleans
{
};
enum class NoChoices
{
};

template<typename T, typename = void>
struct SlidersOf
{
    using type = NoSliders;
};
template<typename T>
struct SlidersOf<T, std::void_t<typename T::Sliders>>
{
    using type = typename T::Sliders;
};

template<typename T, typename = void>
struct BooleansOf
{
    using type = NoBooleans;
};
template<typename T>
struct BooleansOf<T, std::void_t<typename T::Booleans>>
{
    using type = typename T::Booleans;
};

template<typename T, typename = void>
struct ChoicesOf
{
    using type = NoChoices;
};
template<typename T>
struct ChoicesOf<T, std::void_t<typename T::Choices>>
{
    using type = typename T::Choices;
};
} // namespace detail

// The audio thread's view of the host parameters of one descriptor instance.
// Listeners only raise atomic flags; the ramps and buffers belong to the audio
// thread, which takes a flag (exchange with false) before it reads the value,
// so no change is lost and none is applied twice.
//
// T is a descriptor class naming its index enumerations as the member types
// Sliders, Booleans and Choices (a kind it has no entries of may go unnamed);
// nothing else of T is used.
template<typename T>
class ProcessorParameters : public juce::AudioProcessorValueTreeState::Listener
{
public:
    using Sliders = typename detail::SlidersOf<T>::type;
    using Booleans = typename detail::BooleansOf<T>::type;
    using Choices = typename detail::ChoicesOf<T>::type;
    using Listener = juce::AudioProcessorValueTreeState::Listener;

    // Message thread, once the state holds the descriptor's parameters; the
    // suffix is the one the layout gave this instance (empty without indexing).
    ProcessorParameters (const ProcessorDescriptor& descriptorToMirror,
                         juce::AudioProcessorValueTreeState& stateToMirror, Listener* extraListenerToAdd,
                         const juce::String& suffix, ModulationManagerInterface* manager)
        : ProcessorParameters (descriptorToMirror, stateToMirror, extraListenerToAdd, suffix, manager, Listening::now)
    {
    }

    ~ProcessorParameters() override { stopListening(); }

    // Any thread that changes a parameter. The IDs were built once at
    // construction, so this neither allocates nor builds strings.
    void parameterChanged (const juce::String& parameterID, float newValue) override
    {
        if (const auto i = findId (sliderIds, parameterID); i >= 0)
            floatChanged (i, newValue);
        else if (const auto b = findId (booleanIds, parameterID); b >= 0)
            booleanChanged (b, newValue);
        else if (const auto c = findId (choiceIds, parameterID); c >= 0)
            choiceChanged (c, newValue);
    }

    virtual void floatChanged (int index, float) { raise (flagAt (sliderChangedFlags, index)); }
    virtual void booleanChanged (int index, float) { raise (flagAt (booleanChangedFlags, index)); }
    virtual void choiceChanged (int index, float) { raise (flagAt (choiceChangedFlags, index)); }

    // Any thread: the choice parameter's current index, and its text ("" outside
    // the list).
    virtual int getChoiceIndex (Choices choice) const
    {
        const auto* parameter = choiceParameterAt (choice);
        return parameter != nullptr ? parameter->getIndex() : 0;
    }

    virtual juce::String getChoiceName (Choices choice) const
    {
        const auto* parameter = choiceParameterAt (choice);
        return parameter != nullptr ? parameter->choices[parameter->getIndex()] : juce::String();
    }

    // Never while a block is being processed: sets the ramp lengths for the new
    // rate, ends running ramps at their targets and sizes the buffers.
    void prepare (const juce::dsp::ProcessSpec& spec)
    {
        for (auto& buffer : sliderBuffers)
            buffer.prepare (spec);

        for (auto& buffer : booleanBuffers)
            buffer.prepare (spec);
    }

    // Audio thread. Each read first carries out a pending snap and takes a
    // pending change: the ramp then heads for the parameter's current value.
    void updateSmoothParameterBuffer (Sliders slider) { retarget (slider); }
    void updateSmoothParameterBuffer (Booleans boolean) { retarget (boolean); }

    dsp::LinearSmoothedBuffer<float>& getSmoothParameterBuffer (Sliders slider) { return retarget (slider); }
    dsp::LinearSmoothedBuffer<float>& getSmoothParameterBuffer (Booleans boolean) { return retarget (boolean); }

    bool isSmoothing (Sliders slider) { return retarget (slider).isSmoothing(); }
    bool isSmoothing (Booleans boolean) { return retarget (boolean).isSmoothing(); }

    // Audio thread: the slider's next numSamples ramp values, modulated in place
    // when the slider is a modulation destination. startSample is this span's
    // position in the processing block (where the modulation is read); the
    // values always start at sample 0 of the slider's own buffer, which the
    // block refers to until the slider's next fill or prepare.
    juce::dsp::AudioBlock<float> getModulated (Sliders slider, size_t numSamples, int startSample)
    {
        return getModulatedSpans (slider, numSamples, startSample, 1);
    }

    // Audio thread: getModulated for a control-rate reader, one that reads only the first and the last value of
    // each span of interval samples from sample 0. Those values are exactly getModulated's and the ramp moves on
    // as there; the other values may hold anything (a replaced destination converts only the ones read).
    juce::dsp::AudioBlock<float> getControlModulated (Sliders slider, size_t numSamples, int startSample,
                                                      size_t interval)
    {
        return getModulatedSpans (slider, numSamples, startSample, interval);
    }

    // Audio thread: advances the slider's ramp by numSamples (at least 1) as getModulated does, but modulates and
    // returns only the first value, for readers that show a block by its start.
    float getFirstModulated (Sliders slider, size_t numSamples)
    {
        auto block = retarget (slider).fillFirst (numSamples);
        if (!replace (slider, block, 0))
            modulate (slider, block, 0);
        return block.getSample (0, 0);
    }

    juce::String instanceSuffix;
    const ProcessorDescriptor* descriptor;
    std::vector<juce::AudioParameterFloat*> sliderParameters;
    std::vector<juce::AudioParameterBool*> booleanParameters;
    std::vector<juce::AudioParameterChoice*> choiceParameters;
    std::vector<dsp::LinearSmoothedBuffer<float>> sliderBuffers;
    std::vector<dsp::LinearSmoothedBuffer<float>> booleanBuffers;
    juce::OwnedArray<NonAudioParameterManager> nonAudioManagers;
    // For each slider, its modulation destination or -1; null when the
    // descriptor holds no row for this instance.
    const std::vector<int>* destinationRow = nullptr;
    ModulationManagerInterface* modulationManager;
    juce::AudioProcessorValueTreeState& state;
    Listener* extraListener;
    std::vector<std::atomic<bool>> sliderChangedFlags;
    std::vector<std::atomic<bool>> booleanChangedFlags;
    // Raised on every change; nothing here clears them (choices are read from
    // the parameter), an owner that reacts to a change does.
    std::vector<std::atomic<bool>> choiceChangedFlags;
    // Raised after any flag above by a change notification (and by a refresh): an owner that polls many mirrors
    // for any change at all takes this one flag first instead of all of them. Nothing here clears it.
    std::atomic<bool> anyChangedFlag{ true };

protected:
    enum class Listening
    {
        now,
        whenDerivedClassIsBuilt
    };

    // A derived mirror whose change operations touch its own members asks for
    // the listeners to be registered only once those members exist, and calls
    // startListening at the end of its constructor and stopListening at the
    // start of its destructor: a notification on another thread then never
    // reaches members not yet built or already gone.
    ProcessorParameters (const ProcessorDescriptor& descriptorToMirror,
                         juce::AudioProcessorValueTreeState& stateToMirror, Listener* extraListenerToAdd,
                         const juce::String& suffix, ModulationManagerInterface* manager, Listening listening)
        : instanceSuffix (suffix)
        , descriptor (&descriptorToMirror)
        , sliderBuffers (descriptorToMirror.sliders.size())
        , booleanBuffers (descriptorToMirror.booleans.size())
        , modulationManager (manager)
        , state (stateToMirror)
        , extraListener (extraListenerToAdd)
        , sliderChangedFlags (descriptorToMirror.sliders.size())
        , booleanChangedFlags (descriptorToMirror.booleans.size())
        , choiceChangedFlags (descriptorToMirror.comboBoxes.size())
    {
        for (auto* flags : { &sliderChangedFlags, &booleanChangedFlags, &choiceChangedFlags })
            for (auto& flag : *flags)
                flag.store (true);

        const auto instanceIndex = suffix.isEmpty() ? 0 : suffix.getIntValue();
        if (juce::isPositiveAndBelow (instanceIndex, (int)descriptor->destinationTable.size()))
            destinationRow = &descriptor->destinationTable[(size_t)instanceIndex];

        for (const auto& slider : descriptor->sliders)
            sliderIds.push_back (makeId (slider.id));
        for (const auto& boolean : descriptor->booleans)
            booleanIds.push_back (makeId (boolean.id));
        for (const auto& choice : descriptor->comboBoxes)
            choiceIds.push_back (makeId (choice.id));

        for (const auto& id : sliderIds)
            sliderParameters.push_back (findParameter<juce::AudioParameterFloat> (id));
        for (const auto& id : booleanIds)
            booleanParameters.push_back (findParameter<juce::AudioParameterBool> (id));
        for (const auto& id : choiceIds)
            choiceParameters.push_back (findParameter<juce::AudioParameterChoice> (id));

        // The state hands listeners each parameter's own ID string: sharing its text, a lookup of a change ends at a
        // pointer comparison instead of comparing characters (the hexagon publishes its channels every block).
        shareParameterIds (sliderIds, sliderParameters);
        shareParameterIds (booleanIds, booleanParameters);
        shareParameterIds (choiceIds, choiceParameters);

        auto nonAudioTree = state.state.getOrCreateChildWithName (sNonAudioParametersId, nullptr);
        for (auto value : descriptor->intValues)
        {
            value.id = makeId (value.id);
            addNonAudioParameter (nonAudioTree, value);
            nonAudioManagers.add (new NonAudioParameterManager (state, value.id));
        }

        // Every flag is already raised, so delivering the current values would
        // change nothing: registering is all that is left.
        if (listening == Listening::now)
            startListening();
    }

    void startListening()
    {
        for (auto* ids : { &sliderIds, &booleanIds, &choiceIds })
            for (const auto& id : *ids)
            {
                if (extraListener != nullptr)
                    state.addParameterListener (id, extraListener);
                state.addParameterListener (id, this);
            }
    }

    // Returns once no notification can reach this mirror any more; may be
    // called again.
    void stopListening()
    {
        for (auto* ids : { &sliderIds, &booleanIds, &choiceIds })
            for (const auto& id : *ids)
            {
                if (extraListener != nullptr)
                    state.removeParameterListener (id, extraListener);
                state.removeParameterListener (id, this);
            }
    }

    // Raises a change flag, then the summary flag, so whoever takes the summary finds the flag raised.
    void raise (std::atomic<bool>& flag) noexcept
    {
        flag.exchange (true);
        anyChangedFlag.store (true);
    }

    static std::atomic<bool>& flagAt (std::vector<std::atomic<bool>>& flags, int index)
    {
        jassert (juce::isPositiveAndBelow (index, (int)flags.size()));
        return flags[(size_t)index];
    }

private:
    // The slider's modulation destination, or -1 when it has none or no manager modulates this mirror.
    int destinationOf (Sliders slider) const noexcept
    {
        const auto index = static_cast<size_t> (slider);
        if (modulationManager == nullptr || destinationRow == nullptr || index >= destinationRow->size())
            return -1;

        return (*destinationRow)[index];
    }

    const juce::NormalisableRange<float>& rangeOf (Sliders slider) const noexcept
    {
        return descriptor->sliders[static_cast<size_t> (slider)].range;
    }

    juce::dsp::AudioBlock<float> getModulatedSpans (Sliders slider, size_t numSamples, int startSample, size_t interval)
    {
        auto& buffer = retarget (slider);

        // A destination whose values come from its modulation alone is written once, not filled first.
        if (const auto destination = destinationOf (slider); destination >= 0)
        {
            auto block = buffer.getBlock (numSamples);
            if (modulationManager->replaceSmoothParameterSpans (block, startSample, destination, rangeOf (slider),
                                                                interval))
            {
                buffer.advance (block.getNumSamples());
                return block;
            }
        }

        auto block = buffer.fillBlock (numSamples);
        modulate (slider, block, startSample);
        return block;
    }

    // Writes the slider's values from its modulation alone when the manager replaces them.
    bool replace (Sliders slider, juce::dsp::AudioBlock<float>& block, int startSample)
    {
        const auto destination = destinationOf (slider);
        return destination >= 0 &&
               modulationManager->replaceSmoothParameter (block, startSample, destination, rangeOf (slider));
    }

    // Modulates a slider's ramp values in place when the slider is a modulation destination.
    void modulate (Sliders slider, juce::dsp::AudioBlock<float>& block, int startSample)
    {
        if (const auto destination = destinationOf (slider); destination >= 0)
            modulationManager->modulateSmoothParameter (block, startSample, destination, rangeOf (slider));
    }

    // Prefix (the group id when the group prefixes IDs) + the entry's ID + the
    // instance suffix: the rule by which the layout named the parameters.
    juce::String makeId (const juce::String& entryId) const
    {
        const auto& group = descriptor->groupAttributes;
        return (group.prefixIds ? group.groupId : juce::String()) + entryId + instanceSuffix;
    }

    template<typename ParameterType>
    ParameterType* findParameter (const juce::String& id) const
    {
        auto* parameter = dynamic_cast<ParameterType*> (state.getParameter (id));
        jassert (parameter != nullptr); // the layout must have added this descriptor with the same prefix and suffix
        return parameter;
    }

    static int findId (const std::vector<juce::String>& ids, const juce::String& id) noexcept
    {
        for (size_t i = 0; i < ids.size(); ++i)
            if (ids[i].getCharPointer() == id.getCharPointer())
                return (int)i;

        for (size_t i = 0; i < ids.size(); ++i)
            if (ids[i] == id)
                return (int)i;

        return -1;
    }

    template<typename ParameterType>
    static void shareParameterIds (std::vector<juce::String>& ids, const std::vector<ParameterType*>& parameters)
    {
        for (size_t i = 0; i < ids.size() && i < parameters.size(); ++i)
            if (parameters[i] != nullptr)
                ids[i] = parameters[i]->paramID;
    }

    // A flag is exchanged only when seen raised: most reads find it lowered, and a plain load is far cheaper than
    // the locked exchange.
    static bool takeFlag (std::atomic<bool>& flag) noexcept { return flag.load() && flag.exchange (false); }

    dsp::LinearSmoothedBuffer<float>& retarget (Sliders slider)
    {
        const auto index = static_cast<int> (slider);
        auto& buffer = sliderBuffers[(size_t)index];
        buffer.applyPendingSnap();

        if (takeFlag (flagAt (sliderChangedFlags, index)))
            if (const auto* parameter = sliderParameters[(size_t)index])
                buffer.setTarget (parameter->get());

        return buffer;
    }

    dsp::LinearSmoothedBuffer<float>& retarget (Booleans boolean)
    {
        const auto index = static_cast<int> (boolean);
        auto& buffer = booleanBuffers[(size_t)index];
        buffer.applyPendingSnap();

        if (takeFlag (flagAt (booleanChangedFlags, index)))
            if (const auto* parameter = booleanParameters[(size_t)index])
                buffer.setTarget (parameter->get() ? 1.0f : 0.0f);

        return buffer;
    }

    const juce::AudioParameterChoice* choiceParameterAt (Choices choice) const
    {
        const auto index = static_cast<int> (choice);
        jassert (juce::isPositiveAndBelow (index, (int)choiceParameters.size()));
        return choiceParameters[(size_t)index];
    }

    // Built once, so that notifications compare strings instead of building them.
    std::vector<juce::String> sliderIds, booleanIds, choiceIds;

    JUCE_DECLARE_NON_COPYABLE (ProcessorParameters)
};
} // namespace afw::parameters
