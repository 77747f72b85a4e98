// Saved games: text items, file names, and the crash-safe file operations.
#include "state/saved_game.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <new>
#include <system_error>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <io.h>
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

#include "engine.h"
#include "market/warm_up.h"
#include "records/log_file.h"
#include "state/company_file.h"
#include "state/item_reader.h"
#include "state/reset.h"

namespace vm {

namespace fs = std::filesystem;

namespace {

// The UTF-8 text of a path, and the path of a UTF-8 text.
std::string Path_text(const fs::path& p) {
    const std::u8string u = p.u8string();
    return std::string(u.begin(), u.end());
}

fs::path Make_path(std::string_view text) { return fs::path(std::u8string(text.begin(), text.end())); }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Writes `data` to `temp`, flushes it to the disk and renames it over
// `target`. False on any failure; `temp` is then removed.
bool Write_and_replace(const fs::path& temp, const fs::path& target, const std::string& data) {
#ifdef _WIN32
    std::FILE* f = _wfopen(temp.c_str(), L"wb");
    if (!f) return false;
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    ok = std::fflush(f) == 0 && ok;
    ok = _commit(_fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    ok = ok && MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    if (!ok) _wremove(temp.c_str());
    return ok;
#else
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool ok = true;
    const char* p = data.data();
    std::size_t left = data.size();
    while (ok && left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
        } else {
            p += n;
            left -= static_cast<std::size_t>(n);
        }
    }
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable; a folder that cannot be synced does not
    // undo the save.
    fs::path folder = target.parent_path();
    if (folder.empty()) folder = ".";
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
#endif
}

enum class FileRead { Ok, CannotOpen, TooLarge };

// The whole file, read in pieces up to `max_size` bytes (it may change while
// it is read).
FileRead Read_file(const fs::path& file, std::uintmax_t max_size, std::string& data) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec) || ec) return FileRead::CannotOpen;
    const std::uintmax_t size = fs::file_size(file, ec);
    if (!ec && size > max_size) return FileRead::TooLarge;
    std::ifstream in(file, std::ios::binary);
    if (!in) return FileRead::CannotOpen;
    if (!ec) data.reserve(static_cast<std::size_t>(size));
    char buffer[64 * 1024];
    while (in) {
        in.read(buffer, sizeof buffer);
        const auto got = static_cast<std::size_t>(in.gcount());
        if (data.size() + got > max_size) return FileRead::TooLarge;
        data.append(buffer, got);
    }
    if (in.bad()) return FileRead::CannotOpen;
    return FileRead::Ok;
}

}  // namespace

void Append_saved_text(std::string& out, std::string_view t) {
    const bool quoted =
        t.find(',') != std::string_view::npos || (!t.empty() && (Is_blank(t.front()) || Is_blank(t.back())));
    if (quoted) out.push_back('"');
    if (t.find_first_of("\"\\\r\n") == std::string_view::npos) {
        out.append(t);
    } else {
        for (char c : t) {
            switch (c) {
                case '"': out.append(SavedQuote); break;
                case '\\': out.append("\\\\"); break;
                case '\n': out.append("\\n"); break;
                case '\r': out.append("\\r"); break;
                default: out.push_back(c);
            }
        }
    }
    if (quoted) out.push_back('"');
}

std::string Decode_saved_text(std::string_view item) {
    if (item.find('\\') == std::string_view::npos) return std::string(item);
    std::string s;
    s.reserve(item.size());
    for (std::size_t i = 0; i < item.size(); ++i) {
        const char c = item[i];
        if (c == '\\' && i + 1 < item.size()) {
            const char next = item[i + 1];
            if (next == '\\' || next == 'n' || next == 'r') {
                s.push_back(next == 'n' ? '\n' : next == 'r' ? '\r' : '\\');
                ++i;
                continue;
            }
        }
        s.push_back(c);
    }
    return s;
}

void Prepare_open(Engine& e) {
    Reset_game(e);
    Read_company_file(e);
    Market_warm_up(e);
}

OpenResult Read_saved_game(Engine& e, std::string_view text) {
    Prepare_open(e);
    try {
        const Game prepared = e.game;
        return Read_saved_game(e.game, prepared, text);
    } catch (const std::bad_alloc&) {
        return {false, "The saved game cannot be opened: there is not enough memory.", 0};
    }
}

std::string Saved_game_path(std::string_view chosen) {
    constexpr std::string_view Ext = ".sav";
    bool has_ext = chosen.size() >= Ext.size();
    for (std::size_t i = 0; has_ext && i < Ext.size(); ++i)
        has_ext = Lower(chosen[chosen.size() - Ext.size() + i]) == Ext[i];
    return has_ext ? std::string(chosen) : std::string(chosen) + std::string(Ext);
}

SaveResult Save_game(Engine& e, const fs::path& chosen) {
    std::string path;
    try {
        path = Saved_game_path(Path_text(chosen));
        const fs::path target = Make_path(path);
        fs::path temp = target;
        temp += ".tmp";
        if (!Write_and_replace(temp, target, Write_saved_game(e.game))) return {false, "Cannot save file: " + path};
    } catch (const std::exception&) {
        return {false, "Cannot save file: " + path};
    }
    e.game.GamePath = path;
    try {
        Save_log_file(e.log, Make_path(Log_file_name(path)));
    } catch (const std::exception&) {
        // The game is saved; a log that cannot be written is ignored.
    }
    return {};
}

OpenResult Open_game_file(Engine& e, const fs::path& chosen) {
    std::string path;
    std::string text;
    try {
        path = Saved_game_path(Path_text(chosen));
        switch (Read_file(Make_path(path), MaxSavedGameSize, text)) {
            case FileRead::Ok: break;
            case FileRead::CannotOpen: return {false, "Cannot open file: " + path, 0};
            case FileRead::TooLarge:
                return {false, "Cannot open file: " + path + "\nThe file is larger than 64 MB and is not a saved game.", 0};
        }
    } catch (const std::exception&) {
        return {false, "Cannot open file: " + path, 0};
    }
    OpenResult result = Read_saved_game(e, text);
    if (result.ok) e.game.GamePath = path;
    return result;
}

}  // namespace vm
