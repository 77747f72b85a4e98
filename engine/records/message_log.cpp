/*
 * Keeps the message log as a list of coloured text runs and moves it to and from RTF. Every
 * addition goes through Append_run, which merges text into the last run when the colour matches,
 * normalises line ends and counts the breaks kept in line_breaks_; on_change fires after each
 * change. Write_rtf builds a colour table from the distinct run colours and escapes each run with
 * Write_text. Read_rtf parses with RtfReader, which saves group state on a stack, gathers
 * characters of one colour in pending_, flushes them through Append_run, and replaces the log only
 * when the whole document parsed.
 */
#include "records/message_log.h"

#include <algorithm>
#include <cstddef>
#include <unordered_map>
#include <unordered_set>

#include "core/utf8.h"

namespace vm {

namespace {

// Appends text in a colour at the end of runs, merging with a last run of the
// same colour; "\r\n" and a lone "\r" become "\n". Returns the line breaks added.
int Append_run(std::vector<LogRun>& runs, std::string_view text, Rgb colour) {
    // Returning before the push means empty text never creates an empty run.
    if (text.empty()) return 0;
    if (runs.empty() || runs.back().colour != colour) runs.push_back(LogRun{std::string(), colour});
    std::string& out = runs.back().text;
    // Without any '\r' no conversion is needed, and the breaks are simply the count of '\n'.
    if (text.find('\r') == std::string_view::npos) {
        out.append(text);
        return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    }
    int breaks = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r') {
            c = '\n';
            // Skipping the '\n' of a pair turns "a\r\nb\rc" into "a\nb\nc", with 2 breaks.
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        }
        if (c == '\n') ++breaks;
        out += c;
    }
    return breaks;
}

constexpr char32_t Replacement = 0xFFFD;

// Decodes the code point at s[i] and moves i past it. A byte sequence that is
// not valid UTF-8 (stray continuation byte, overlong form, surrogate, above
// U+10FFFF, cut short) gives U+FFFD and consumes its longest valid beginning,
// at least one byte.
char32_t Decode_utf8(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i++]);
    if (b0 < 0x80) return b0;
    int need = 0;
    char32_t cp = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    // C0 and C1 are not accepted as leads because they could only start overlong two-byte forms;
    // F5..FF would lie above U+10FFFF.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 1;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 2;
        cp = b0 & 0x0F;
        // Narrowing the first continuation byte's range rejects overlong forms (E0, F0),
        // surrogates (ED) and values above U+10FFFF (F4); later bytes use 80..BF.
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 3;
        cp = b0 & 0x07;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;
    } else {
        return Replacement;
    }
    for (int k = 0; k < need; ++k) {
        // A broken or cut-short sequence stops without consuming the offending byte, so that byte
        // is decoded afresh: E2 82 41 gives U+FFFD, then 'A'.
        if (i >= s.size()) return Replacement;
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < lo || b > hi) return Replacement;
        lo = 0x80;
        hi = 0xBF;
        cp = (cp << 6) | (b & 0x3F);
        ++i;
    }
    return cp;
}

// ---- writing ----

void Write_unicode_unit(std::string& out, unsigned unit) {
    // \uN takes a signed 16-bit number; the fallback for older readers is "?".
    const int n = unit > 0x7FFF ? static_cast<int>(unit) - 0x10000 : static_cast<int>(unit);
    out += "\\u";
    out += std::to_string(n);
    out += '?';
}

void Write_text(std::string& out, std::string_view text) {
    static constexpr char Hex[] = "0123456789abcdef";
    std::size_t i = 0;
    while (i < text.size()) {
        // Decoding first means invalid UTF-8 in a run is written as U+FFFD, never as raw bytes.
        const char32_t cp = Decode_utf8(text, i);
        if (cp == '\n') {
            out += "\\par\n";
        } else if (cp == '\t') {
            out += "\\tab ";
        } else if (cp == '\\' || cp == '{' || cp == '}') {
            out += '\\';
            out += static_cast<char>(cp);
        } else if (cp < 0x20 || cp == 0x7F) {
            out += "\\'";
            out += Hex[cp >> 4];
            out += Hex[cp & 0xF];
        } else if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x10000) {
            Write_unicode_unit(out, cp);
        } else {
            // Characters above U+FFFF become a UTF-16 pair: U+1F600 gives v = 0xF600 and the units
            // 0xD83D and 0xDE00.
            const char32_t v = cp - 0x10000;
            Write_unicode_unit(out, 0xD800 + (v >> 10));
            Write_unicode_unit(out, 0xDC00 + (v & 0x3FF));
        }
    }
}

// ---- reading ----

// Windows-1252 bytes 0x80..0x9F; the five bytes the code page leaves undefined
// map to the control character of the same number, as Windows does.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char32_t From_cp1252(unsigned char b) {
    if (b >= 0x80 && b < 0xA0) return Cp1252High[b - 0x80];
    return b;
}

bool Is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool Is_digit(char c) { return c >= '0' && c <= '9'; }
int Hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Destinations whose content is not part of the text.
bool Is_skipped_destination(std::string_view w) {
    static constexpr std::string_view Words[] = {
        "fonttbl", "stylesheet", "info", "pict", "object", "header", "headerl", "headerr",
        "headerf", "footer", "footerl", "footerr", "footerf", "footnote", "annotation",
        "fldinst", "listtable", "listoverridetable", "revtbl", "rsidtbl", "xe", "tc", "txe",
        "rxe", "themedata", "colorschememapping", "latentstyles", "datastore", "generator",
        "filetbl", "private", "userprops", "docvar", "template", "nonshppict", "atnid",
        "atnauthor", "atndate", "atnref", "bkmkstart", "bkmkend", "mmathPr", "pgdsctbl",
        "falt", "panose", "objdata", "blipuid", "shpinst", "sp", "sn", "sv", "fchars", "lchars",
    };
    // The set is built once, on the first call; its views refer to the static literals, so they
    // stay valid.
    static const std::unordered_set<std::string_view> Set(std::begin(Words), std::end(Words));
    return Set.count(w) != 0;
}

enum class Destination : unsigned char { Text, Skip, ColourTable };

// What a group saves and its closing brace restores.
struct GroupState {
    // An index into the colour table; any value past its end resolves to LogDefaultColour.
    int colour_index = 0;
    int unicode_skip = 1;  // \ucN: fallback characters after \uN
    Destination destination = Destination::Text;
};

class RtfReader {
public:
    explicit RtfReader(std::string_view in) : in_(in) {}

    // Reads the document; false when it is not RTF or its groups are broken.
    bool Read() {
        // This check also guarantees that the first character is '{', so a group is always open
        // before any '}' is read.
        if (in_.substr(0, 5) != "{\\rtf") return false;
        while (pos_ < in_.size()) {
            const char c = in_[pos_];
            if (c == '{') {
                ++pos_;
                fallback_ = 0;
                // Nesting deeper than MaxRtfDepth fails the whole read, which bounds the stack's
                // size.
                if (stack_.size() >= static_cast<std::size_t>(MessageLog::MaxRtfDepth)) return false;
                // The state is saved here and restored by the matching '}', so a \cf or a
                // destination set inside a group ends with that group.
                stack_.push_back(state_);
            } else if (c == '}') {
                ++pos_;
                fallback_ = 0;
                state_ = stack_.back();  // never empty: the outermost close ends the loop
                stack_.pop_back();
                if (stack_.empty()) {
                    Finish();
                    return true;
                }
            } else if (c == '\\') {
                ++pos_;
                Control();
            } else {
                ++pos_;
                if (c == '\r' || c == '\n') continue;  // line ends of the file are not text
                if (fallback_ > 0) {
                    --fallback_;
                    continue;
                }
                Raw_byte(static_cast<unsigned char>(c));
            }
        }
        return false;  // cut short: the outermost group never closed
    }

    std::vector<LogRun> runs;
    int line_breaks = 0;

private:
    // Digits past the cap are consumed but not accumulated, so param stays below ten times the cap
    // and cannot overflow.
    static constexpr long long ParamCap = 10'000'000'000LL;
    static constexpr int MaxUnicodeSkip = 1 << 20;

    void Control() {
        if (pos_ >= in_.size()) return;
        const char c = in_[pos_];
        if (Is_letter(c)) {
            const std::size_t start = pos_;
            while (pos_ < in_.size() && Is_letter(in_[pos_])) ++pos_;
            const std::string_view word = in_.substr(start, pos_ - start);
            bool negative = false;
            // A '-' counts as a sign only when a digit follows it; otherwise it stays for the main
            // loop as text.
            if (pos_ + 1 < in_.size() && in_[pos_] == '-' && Is_digit(in_[pos_ + 1])) {
                negative = true;
                ++pos_;
            }
            bool has_param = false;
            long long param = 0;
            while (pos_ < in_.size() && Is_digit(in_[pos_])) {
                has_param = true;
                if (param < ParamCap) param = param * 10 + (in_[pos_] - '0');
                ++pos_;
            }
            if (negative) param = -param;
            // One space after a control word is its delimiter and is consumed; any further spaces
            // are text.
            if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;
            Word(word, has_param, param);
        } else if (c == '\'') {
            ++pos_;
            int value = 0, digits = 0;
            // At most two hex digits are read: "\'e9" yields 0xE9, which is then mapped through
            // the code page.
            while (digits < 2 && pos_ < in_.size() && Hex_value(in_[pos_]) >= 0) {
                value = value * 16 + Hex_value(in_[pos_]);
                ++digits;
                ++pos_;
            }
            if (digits < 2) return;  // not a character: ignored
            if (fallback_ > 0) {
                --fallback_;
                return;
            }
            // A \'hh counts as one fallback character; outside the text destination it is read but
            // not kept.
            if (state_.destination == Destination::Text) Put(From_cp1252(static_cast<unsigned char>(value)));
        } else {
            ++pos_;
            Symbol(c);
        }
    }

    void Word(std::string_view w, bool has_param, long long param) {
        if (w == "bin") {
            // Binary data of the given length follows; it is never text.
            if (has_param && param > 0)
                pos_ += static_cast<std::size_t>(std::min<long long>(param, static_cast<long long>(in_.size() - pos_)));
            // \bin still counts as one fallback character, after its data has been skipped.
            if (fallback_ > 0) --fallback_;
            return;
        }
        // Any other word in fallback position is used up as the fallback character before it has
        // any effect.
        if (fallback_ > 0) {
            --fallback_;
            return;
        }
        // Inside a skipped destination nothing has an effect until its group closes and restores
        // the earlier destination.
        if (state_.destination == Destination::Skip) return;
        if (Is_skipped_destination(w)) {
            state_.destination = Destination::Skip;
            return;
        }
        if (w == "colortbl") {
            state_.destination = Destination::ColourTable;
            // A later \colortbl starts the table over and replaces any earlier one.
            table_.clear();
            Reset_entry();
            return;
        }
        if (state_.destination == Destination::ColourTable) {
            // Components are clamped to 0..255; a word without a number gives 0.
            const int v = static_cast<int>(std::clamp<long long>(param, 0, 255));
            // Only \red, \green and \blue fill the entry, which is committed at the next ';' in
            // Raw_byte.
            int* component = w == "red" ? &red_ : w == "green" ? &green_ : w == "blue" ? &blue_ : nullptr;
            if (component != nullptr) {
                *component = v;
                has_component_ = true;
            }
            return;
        }
        // Text destination.
        if (w == "par" || w == "line" || w == "sect" || w == "page" || w == "row") {
            Put('\n');
        } else if (w == "tab" || w == "cell") {
            Put('\t');
        } else if (w == "cf") {
            // The clamp keeps a huge index from overflowing int; an index past the table gives
            // LogDefaultColour.
            state_.colour_index = static_cast<int>(std::clamp<long long>(param, 0, 1 << 30));
        } else if (w == "plain") {
            state_.colour_index = 0;
        } else if (w == "uc") {
            state_.unicode_skip = has_param ? static_cast<int>(std::clamp<long long>(param, 0, MaxUnicodeSkip)) : 1;
        } else if (w == "u") {
            Unicode(param);
            // This is set after Unicode, so the next unicode_skip characters, the writer's
            // fallback text, are skipped.
            fallback_ = state_.unicode_skip;
        } else if (w == "emdash") {
            Put(0x2014);
        } else if (w == "endash") {
            Put(0x2013);
        } else if (w == "emspace") {
            Put(0x2003);
        } else if (w == "enspace") {
            Put(0x2002);
        } else if (w == "bullet") {
            Put(0x2022);
        } else if (w == "lquote") {
            Put(0x2018);
        } else if (w == "rquote") {
            Put(0x2019);
        } else if (w == "ldblquote") {
            Put(0x201C);
        } else if (w == "rdblquote") {
            Put(0x201D);
        }
        // Any other control word is formatting the log does not keep.
    }

    void Symbol(char c) {
        if (fallback_ > 0) {
            --fallback_;
            return;
        }
        // Because Word returns early for Skip, the control word after \* is never acted on, even
        // one this reader otherwise handles.
        if (c == '*') {
            // {\*\dest ...}: a destination this reader does not know.
            state_.destination = Destination::Skip;
            return;
        }
        if (state_.destination != Destination::Text) return;
        switch (c) {
            case '\\':
            case '{':
            // Escaped braces and backslashes are literal text, not group boundaries.
            case '}': Put(static_cast<unsigned char>(c)); break;
            case '~': Put(0x00A0); break;
            case '_': Put(0x2011); break;
            case '\r':
            case '\n': Put('\n'); break;  // a backslash before a line end is \par
            default: break;               // \- \| \: and unknown symbols
        }
    }

    void Raw_byte(unsigned char b) {
        if (state_.destination == Destination::ColourTable) {
            if (b == ';') {
                // An entry without components, like the empty entry before the first ';', stands
                // for LogDefaultColour, so index 0 is the default that Write_rtf leaves there.
                table_.push_back(has_component_ ? Make_rgb(red_, green_, blue_) : LogDefaultColour);
                Reset_entry();
            }
            return;
        }
        if (state_.destination != Destination::Text) return;
        // Raw control bytes other than tab are dropped; CR and LF never get here, because Read
        // skips them.
        if (b < 0x20 && b != '\t') return;
        Put(From_cp1252(b));
    }

    // \uN: a signed 16-bit UTF-16 unit; pairs of surrogates make one character.
    void Unicode(long long n) {
        // A negative N is the signed form of a unit above 0x7FFF: -3 becomes 65533, U+FFFD.
        if (n < 0) n += 0x10000;
        if (n < 0 || n > 0xFFFF) {
            Put(Replacement);
            return;
        }
        const auto unit = static_cast<char32_t>(n);
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            // A second high surrogate turns the first into U+FFFD and waits with the new one;
            // Put_now is used because Put would emit a second U+FFFD for the same unit.
            if (high_surrogate_ != 0) Put_now(Replacement);
            high_surrogate_ = unit;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            if (high_surrogate_ != 0) {
                // For example, 0xD83D then 0xDE00 give 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
                const char32_t cp = 0x10000 + ((high_surrogate_ - 0xD800) << 10) + (unit - 0xDC00);
                high_surrogate_ = 0;
                Put_now(cp);
            } else {
                Put_now(Replacement);
            }
        } else {
            Put(unit);
        }
    }

    void Put(char32_t cp) {
        // A pending high surrogate followed by anything other than a low one is emitted as U+FFFD
        // before the character.
        if (high_surrogate_ != 0) {
            high_surrogate_ = 0;
            Put_now(Replacement);
        }
        Put_now(cp);
    }

    void Put_now(char32_t cp) {
        // The colour is looked up for each character from the current table and index; a change of
        // colour flushes the pending text into a run of its own.
        const Rgb colour = Colour_of(state_.colour_index);
        if (!pending_.empty() && colour != pending_colour_) Flush();
        pending_colour_ = colour;
        Append_utf8(pending_, cp);
    }

    Rgb Colour_of(int index) const {
        if (index >= 0 && static_cast<std::size_t>(index) < table_.size()) return table_[static_cast<std::size_t>(index)];
        return LogDefaultColour;
    }

    void Flush() {
        // Append_run merges with the previous run when the colour is the same, so consecutive
        // flushes of one colour form a single run.
        line_breaks += Append_run(runs, pending_, pending_colour_);
        pending_.clear();
    }

    void Finish() {
        // A high surrogate left at the end becomes U+FFFD before the last pending text is flushed.
        if (high_surrogate_ != 0) {
            high_surrogate_ = 0;
            Put_now(Replacement);
        }
        Flush();
    }

    void Reset_entry() {
        red_ = green_ = blue_ = 0;
        has_component_ = false;
    }

    std::string_view in_;
    std::size_t pos_ = 0;
    std::vector<GroupState> stack_;
    GroupState state_;
    int fallback_ = 0;  // fallback characters of the last \uN still to skip
    char32_t high_surrogate_ = 0;
    std::vector<Rgb> table_;
    int red_ = 0, green_ = 0, blue_ = 0;
    bool has_component_ = false;
    std::string pending_;
    Rgb pending_colour_ = LogDefaultColour;
};

}  // namespace

void MessageLog::add(std::string_view text, Rgb colour) {
    // Empty text changes nothing and does not fire on_change.
    if (text.empty()) return;
    line_breaks_ += Append_run(runs_, text, colour);
    if (on_change) on_change();
}

void MessageLog::Log_message(std::string_view text) {
    // The colour flips before the message is added, so consecutive messages alternate; any current
    // colour other than LogBrown is followed by LogBrown.
    current_colour_ = current_colour_ == LogBrown ? LogCream : LogBrown;
    std::string line(text);
    // The added newline keeps each message on its own line and counts as one break.
    line += '\n';
    add(line, current_colour_);
}

void MessageLog::Append(std::string_view text, Rgb colour) { add(text, colour); }

void MessageLog::Clear() {
    runs_.clear();
    line_breaks_ = 0;
    if (on_change) on_change();
}

std::string MessageLog::text() const {
    std::string s;
    for (const auto& r : runs_) s += r.text;
    return s;
}

std::string MessageLog::Write_rtf() const {
    std::vector<Rgb> table;
    std::unordered_map<Rgb, std::size_t> index;
    for (const auto& r : runs_) {
        // Colours are numbered from 1 in order of first use, since entry 0 of the written table is
        // the empty default. For example, runs in brown, cream and brown give a two-colour table
        // and \cf1, \cf2, \cf1.
        if (index.try_emplace(r.colour, table.size() + 1).second) table.push_back(r.colour);
    }

    std::string out;
    out += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n";
    out += "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial{\\*\\falt Liberation Sans};}}\n";
    out += "{\\colortbl;";
    for (const Rgb c : table) {
        // These shifts read red from bits 16..23, green from bits 8..15 and blue from bits 0..7 of
        // an Rgb.
        out += "\\red" + std::to_string((c >> 16) & 0xFF);
        out += "\\green" + std::to_string((c >> 8) & 0xFF);
        out += "\\blue" + std::to_string(c & 0xFF);
        out += ';';
    }
    out += "}\n";
    out += "\\pard\\f0\\fs16\n";
    for (const auto& r : runs_) {
        // index.at cannot miss, because every run colour was entered above; the space ends the \cf
        // word, so text starting with a digit is not read as part of its number.
        out += "\\cf" + std::to_string(index.at(r.colour)) + ' ';
        Write_text(out, r.text);
    }
    out += "}\n";
    return out;
}

bool MessageLog::Read_rtf(std::string_view rtf) {
    RtfReader reader(rtf);
    const bool ok = reader.Read();
    // Only a complete parse replaces the runs; a failed one empties the log. on_change fires in
    // both cases.
    if (ok) {
        runs_ = std::move(reader.runs);
        line_breaks_ = reader.line_breaks;
    } else {
        runs_.clear();
        line_breaks_ = 0;
    }
    if (on_change) on_change();
    return ok;
}

}  // namespace vm
