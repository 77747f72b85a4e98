/*
 * Turns what a player types for a network game into checked values. Each Read_ function trims
 * spaces and tabs at both ends and checks the text. On success it fills its out parameter and
 * answers an empty string; otherwise it leaves the out parameter as it was and answers a sentence
 * that quotes the text back through Quoted. IP addresses are parsed by QHostAddress, host names by
 * Is_host_name and player names by Is_valid_name.
 */
#include "net/endpoint.h"

#include <charconv>

#include "net/protocol.h"

namespace vm::net {

namespace {

// Only spaces and tabs are dropped; line breaks and other whitespace stay and then fail the
// checks.
std::string_view Trimmed(std::string_view t) {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
    return t;
}

// The text as given, shortened and without control characters, to quote it back.
std::string Quoted(std::string_view t) {
    std::string out = "\"";
    // Counts bytes, not characters: at most 40 bytes are shown, and "..." marks that more
    // followed.
    for (std::size_t i = 0; i < t.size() && i < 40; ++i) {
        const auto c = static_cast<unsigned char>(t[i]);
        // Control bytes and DEL become '?' so a quoted line break or escape cannot split the
        // message.
        out += c < 0x20 || c == 0x7f ? '?' : static_cast<char>(c);
    }
    if (t.size() > 40) out += "...";
    return out + "\"";
}

// A name is 1 to 253 characters of dot-separated labels, each 1 to 63 letters, digits or dashes,
// with no empty label, no dash at a label's start or end and no dot at the end; "a..b", "-a.b",
// "a-.b" and "a.b." all fail.
bool Is_host_name(std::string_view t) {
    if (t.empty() || t.size() > 253) return false;
    std::size_t label = 0;
    char before = '.';
    for (const char c : t) {
        if (c == '.') {
            // label == 0 here means a leading dot or two dots in a row.
            if (label == 0 || before == '-') return false;
            label = 0;
        } else {
            const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
            // A dash is taken only after a label's first character.
            if (!letter && !(c == '-' && label > 0)) return false;
            if (++label > 63) return false;
        }
        before = c;
    }
    if (before == '-' || before == '.') return false;
    // The last part has a letter: "256.1.1.1" is a wrong address, not a name.
    const std::string_view last = t.substr(t.rfind('.') == std::string_view::npos ? 0 : t.rfind('.') + 1);
    for (const char c : last)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
    return false;
}

}  // namespace

std::string Read_port(std::string_view text, bool any_free, quint16& out) {
    const std::string_view t = Trimmed(text);
    // 0 is allowed only when the caller lets the system choose the port.
    const int lo = any_free ? 0 : 1;
    unsigned v = 0;
    // from_chars takes no sign and reports numbers too big for unsigned, so "-1", "+80" and huge
    // values fail; p must reach the end, so "80x" fails, while " 80 " passes after trimming.
    const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || ec != std::errc{} || p != t.data() + t.size() || v < static_cast<unsigned>(lo) || v > 65535)
        return "The port is a whole number from " + std::to_string(lo) + " to 65535" +
               (any_free ? " (0: any free port)" : "") + ", not " + Quoted(text) + ".";
    out = static_cast<quint16>(v);
    return {};
}

std::string Read_listen_address(std::string_view text, QHostAddress& out) {
    const std::string_view t = Trimmed(text);
    if (t.empty()) {
        out = QHostAddress(QHostAddress::Any);
        return {};
    }
    QHostAddress a;
    // Texts over 64 bytes are refused before QHostAddress parses them; an empty text was already
    // taken as all addresses.
    if (t.size() > 64 || !a.setAddress(QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()))))
        return "The address to listen on is one of this computer's IP addresses (as 192.168.1.20 or ::1), or nothing "
               "for all of them, not " + Quoted(text) + ".";
    out = a;
    return {};
}

std::string Read_host_address(std::string_view text, QString& out) {
    const std::string_view t = Trimmed(text);
    const QString q = QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size()));
    if (t.empty()) return "Give the host's address: an IP address (as 192.168.1.20) or its computer's name.";
    if (QHostAddress a; (t.size() <= 64 && a.setAddress(q)) || Is_host_name(t)) {
        out = q;
        return {};
    }
    return "The host's address is an IP address (as 192.168.1.20) or a computer's name of letters, digits, dots and "
           "dashes, not " + Quoted(text) + ".";
}

std::string Read_player_name(std::string_view text, std::string& out) {
    const std::string_view t = Trimmed(text);
    // An empty or all-blank name gets its own prompt instead of the quoted error.
    if (t.empty()) return "Your name is 1 to " + std::to_string(MaxNameChars) + " characters: give the name the others know you by.";
    if (!Is_valid_name(t))
        return "Your name is 1 to " + std::to_string(MaxNameChars) + " characters (letters, digits, blanks and signs), not " +
               Quoted(text) + ".";
    // The trimmed name is what is kept.
    out = std::string(t);
    return {};
}

std::string Check_password(const QString& password) {
    // size() counts UTF-16 code units, so a character outside the Basic Multilingual Plane counts
    // twice. The password is not trimmed: blanks at its ends count.
    if (password.size() > MaxPasswordChars)
        return "A game password is at most " + std::to_string(MaxPasswordChars) + " characters.";
    for (const QChar c : password)
        if (c.category() == QChar::Other_Control) return "A game password has no control characters (tabs, line breaks).";
    return {};
}

}  // namespace vm::net
