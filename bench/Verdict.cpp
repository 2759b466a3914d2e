#include "bench/Verdict.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <set>
#include <tuple>
#include <vector>

namespace bench {
namespace {

struct Goal {
    std::string candidate;
    std::string baseline; // empty: the limit is in seconds
    double limit;
};

std::vector<Goal>& goals()
{
    static std::vector<Goal> instance;
    return instance;
}

// Seconds per iteration, CPU and wall clock.
struct Timing {
    double cpu = 0;
    double real = 0;
    bool fromMedian = false;
};

// The console reporter that also keeps each benchmark's time per iteration. With repetitions, the median
// stands for the benchmark.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& reports) override
    {
        for (const Run& run : reports) {
            // One benchmark reports each of its repetitions and aggregates once; a second report of the same
            // one means that two benchmarks share a name, and their figures would be mixed up.
            auto key = std::make_tuple(run.run_name.str(), run.run_type, run.aggregate_name, run.repetition_index);
            if (!m_reported.insert(key).second)
                duplicates.insert(run.run_name.str());
            if (run.error_occurred || run.iterations <= 0)
                continue;
            bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median"
                && run.aggregate_unit == benchmark::kTime;
            if (run.run_type == Run::RT_Aggregate && !median)
                continue;
            Timing& timing = timings[run.run_name.str()];
            if (timing.fromMedian && !median)
                continue;
            double toSeconds = 1.0 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            timing = { run.GetAdjustedCPUTime() * toSeconds, run.GetAdjustedRealTime() * toSeconds, median };
        }
        ConsoleReporter::ReportRuns(reports);
    }

    std::map<std::string, Timing> timings;
    std::set<std::string> duplicates;

private:
    std::set<std::tuple<std::string, Run::RunType, std::string, int64_t>> m_reported;
};

} // namespace

void addRatioGoal(std::string candidate, std::string baseline, double limit)
{
    goals().push_back({ std::move(candidate), std::move(baseline), limit });
}

void addTimeGoal(std::string candidate, double seconds)
{
    goals().push_back({ std::move(candidate), {}, seconds });
}

int runBenchmarksWithVerdicts(int argc, char** argv)
{
    // A ratio is only as good as its two timings: by default each benchmark runs five times, interleaved
    // with the others so that a slow spell of the machine hits both sides, and the medians are compared.
    // Flags given on the command line come later and win.
    std::vector<char*> arguments(argv, argv + argc);
    static char repetitions[] = "--benchmark_repetitions=5";
    static char interleaving[] = "--benchmark_enable_random_interleaving=true";
    static char aggregatesOnly[] = "--benchmark_report_aggregates_only=true";
    arguments.insert(arguments.begin() + (argc > 0 ? 1 : 0), { repetitions, interleaving, aggregatesOnly });
    int count = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    bool allWithin = reporter.duplicates.empty();
    for (const std::string& name : reporter.duplicates)
        std::printf("verdict: more than one benchmark is named %s: rename one\n", name.c_str());
    for (const Goal& goal : goals()) {
        auto candidate = reporter.timings.find(goal.candidate);
        if (goal.baseline.empty()) {
            if (candidate == reporter.timings.end())
                continue;
            bool within = candidate->second.real <= goal.limit;
            allWithin = allWithin && within;
            std::printf("verdict: %s = %.2f ms (wall clock): %s %.2f ms\n", goal.candidate.c_str(),
                candidate->second.real * 1000, within ? "within" : "OVER", goal.limit * 1000);
            continue;
        }
        auto baseline = reporter.timings.find(goal.baseline);
        if (candidate == reporter.timings.end() || baseline == reporter.timings.end() || baseline->second.cpu <= 0)
            continue;
        double ratio = candidate->second.cpu / baseline->second.cpu;
        double realRatio = baseline->second.real > 0 ? candidate->second.real / baseline->second.real : 0;
        bool within = ratio <= goal.limit;
        allWithin = allWithin && within;
        std::printf("verdict: %s / %s = %.2fx (cpu; %.2fx wall clock): %s %.1fx\n", goal.candidate.c_str(),
            goal.baseline.c_str(), ratio, realRatio, within ? "within" : "OVER", goal.limit);
    }
    std::fflush(stdout);
    return allWithin ? 0 : 2;
}

} // namespace bench
