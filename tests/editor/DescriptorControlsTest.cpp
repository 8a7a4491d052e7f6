/*
 * Builds the controls that a processor's parameter descriptors generate and holds them against the
 * parameters of a real value tree. One templated routine goes through a section's sliders, on/off
 * buttons and choice boxes in that order, edits each control, and reads from a host listener which
 * gestures and changes the edit caused. It then drives the same parameters from the host side and
 * looks for unwanted answers. The IDs it returns are merged over the sections, joined by those of
 * the assignment controls, and compared with the processor's complete parameter list. A second
 * test covers bindings that belong to single sections.
 */
#include "afw_gui/ProcessorDescriptorGui.h"
#include "editor/modulation/AssignGui.h"
#include "editor/modulation/MappingMatrixGui.h"
#include "engine/Config.h"
#include "hexagon/IdleValueSlider.h"
#include "support/HostEventLog.h"
#include "support/MessageLoop.h"
#include "support/ProductTestProcessor.h"
#include "support/SyntheticMouse.h"

#include <gtest/gtest.h>
#include <set>

namespace
{
// Gives the tests a processor with parameters and no audio work: prepare has nothing to set up.
// config() casts to a reference, so a configuration of another type throws std::bad_cast instead
// of yielding a null pointer.
class Processor : public tf::ProductTestProcessor
{
public:
    void prepare (const juce::dsp::ProcessSpec&) override {}
    TorvelConfiguration& config() { return dynamic_cast<TorvelConfiguration&> (*configuration); }
};

// Takes over the base's constructors, so one template line builds the controls of any section from
// the same four arguments.
template<typename T>
struct Controls : afw::parameters::ProcessorDescriptorGui<T>
{
    using afw::parameters::ProcessorDescriptorGui<T>::ProcessorDescriptorGui;
};

// The ID under which the value tree knows a descriptor's entry. With prefixIds set, a group "a"
// and an entry "b" give "ab"; without it the entry's own ID stands alone, so two such groups must
// not share an ID.
juce::String publishedId (const afw::parameters::ProcessorDescriptor& descriptor, const juce::String& id)
{
    return (descriptor.groupAttributes.prefixIds ? descriptor.groupAttributes.groupId : juce::String()) + id;
}

struct ProductControls : ::testing::Test
{
    ProductControls() { processor.addListener (&host); }
    // The listener has to go here: members are destroyed in reverse order, so host dies before
    // processor, which would otherwise still hold a pointer to it.
    ~ProductControls() override { processor.removeListener (&host); }

    // Checks one section's controls against its parameters: kind, range, default, text, value; then that every
    // control edits its parameter inside gestures, and that host changes come back without being written again.
    template<typename T>
    std::vector<juce::String> check (const T& descriptor, const std::vector<juce::String>& expectedIds)
    {
        Controls<T> controls (descriptor, processor.valueTreeState, nullptr, {});
        std::vector<juce::String> ids;

        for (size_t i = 0; i < descriptor.sliders.size(); ++i)
        {
            const auto id = publishedId (descriptor, descriptor.sliders[i].id);
            auto* parameter = dynamic_cast<juce::AudioParameterFloat*> (processor.valueTreeState.getParameter (id));
            // Recorded before the null check, so that ids[i] still belongs to slider i in the last
            // loop even after a parameter was not found.
            ids.push_back (id);
            if (parameter == nullptr)
            {
                ADD_FAILURE() << "no float parameter " << id;
                continue;
            }
            auto& slider = *controls.sliders[(int)i];
            // AudioParameterFloat overrides the normalised getters as private members; through the
            // base class they can be called. They work in 0 to 1, while the slider and
            // parameter->get() work in the parameter's own units.
            juce::AudioProcessorParameter& generic = *parameter;
            SCOPED_TRACE (id.toStdString());
            EXPECT_EQ (slider.getName(), descriptor.sliders[i].label);
            EXPECT_DOUBLE_EQ (slider.getMinimum(), parameter->range.start);
            EXPECT_DOUBLE_EQ (slider.getMaximum(), parameter->range.end);
            EXPECT_NEAR (slider.getDoubleClickReturnValue(), parameter->convertFrom0to1 (generic.getDefaultValue()),
                         1e-4);
            // The tolerance grows with the range, as float rounding does: a range of 20000 allows
            // 0.02, a range of 1 allows 0.000001.
            EXPECT_NEAR (slider.getValue(), parameter->get(), 1e-6 * parameter->range.getRange().getLength());
            // An arbitrary point inside the range, taken to real units for the slider and back to
            // 0 to 1 for the parameter. The slider's text has to be the parameter's text, one
            // space and the unit label.
            const auto probe = parameter->convertFrom0to1 (0.37f);
            EXPECT_EQ (slider.getTextFromValue (probe),
                       generic.getText (parameter->convertTo0to1 (probe), 0) + " " + parameter->getLabel());
            // The list may be shorter than the section: sliders past its end have their component
            // ID left unchecked.
            if (i < expectedIds.size())
            {
                EXPECT_EQ (slider.getComponentID(), expectedIds[i]);
            }

            // A drag: one gesture, every change inside it.
            host.take();
            const auto before = generic.getValue();
            slider.setBounds (0, 0, 60, 60);
            // Drags away from the nearer end, because a value already at its limit could not
            // change and the last expectation would fail. From 0.8 the mouse goes down to y 70,
            // from 0.2 up to y -10; both leave the 60 x 60 slider, which a drag may do.
            const auto towardsMiddle = before > 0.5f ? 40.0f : -40.0f;
            tf::dragComponent (slider, { 30, 30 }, { 30, 30 + towardsMiddle });
            const auto drag = tf::HostEventLog::tally (host.take());
            EXPECT_EQ (drag.begins, 1);
            EXPECT_EQ (drag.ends, 1);
            EXPECT_GT (drag.changes, 0);
            EXPECT_EQ (drag.changesOutsideGestures, 0);
            EXPECT_NE (generic.getValue(), before);
        }

        for (size_t i = 0; i < descriptor.booleans.size(); ++i)
        {
            const auto id = publishedId (descriptor, descriptor.booleans[i].id);
            auto* parameter = dynamic_cast<juce::AudioParameterBool*> (processor.valueTreeState.getParameter (id));
            ids.push_back (id);
            if (parameter == nullptr)
            {
                ADD_FAILURE() << "no on/off parameter " << id;
                continue;
            }
            auto& button = *controls.buttons[(int)i];
            EXPECT_EQ (button.getButtonText(), descriptor.booleans[i].label) << id;
            EXPECT_EQ (button.getToggleState(), parameter->get()) << id;

            // A click is posted; once delivered, it has written its parameter in one gesture.
            host.take();
            button.triggerClick();
            EXPECT_TRUE (tf::pumpPostedMessages());
            EXPECT_EQ (button.getToggleState(), parameter->get()) << id;
            const auto click = tf::HostEventLog::tally (host.take());
            EXPECT_EQ (click.begins, 1) << id;
            EXPECT_EQ (click.changesOutsideGestures, 0) << id;
        }

        for (size_t i = 0; i < descriptor.comboBoxes.size(); ++i)
        {
            const auto id = publishedId (descriptor, descriptor.comboBoxes[i].id);
            auto* parameter = dynamic_cast<juce::AudioParameterChoice*> (processor.valueTreeState.getParameter (id));
            ids.push_back (id);
            if (parameter == nullptr)
            {
                ADD_FAILURE() << "no choice parameter " << id;
                continue;
            }
            auto& box = *controls.comboBoxes[(int)i];
            EXPECT_EQ (box.getNumItems(), parameter->choices.size()) << id;
            // Item IDs are the choice index plus one, since a ComboBox reserves ID 0 for "nothing
            // selected".
            EXPECT_EQ (box.getSelectedId(), parameter->getIndex() + 1) << id;

            host.take();
            // Wraps at the end so the index stays valid: with three choices, index 2 goes to (2 +
            // 1) % 3 = 0, which is item ID 1.
            const auto next = (parameter->getIndex() + 1) % parameter->choices.size();
            // Notified synchronously, so the parameter is already written when the next line reads
            // it.
            box.setSelectedId (next + 1, juce::sendNotificationSync);
            EXPECT_EQ (parameter->getIndex(), next) << id;
            const auto choice = tf::HostEventLog::tally (host.take());
            EXPECT_EQ (choice.begins, 1) << id;
            EXPECT_EQ (choice.changesOutsideGestures, 0) << id;
        }

        // Host changes move the controls and nothing is written back in answer.
        host.take();
        for (const auto& id : ids)
        {
            auto* parameter = processor.valueTreeState.getParameter (id);
            // Jumps to the far end, so the value differs whatever the edits above left behind: 0.7
            // becomes 0, 0.3 becomes 1.
            parameter->setValueNotifyingHost (parameter->getValue() > 0.5f ? 0.0f : 1.0f);
        }
        // One event for each parameter set, which also empties the log. Anything found after the
        // posted messages have run must then come from a control writing back.
        EXPECT_EQ (host.take().size(), ids.size());
        EXPECT_TRUE (tf::pumpPostedMessages());
        EXPECT_TRUE (host.take().empty());
        for (size_t i = 0; i < descriptor.sliders.size(); ++i)
        {
            // ids starts with the sliders, so the slider index serves for both.
            if (auto* parameter =
                    dynamic_cast<juce::AudioParameterFloat*> (processor.valueTreeState.getParameter (ids[i])))
            {
                EXPECT_NEAR (controls.sliders[(int)i]->getValue(), parameter->get(),
                             1e-6 * parameter->range.getRange().getLength())
                    << ids[i];
            }
        }

        return ids;
    }

    // Consecutive component IDs as text: range (7, 9) gives "7" to "15".
    static std::vector<juce::String> range (int first, int count)
    {
        std::vector<juce::String> ids;
        for (int i = 0; i < count; ++i)
            ids.push_back (juce::String (first + i));
        return ids;
    }

    // For sections whose sliders all carry the component ID "0".
    static std::vector<juce::String> zeros (size_t count) { return std::vector<juce::String> (count, "0"); }

    Processor processor;
    tf::HostEventLog host;
};
} // namespace

TEST_F (ProductControls, EverySectionMatchesItsParametersAndEditsThemInGestures)
{
    auto& c = processor.config();
    std::set<juce::String> covered;
    const auto add = [&] (const std::vector<juce::String>& ids) { covered.insert (ids.begin(), ids.end()); };

    add (check (c.torvel, zeros (c.torvel.sliders.size())));
    add (check (c.solvane, zeros (c.solvane.sliders.size())));
    add (check (c.timeline, zeros (c.timeline.sliders.size())));
    add (check (c.sidechain, zeros (c.sidechain.sliders.size())));
    add (check (c.general, zeros (c.general.sliders.size())));
    // The numbered sections follow one another without a gap: 1 to 6, 7 to 15, 16 to 21, 22 and
    // 23, 24 and 25. Adding a slider to one of them shifts the ranges after it.
    add (check (c.bitcrusher, range (1, 6)));
    add (check (c.distortion, range (7, 9)));
    add (check (c.peaks, range (16, 6)));
    add (check (c.lowCut, range (22, 2)));
    add (check (c.hiCut, range (24, 2)));

    // The assignment controls cover the rest: one control per host parameter in all.
    MappingMatrixGui matrix (processor, nullptr);
    for (auto* assign : matrix.assignGuis)
        for (const auto& id : { assign->getMinParameterId(), assign->getMaxParameterId(), assign->assignParameterId })
            covered.insert (id);
    // The count and the loop belong together. Equal sizes alone could hide one missing and one
    // surplus ID; the loop alone would miss a control whose ID no parameter has.
    EXPECT_EQ (covered.size(), (size_t)processor.getParameters().size());
    for (auto* parameter : processor.getParameters())
        EXPECT_EQ (covered.count (dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter)->paramID), 1u);
}

TEST_F (ProductControls, SectionSpecificBindings)
{
    auto& c = processor.config();
    const auto nonAudio = processor.valueTreeState.state.getChildWithName (afw::parameters::sNonAudioParametersId);
    // Taken before the two sections below are built, so a control that added a property of its own
    // under a wrong ID would raise the count.
    const auto propertiesBefore = nonAudio.getNumProperties();

    Controls<TorvelConfiguration::Solvane> solvane (c.solvane, processor.valueTreeState, nullptr, {});
    // The six idle values come from the section's own slider factory.
    EXPECT_EQ (std::count_if (solvane.sliders.begin(), solvane.sliders.end(),
                              [] (juce::Slider* s) { return dynamic_cast<IdleValueSlider*> (s) != nullptr; }),
               6);

    // The path page's values and the page switches already exist under their published IDs.
    Controls<TorvelConfiguration::Timeline> timeline (c.timeline, processor.valueTreeState, nullptr, {});
    Controls<TorvelConfiguration::General> general (c.general, processor.valueTreeState, nullptr, {});
    EXPECT_EQ (nonAudio.getNumProperties(), propertiesBefore);
    ASSERT_EQ (timeline.nonAudioButtons.size(), (int)c.timeline.boolValues.size());
    // The timeline's switches are stored with their group's prefix, the general section's under
    // the bare ID.
    EXPECT_TRUE (nonAudio.hasProperty ("timeline" + c.timeline.boolValues[0].id));
    EXPECT_TRUE (nonAudio.hasProperty (c.general.boolValues[0].id));

    // Two sets of the channel-value controls move together through their parameters.
    Controls<TorvelConfiguration::Torvel> first (c.torvel, processor.valueTreeState, nullptr, {});
    Controls<TorvelConfiguration::Torvel> second (c.torvel, processor.valueTreeState, nullptr, {});
    auto& a = *first.sliders[0];
    // Nothing pumps the message queue before the check, so the second set has to follow within
    // this call: slider, shared parameter, other slider.
    a.setValue (a.getMinimum() + 0.3 * (a.getMaximum() - a.getMinimum()), juce::sendNotificationSync);
    EXPECT_NEAR (second.sliders[0]->getValue(), a.getValue(), 1e-4);
}
