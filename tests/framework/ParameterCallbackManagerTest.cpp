/*
 * Checks how a callback manager reports one parameter of a JUCE plugin state. The tests build a
 * processor with a single float parameter, give the manager a callback that records into a Calls
 * object, change the parameter as a host would and compare the record. The callback points into
 * its Calls object, so that object is declared before the manager and outlives it.
 */
#include "afw_parameters/ParameterCallbackManager.h"
#include "support/StateProcessor.h"

#include <gtest/gtest.h>

#include <thread>

using afw::parameters::ParameterCallbackManager;

namespace
{
// A parameter whose plain value differs from its normalised one.
juce::AudioProcessorValueTreeState::ParameterLayout makeLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    // On a range of 0 to 10 the default 3 is 0.3 normalised, so a manager that passed on the
    // normalised value would fail the comparisons.
    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID{ "depth", 1 }, "Depth",
                                                             juce::NormalisableRange<float> (0.0f, 10.0f), 3.0f));
    return layout;
}

struct Calls
{
    // Neither vector is locked: a test that changes the parameter from a second thread must join
    // it before reading them.
    std::vector<float> values;
    std::vector<std::thread::id> threads;

    std::function<void (float)> callback()
    {
        return [this] (float value)
        {
            values.push_back (value);
            threads.push_back (std::this_thread::get_id());
        };
    }
};

void setPlainValue (juce::AudioProcessorValueTreeState& state, const juce::String& id, float plain)
{
    // The ID must be one from the layout, since getParameter returns null for others.
    auto* parameter = state.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
}
} // namespace

TEST (ParameterCallbackManager, ReportsPlainValuesFromConstructionUntilDestruction)
{
    tf::StateProcessor processor (makeLayout());
    Calls calls;

    {
        // The scope ends this manager before the next one starts; both record into the same Calls,
        // so the 7.5 would otherwise appear twice.
        ParameterCallbackManager silent (processor.state, "depth", calls.callback(), false);
        EXPECT_TRUE (calls.values.empty());
    }

    auto manager = std::make_unique<ParameterCallbackManager> (processor.state, "depth", calls.callback(), true);
    EXPECT_EQ (calls.values, std::vector<float>{ 3.0f });

    setPlainValue (processor.state, "depth", 7.5f);
    EXPECT_EQ (calls.values, (std::vector<float>{ 3.0f, 7.5f }));

    manager.reset();
    setPlainValue (processor.state, "depth", 1.0f);
    EXPECT_EQ (calls.values.size(), 2u);
}

TEST (ParameterCallbackManager, UnknownParameterIsIgnored)
{
    tf::StateProcessor processor (makeLayout());
    Calls calls;

    ParameterCallbackManager manager (processor.state, "missing", calls.callback(), true);
    setPlainValue (processor.state, "depth", 5.0f);

    EXPECT_TRUE (calls.values.empty());
}

TEST (ParameterCallbackConcurrency, ChangesAreReportedOnTheChangingThread)
{
    tf::StateProcessor processor (makeLayout());
    Calls calls;
    ParameterCallbackManager manager (processor.state, "depth", calls.callback(), false);

    std::thread::id automationThread;
    std::thread automation (
        [&]
        {
            automationThread = std::this_thread::get_id();
            setPlainValue (processor.state, "depth", 2.0f);
        });
    automation.join();

    EXPECT_EQ (calls.values, std::vector<float>{ 2.0f });
    EXPECT_EQ (calls.threads, std::vector<std::thread::id>{ automationThread });
}
