/*
 * Picks the folder holding company.txt: the program's own folder first, then the installed folder
 * reached by a relative path, else the program's folder again.
 */
#include "state/data_dir.h"

#include <system_error>

#ifndef VELLMARK_DATA_FROM_BIN
#define VELLMARK_DATA_FROM_BIN "../share/vellmark"
#endif

namespace vm {

std::filesystem::path Find_data_dir(const std::filesystem::path& program_dir) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(program_dir / "company.txt", ec)) return program_dir;
    // lexically_normal folds the .. steps in the text without touching the disk.
    const std::filesystem::path installed = (program_dir / VELLMARK_DATA_FROM_BIN).lexically_normal();
    if (std::filesystem::is_regular_file(installed / "company.txt", ec)) return installed;
    return program_dir;
}

}  // namespace vm
