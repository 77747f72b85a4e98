// Where the program's data (company.txt, help/) lies.
#pragma once

#include <filesystem>

namespace vm {

// The folder of the data files for a program in `program_dir`: the folder
// itself when company.txt lies beside the program (a build tree), else the
// installed data folder reached from the program's folder (bin/ →
// share/vellmark), so an installed program finds its data under any prefix.
// When neither holds company.txt, the program's own folder (where the error
// messages then point).
std::filesystem::path Find_data_dir(const std::filesystem::path& program_dir);

}  // namespace vm
