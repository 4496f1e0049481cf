#ifndef KE_BENCH_COLLECTOR_H
#define KE_BENCH_COLLECTOR_H

// A console reporter that also keeps one aggregate (the median, the mean...)
// of each repeated benchmark's wall-clock time (Google Benchmark's real time,
// or the manual time of a benchmark that sets its own), by benchmark name and
// argument, in the benchmark's own time unit, for a summary after the runs;
// and the number of cores the figures were taken on. The console prints every
// run and aggregate as it goes: wall (Time) beside the benchmark thread's CPU time (CPU).

#include <benchmark/benchmark.h>

#include <sched.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "bench/BenchData.h"

class BenchCollector : public benchmark::ConsoleReporter {
public:
    explicit BenchCollector(std::string aggregate) : aggregate(std::move(aggregate)) {}

    // times[name][argument]: wall time, e.g. times["BM_Step"][500].
    std::map<std::string, std::map<long, double>> times;

    // The cores this process may run on: 1 under taskset -c N.
    static int AllowedCores() {
        cpu_set_t cpus;
        return sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? CPU_COUNT(&cpus) : 0;
    }

    // The whole of a benchmark program over the game's data: runs the
    // benchmarks the command line names, keeping the aggregate of each, and
    // hands the times to summarise(times) at the end.
    template <class Summarise>
    static int Main(int argc, char **argv, const char *program, const char *aggregate, Summarise summarise) {
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
        if (!BenchDataPresent(program)) return 1;
        BenchCollector collector(aggregate);
        benchmark::RunSpecifiedBenchmarks(&collector);
        summarise(collector.times);
        benchmark::Shutdown();
        return 0;
    }

    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &r : runs) {
            if (r.run_type != Run::RT_Aggregate || r.aggregate_name != aggregate || r.error_occurred) continue;
            const std::string name = r.benchmark_name();
            const size_t slash = name.find('/');
            if (slash == std::string::npos) continue;
            times[name.substr(0, slash)][std::stol(name.substr(slash + 1))] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

private:
    std::string aggregate;
};

#endif
