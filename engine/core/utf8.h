// Small helpers for the game's texts, which are UTF-8: counting their
// characters, cutting them between characters, writing a code point.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace vm {

// A byte that continues a character rather than beginning one.
inline bool Is_utf8_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The characters (code points) of a UTF-8 text: its bytes that begin one.
inline std::size_t Utf8_length(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return !Is_utf8_continuation(c); }));
}

// The longest beginning of `text` of at most `max_bytes` bytes that does not
// end inside a character.
inline std::string_view Utf8_prefix(std::string_view text, std::size_t max_bytes) {
    std::size_t end = std::min(text.size(), max_bytes);
    if (end < text.size())
        while (end > 0 && Is_utf8_continuation(text[end])) --end;
    return text.substr(0, end);
}

// Appends code point `cp` (at most U+10FFFF) in UTF-8.
inline void Append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace vm
