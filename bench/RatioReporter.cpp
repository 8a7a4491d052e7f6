#include "RatioReporter.h"

#include <cstdio>

namespace
{
// The most "everything on" may cost relative to the reference chain, by block size (0: no budget).
double budgetFor (int blockSize)
{
    return blockSize == 32 ? 0.75 : blockSize == 512 ? 0.5 : 0.0;
}

// The most the audio thread may cost with the editor open relative to the same chain with it closed.
constexpr double editorBudget = 1.05;

void printBudget (std::ostream& out, double budget, bool within)
{
    out << "   budget " << budget << (within ? ": met" : ": MISSED");
}
} // namespace

double RatioReporter::Figures::operator[] (const char* counter) const
{
    const auto found = counters.find (counter);
    return found != counters.end() ? found->second : 0.0;
}

void RatioReporter::ReportRuns (const std::vector<Run>& runs)
{
    // With repetitions the median stands for the run; without, the single measurement does.
    for (const auto& run : runs)
    {
        if (run.error_occurred)
            continue;

        const auto isMedian = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        if (run.run_type == Run::RT_Aggregate && !isMedian)
            continue;

        auto& entry = figures[{ run.run_name.function_name, std::stoi ("0" + run.run_name.args) }];
        if (entry.fromMedian && !isMedian)
            continue;

        entry = { {}, isMedian };
        for (const auto& [name, counter] : run.counters)
            entry.counters[name] = counter.value;
    }

    ConsoleReporter::ReportRuns (runs);
}

const RatioReporter::Figures* RatioReporter::find (const char* family, int blockSize) const
{
    const auto found = figures.find ({ family, blockSize });
    return found != figures.end() && found->second[speedCounter] > 0.0 ? &found->second : nullptr;
}

bool RatioReporter::printSummary (std::ostream& out) const
{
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
        const auto blockSize = key.second;
        const auto* ref = find (reference, blockSize);
        const auto* on = find (everythingOn, blockSize);
        if (key.first != reference || ref == nullptr || on == nullptr)
            continue;

        const auto* plain = find (defaults, blockSize);
        const auto onRatio = (*ref)[speedCounter] / (*on)[speedCounter];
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
        const auto blockSize = key.second;
        const auto* closed = find (withoutEditor, blockSize);
        const auto* open = find (withEditor, blockSize);
        if (key.first != withEditor || closed == nullptr || open == nullptr)
            continue;

        if (!headerPrinted)
            out << "\n\"Everything on\" paced in real time beside a running message loop, with the editor closed and "
                   "open (Effects page,\nsoftware OpenGL): CPU s per audio s by thread, and memory in MiB (heap in "
                   "use; resident set):\n"
                << " block   audio thread closed  open  open/closed   message closed  open   render  rasteriser"
                   "   analysers closed  open   instance heap  editor heap  resident\n";
        headerPrinted = true;

        const auto ratio = (*closed)[speedCounter] / (*open)[speedCounter];
        char line[256];
        std::snprintf (line, sizeof (line),
                       "%6d  %20.4f  %.4f  %11.3f  %15.4f  %.4f  %7.4f  %10.4f  %17.4f  %.4f  %14.1f  %11.1f  %8.1f",
                       blockSize, 1.0 / (*closed)[speedCounter], 1.0 / (*open)[speedCounter], ratio,
                       (*closed)[messageCounter], (*open)[messageCounter], (*open)[renderCounter],
                       (*open)[rasteriserCounter], (*closed)[analyserCounter], (*open)[analyserCounter],
                       (*open)[instanceHeapCounter], (*open)[editorHeapCounter], (*open)[editorResidentCounter]);
        out << line;

        const auto within = ratio <= editorBudget;
        allWithinBudget = allWithinBudget && within;
        printBudget (out, editorBudget, within);
        out << "\n";
    }

    return allWithinBudget;
}
