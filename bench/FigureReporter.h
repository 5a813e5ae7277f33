#pragma once
// A console reporter that also keeps each benchmark's mean real time per iteration, so that a
// benchmark program can print its figures after the run.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

class FigureReporter : public benchmark::ConsoleReporter {
public:
    // No colours: the figure lines that follow must start clean.
    FigureReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")
                nanoseconds_[run.run_name.function_name] =
                    run.GetAdjustedRealTime() * toNanoseconds(run.time_unit);
        }
    }

    /// Real time per iteration in nanoseconds of the benchmark registered under `name`. A figure
    /// needs all of its benchmarks: one left out (by --benchmark_filter) ends the program with
    /// exit code 2 and says which.
    double nanoseconds(const std::string& name) const {
        auto found = nanoseconds_.find(name);
        if (found == nanoseconds_.end()) {
            std::fprintf(stderr,
                         "the figures need benchmark \"%s\", which did not run (left out by "
                         "--benchmark_filter?)\n",
                         name.c_str());
            std::exit(2);
        }
        return found->second;
    }

    /// benchmark::Initialize with the repetitions of different benchmarks interleaved at random,
    /// so that a drift of the machine's speed falls on both sides of every ratio.
    static void initializeInterleaved(int argc, char** argv) {
        std::vector<char*> args(argv, argv + argc);
        char interleave[] = "--benchmark_enable_random_interleaving=true";
        args.insert(args.begin() + 1, interleave);
        int count = static_cast<int>(args.size());
        benchmark::Initialize(&count, args.data());
    }

    static void figure(const char* name, double value) {
        std::printf("figure %s %.6g\n", name, value);
    }

private:
    static double toNanoseconds(benchmark::TimeUnit unit) {
        switch (unit) {
        case benchmark::kSecond:
            return 1e9;
        case benchmark::kMillisecond:
            return 1e6;
        case benchmark::kMicrosecond:
            return 1e3;
        default:
            return 1.0;
        }
    }

    std::map<std::string, double> nanoseconds_;
};
