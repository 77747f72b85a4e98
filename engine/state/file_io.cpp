/*
 * Converts paths to and from UTF-8 text, replaces a file by writing a temporary sibling, syncing
 * it and renaming it over the target, and reads a whole file in 64 KiB pieces while keeping the
 * bytes held within a limit. Windows uses wide-character calls, other systems POSIX descriptors.
 */
#include "state/file_io.h"

#include <cstdio>
#include <fstream>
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

namespace vm {

namespace fs = std::filesystem;

std::string Path_text(const fs::path& p) {
    // u8string yields the UTF-8 bytes on every platform; they are copied byte by byte into a plain
    // string.
    const std::u8string u = p.u8string();
    return std::string(u.begin(), u.end());
}

fs::path Make_path(std::string_view text) { return fs::path(std::u8string(text.begin(), text.end())); }

bool Write_file_safely(const fs::path& target, const std::string& data) {
    fs::path temp = target;
    temp += ".tmp";
#ifdef _WIN32
    std::FILE* f = _wfopen(temp.c_str(), L"wb");
    if (!f) return false;
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    // Each step runs even after an earlier failure, so the file is always closed; ok keeps any
    // failure.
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
            // A write interrupted by a signal is retried; a short write advances p and loops for
            // the rest.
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
    // undo the write.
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

FileRead Read_whole_file(const fs::path& file, std::uintmax_t max_size, std::string& data) {
    data.clear();
    std::error_code ec;
    if (!fs::is_regular_file(file, ec) || ec) return FileRead::CannotOpen;
    const std::uintmax_t size = fs::file_size(file, ec);
    // When the size cannot be read, the loop below still enforces the limit.
    if (!ec && size > max_size) return FileRead::TooLarge;
    std::ifstream in(file, std::ios::binary);
    if (!in) return FileRead::CannotOpen;
    if (!ec) data.reserve(static_cast<std::size_t>(size));
    char buffer[64 * 1024];
    while (in) {
        in.read(buffer, sizeof buffer);
        const auto got = static_cast<std::size_t>(in.gcount());
        // Checked per piece because the file may grow after file_size; e.g. max_size 100 and 150
        // bytes read stops before anything is appended.
        if (data.size() + got > max_size) return FileRead::TooLarge;
        data.append(buffer, got);
    }
    // End of file ends the loop normally; only bad marks a read error.
    if (in.bad()) return FileRead::CannotOpen;
    return FileRead::Ok;
}

}  // namespace vm
