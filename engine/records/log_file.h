// The message log's file beside a saved game.
//
// Names are UTF-8 strings; callers make the std::filesystem::path from them
// as UTF-8 (from a std::u8string), which is what Windows needs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "records/message_log.h"

namespace vm {

// The largest log file Load_log_file reads (64 MB).
inline constexpr std::uintmax_t MaxLogFileSize = 64u * 1024u * 1024u;

// The log file of a saved game: the game's path with its last four characters
// (the point and the extension) replaced by ".rtf", so "saved/game1.sav" gives
// "saved/game1.rtf" and "game1.SAV" gives "game1.rtf". Characters are UTF-8
// characters, not bytes. A path shorter than four characters gets ".rtf"
// appended. So does a path that already ends in ".rtf" (in any case): its log
// file would otherwise be the game file itself and saving the log would
// overwrite the game.
std::string Log_file_name(std::string_view game_path);

// Writes the log as RTF to file: first to a temporary file beside it, which is
// then renamed over the target, so a failed save never leaves half a file.
// Returns false on any failure (the caller may ignore it: the game stays saved).
bool Save_log_file(const MessageLog& log, const std::filesystem::path& file);

// Replaces the log's text with the RTF file's content. A file that is missing,
// unreadable, larger than max_size or not an RTF document leaves the log empty
// and gives false. The alternation colour is not touched.
bool Load_log_file(MessageLog& log, const std::filesystem::path& file, std::uintmax_t max_size = MaxLogFileSize);

}  // namespace vm
