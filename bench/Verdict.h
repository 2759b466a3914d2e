#pragma once

#include <string>

// Speed goals checked at the end of a benchmark run. A benchmark file registers, beside its benchmarks, the
// goal that one of them stays within a factor of a baseline that runs in the same process; the bench main
// then prints one verdict line per goal whose two benchmarks ran.
namespace bench {

// The candidate's time per iteration must be at most `limit` times the baseline's. Names are benchmark names
// as Google Benchmark prints them, e.g. "BM_GlossaryLoad/xml/1000".
void addRatioGoal(std::string candidate, std::string baseline, double limit);

// The candidate's wall-clock time per iteration must be at most `seconds`.
void addTimeGoal(std::string candidate, double seconds);

// Runs the benchmarks selected on the command line with the console reporter, then prints the verdicts.
// Answers the process exit code.
int runBenchmarksWithVerdicts(int argc, char** argv);

} // namespace bench
