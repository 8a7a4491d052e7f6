#pragma once

#include "afw_parameters/ProcessorParameters.h"

namespace afw::parameters
{
// A run-time mirror that also caches every parameter's current plain value in
// an atomic, readable from any thread with one load. forceUpdate brings the
// whole mirror in line with the parameters at once, so that a loaded state or
// preset takes effect in the next block without ramping from the old values.
template<typename T>
class ProcessorParametersLite : public ProcessorParameters<T>
{
    using Base = ProcessorParameters<T>;

public:
    using typename Base::Booleans;
    using typename Base::Choices;
    using typename Base::Listener;
    using typename Base::Sliders;

    ProcessorParametersLite (const ProcessorDescriptor& descriptorToMirror,
                             juce::AudioProcessorValueTreeState& stateToMirror, Listener* extraListenerToAdd,
                             const juce::String& suffix, ModulationManagerInterface* manager)
        : Base (descriptorToMirror, stateToMirror, extraListenerToAdd, suffix, manager,
                Base::Listening::whenDerivedClassIsBuilt)
        , sliderValues (descriptorToMirror.sliders.size())
        , booleanValues (descriptorToMirror.booleans.size())
        , choiceIndices (descriptorToMirror.comboBoxes.size())
    {
        // The caches start at 0, false and 0 and hold the parameters' values
        // from the first change or the first forceUpdate on.
        for (auto& value : sliderValues)
            value.store (0.0f);
        for (auto& value : booleanValues)
            value.store (false);
        for (auto& value : choiceIndices)
            value.store (0);

        this->startListening();
    }

    ~ProcessorParametersLite() override { this->stopListening(); }

    // The value is stored before the flag is raised, so whoever sees the flag
    // reads the new value.
    void floatChanged (int index, float newValue) override
    {
        entryAt (sliderValues, index).store (newValue);
        Base::floatChanged (index, newValue);
    }

    void booleanChanged (int index, float newValue) override
    {
        entryAt (booleanValues, index).store (newValue != 0.0f);
        Base::booleanChanged (index, newValue);
    }

    void choiceChanged (int index, float newValue) override
    {
        entryAt (choiceIndices, index).store (juce::roundToInt (newValue));
        Base::choiceChanged (index, newValue);
    }

    int getChoiceIndex (Choices choice) const override { return getParameter (choice); }

    // Any thread: one atomic load.
    virtual float getParameter (Sliders slider) const { return entryAt (sliderValues, static_cast<int> (slider)); }
    virtual bool getParameter (Booleans boolean) const { return entryAt (booleanValues, static_cast<int> (boolean)); }
    virtual int getParameter (Choices choice) const { return entryAt (choiceIndices, static_cast<int> (choice)); }

    // Re-reads every cache, sets every ramp straight to its parameter's value
    // and raises every changed flag. May run on the message thread while the
    // audio thread is processing: the ramps are not written here but handed a
    // snap request, which the audio thread carries out at its next read of that
    // ramp, before it takes the raised flag. That read then retargets to the
    // value the ramp already holds, so the block starts and stays there.
    void forceUpdate()
    {
        for (size_t i = 0; i < sliderValues.size(); ++i)
            if (const auto* parameter = this->sliderParameters[i])
                refresh (sliderValues[i], [parameter] { return parameter->get(); });

        for (size_t i = 0; i < booleanValues.size(); ++i)
            if (const auto* parameter = this->booleanParameters[i])
                refresh (booleanValues[i], [parameter] { return parameter->get(); });

        for (size_t i = 0; i < choiceIndices.size(); ++i)
            if (const auto* parameter = this->choiceParameters[i])
                refresh (choiceIndices[i], [parameter] { return parameter->getIndex(); });

        for (size_t i = 0; i < this->sliderBuffers.size(); ++i)
            if (const auto* parameter = this->sliderParameters[i])
                this->sliderBuffers[i].requestSnap (parameter->get());

        for (size_t i = 0; i < this->booleanBuffers.size(); ++i)
            if (const auto* parameter = this->booleanParameters[i])
                this->booleanBuffers[i].requestSnap (parameter->get() ? 1.0f : 0.0f);

        for (auto* flags : { &this->sliderChangedFlags, &this->booleanChangedFlags, &this->choiceChangedFlags })
            for (auto& flag : *flags)
                flag.store (true);
        this->anyChangedFlag.store (true);
    }

    std::vector<std::atomic<float>> sliderValues;
    std::vector<std::atomic<bool>> booleanValues;
    std::vector<std::atomic<int>> choiceIndices;

private:
    // A change notified on another thread between the read and the store would
    // have its newer value overwritten here; reading again after the store puts
    // it back (and ends as soon as the parameter holds still; a NaN holds still too).
    template<typename Entry, typename Read>
    static void refresh (std::atomic<Entry>& entry, Read read)
    {
        for (auto value = read();;)
        {
            entry.store (value);
            const auto now = read();
            if (now == value || (now != now && value != value))
                return;
            value = now;
        }
    }

    template<typename Entry>
    static Entry& entryAt (std::vector<Entry>& entries, int index)
    {
        jassert (juce::isPositiveAndBelow (index, (int)entries.size()));
        return entries[(size_t)index];
    }

    template<typename Entry>
    static const Entry& entryAt (const std::vector<Entry>& entries, int index)
    {
        jassert (juce::isPositiveAndBelow (index, (int)entries.size()));
        return entries[(size_t)index];
    }
};
} // namespace afw::parameters
