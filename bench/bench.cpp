// Times the game's runs with Google Benchmark: the tick's ordinary, select and pop runs, a new
// game and the Start button closing the menu, all drawing for real into the headless screen;
// and a look for pads where there is none.
// On the dummy video driver the present (SDL_UpdateRect) of classic SDL 1.2 does nothing, so
// there the times cover the game's logic and its blits alone. The SDL 2 compatibility library
// still pushes every present through SDL 2's software renderer, which costs more than anything
// the game draws in a run; `make bench-classic` runs the same cases on classic SDL.
//
// A run that needs restoring first (the pops, say) pauses the timer for it; pausing and resuming
// leave about a microsecond in each measured run.
//
// Defaults: 10 repetitions of at least 0.2 s each, reporting their mean, median, spread and
// variation; any Google Benchmark flag given on the command line overrides them.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/app.h"
#include "cases.h"

namespace {

void TimeCase(benchmark::State& state, BenchCase which) {
  SetupCase(which);
  const bool restores = CaseRestores(which);
  for (auto _ : state) {
    if (restores) {
      state.PauseTiming();
      RestoreCase(which);
      state.ResumeTiming();
    }
    RunCase(which);
  }
}

// A look for pads where there is none: what the loop spends every 2 s while no pad is open, on
// a system that tells nothing of devices that come and go.
void TimeRescanWithNoPad(benchmark::State& state) {
  for (auto _ : state) {
    RescanPads();
  }
}

std::string LinkedSdl() {
  const SDL_version* v = SDL_Linked_Version();
  return std::to_string(v->major) + "." + std::to_string(v->minor) + "." +
         std::to_string(v->patch);
}

}  // namespace

int main(int argc, char** argv) {
  static char repetitions[] = "--benchmark_repetitions=10";
  static char aggregates[] = "--benchmark_report_aggregates_only=true";
  static char minTime[] = "--benchmark_min_time=0.2";
  std::vector<char*> args = {argv[0], repetitions, aggregates, minTime};
  args.insert(args.end(), argv + 1, argv + argc);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) {
    return 1;
  }

  if (!InitBench()) {
    return 1;
  }
  for (std::uint8_t i = 0; i < kCaseCount; ++i) {
    const auto which = static_cast<BenchCase>(i);
    if (const char* fault = VerifyCase(which)) {
      std::fprintf(stderr, "%s: %s\n", CaseName(which), fault);
      return 1;
    }
    benchmark::RegisterBenchmark(CaseName(which), TimeCase, which)->Unit(benchmark::kMicrosecond);
  }
  benchmark::RegisterBenchmark("rescan_no_pad", TimeRescanWithNoPad)
      ->Unit(benchmark::kMicrosecond);
  benchmark::AddCustomContext("sdl_linked_version", LinkedSdl());
  benchmark::AddCustomContext("sdl_video_driver", SDL_getenv("SDL_VIDEODRIVER"));
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  ShutBench();
  return 0;
}
