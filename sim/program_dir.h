#pragma once

#include <filesystem>
#include <system_error>

namespace vm::sim {

// Folder of the running program (company.txt lies beside it).
inline std::filesystem::path Program_dir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::filesystem::current_path(ec);
    return exe.parent_path();
}

}  // namespace vm::sim
