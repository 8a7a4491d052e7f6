#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <ostream>
#include <string>
#include <utility>

// The console report, plus what one run says about cost: the CPU time of the product's chains relative to the
// reference chain at each block size, checked against the budget, and the analyser threads' own CPU time.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // Names of the benchmark families and of their counters.
    static constexpr const char* reference = "Reference";
    static constexpr const char* defaults = "Default";
    static constexpr const char* everythingOn = "EverythingOn";
    static constexpr const char* speedCounter = "audio_s_per_cpu_s";
    static constexpr const char* analyserCounter = "analyser_cpu_s_per_audio_s";

    using ConsoleReporter::ConsoleReporter;

    void ReportRuns (const std::vector<Run>& runs) override;

    // Prints the ratio table; false when a chain missed its budget. Block sizes with no reference or no
    // "everything on" measurement are left out.
    bool printSummary (std::ostream& out) const;

private:
    struct Figures
    {
        double speed = 0.0, analyserCpu = 0.0;
        bool fromMedian = false;
    };

    // Keyed by family name and block size.
    std::map<std::pair<std::string, int>, Figures> figures;
};
