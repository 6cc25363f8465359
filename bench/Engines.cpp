// Times one of the library's engines on two files, reading included: engines diff|delta OLD NEW [BENCHMARK OPTION...]

#include <iostream>
#include <string>

#include <benchmark/benchmark.h>

#include "orvcore/compare/lines/TextDifference.h"
#include "orvcore/pack/BinDiff.h"
#include "platform/Files.h"
#include "platform/HostPath.h"

namespace {

// Called inside the timed loops, so each round reads both files afresh.
std::string Load(const char* hostPath) {
    return orvane::files::Read(orvane::FromHostPath(hostPath)).value();
}

void Diff(benchmark::State& state, const char* older, const char* newer) {
    for ([[maybe_unused]] auto round : state) {
        // Handing the result to DoNotOptimize keeps the compiler from dropping a comparison whose
        // outcome nobody uses.
        benchmark::DoNotOptimize(orvane::TextDifference(Load(older), Load(newer)));
    }
}

void Delta(benchmark::State& state, const char* older, const char* newer) {
    for ([[maybe_unused]] auto round : state) {
        benchmark::DoNotOptimize(orvane::COXBinDiffCalculator().CreateDiff(Load(older), Load(newer)));
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Takes the benchmark options out of the arguments first, so the four that must remain are the
    // program, the engine and the two files.
    benchmark::Initialize(&argc, argv);
    if (argc != 4) {
        std::cerr << "usage: engines diff|delta OLD NEW\n";
        return 2;
    }
    const std::string engine = argv[1];
    // A word other than "diff" runs Delta, and the word as typed becomes the benchmark's name.
    benchmark::RegisterBenchmark(argv[1], engine == "diff" ? Diff : Delta, argv[2], argv[3])->Unit(benchmark::kSecond);
    benchmark::RunSpecifiedBenchmarks();
}
