// Whole files read and written the way the game's files need: bounded reads,
// and crash-safe replacing writes (saved games, their journals).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace vm {

// The UTF-8 text of a path, and the path of a UTF-8 text.
std::string Path_text(const std::filesystem::path& p);
std::filesystem::path Make_path(std::string_view text);

// Writes `data` to `target` crash-safe: the text goes to a temporary file
// beside it (the name with ".tmp" appended), is flushed to the disk and
// renamed over the target, so a failed or interrupted write leaves the earlier
// file whole. False on any failure (the temporary file is then removed).
bool Write_file_safely(const std::filesystem::path& target, const std::string& data);

enum class FileRead { Ok, CannotOpen, TooLarge };
// The whole file, read in pieces up to `max_size` bytes (it may change while
// it is read); never more than `max_size` bytes are held.
FileRead Read_whole_file(const std::filesystem::path& file, std::uintmax_t max_size, std::string& data);

}  // namespace vm
