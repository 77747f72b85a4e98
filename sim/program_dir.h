#pragma once

#include <filesystem>
#include <system_error>

#include "state/data_dir.h"

namespace vm::sim {

// Folder of the running program.
inline std::filesystem::path Program_dir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::filesystem::current_path(ec);
    return exe.parent_path();
}

// Folder of company.txt: beside the program in a build tree, the installed
// data folder otherwise.
inline std::filesystem::path Data_dir() { return Find_data_dir(Program_dir()); }

}  // namespace vm::sim
