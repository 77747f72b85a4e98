// A locale whose decimal sign is a comma (Swedish), made for the test by
// localedef into a folder of its own: the programs find it through LOCPATH.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

namespace vm::testing {

inline constexpr const char* CommaLocale = "sv_SE.UTF-8";

// Makes CommaLocale in `dir` (set LOCPATH to it); "" or why it cannot.
inline std::string Make_comma_locale(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return "cannot make " + dir.string();
    const std::string command = "localedef -i sv_SE -f UTF-8 '" + (dir / CommaLocale).string() + "' >/dev/null 2>&1";
    (void)std::system(command.c_str());  // its warnings do not matter; the locale made does
    if (!std::filesystem::exists(dir / CommaLocale / "LC_NUMERIC"))
        return "localedef could not make " + std::string(CommaLocale) + " (the Debian package locales brings its source)";
    return {};
}

}  // namespace vm::testing
