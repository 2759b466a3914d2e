// The benchmark executable's main: Google Benchmark's runner followed by the verdicts of bench/Verdict.h.
// Nothing here needs a display or an application object.
#include "bench/Verdict.h"

int main(int argc, char** argv)
{
    return bench::runBenchmarksWithVerdicts(argc, argv);
}
