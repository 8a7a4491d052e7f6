/*
 * Gathers the counters of finished benchmark runs into a table keyed by family, block size and
 * scale, then prints cost ratios from it and judges them against budgets. The table fills while
 * the benchmarks run, so the summary has to be printed after them. The speed counter is audio
 * seconds per CPU second, where higher is cheaper, so a cost ratio divides the baseline's speed by
 * the measured chain's. Lookups drop entries without a positive speed, which lets the printing
 * code divide freely. The summary's result is true when no printed row missed its budget.
 */
#include "RatioReporter.h"

#include <cstdio>

namespace
{
// The most "everything on" may cost relative to the reference chain, by block size (0: no budget).
double budgetFor (int blockSize)
{
    // Sizes that return 0, such as 64 and 2048, still get a row in the summary but no verdict.
    return blockSize == 32 ? 0.75 : blockSize == 512 ? 0.5 : 0.0;
}

// The most the audio thread may cost with the editor open relative to the same chain with it closed.
constexpr double editorBudget = 1.05;
// The most CPU the open editor may take (its message, render and rasteriser threads), in CPU seconds per second, and
// the longest the message thread may stall at the 99th percentile, in milliseconds.
constexpr double drawingBudget = 1.0;
constexpr double stallBudgetMs = 50.0;

// Leaves the line open; the caller ends it.
void printBudget (std::ostream& out, double budget, bool within)
{
    out << "   budget " << budget << (within ? ": met" : ": MISSED");
}
} // namespace

// A counter the run never set reads as 0 and is not inserted, so this works on a const table. The
// closed-editor runs set no frame or heap counters, for instance.
double RatioReporter::Figures::operator[] (const char* counter) const
{
    const auto found = counters.find (counter);
    return found != counters.end() ? found->second : 0.0;
}

// The library calls this repeatedly as runs finish, so the figures build up across calls.
void RatioReporter::ReportRuns (const std::vector<Run>& runs)
{
    // With repetitions the median stands for the run; without, the single measurement does.
    for (const auto& run : runs)
    {
        // A failed or skipped run stores nothing, so the summary treats it as not measured instead
        // of as a speed of zero.
        if (run.error_occurred)
            continue;

        // Other aggregates, such as the mean and the standard deviation, would overwrite the entry
        // under the same key, so they are passed over.
        const auto isMedian = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        if (run.run_type == Run::RT_Aggregate && !isMedian)
            continue;

        // Arguments "block/scale".
        const auto& args = run.run_name.args;
        const auto slash = args.find ('/');
        // "512/150" gives block size 512 and scale 150; "512" alone gives scale 100. The leading
        // "0" leaves the number unchanged and keeps stoi from throwing when the text is empty.
        const auto blockSize = std::stoi ("0" + args.substr (0, slash));
        const auto scale = slash == std::string::npos ? 100 : std::stoi ("0" + args.substr (slash + 1));
        auto& entry = figures[{ run.run_name.function_name, blockSize, scale }];
        // A stored median is not replaced by a single repetition, whichever arrives first; between
        // two of the same kind the later one wins.
        if (entry.fromMedian && !isMedian)
            continue;

        // Starting from an empty entry keeps counters of an earlier run from mixing with this
        // one's.
        entry = { {}, isMedian };
        for (const auto& [name, counter] : run.counters)
            entry.counters[name] = counter.value;
    }

    // The base class still prints the full list, including the failed runs and the aggregates
    // skipped above.
    ConsoleReporter::ReportRuns (runs);
}

// Null means either no such run or one without a positive speed, so a caller that checks the
// pointer can divide by the speed. The pointer refers into the table and is meant for immediate
// use.
const RatioReporter::Figures* RatioReporter::find (const char* family, int blockSize, int scale) const
{
    const auto found = figures.find ({ family, blockSize, scale });
    return found != figures.end() && found->second[speedCounter] > 0.0 ? &found->second : nullptr;
}

bool RatioReporter::printSummary (std::ostream& out) const
{
    // Both tables are printed before the results are combined; calling the second inside the &&
    // would drop the editor's table whenever the first missed a budget.
    const auto processingWithinBudget = printProcessingSummary (out);
    const auto editorWithinBudget = printEditorSummary (out);
    return processingWithinBudget && editorWithinBudget;
}

bool RatioReporter::printProcessingSummary (std::ostream& out) const
{
    out << "\nCPU time relative to the reference chain (JUCE 16x oversampled tanh), lower is cheaper:\n"
        << " block  everything on/ref  default/ref  analyser threads (CPU s per audio s, everything on)\n";

    auto allWithinBudget = true;
    for (const auto& [key, unused] : figures)
    {
        const auto& [family, blockSize, scale] = key;
        const auto* ref = find (reference, blockSize);
        const auto* on = find (everythingOn, blockSize);
        // Only the reference's own entries produce rows, otherwise a block size would appear once
        // per family. A size lacking either side of the ratio is left out and does not affect the
        // result.
        if (family != reference || ref == nullptr || on == nullptr)
            continue;

        const auto* plain = find (defaults, blockSize);
        // With the reference at 40 audio seconds per CPU second and the full chain at 80, the
        // ratio is 40 / 80 = 0.5: half the cost, which just meets the budget at 512 samples.
        const auto onRatio = (*ref)[speedCounter] / (*on)[speedCounter];
        // The default chain is shown for information only, so its absence leaves a dash and not a
        // missing row.
        char plainRatio[32] = "-";
        if (plain != nullptr)
            std::snprintf (plainRatio, sizeof (plainRatio), "%.3f", (*ref)[speedCounter] / (*plain)[speedCounter]);
        char line[160];
        std::snprintf (line, sizeof (line), "%6d  %17.3f  %11s  %.4f", blockSize, onRatio, plainRatio,
                       (*on)[analyserCounter]);
        out << line;

        if (const auto budget = budgetFor (blockSize); budget > 0.0)
        {
            const auto within = onRatio <= budget;
            allWithinBudget = allWithinBudget && within;
            printBudget (out, budget, within);
        }
        out << "\n";
    }

    return allWithinBudget;
}

bool RatioReporter::printEditorSummary (std::ostream& out) const
{
    auto allWithinBudget = true;
    auto headerPrinted = false;
    for (const auto& [key, unused] : figures)
    {
        const auto& [family, blockSize, scale] = key;
        // The closed editor is looked up without the row's scale, since it is run once per block
        // size; the rows at scale 1 and 1.5 share that baseline.
        const auto* closed = find (withoutEditor, blockSize);
        const auto* open = find (withEditor, blockSize, scale);
        if (family != withEditor || closed == nullptr || open == nullptr)
            continue;

        // The heading waits for the first usable row, so a run filtered down to other benchmarks
        // prints no empty table.
        if (!headerPrinted)
            out << "\n\"Everything on\" paced in real time beside a running message loop, with the editor closed and "
                   "open (Effects page,\nsoftware OpenGL): CPU s per audio s by thread, and memory in MiB (heap in "
                   "use; resident set):\n"
                << " block  scale   audio thread closed  open  open/closed   message closed  open   render  rasteriser"
                   "   analysers closed  open   instance heap  editor heap  resident\n";
        headerPrinted = true;

        // Closed at 50 and open at 48 audio seconds per CPU second give 50 / 48 = 1.042, within
        // the 1.05 budget. The table shows the inverse of each speed, so 50 prints as 0.0200.
        const auto ratio = (*closed)[speedCounter] / (*open)[speedCounter];
        char line[256];
        std::snprintf (
            line, sizeof (line),
            "%6d  %5.2f  %20.4f  %.4f  %11.3f  %15.4f  %.4f  %7.4f  %10.4f  %17.4f  %.4f  %14.1f  %11.1f  %8.1f",
            blockSize, scale / 100.0, 1.0 / (*closed)[speedCounter], 1.0 / (*open)[speedCounter], ratio,
            (*closed)[messageCounter], (*open)[messageCounter], (*open)[renderCounter], (*open)[rasteriserCounter],
            (*closed)[analyserCounter], (*open)[analyserCounter], (*open)[instanceHeapCounter],
            (*open)[editorHeapCounter], (*open)[editorResidentCounter]);
        out << line;

        const auto within = ratio <= editorBudget;
        allWithinBudget = allWithinBudget && within;
        printBudget (out, editorBudget, within);
        out << "\n";
    }

    // The second table needs its own heading, so the flag starts over.
    headerPrinted = false;
    for (const auto& [key, unused] : figures)
    {
        const auto& [family, blockSize, scale] = key;
        const auto* open = find (withEditor, blockSize, scale);
        const auto* closed = find (withoutEditor, blockSize);
        // Unlike the first table, this one accepts a missing closed run: the drawing budgets
        // depend on the open editor alone, and the comparison columns then show 0.
        if (family != withEditor || open == nullptr)
            continue;

        if (!headerPrinted)
            out << "\nThe open editor's drawing: blob frames per second, the CPU milliseconds of a frame (render and "
                   "rasteriser\nthreads), the editor's CPU s per s (message, render and rasteriser threads) and the "
                   "message thread's stalls\n(how late a 100 Hz timer fired, ms; with the editor closed for "
                   "comparison, the machine's own):\n"
                << " block  scale   frames/s  CPU ms/frame   editor CPU s/s   longest stall  99th percentile   "
                   "closed: longest  99th\n";
        headerPrinted = true;

        const auto frames = (*open)[framesCounter];
        const auto drawing = (*open)[renderCounter] + (*open)[rasteriserCounter];
        // The message thread counts towards the CPU budget but not towards the cost of a frame.
        // With 0.6 for drawing, 0.2 for messages and 30 frames per second, a frame costs 1000 *
        // 0.6 / 30 = 20 ms and the editor 0.8 CPU seconds per second. Without frames the cost per
        // frame prints as 0 instead of dividing by zero.
        const auto editorCpu = drawing + (*open)[messageCounter];
        char line[256];
        std::snprintf (line, sizeof (line), "%6d  %5.2f  %9.1f  %12.1f  %15.3f  %14.1f  %15.1f  %16.1f  %5.1f",
                       blockSize, scale / 100.0, frames, frames > 0.0 ? 1000.0 * drawing / frames : 0.0, editorCpu,
                       (*open)[longestStallCounter], (*open)[stall99Counter],
                       closed != nullptr ? (*closed)[longestStallCounter] : 0.0,
                       closed != nullptr ? (*closed)[stall99Counter] : 0.0);
        out << line;

        const auto cpuWithin = editorCpu <= drawingBudget;
        // The 99th percentile is judged, not the longest stall, so one isolated hitch is shown in
        // the table without failing the run.
        const auto stallWithin = (*open)[stall99Counter] <= stallBudgetMs;
        allWithinBudget = allWithinBudget && cpuWithin && stallWithin;
        out << "   CPU budget " << drawingBudget << (cpuWithin ? ": met" : ": MISSED") << ", stall budget "
            << stallBudgetMs << " ms" << (stallWithin ? ": met" : ": MISSED") << "\n";
    }

    return allWithinBudget;
}
