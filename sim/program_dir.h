#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "state/data_dir.h"

namespace vm::sim {

// The program's name as started (argv[0]), set by main: the fallback when the
// system cannot tell the running program's path.
inline std::string& Program_argv0() {
    static std::string argv0;
    return argv0;
}

// Folder of the running program: from the system (/proc/self/exe), else from
// argv[0] (a path, or a name found on PATH), else the working folder.
inline std::filesystem::path Program_dir() {
    namespace fs = std::filesystem;
    std::error_code ec;
    auto exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && exe.is_absolute()) return exe.parent_path();
    const std::string& argv0 = Program_argv0();
    if (argv0.find('/') != std::string::npos) {
        auto path = fs::weakly_canonical(fs::absolute(argv0, ec), ec);
        if (!ec) return path.parent_path();
    } else if (!argv0.empty()) {
        const char* env = std::getenv("PATH");
        std::string_view path = env ? env : "";
        while (!path.empty()) {
            const auto colon = path.find(':');
            const fs::path dir(std::string(path.substr(0, colon)));
            if (!dir.empty() && fs::is_regular_file(dir / argv0, ec)) return fs::weakly_canonical(dir, ec);
            path = colon == std::string_view::npos ? std::string_view{} : path.substr(colon + 1);
        }
    }
    return fs::current_path(ec);
}

// Folder of company.txt: beside the program in a build tree, the installed
// data folder otherwise.
inline std::filesystem::path Data_dir() { return Find_data_dir(Program_dir()); }

}  // namespace vm::sim
