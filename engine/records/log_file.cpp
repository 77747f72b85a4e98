/*
 * Derives the log file's name from a saved game's path, and moves a MessageLog to and from that
 * file as RTF. Saving writes the Write_rtf text to a sibling ".tmp" file and renames it over the
 * target. Loading reads at most max_size bytes and hands them to Read_rtf, clearing the log on any
 * failure.
 */
#include "records/log_file.h"

#include <fstream>
#include <new>
#include <system_error>

namespace vm {

namespace {

bool Is_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool Ends_with_rtf(std::string_view s) {
    constexpr std::string_view Ext = ".rtf";
    if (s.size() < Ext.size()) return false;
    const std::string_view tail = s.substr(s.size() - Ext.size());
    for (std::size_t i = 0; i < Ext.size(); ++i)
        if (Lower(tail[i]) != Ext[i]) return false;
    return true;
}

}  // namespace

std::string Log_file_name(std::string_view game_path) {
    if (Ends_with_rtf(game_path)) return std::string(game_path) + ".rtf";
    // Walk back over four UTF-8 characters.
    std::size_t cut = game_path.size();
    // Each step moves back to the lead byte of the previous character. With "game1.sav" the cut
    // lands at 5, giving "game1.rtf"; a path of exactly four characters keeps nothing and becomes
    // ".rtf".
    for (int chars = 0; chars < 4; ++chars) {
        if (cut == 0) return std::string(game_path) + ".rtf";
        --cut;
        while (cut > 0 && Is_continuation(game_path[cut])) --cut;
    }
    return std::string(game_path.substr(0, cut)) + ".rtf";
}

bool Save_log_file(const MessageLog& log, const std::filesystem::path& file) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path temp = file;
    temp += ".tmp";
    try {
        const std::string rtf = log.Write_rtf();
        {
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            if (!out) return false;
            out.write(rtf.data(), static_cast<std::streamsize>(rtf.size()));
            out.close();
            if (!out) {
                fs::remove(temp, ec);
                return false;
            }
        }
        fs::rename(temp, file, ec);
        if (ec) {
            fs::remove(temp, ec);
            return false;
        }
        return true;
    } catch (const std::exception&) {
        fs::remove(temp, ec);
        return false;
    }
}

bool Load_log_file(MessageLog& log, const std::filesystem::path& file, std::uintmax_t max_size) {
    namespace fs = std::filesystem;
    auto fail = [&log] {
        log.Clear();
        return false;
    };
    try {
        std::error_code ec;
        if (!fs::is_regular_file(file, ec) || ec) return fail();
        std::ifstream in(file, std::ios::binary);
        if (!in) return fail();
        // Read in pieces up to the limit (the file may change while it is read).
        std::string data;
        char buffer[64 * 1024];
        while (in) {
            in.read(buffer, sizeof buffer);
            const auto got = static_cast<std::size_t>(in.gcount());
            // The size is checked before appending, so data never exceeds max_size even if the
            // file grows while it is read.
            if (data.size() + got > max_size) return fail();
            data.append(buffer, got);
        }
        // The loop also ends at end-of-file; only badbit marks a read error.
        if (in.bad()) return fail();
        return log.Read_rtf(data);
    } catch (const std::exception&) {
        return fail();
    }
}

}  // namespace vm
