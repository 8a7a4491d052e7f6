#include "afw_dsp/SeqLock.h"
#include "afw_dsp/LadderFilter.h"
#include "afw_dsp/SVF.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
// Every record the writer publishes has all its fields derived from one counter, so a reader
// can tell a whole record from a mix of two.
afw::dsp::LadderFilter<float>::FilterInfo makeRecord (afw::dsp::LadderFilter<float>::FilterInfo, std::uint32_t n)
{
    const auto x = static_cast<float> (n);
    return { x, -x, 2.0f * x, static_cast<afw::dsp::LadderFilterMode> (n % 10), (n & 1u) != 0 };
}

std::uint32_t counterOf (const afw::dsp::LadderFilter<float>::FilterInfo& r)
{
    return static_cast<std::uint32_t> (r.cutoffHz);
}

bool isWhole (const afw::dsp::LadderFilter<float>::FilterInfo& r)
{
    const auto n = counterOf (r);
    return r.resonance == -r.cutoffHz && r.drive == 2.0f * r.cutoffHz &&
           r.mode == static_cast<afw::dsp::LadderFilterMode> (n % 10) && r.bypassed == ((n & 1u) != 0);
}

afw::dsp::SVF<double>::FilterInfo makeRecord (afw::dsp::SVF<double>::FilterInfo, std::uint32_t n)
{
    const auto x = static_cast<double> (n);
    return { x, x + 1, x + 2, x + 3, x + 4, x + 5, static_cast<afw::dsp::SVFType> (n % 6), x + 6 };
}

std::uint32_t counterOf (const afw::dsp::SVF<double>::FilterInfo& r)
{
    return static_cast<std::uint32_t> (r.cutoffFrequency);
}

bool isWhole (const afw::dsp::SVF<double>::FilterInfo& r)
{
    const auto x = r.cutoffFrequency;
    return r.resonance == x + 1 && r.A == x + 2 && r.m0 == x + 3 && r.m1 == x + 4 && r.m2 == x + 5 &&
           r.type == static_cast<afw::dsp::SVFType> (static_cast<std::uint32_t> (x) % 6) && r.sampleRate == x + 6;
}

// One writer publishes as fast as it can, allocating nothing; two readers check every copy.
template<typename Record>
void hammer()
{
    afw::dsp::SeqLock<Record> published (makeRecord (Record{}, 0));
    std::atomic<bool> done{ false };
    std::atomic<std::int64_t> writerAllocations{ -1 };
    std::atomic<int> torn{ 0 }, reads{ 0 };
    std::atomic<std::uint32_t> lastSeen{ 0 };

    std::thread writer (
        [&]
        {
            tf::AllocationCounter counter;

            // Bursts of stores with a yield between them, so that readers on a loaded
            // machine are not starved of every consistent window.
            for (std::uint32_t n = 1; !done.load(); ++n)
            {
                published.store (makeRecord (Record{}, n % 1000000u));
                if (n % 16 == 0)
                    std::this_thread::yield();
            }

            writerAllocations = counter.getCount();
        });

    const auto readUntil = std::chrono::steady_clock::now() + std::chrono::milliseconds (300);
    std::vector<std::thread> readers;

    for (int r = 0; r < 2; ++r)
    {
        readers.emplace_back (
            [&]
            {
                while (std::chrono::steady_clock::now() < readUntil)
                {
                    const auto copy = published.load();
                    torn += isWhole (copy) ? 0 : 1;
                    lastSeen = std::max (lastSeen.load(), counterOf (copy));
                    ++reads;
                }
            });
    }

    for (auto& t : readers)
        t.join();

    done = true;
    writer.join();

    EXPECT_EQ (torn.load(), 0);
    EXPECT_GT (reads.load(), 1000);
    EXPECT_GT (lastSeen.load(), 0u); // the readers did see the writer's records
    EXPECT_EQ (writerAllocations.load(), 0);
}
} // namespace

TEST (SeqLock, ConcurrentReadersNeverSeeATornFilterInfo)
{
    hammer<afw::dsp::LadderFilter<float>::FilterInfo>();
    hammer<afw::dsp::SVF<double>::FilterInfo>();
}

TEST (SeqLock, LoadReturnsTheLastStoredRecord)
{
    afw::dsp::SeqLock<afw::dsp::LadderFilter<float>::FilterInfo> published;
    EXPECT_EQ (published.load().cutoffHz, 200.0f); // a default record until the first store

    afw::dsp::LadderFilter<float> filter;
    filter.setMode (afw::dsp::LadderFilterMode::HPF18);
    filter.setCutoffFrequencyHz (1234.0f);
    published.store (filter.getFilterInfo());

    const auto copy = published.load();
    EXPECT_EQ (copy.cutoffHz, 1234.0f);
    EXPECT_EQ (copy.mode, afw::dsp::LadderFilterMode::HPF18);
}
