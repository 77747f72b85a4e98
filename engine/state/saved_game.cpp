// Saved games: text items, file names, and the crash-safe file operations.
#include "state/saved_game.h"

#include <exception>
#include <new>

#include "engine.h"
#include "market/warm_up.h"
#include "records/log_file.h"
#include "state/company_file.h"
#include "state/file_io.h"
#include "state/item_reader.h"
#include "state/reset.h"

namespace vm {

namespace fs = std::filesystem;

namespace {

// Works on ASCII only; other bytes, UTF-8 included, stay as they are.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

void Append_saved_text(std::string& out, std::string_view t) {
    // Quotes go only where the item reader would change the text: an unquoted comma ends the item,
    // and blanks at either end are trimmed.
    const bool quoted =
        t.find(',') != std::string_view::npos || (!t.empty() && (Is_blank(t.front()) || Is_blank(t.back())));
    if (quoted) out.push_back('"');
    // Quotes, backslashes and line breaks are escaped, so no raw separator or quote ever appears
    // inside an item; a text without them is copied unchanged.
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
    // Only the escapes for backslash, n and r are undone; a backslash before any other character,
    // or at the end, is kept.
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
        // This copy is taken after Prepare_open has reset the game, loaded the company file and
        // warmed the market, and it is the baseline that the inner reader receives.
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
        if (!Write_file_safely(target, Write_saved_game(e.game))) return {false, "Cannot save file: " + path};
    } catch (const std::exception&) {
        // path is still empty here if building it threw.
        return {false, "Cannot save file: " + path};
    }
    // GamePath changes only after the file is written, so a failed save leaves the game's name as
    // it was.
    e.game.GamePath = path;
    try {
        // The log goes to a file whose name comes from the saved game's path.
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
        // A failure here returns before Read_saved_game, so the current game is untouched; once
        // reading starts, the game is reset first.
        switch (Read_whole_file(Make_path(path), MaxSavedGameSize, text)) {
            case FileRead::Ok: break;
            case FileRead::CannotOpen: return {false, "Cannot open file: " + path, 0};
            case FileRead::TooLarge:
                return {false, "Cannot open file: " + path + "\nThe file is larger than 64 MB and is not a saved game.", 0};
        }
    } catch (const std::exception&) {
        return {false, "Cannot open file: " + path, 0};
    }
    OpenResult result = Read_saved_game(e, text);
    // GamePath is set only on success.
    if (result.ok) e.game.GamePath = path;
    return result;
}

}  // namespace vm
