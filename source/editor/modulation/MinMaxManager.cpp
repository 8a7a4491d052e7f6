/*
 * Carries two parameter values to slider properties across threads. Each callback stores its value
 * and raises a flag; whoever runs apply on the message thread lowers the flag and writes the
 * property.
 */
#include "editor/modulation/MinMaxManager.h"

#include "afw_gui/ComponentProperties.h"

MappingMatrixGui::AssignGui::MinMaxManager::MinMaxManager (juce::AudioProcessorValueTreeState& state,
                                                           juce::Slider* effectSlider,
                                                           const juce::String& minParameterId,
                                                           const juce::String& maxParameterId)
    : slider (effectSlider)
    , minimum (afw::gui::sMinIdentifier)
    , maximum (afw::gui::sMaxIdentifier)
{
    callbacks.add (new afw::parameters::ParameterCallbackManager (
        state, minParameterId, [this] (float v) { received (minimum, v); }, true));
    callbacks.add (new afw::parameters::ParameterCallbackManager (
        state, maxParameterId, [this] (float v) { received (maximum, v); }, true));
}

MappingMatrixGui::AssignGui::MinMaxManager::~MinMaxManager()
{
    // The callbacks capture this object, so they are removed before anything else.
    callbacks.clear();
}

void MappingMatrixGui::AssignGui::MinMaxManager::received (Bound& bound, float value)
{
    // The value is stored before the flag is raised, so a reader that sees the flag finds this
    // value or a newer one.
    bound.value.store (value);
    bound.pending.store (true);

    if (juce::MessageManager::existsAndIsCurrentThread())
        apply (bound);
}

void MappingMatrixGui::AssignGui::MinMaxManager::applyPending()
{
    apply (minimum);
    apply (maximum);
}

void MappingMatrixGui::AssignGui::MinMaxManager::apply (Bound& bound)
{
    // Lowering the flag before reading means a change in between is at worst written twice, not
    // lost.
    if (!bound.pending.exchange (false))
        return;

    // The slider may have been deleted meanwhile; the change is then dropped.
    if (auto* s = slider.getComponent())
        s->getProperties().set (bound.property, static_cast<double> (bound.value.load()));
}
