// The encoding of the online Hall of Fame's form: texts in the Windows-1252
// code page, percent-encoded.
//
// `Url_encode`(text): the text without blanks at either end, then every
// character mapped: a blank becomes "+"; "&", "/", the digits, "=", "A".."Z"
// and "a".."z" stay as they are; every other character becomes "%" and its
// Windows-1252 byte as two upper-case hexadecimal digits ("." is "%2E", "-"
// "%2D", "_" "%5F", "@" "%40"). "&" and "=" stay, so that a whole form body
// can be encoded at once. A character the code page lacks (and a byte that
// is not UTF-8) goes out as "?" ("%3F"), as the code page's own conversion
// does.
//
// `Url_encode_value` encodes one field's value the same way, except that
// "&" and "=" become "%26" and "%3D": a name holding them cannot then add or
// change a field of the form.
//
// `Url_decode_value` reads a value back: "+" a blank, "%XX" a Windows-1252
// byte, the rest as it stands; the result is UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vm {

std::string Url_encode(std::string_view utf8);
std::string Url_encode_value(std::string_view utf8);

// The UTF-8 text as Windows-1252 bytes ("?" for a character it lacks).
std::string To_cp1252(std::string_view utf8);
// Windows-1252 bytes as UTF-8 (the five bytes the code page leaves
// undefined become U+FFFD).
std::string From_cp1252(std::string_view bytes);
// The text as it arrives after a trip through Windows-1252.
inline std::string Through_cp1252(std::string_view utf8) { return From_cp1252(To_cp1252(utf8)); }

// Decodes an encoded value; nothing when a "%" is not followed by two
// hexadecimal digits.
std::optional<std::string> Url_decode_value(std::string_view encoded);

}  // namespace vm
