// Executes N runs of one benchmark case, for counting instructions under callgrind
// (tools/callgrind.sh collects only inside RunCase, so start-up and restoring stay out).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cases.h"

namespace {

void Usage() {
  std::printf("usage: bubblegrid_runs CASE N   run CASE N times, headless\n"
              "       bubblegrid_runs --list   print the case names\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
    for (std::uint8_t i = 0; i < kCaseCount; ++i) {
      std::printf("%s\n", CaseName(static_cast<BenchCase>(i)));
    }
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    Usage();
    return 0;
  }
  const long runs = argc == 3 ? std::strtol(argv[2], nullptr, 10) : 0;
  std::uint8_t which = 0;
  while (argc == 3 && which < kCaseCount &&
         std::strcmp(argv[1], CaseName(static_cast<BenchCase>(which))) != 0) {
    ++which;
  }
  if (argc != 3 || which == kCaseCount || runs <= 0) {
    Usage();
    return 2;
  }
  const auto chosen = static_cast<BenchCase>(which);
  if (!InitBench()) {
    return 1;
  }
  if (const char* fault = VerifyCase(chosen)) {
    std::fprintf(stderr, "%s: %s\n", CaseName(chosen), fault);
    return 1;
  }
  const bool restores = CaseRestores(chosen);
  for (long i = 0; i < runs; ++i) {
    if (restores) {
      RestoreCase(chosen);
    }
    RunCase(chosen);
  }
  ShutBench();
  return 0;
}
