#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>

// The console report, plus what one run says about cost: the CPU time of the product's chains relative to the
// reference chain at each block size, checked against the budget, and the analyser threads' own CPU time; then the
// editor's cost at each block size and editor scale: the audio thread's CPU time with the editor open relative to the
// same chain without it, checked against its budget, the other threads' CPU time, the blob's frames and the message
// thread's stalls, checked against the drawing's budgets, and the memory of the instance and of its editor.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // Names of the benchmark families and of their counters.
    static constexpr const char* reference = "Reference";
    static constexpr const char* defaults = "Default";
    static constexpr const char* everythingOn = "EverythingOn";
    static constexpr const char* withoutEditor = "EverythingOnEditorClosed";
    static constexpr const char* withEditor = "EverythingOnEditorOpen";
    static constexpr const char* speedCounter = "audio_s_per_cpu_s";
    static constexpr const char* analyserCounter = "analyser_cpu_s_per_audio_s";
    static constexpr const char* messageCounter = "message_cpu_s_per_audio_s";
    static constexpr const char* renderCounter = "render_cpu_s_per_audio_s";
    static constexpr const char* rasteriserCounter = "rasteriser_cpu_s_per_audio_s";
    static constexpr const char* instanceHeapCounter = "instance_heap_MiB";
    static constexpr const char* editorHeapCounter = "editor_heap_MiB";
    static constexpr const char* editorResidentCounter = "editor_rss_MiB";
    static constexpr const char* framesCounter = "blob_frames_per_s";
    static constexpr const char* longestStallCounter = "message_longest_stall_ms";
    static constexpr const char* stall99Counter = "message_p99_stall_ms";

    using ConsoleReporter::ConsoleReporter;

    void ReportRuns (const std::vector<Run>& runs) override;

    // Prints the ratio tables; false when a chain missed its budget. Block sizes missing one of the chains a ratio
    // needs are left out of that table.
    bool printSummary (std::ostream& out) const;

private:
    struct Figures
    {
        std::map<std::string, double> counters;
        bool fromMedian = false;

        double operator[] (const char* counter) const;
    };

    // Keyed by family name, block size and editor scale in percent (100 for the chains without an editor).
    using Key = std::tuple<std::string, int, int>;

    const Figures* find (const char* family, int blockSize, int scale = 100) const;
    bool printProcessingSummary (std::ostream& out) const;
    bool printEditorSummary (std::ostream& out) const;

    std::map<Key, Figures> figures;
};
