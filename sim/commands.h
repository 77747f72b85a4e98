#pragma once

namespace vm::sim {

// Each command takes the arguments after its name and returns the exit status
// (0 done, 2 bad arguments or unreadable files; play adds 1 for a broken
// invariant and 3 for an engine failure; replay 1 for a game that parts from
// its journal).
int Run_market(int argc, char** argv);
int Run_play(int argc, char** argv);
int Run_bench(int argc, char** argv);
int Run_replay(int argc, char** argv);
// The network game's host and a joining person without a window (built with Qt Network).
int Run_host(int argc, char** argv);
int Run_join(int argc, char** argv);

}  // namespace vm::sim
