/*
 * Converts between UTF-8 text and a percent encoding of its Windows-1252 bytes. Encoding trims
 * blanks, then To_cp1252 turns each UTF-8 character into one byte through Next_code_point and
 * Cp1252_byte, and Encode writes each byte as itself, as '+' or as %XX, depending on Kept.
 * Decoding reverses this: Url_decode_value turns '+' and %XX into bytes, and From_cp1252 maps each
 * byte to UTF-8. Both directions use the same High table for bytes 0x80..0x9F.
 */
#include "online/url_encode.h"

#include <array>
#include <cstdint>

#include "core/utf8.h"

namespace vm {

namespace {

// Unicode of the bytes 0x80..0x9F of Windows-1252 (0: undefined).
constexpr std::array<char32_t, 32> High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The next code point of `s` at `i` (advancing `i`); U+FFFD for a byte that
// does not begin a well-formed sequence.
char32_t Next_code_point(std::string_view s, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int extra = 0;
    char32_t cp = 0;
    char32_t least = 0;
    // The lead byte gives the number of continuation bytes, its own payload bits, and the smallest
    // code point that length may carry; any value below that is an overlong form.
    if ((b0 & 0xE0) == 0xC0) extra = 1, cp = b0 & 0x1F, least = 0x80;
    else if ((b0 & 0xF0) == 0xE0) extra = 2, cp = b0 & 0x0F, least = 0x800;
    else if ((b0 & 0xF8) == 0xF0) extra = 3, cp = b0 & 0x07, least = 0x10000;
    else {
        ++i;
        return 0xFFFD;
    }
    // i + extra is the index of the last continuation byte; if it lies past the end, only the lead
    // byte is consumed and U+FFFD is returned.
    if (i + static_cast<std::size_t>(extra) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char b = byte(i + static_cast<std::size_t>(k));
        // Only the lead is consumed, so the byte that broke the sequence is decoded afresh as a
        // new lead.
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // The whole sequence is consumed before the range check, so C0 80, an overlong U+0000, gives
    // one U+FFFD for both bytes.
    i += static_cast<std::size_t>(extra) + 1;
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
    return cp;
}

unsigned char Cp1252_byte(char32_t cp) {
    // ASCII and U+00A0..U+00FF keep their numbers in Windows-1252; the C1 controls U+0080..U+009F
    // match no table entry and become '?'.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<unsigned char>(cp);
    for (std::size_t k = 0; k < High.size(); ++k)
        if (High[k] != 0 && High[k] == cp) return static_cast<unsigned char>(0x80 + k);
    return '?';
}

std::string_view Trim_blanks(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

bool Kept(unsigned char c, bool separators) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '/' ||
           (separators && (c == '&' || c == '='));
}

std::string Encode(std::string_view utf8, bool separators) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(utf8.size() + utf8.size() / 4);
    // Encoding works on the converted bytes, so a character the code page lacks comes out as %3F.
    for (unsigned char c : To_cp1252(utf8)) {
        if (c == ' ') out += '+';
        else if (Kept(c, separators)) out += static_cast<char>(c);
        else {
            out += '%';
            out += Hex[c >> 4];
            out += Hex[c & 15];
        }
    }
    return out;
}

int Hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::string To_cp1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) out += static_cast<char>(Cp1252_byte(Next_code_point(utf8, i)));
    return out;
}

std::string From_cp1252(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (unsigned char b : bytes) {
        if (b >= 0x80 && b <= 0x9F) {
            const char32_t cp = High[b - 0x80];
            Append_utf8(out, cp != 0 ? cp : 0xFFFD);
        } else {
            Append_utf8(out, b);
        }
    }
    return out;
}

std::string Url_encode(std::string_view utf8) { return Encode(Trim_blanks(utf8), true); }

std::string Url_encode_value(std::string_view utf8) { return Encode(Trim_blanks(utf8), false); }

std::optional<std::string> Url_decode_value(std::string_view encoded) {
    std::string bytes;
    bytes.reserve(encoded.size());
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        const char c = encoded[i];
        if (c == '+') {
            bytes += ' ';
        } else if (c == '%') {
            // "%4" at the end or "%G1" makes the whole value undecodable; neither is passed
            // through as it stands.
            if (i + 2 >= encoded.size()) return std::nullopt;
            const int hi = Hex_value(encoded[i + 1]), lo = Hex_value(encoded[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            // Each %XX is one Windows-1252 byte, so "%C3%A9" decodes to two characters.
            bytes += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            bytes += c;
        }
    }
    return From_cp1252(bytes);
}

}  // namespace vm
