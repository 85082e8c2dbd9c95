// The runs of the game that the benchmark times and the instruction counter counts. Each case
// is set up once, restored before every run where the run changes what the next one needs (not
// measured), and then run (measured). All of it draws with the game's own code into the real
// 320 x 240 x 16 screen surface of a headless start-up.
#pragma once
#include <cstdint>

enum BenchCase : std::uint8_t {
  kOrdinaryRun,     // RunTick with the cursor stepping right: one cell, score and cursor drawn
  kSelectRun,       // RunTick with B on a pair: labelling, whole-board redraw, select sound
  kPopRun,          // RunTick popping a pair on a full board: two redraws, settling, CheckOver
  kPopGameOverRun,  // RunTick popping the last pair: as kPopRun, then game over and the menu
  kPopFreshRun,     // RunTick popping down to two bubbles: two redraws and a freshly dealt board
  kStartNewGame,    // Start(1): deal, top bar, badge, whole board and score
  kStartClose,      // StartButton with the menu open: whole-board redraw and present
  kIdleRun,         // RunTick with nothing held: the picture shown already, presented or not
  kCaseCount
};

// Starts the game headless (dummy video and audio unless the environment names others), quiet
// while idle as the platform has it, and deals the first board, as start-up does; false after printing why when that fails.
bool InitBench();
// Releases what InitBench started.
void ShutBench();
// The case's name as the tools print it and take it as an argument.
const char* CaseName(BenchCase which);
// Puts the game into the state the case's runs start from.
void SetupCase(BenchCase which);
// Whether each run needs RestoreCase first (a pop, say, can only happen once per board).
bool CaseRestores(BenchCase which);
// Brings back what the previous run changed.
void RestoreCase(BenchCase which);
// One measured run.
void RunCase(BenchCase which);
// Runs the case once and checks that it took the path it is named for; null when it did,
// otherwise what went differently. Leaves the case set up again.
const char* VerifyCase(BenchCase which);
