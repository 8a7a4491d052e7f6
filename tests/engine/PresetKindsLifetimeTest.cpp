#include "support/MessageLoop.h"
#include "support/ProductPresets.h"

#include <gtest/gtest.h>

#include <thread>

using namespace tf::product;

// A host may build and destroy instances off the message thread. There the start-up load of the default preset
// posts its record handling to the message thread; once the instance is gone those tasks do nothing, and the
// file-watcher thread has stopped rescanning for it.
TEST (PresetKindsLifetime, InstancesDestroyedOffTheMessageThreadLeaveNothingBehind)
{
    const CleanPresetRoot root;
    Values saved;
    {
        Instance maker;
        setEveryParameter (maker.processor, 0.3f);
        saved = parameterValues (maker.processor);
        ASSERT_TRUE (maker.manager.savePreset ("Start"));
    }
    const auto defaultPreset = CleanPresetRoot::get().getChildFile ("All/-Default-.qval");
    ASSERT_TRUE (defaultPreset.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (CleanPresetRoot::get().getChildFile ("Start.qva").copyFileTo (defaultPreset));

    for (int round = 0; round < 3; ++round)
    {
        Values started;
        std::thread host (
            [&started]
            {
                Instance instance;
                started = parameterValues (instance.processor);
            });
        host.join();

        started["timelineplay"] = saved.at ("timelineplay");
        EXPECT_EQ (started, saved);
        // The tasks the instance posted run now, against nothing.
        EXPECT_TRUE (tf::pumpPostedMessages());
    }
}
