// Run under AddressSanitizer by the test script (suite name ends in Lifetime).

#include "ModulationTestSetup.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <thread>

using namespace modulation_test;

// Slot destinations reach their assignation manager through posted deliveries: a state loaded on another thread
// and a value changed just before the processor goes away must find nothing left to call once they run.
TEST (ModulationLifetime, DeliveriesPendingWhenTheProcessorGoesAwayReachNothing)
{
    {
        Processor processor (ModulationSetup{ 2, 3, 2, false });
        juce::MemoryBlock saved;
        processor.getStateInformation (saved);

        std::thread loader ([&]
                            { processor.setStateInformation (saved.getData(), static_cast<int> (saved.getSize())); });
        loader.join();

        processor.valueTreeState.state.getChildWithName ("NonAudioParameters")
            .setProperty ("assignationAssign1", 0, nullptr);
    }

    EXPECT_TRUE (tf::pumpPostedMessages());
}
