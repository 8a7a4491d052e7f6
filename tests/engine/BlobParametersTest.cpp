/*
 * Checks the record that a block's settings turn into, from the fixed default description up to
 * hand-over between two threads. The tests fill a Settings value, pass it to the publisher's
 * update() and look at the record that read() returns; a blur rectangle is set before the update
 * whose record should carry it. Expected values are the default blob's fields or a linear blend
 * from them toward a target. The single-threaded tests cover values, direction of movement,
 * independence from earlier records and heap use, and the last one runs update() and read() at the
 * same time.
 */
#include "engine/BlobParameterPublisher.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include <atomic>
#include <thread>

namespace
{
using Plugin::BlobParameterPublisher;
using Plugin::BlobParameters;

// One row of the default table. The expected value is a double so that the long decimals can be
// written as they are; it is narrowed to float only when compared.
struct Expected
{
    const char* field;
    float actual;
    double expected;
};

// Linear step from rest to target: from the default warp direction y of about 0.6218 to -0.15 with
// amount 0.5 gives about 0.2359. The concurrency test compares its results with ==, so rewriting
// this in another algebraic form, such as a weighted sum, could round differently and make whole
// records look torn.
float blend (float from, float to, float amount)
{
    return from + (to - from) * amount;
}
} // namespace

TEST (BlobParameters, DefaultDescriptionGivesTheRestingLookValueByValue)
{
    const auto& d = BlobParameters::getDefaultBlob();
    // There are 48 rows, one for each float from background.x to contrast.z. That count is what
    // the distance of 47 floats at the end of this test rests on: a field added between those two
    // or padding within the run changes the distance, and the table then needs a row as well.
    const Expected table[] = {
        { "background x", d.background.x, 1.0 },
        { "background y", d.background.y, 0.9409999847412109 },
        { "background z", d.background.z, 0.9139999747276306 },
        { "wobble scale", d.wobbleScale, 0.014957157894968987 },
        { "warp x", d.warp.x, 2.850717067718506 },
        { "warp y", d.warp.y, 2.9426827430725098 },
        { "warp z", d.warp.z, 0.9981040358543396 },
        { "increment x", d.increment.x, 4.20330286026001 },
        { "increment y", d.increment.y, -2.1905272006988525 },
        { "increment z", d.increment.z, 0.7248916625976563 },
        { "warp direction x", d.warpDirection.x, 1.2672990560531616 },
        { "warp direction y", d.warpDirection.y, 0.6218069791793823 },
        { "warp direction z", d.warpDirection.z, 0.2551555335521698 },
        { "ripple speed x", d.rippleSpeed.x, 0.7235273718833923 },
        { "ripple speed y", d.rippleSpeed.y, 0.9978983402252197 },
        { "ripple speed z", d.rippleSpeed.z, 1.1799999475479126 },
        { "fresnel bias", d.fresnelBias, 0.8564406037330627 },
        { "fresnel scale", d.fresnelScale, 6.163827419281006 },
        { "fresnel power", d.fresnelPower, 0.9576084613800049 },
        { "light position x", d.lightPosition.x, -3.0 },
        { "light position y", d.lightPosition.y, -3.0156500339508057 },
        { "light position z", d.lightPosition.z, -0.5175825953483582 },
        { "light target x", d.lightTarget.x, 1.1565607786178589 },
        { "light target y", d.lightTarget.y, 0.06005025655031204 },
        { "light target z", d.lightTarget.z, 0.379364013671875 },
        { "light colour x", d.lightColor.x, 0.9686274528503418 },
        { "light colour y", d.lightColor.y, 0.9921568632125854 },
        { "light colour z", d.lightColor.z, 0.7803921699523926 },
        { "light intensity", d.lightIntensity, 0.602741003036499 },
        { "ambient colour x", d.ambientColor.x, 0.9843137264251709 },
        { "ambient colour y", d.ambientColor.y, 1.0 },
        { "ambient colour z", d.ambientColor.z, 0.7686274647712708 },
        { "ambient intensity", d.ambientIntensity, 0.5182691812515259 },
        { "shininess", d.shininess, 0.6235197186470032 },
        { "reflectivity", d.reflectivity, 0.09388602524995804 },
        { "emission intensity", d.emissionIntensity, 0.7092105746269226 },
        { "colour gap", d.colorGap, 2.1769793033599854 },
        { "blur intensity", d.blurIntensity, 1.0 },
        { "blur origin x", d.blurOrigin.x, 141.504638671875 },
        { "blur origin y", d.blurOrigin.y, 223.114501953125 },
        { "blur size x", d.blurSize.x, 3807.5673828125 },
        { "blur size y", d.blurSize.y, 368.7015380859375 },
        { "brightness x", d.brightness.x, 0.18039216101169586 },
        { "brightness y", d.brightness.y, 0.14901961386203766 },
        { "brightness z", d.brightness.z, 0.14901961386203766 },
        { "contrast x", d.contrast.x, 1.0 },
        { "contrast y", d.contrast.y, 0.8941176533699036 },
        { "contrast z", d.contrast.z, 0.8666666746139526 },
    };

    // The comparison is exact, without a tolerance, so a default that differs in its last bit
    // fails, and the row's name tells which one.
    for (const auto& row : table)
        EXPECT_EQ (row.actual, (float)row.expected) << row.field;

    const double colours[5][3] = { { 0.3137255012989044, 1.0, 0.8039215803146362 },
                                   { 0.003921568859368563, 0.4156862795352936, 0.6392157077789307 },
                                   { 0.6745098233222961, 0.16078431904315948, 0.18431372940540314 },
                                   { 1.0, 0.9450980424880981, 0.7411764860153198 },
                                   { 1.0, 0.8980392217636108, 0.6000000238418579 } };
    // An assertion rather than an expectation, because the loop below indexes five entries and
    // must not run on a shorter list.
    ASSERT_EQ (d.colors.size(), 5u);
    for (size_t i = 0; i < 5; ++i)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ (d.colors[i][k], (float)colours[i][k]) << "colour " << i + 1 << " component " << k;

    // The renderer takes the leading floats as one run.
    EXPECT_EQ (reinterpret_cast<const char*> (&d.contrast.z) - reinterpret_cast<const char*> (&d.background.x),
               47 * (std::ptrdiff_t)sizeof (float));
}

TEST (BlobParameters, MissingKeysReadAsZero)
{
    // The colour keys count from one while the container counts from zero, so Colors3Z lands in
    // colors[2].z. Both numbers are exact in binary, which allows comparison without a tolerance.
    // The fields checked for zero have non-zero defaults, apart from colour 3's x, which also
    // differs from zero there, so falling back to the default blob would be noticed.
    const auto p = BlobParameters::fromJson (juce::JSON::parse (R"({ "WarpY": 2.5, "Colors3Z": 0.25 })"));
    EXPECT_EQ (p.warp.y, 2.5f);
    EXPECT_EQ (p.colors[2].z, 0.25f);
    EXPECT_EQ (p.warp.x, 0.0f);
    EXPECT_EQ (p.fresnelPower, 0.0f);
    EXPECT_EQ (p.colors[2].x, 0.0f);
    EXPECT_EQ (p.colors.size(), 5u);
}

TEST (BlobParameters, PublishedRecordFollowsTheSettingsOfEachBlock)
{
    const auto& d = BlobParameters::getDefaultBlob();
    using S = BlobParameterPublisher::Settings;

    // Couples one settings value with an accessor for the single field it is judged by, so that
    // one loop can serve fields of different names.
    struct Case
    {
        const char* name;
        S settings;
        std::function<float (const BlobParameters&)> field;
        float expected;
    };

    // All three amounts are at their maximum while the switch stays off. The record must then
    // equal the defaults, which shows that the switch gates the amounts and not merely that zero
    // amounts do nothing.
    S crusherOffButSetFully;
    crusherOffButSetFully.bitDepth = crusherOffButSetFully.bitRate = crusherOffButSetFully.bitMix = 1.0f;
    S crusherFull = crusherOffButSetFully;
    crusherFull.bitcrusherOn = true;
    S laddersMeet;
    // Both filters are on with the same cutoff, so no band is left between them; the wobble is
    // expected to drop from about 0.01496 at rest to 0.0065.
    laddersMeet.hiCutOn = laddersMeet.lowCutOn = true;
    laddersMeet.hiCutCutoff = laddersMeet.lowCutCutoff = 0.4f;
    auto peaksAt = [] (float hz)
    {
        S s;
        s.peaksOn = true;
        s.peakFrequencyHz = hz;
        return s;
    };
    // The mix is held at 1 so that the tone alone decides how far the light moves from its resting
    // position.
    auto toneAt = [] (float tone)
    {
        S s;
        s.distortionOn = true;
        s.distortionMix = 1.0f;
        s.tone = tone;
        return s;
    };
    // Starts from the highest peak frequency and then clears the switch, so the gain and peak
    // count set here must leave warp x and increment x at rest.
    S peaksOffFullySet = peaksAt (22000.0f);
    peaksOffFullySet.peaksOn = false;
    peaksOffFullySet.peakGainDb = -24.0f;
    peaksOffFullySet.peakNumber = 1.0f;

    const auto warpZ = [] (const BlobParameters& p) { return p.warp.z; };
    const auto warpDirectionY = [] (const BlobParameters& p) { return p.warpDirection.y; };
    const auto lightZ = [] (const BlobParameters& p) { return p.lightPosition.z; };
    // Peak frequency is placed logarithmically between 20 Hz and 22 kHz and clamped outside. The
    // geometric mean is about 663 Hz, which is half way by ratio, so warp direction y is half way
    // too, at about 0.2359; a linear scale would put it near the 20 Hz end. Tone counts by its
    // distance from zero: -1 and +1 both give 6.5, and -0.5 gives about 2.99.
    const Case cases[] = {
        { "crusher off: fresnel power", crusherOffButSetFully, [] (auto& p) { return p.fresnelPower; },
          d.fresnelPower },
        { "crusher off: warp direction z", crusherOffButSetFully, [] (auto& p) { return p.warpDirection.z; },
          d.warpDirection.z },
        { "crusher off: warp z", crusherOffButSetFully, warpZ, d.warp.z },
        { "crusher full: warp z clamps at 0", crusherFull, warpZ, 0.0f },
        { "crusher full: warp direction z", crusherFull, [] (auto& p) { return p.warpDirection.z; }, 6.0f },
        { "crusher full: fresnel power", crusherFull, [] (auto& p) { return p.fresnelPower; }, 0.45f },
        { "ladders off: wobble at rest", S{}, [] (auto& p) { return p.wobbleScale; }, d.wobbleScale },
        { "ladders closed: wobble", laddersMeet, [] (auto& p) { return p.wobbleScale; }, 0.0065f },
        { "peak at 20 Hz", peaksAt (20.0f), warpDirectionY, d.warpDirection.y },
        { "peak below 20 Hz", peaksAt (5.0f), warpDirectionY, d.warpDirection.y },
        { "peak at 22 kHz", peaksAt (22000.0f), warpDirectionY, -0.15f },
        { "peak above 22 kHz", peaksAt (30000.0f), warpDirectionY, -0.15f },
        { "peak at the geometric mean", peaksAt (std::sqrt (20.0f * 22000.0f)), warpDirectionY,
          blend (d.warpDirection.y, -0.15f, 0.5f) },
        { "peaks off: warp x", peaksOffFullySet, [] (auto& p) { return p.warp.x; }, d.warp.x },
        { "peaks off: increment x", peaksOffFullySet, [] (auto& p) { return p.increment.x; }, d.increment.x },
        { "tone -1", toneAt (-1.0f), lightZ, 6.5f },
        { "tone +1", toneAt (1.0f), lightZ, 6.5f },
        { "tone -0.5", toneAt (-0.5f), lightZ, blend (d.lightPosition.z, 6.5f, 0.5f) },
    };

    for (const auto& c : cases)
    {
        // A new publisher for each row keeps records of earlier rows out of the result.
        BlobParameterPublisher publisher;
        publisher.update (c.settings);
        EXPECT_NEAR (c.field (publisher.read()), c.expected, 1.0e-5f) << c.name;
    }
}

// The record of a block depends on that block's settings alone, whatever was published before into the same slots.
TEST (BlobParameters, EachRecordIsWholeWhateverCameBefore)
{
    // Every section is on and its amounts lie far from rest, with the two cutoffs crossed, so
    // anything carried over into a later record stands out.
    BlobParameterPublisher::Settings hot;
    hot.bitcrusherOn = hot.distortionOn = hot.peaksOn = hot.hiCutOn = hot.lowCutOn = true;
    hot.bitDepth = hot.bitRate = hot.bitMix = hot.drive = hot.character = hot.tone = hot.feedback = 1.0f;
    hot.feedbackFrequency = hot.distortionMix = hot.peakNumber = 1.0f;
    hot.peakGainDb = 24.0f;
    hot.peakFrequencyHz = 22000.0f;
    hot.hiCutCutoff = 0.2f;
    hot.lowCutCutoff = 0.8f;
    // Only the distortion is on. Fields driven by the other sections have to come back to their
    // defaults, which fails if update() changes just the fields of active sections.
    BlobParameterPublisher::Settings calm;
    calm.distortionOn = true;
    calm.distortionMix = 0.3f;
    calm.drive = 0.5f;

    BlobParameterPublisher used, fresh;
    // The rectangle is part of the compared bytes, so both publishers need the same one.
    used.setBlurRectangle ({ 1.0f, 2.0f, 3.0f, 4.0f });
    fresh.setBlurRectangle ({ 1.0f, 2.0f, 3.0f, 4.0f });
    // None of these records is read before the next is published, so the calm records also follow
    // a run of unread ones.
    for (int i = 0; i < 7; ++i)
        used.update (hot);
    fresh.update (calm);

    // Three records in a row: one lands in each slot.
    for (int i = 0; i < 3; ++i)
    {
        used.update (calm);
        const auto& a = used.read();
        // This publisher was updated once, so its repeated reads return the same record and serve
        // as the reference for all three rounds.
        const auto& b = fresh.read();
        // Comparing bytes is stricter than comparing floats, since 0.0 and -0.0 would differ. It
        // stops at the offset of colors, which is compared by value on the next line.
        EXPECT_EQ (std::memcmp (&a, &b, offsetof (BlobParameters, colors)), 0) << i;
        EXPECT_EQ (a.colors, b.colors) << i;
    }
}

TEST (BlobParameters, HotterSettingsMoveTheDrivenFieldsTowardTheirTargets)
{
    using S = BlobParameterPublisher::Settings;
    // Describes a sweep: set() turns a position from 0 to 1 into settings, and field() picks the
    // value that has to move.
    struct Case
    {
        const char* name;
        std::function<void (S&, float)> set;
        std::function<float (const BlobParameters&)> field;
        float direction; // +1: rises with the setting, -1: falls
    };
    const Case cases[] = {
        { "drive lifts the ambient light",
          [] (S& s, float v)
          {
              s.distortionOn = true;
              s.distortionMix = 1.0f;
              s.drive = v;
          },
          [] (auto& p) { return p.ambientIntensity; }, 1.0f },
        { "character lifts the reflectivity",
          [] (S& s, float v)
          {
              s.distortionOn = true;
              s.distortionMix = 1.0f;
              s.character = v;
          },
          [] (auto& p) { return p.reflectivity; }, 1.0f },
        { "feedback stretches warp y",
          [] (S& s, float v)
          {
              s.distortionOn = true;
              s.distortionMix = 1.0f;
              s.feedback = v;
          },
          [] (auto& p) { return p.warp.y; }, 1.0f },
        { "feedback frequency turns warp direction x",
          [] (S& s, float v)
          {
              s.distortionOn = true;
              s.distortionMix = 1.0f;
              s.feedbackFrequency = v;
          },
          [] (auto& p) { return p.warpDirection.x; }, 1.0f },
        { "opening the hi-cut (brighter) calms the wobble less",
          [] (S& s, float v)
          {
              s.hiCutOn = true;
              s.hiCutCutoff = v;
          },
          [] (auto& p) { return p.wobbleScale; }, 1.0f },
        { "a higher peak lowers warp direction y",
          [] (S& s, float v)
          {
              s.peaksOn = true;
              // Steps the frequency by equal ratios to match the logarithmic scale: positions 0,
              // 0.25, 0.5, 0.75 and 1 give about 20, 115, 663, 3820 and 22000 Hz. The ends are
              // exactly where clamping begins, so a wider sweep would produce equal neighbours and
              // fail.
              s.peakFrequencyHz = 20.0f * std::pow (1100.0f, v);
          },
          [] (auto& p) { return p.warpDirection.y; }, -1.0f },
        { "louder peaks widen warp x",
          [] (S& s, float v)
          {
              s.peaksOn = true;
              // Covers 0 to 24 dB in steps of 6 dB.
              s.peakGainDb = 24.0f * v;
          },
          [] (auto& p) { return p.warp.x; }, 1.0f },
        { "more peaks raise increment x",
          [] (S& s, float v)
          {
              s.peaksOn = true;
              s.peakNumber = v;
          },
          [] (auto& p) { return p.increment.x; }, 1.0f },
        { "deeper bit reduction lowers the fresnel power",
          [] (S& s, float v)
          {
              s.bitcrusherOn = true;
              s.bitMix = 1.0f;
              s.bitDepth = v;
          },
          [] (auto& p) { return p.fresnelPower; }, -1.0f },
        { "the crusher's mix scales its rate amount",
          [] (S& s, float v)
          {
              s.bitcrusherOn = true;
              s.bitRate = 1.0f;
              // The rate stays at full while the mix grows. Warp z has to fall at every step, so
              // it must not reach its floor of 0 before the last one.
              s.bitMix = v;
          },
          [] (auto& p) { return p.warp.z; }, -1.0f },
    };

    for (const auto& c : cases)
    {
        BlobParameterPublisher publisher;
        float previous = 0.0f;
        for (int step = 0; step <= 4; ++step)
        {
            // Starts from default settings at each step, so only the swept position differs
            // between neighbours.
            S settings;
            c.set (settings, (float)step / 4.0f);
            publisher.update (settings);
            const auto value = c.field (publisher.read());
            if (step > 0)
            {
                // Multiplying by the direction lets one check serve both ways: a fall from 0.9 to
                // 0.7 with direction -1 gives +0.2. The comparison is strict, so a field that
                // stands still fails too. The first step has no predecessor and only supplies the
                // starting value.
                EXPECT_GT ((value - previous) * c.direction, 0.0f) << c.name << " at step " << step;
            }
            previous = value;
        }
    }
}

TEST (BlobParameters, BlurFollowsTheOpenPanelOnceBlocksAreProcessed)
{
    // Before any update the reader already gets a complete record, the default one, with blur
    // intensity 1 and the default origin.
    BlobParameterPublisher publisher;
    EXPECT_EQ (publisher.read().blurIntensity, 1.0f);
    EXPECT_EQ (publisher.read().blurOrigin, BlobParameters::getDefaultBlob().blurOrigin);

    publisher.setBlurRectangle ({ 10.0f, 20.0f, 300.0f, 400.0f });
    publisher.update ({});
    // This is a reference into the publisher, not a copy, so it is used up before the next update
    // and read.
    const auto& first = publisher.read();
    EXPECT_EQ (first.blurIntensity, 10.0f);
    EXPECT_EQ (first.blurOrigin, glm::vec2 (10.0f, 20.0f));
    EXPECT_EQ (first.blurSize, glm::vec2 (300.0f, 400.0f));
    EXPECT_EQ (first.colors, BlobParameters::getDefaultBlob().colors);

    // An empty rectangle has to replace the previous one; the size goes to zero instead of staying
    // at 300 by 400.
    publisher.setBlurRectangle ({});
    publisher.update ({});
    EXPECT_EQ (publisher.read().blurSize, glm::vec2 (0.0f, 0.0f));

    // Without a new block the reader keeps the record it has.
    EXPECT_EQ (publisher.read().blurSize, glm::vec2 (0.0f, 0.0f));
}

TEST (BlobParameters, UpdateAllocatesNothing)
{
    BlobParameterPublisher publisher;
    BlobParameterPublisher::Settings settings;
    settings.distortionOn = true;
    settings.drive = 0.5f;
    // Runs before the counter exists, so a one-time allocation in the first update would not
    // count; the ten repeats after it must do without the heap.
    publisher.update (settings);

    tf::AllocationCounter counter;
    for (int i = 0; i < 10; ++i)
        publisher.update (settings);
    EXPECT_EQ (counter.getCount(), 0);
}

// The writer derives every varying field of one record from a single counter; a reader that
// saw parts of two records would find them disagreeing.
TEST (BlobParametersConcurrency, ReaderNeverSeesATornRecord)
{
    BlobParameterPublisher publisher;
    const auto& d = BlobParameters::getDefaultBlob();
    std::atomic<bool> done{ false };

    std::thread writer (
        [&]
        {
            // The counter travels through float fields and is turned back into an int by the
            // reader. That works because whole numbers up to 200000 are exact in a float; beyond
            // 2^24 neighbouring counts would merge.
            for (int k = 1; k <= 200000; ++k)
            {
                // Repeats every 101 records and spans 0 to 1: k = 100 gives 1.0, k = 101 gives 0
                // and k = 250 gives 0.48. Consecutive records therefore differ in the blended
                // fields as well as in the rectangle.
                const auto amount = (float)(k % 101) / 100.0f;
                BlobParameterPublisher::Settings s;
                s.distortionOn = true;
                s.distortionMix = 1.0f;
                s.drive = s.character = amount;
                s.peaksOn = true;
                s.peakGainDb = 24.0f * amount;
                // Set on the writer's own thread ahead of update(), so the rectangle and the
                // settings of one count end up in the same record.
                publisher.setBlurRectangle ({ (float)k, (float)k, (float)k, (float)k });
                publisher.update (s);
                if (k % 1000 == 0)
                    std::this_thread::yield();
            }
            done = true;
        });

    int reads = 0, torn = 0;
    float lastCounter = 0.0f;
    bool wentBack = false;
    // Runs until the writer has finished and at least 1000 reads were made, so a writer that
    // finishes early does not leave the reader idle.
    while (!done.load() || reads < 1000)
    {
        // The fields are checked through this reference while the writer keeps publishing, so the
        // test also needs the slot handed out here to stay untouched until the next read.
        const auto& r = publisher.read();
        ++reads;
        const auto k = r.blurOrigin.x;
        // Neither value can be a count: the writer starts at 1, and the default origin x, about
        // 141.5, is not a whole number.
        if (k == 0.0f || k == d.blurOrigin.x)
            continue; // still the record from before the first block

        const auto amount = (float)((int)k % 101) / 100.0f;
        // Rebuilds each field from the count with exact equality. For k = 250 the amount is 0.48
        // and the ambient intensity about 0.5815. Warp x repeats the multiplication and division
        // by 24 because that round trip need not give back the same float.
        const bool whole = r.blurOrigin.y == k && r.blurSize.x == k && r.blurSize.y == k &&
                           r.ambientIntensity == blend (d.ambientIntensity, 0.65f, amount) &&
                           r.reflectivity == blend (d.reflectivity, 0.18f, amount) &&
                           r.warp.x == blend (d.warp.x, 7.0f, 24.0f * amount / 24.0f) && r.colors == d.colors;
        torn += whole ? 0 : 1;
        // Equal counts are fine, since reading faster than the writer publishes returns the same
        // record again; only a smaller count is a step back.
        wentBack = wentBack || k < lastCounter;
        lastCounter = k;
    }
    // Comes before the checks so that the last record has been published by the time it is read
    // below. The loop above only collects results, because leaving the test by a fatal assertion
    // with the thread still joinable would terminate the program.
    writer.join();

    EXPECT_EQ (torn, 0) << "of " << reads << " reads";
    EXPECT_FALSE (wentBack) << "a reader must never get an older record after a newer one";
    EXPECT_EQ (publisher.read().blurOrigin.x, 200000.0f);
}
