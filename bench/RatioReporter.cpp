#include "RatioReporter.h"

#include <cstdio>

namespace
{
// The most "everything on" may cost relative to the reference chain, by block size (0: no budget).
double budgetFor (int blockSize)
{
    return blockSize == 32 ? 0.75 : blockSize == 512 ? 0.5 : 0.0;
}

double counterOf (const benchmark::BenchmarkReporter::Run& run, const char* name)
{
    const auto found = run.counters.find (name);
    return found != run.counters.end() ? found->second.value : 0.0;
}
} // namespace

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

        entry = { counterOf (run, speedCounter), counterOf (run, analyserCounter), isMedian };
    }

    ConsoleReporter::ReportRuns (runs);
}

bool RatioReporter::printSummary (std::ostream& out) const
{
    const auto find = [this] (const char* family, int blockSize) -> const Figures*
    {
        const auto found = figures.find ({ family, blockSize });
        return found != figures.end() && found->second.speed > 0.0 ? &found->second : nullptr;
    };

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
        const auto onRatio = ref->speed / on->speed;
        char plainRatio[32] = "-";
        if (plain != nullptr)
            std::snprintf (plainRatio, sizeof (plainRatio), "%.3f", ref->speed / plain->speed);
        char line[160];
        std::snprintf (line, sizeof (line), "%6d  %17.3f  %11s  %.4f", blockSize, onRatio, plainRatio, on->analyserCpu);
        out << line;

        if (const auto budget = budgetFor (blockSize); budget > 0.0)
        {
            const auto within = onRatio <= budget;
            allWithinBudget = allWithinBudget && within;
            out << "   budget " << budget << (within ? ": met" : ": MISSED");
        }
        out << "\n";
    }

    return allWithinBudget;
}
