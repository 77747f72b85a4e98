#pragma once

namespace vm::sim {

// Each command takes the arguments after its name and returns the exit status
// (0 done, 2 bad arguments or unreadable files).
int Run_market(int argc, char** argv);

}  // namespace vm::sim
