#include "support/AllocationCounter.h"
#include "support/HostDisplay.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>
#include <filesystem>

// Every test process gets a fresh HOME, so JUCE's user application-data folder
// ($HOME/.config on Linux) is never the real one, and a TMPDIR of its own, so
// temporary files of tests running in parallel never meet.
int main (int argc, char** argv)
{
    tf::AllocationCounter::link();

    char pattern[] = "/tmp/tf-test-home-XXXXXX";
    const char* home = mkdtemp (pattern);
    if (home == nullptr)
        return 1;
    setenv ("HOME", home, 1);

    const auto tmp = std::filesystem::path (home) / "tmp";
    std::filesystem::create_directory (tmp);
    setenv ("TMPDIR", tmp.c_str(), 1);

    int result = 0;
    {
        testing::InitGoogleTest (&argc, argv);
        tf::prepareDisplayAsAHostWould();
        juce::ScopedJuceInitialiser_GUI juce;
        result = RUN_ALL_TESTS();
    }

    std::error_code ignored;
    std::filesystem::remove_all (home, ignored);
    return result;
}
