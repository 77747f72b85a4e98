#include "journal/journal_file.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <new>

#include "state/file_io.h"

#ifndef VELLMARK_PROGRAM_VERSION
// Used when the build defines no program version; Program_version returns it.
#define VELLMARK_PROGRAM_VERSION "0.1"
#endif

namespace vm {

namespace {

constexpr std::string_view Magic = "vellmark-journal";

void Append_int(std::string& out, std::int64_t v) {
    // 24 bytes hold any int64 in decimal, sign included.
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

// `digits` lower-case hexadecimal digits of v.
void Append_hex(std::string& out, std::uint64_t v, int digits) {
    // Writes exactly `digits` digits, with leading zeros and with higher bits dropped: v 0xab with
    // 4 digits gives "00ab". The buffer allows at most 16.
    static constexpr char Hex[] = "0123456789abcdef";
    char buf[16];
    for (int i = digits - 1; i >= 0; --i) {
        buf[i] = Hex[v & 15];
        v >>= 4;
    }
    out.append(buf, static_cast<std::size_t>(digits));
}

void Append_sync(std::string& out, SyncPoint at) {
    // Written as "<turn>.<step>", e.g. turn 12, step 3 gives "12.3"; Sync reads the same form.
    Append_int(out, at.turn);
    out.push_back('.');
    Append_int(out, at.step);
}

// Why reading stopped, and where.
struct Refusal {
    // A byte offset into the text, turned into a line number only when reading has failed.
    std::size_t offset;
    std::string message;
};

class Reader {
public:
    Reader(std::string_view text, Journal& out) : t_(text), out_(out) {}
    void Run();
    int Line_of(std::size_t offset) const;

private:
    // Fail points at the start of the current line; Fail_at points at a given offset, such as the
    // end of the file or a place inside a state image.
    [[noreturn]] void Fail(const std::string& what) const { throw Refusal{line_start_, what}; }
    [[noreturn]] void Fail_at(std::size_t offset, const std::string& what) const { throw Refusal{offset, what}; }

    // The next line, without its LF; false at the end of the text.
    bool Next_line(std::string_view& line) {
        // A text ending in LF yields no empty last line, and a last line without an LF is still
        // read.
        if (pos_ >= t_.size()) return false;
        line_start_ = pos_;
        const std::size_t end = t_.find('\n', pos_);
        const std::size_t stop = end == std::string_view::npos ? t_.size() : end;
        line = t_.substr(pos_, stop - pos_);
        pos_ = end == std::string_view::npos ? t_.size() : end + 1;
        ++line_no_;
        return true;
    }
    std::string_view Expect_line(const char* what) {
        std::string_view line;
        if (!Next_line(line)) Fail_at(t_.size(), std::string("the file ends before ") + what);
        return line;
    }

    // ---- tokens of the line being read ----
    void Begin(std::string_view line) {
        line_ = line;
        at_ = 0;
    }
    bool More() const { return at_ < line_.size(); }
    std::string_view Token(const char* what) {
        // Tokens are separated by exactly one blank: a leading blank or two blanks in a row leave
        // an empty token, which fails below. The first token of a line needs no blank.
        if (at_ > 0) {
            if (at_ >= line_.size()) Fail(std::string("the line ends before ") + what);
            if (line_[at_] != ' ') Fail(std::string("a single blank must come before ") + what);
            ++at_;
        }
        const std::size_t start = at_;
        while (at_ < line_.size() && line_[at_] != ' ') ++at_;
        if (at_ == start) Fail(std::string("the line has no ") + what + " where it should");
        return line_.substr(start, at_ - start);
    }
    void End_of_line() {
        // Up to 24 bytes of what follows are shown, with any byte that is not printable replaced
        // by '?'.
        if (More()) Fail("the line goes on after its last token: \"" + Printable(line_.substr(at_, 24)) + "\"");
    }
    std::int64_t Number(const char* what, std::int64_t lo, std::int64_t hi) {
        const std::string_view s = Token(what);
        std::int64_t v = 0;
        const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
        // The whole token must parse, so "12x" is refused; an explicit '+' is refused too.
        if (r.ec != std::errc{} || r.ptr != s.data() + s.size() || s[0] == '+')
            Fail(std::string(what) + " is not a whole number: \"" + Printable(s.substr(0, 24)) + "\"");
        if (v < lo || v > hi)
            Fail(std::string(what) + " is " + std::to_string(v) + "; it must be " + std::to_string(lo) + " to " +
                 std::to_string(hi));
        return v;
    }
    std::uint64_t Hex(const char* what, std::size_t digits) {
        const std::string_view s = Token(what);
        // Exactly `digits` lower-case digits; upper case is refused.
        if (s.size() != digits) Fail(std::string(what) + " must be " + std::to_string(digits) + " hexadecimal digits");
        std::uint64_t v = 0;
        for (char c : s) {
            const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            if (d < 0) Fail(std::string(what) + " must be " + std::to_string(digits) + " hexadecimal digits");
            v = v * 16 + static_cast<std::uint64_t>(d);
        }
        return v;
    }
    SyncPoint Sync() {
        const std::string_view s = Token("the point <turn>.<step>");
        const std::size_t dot = s.find('.');
        SyncPoint at;
        auto part = [&](std::string_view p, std::int64_t& v) {
            const auto r = std::from_chars(p.data(), p.data() + p.size(), v);
            // Both parts must be non-empty, unsigned and no larger than MaxJournalTurn, so "3.",
            // ".2" and "-1.0" are refused.
            return !p.empty() && p[0] != '-' && p[0] != '+' && r.ec == std::errc{} && r.ptr == p.data() + p.size() &&
                   v <= MaxJournalTurn;
        };
        if (dot == std::string_view::npos || !part(s.substr(0, dot), at.turn) || !part(s.substr(dot + 1), at.step))
            Fail("\"" + Printable(s.substr(0, 24)) + "\" is no point <turn>.<step>");
        return at;
    }
    static std::string Printable(std::string_view s) {
        std::string out;
        for (char c : s) out.push_back(c >= ' ' && c <= '~' ? c : '?');
        return out;
    }

    void Start_block(StartBlock& block);
    void Input_line(JournalRecord& r);
    void Signature_line(JournalRecord& r);

    std::string_view t_;
    Journal& out_;
    std::size_t pos_ = 0;
    std::size_t line_start_ = 0;
    int line_no_ = 0;  // the line last read
    std::string_view line_;
    std::size_t at_ = 0;
    // Later start blocks are parsed only to check them; their image is read again from
    // image_offset when it is needed.
    std::unique_ptr<Game> scratch_;  // the images of later start blocks are read into it
    // The run state that goes with scratch_, read and then not kept.
    RunState scratch_run_;
};

int Reader::Line_of(std::size_t offset) const {
    int line = 1;
    // Counts the LFs before the offset; an offset past the end counts to the end.
    const std::size_t end = offset < t_.size() ? offset : t_.size();
    for (std::size_t i = 0; i < end; ++i)
        if (t_[i] == '\n') ++line;
    return line;
}

void Reader::Start_block(StartBlock& block) {
    Begin(Expect_line("the seed"));
    if (Token("the word \"seed\"") != "seed") Fail("the start block must begin with \"seed\"");
    const std::string_view seed = Token("the seed");
    if (std::from_chars(seed.data(), seed.data() + seed.size(), block.seed).ptr != seed.data() + seed.size() ||
        seed[0] == '+' || seed[0] == '-')
        Fail("the seed is not a whole number 0 to 18446744073709551615");
    End_of_line();

    Begin(Expect_line("the state of the random source"));
    if (Token("the word \"random\"") != "random") Fail("\"random\" and the source's state must follow the seed");
    bool zero = true;
    for (auto& word : block.random) {
        word = Hex("a part of the random state", 16);
        zero = zero && word == 0;
    }
    if (zero) Fail("the state of the random source cannot be all zero");
    End_of_line();

    Begin(Expect_line("the display"));
    if (Token("the word \"display\"") != "display") Fail("\"display\" must follow the random state");
    block.large_layout = Number("the large layout mark", 0, 1) == 1;
    // The screen width must be 1 to 100,000.
    block.screen_width = static_cast<int>(Number("the screen width", 1, 100'000));
    End_of_line();

    Begin(Expect_line("the state"));
    if (Token("the word \"state\"") != "state") Fail("\"state\" and the state image must follow the display");
    End_of_line();
    // Recorded before the image is parsed so that Read_start_state can start there again.
    block.image_offset = pos_;
    // Only the journal's first start block keeps its parsed state; resume blocks parse into the
    // scratch game.
    if (&block == &out_.start) {
        // The journal's start, kept as read: the check and the replay copy it.
        auto state = std::make_shared<StartState>();
        const ImageRead image = Read_state_image(t_, pos_, state->game, state->run);
        if (!image.ok) Fail_at(image.error_at, image.message);
        block.state = std::move(state);
    } else {
        if (!scratch_) scratch_ = std::make_unique<Game>();
        const ImageRead image = Read_state_image(t_, pos_, *scratch_, scratch_run_);
        if (!image.ok) Fail_at(image.error_at, image.message);
    }
    // The image spans many lines; the line counter catches up so later records get their true line
    // numbers.
    for (std::size_t i = block.image_offset; i < pos_; ++i)
        if (t_[i] == '\n') ++line_no_;
}

void Reader::Input_line(JournalRecord& r) {
    r.type = JournalRecord::Type::Input;
    r.at = Sync();
    r.input.seat = static_cast<int>(Number("the seat", 0, Seats));
    const std::string_view name = Token("the kind of input");
    if (!Input_kind_named(name, r.input.kind)) Fail("\"" + Printable(name.substr(0, 24)) + "\" is no kind of input");
    const InputKindInfo& kind = Input_kind_info(r.input.kind);
    bool text_read = false;
    while (More()) {
        // line_[at_] is the blank between tokens, so a token that begins with a quote starts the
        // text, and the text must be the last token on its line.
        if (at_ + 1 < line_.size() && line_[at_ + 1] == '"') {
            if (!kind.text) Fail(std::string("\"") + kind.name + "\" takes no text");
            ++at_;  // the blank
            std::string error;
            if (!Read_quoted_text(line_, at_, r.input.text, MaxInputText, error)) Fail(error);
            End_of_line();
            text_read = true;
            break;
        }
        // Extra numbers are refused as they come, before they are stored, so a line never grows
        // the list past the kind's maximum.
        if (static_cast<int>(r.input.numbers.size()) >= kind.max_numbers)
            Fail(std::string("\"") + kind.name + "\" takes at most " + std::to_string(kind.max_numbers) + " numbers");
        // Any int64 is taken here; Input_value_error below applies the kind's ranges.
        r.input.numbers.push_back(Number("a number of the input", INT64_MIN, INT64_MAX));
    }
    if (kind.text && !text_read) Fail(std::string("\"") + kind.name + "\" needs its text in double quotes");
    // The form and value checks run at read time, so every input record read has passed both.
    if (std::string why = Input_form_error(r.input); !why.empty()) Fail(why);
    if (std::string why = Input_value_error(r.input); !why.empty()) Fail(why);
}

void Reader::Signature_line(JournalRecord& r) {
    r.type = JournalRecord::Type::Signature;
    r.at = Sync();
    r.value = Hex("the signature", 16);
    // Starting at -1 lets item 0 come first; the order must strictly increase, which also refuses
    // an item named twice.
    int last = -1;
    while (More()) {
        const std::string_view s = Token("an item's digest");
        const std::size_t eq = s.find('=');
        int item = -1;
        // Only the digits before '=' are parsed; "=1a2b3c4d" and "x=..." are refused.
        const auto got = std::from_chars(s.data(), s.data() + (eq == std::string_view::npos ? 0 : eq), item);
        if (eq == std::string_view::npos || eq == 0 || got.ptr != s.data() + eq || s[0] == '-' || s[0] == '+')
            Fail("\"" + Printable(s.substr(0, 24)) + "\" is no <item>=<digest>");
        if (item < 0 || item >= StateItemCount) Fail("there is no item " + std::to_string(item));
        if (item <= last) Fail("the items of a signature line must stand in increasing order");
        last = item;
        const std::string_view digest = s.substr(eq + 1);
        std::uint32_t d = 0;
        // A digest must be exactly 8 lower-case hexadecimal digits.
        bool ok = digest.size() == 8;
        for (char c : digest) {
            const int v = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
            ok = ok && v >= 0;
            d = d * 16 + static_cast<std::uint32_t>(v < 0 ? 0 : v);
        }
        if (!ok) Fail("the digest of item " + std::to_string(item) + " must be 8 hexadecimal digits");
        r.digests.emplace_back(item, d);
    }
}

void Reader::Run() {
    Begin(Expect_line("the format line"));
    if (Token("the format") != Magic) Fail("this is not a Vellmark II journal (it must begin with \"vellmark-journal\")");
    out_.version = static_cast<int>(Number("the format version", 0, INT32_MAX));
    // Only this exact format version is read; older and newer versions are both refused.
    if (out_.version != JournalFormatVersion)
        Fail("the journal's format version is " + std::to_string(out_.version) + "; this program reads version " +
             std::to_string(JournalFormatVersion));
    End_of_line();

    Begin(Expect_line("the program line"));
    if (Token("the word \"program\"") != "program") Fail("the second line must be \"program <version>\"");
    const std::string_view program = Token("the program's version");
    if (program.size() > 64) Fail("the program's version is longer than 64 characters");
    // The version is kept with any byte that is not printable replaced by '?'.
    out_.program = Printable(program);
    End_of_line();

    Start_block(out_.start);

    // A record a line: room for them at once, not moved as they come (no
    // more than a record for 16 bytes of text, nor more than 65,536 ahead).
    const std::size_t lines = static_cast<std::size_t>(std::count(t_.begin() + static_cast<std::ptrdiff_t>(pos_), t_.end(), '\n'));
    // Example: 1,000 lines left in 4,000 bytes reserve min(1,001, 251, 65,536) = 251 records.
    out_.records.reserve(std::min({lines + 1, (t_.size() - pos_) / 16 + 1, std::size_t{1} << 16}));
    std::string_view line;
    while (Next_line(line)) {
        Begin(line);
        JournalRecord r;
        // r.line is the record's own line; r.end is the offset just past its LF, so for an R
        // record it lies before the start block that follows.
        r.line = line_no_;
        r.end = pos_;
        const std::string_view type = Token("the type of line");
        if (type == "I") {
            Input_line(r);
        } else if (type == "S") {
            Signature_line(r);
        } else if (type == "G") {
            r.type = JournalRecord::Type::Saved;
            r.at = Sync();
            r.value = Hex("the saved game's hash", 16);
            End_of_line();
        } else if (type == "R") {
            r.type = JournalRecord::Type::Resumed;
            r.at = Sync();
            End_of_line();
            Start_block(r.start);
        } else {
            Fail("\"" + Printable(type.substr(0, 24)) + "\" is no line of a journal (I, S, G or R)");
        }
        out_.records.push_back(std::move(r));
    }
}

}  // namespace

std::string_view Program_version() { return VELLMARK_PROGRAM_VERSION; }

std::string To_string(SyncPoint at) {
    std::string s;
    Append_sync(s, at);
    return s;
}

JournalRead Read_journal(std::string text, Journal& out) {
    // out is reset first, so on a refusal it holds the records read before the bad line.
    out = Journal{};
    out.text = std::move(text);
    JournalRead result;
    // The size is checked before any parsing; the message gives the limit in whole MB.
    if (out.text.size() > MaxJournalSize) {
        result.ok = false;
        result.message = "the journal is larger than " + std::to_string(MaxJournalSize / (1024 * 1024)) + " MB";
        return result;
    }
    Reader reader(out.text, out);
    try {
        reader.Run();
    } catch (const Refusal& r) {
        result.ok = false;
        result.line = reader.Line_of(r.offset);
        result.message = "line " + std::to_string(result.line) + ": " + r.message;
    }
    return result;
}

JournalRead Read_journal_file(const std::filesystem::path& file, Journal& out) {
    std::string text;
    switch (Read_whole_file(file, MaxJournalSize, text)) {
        case FileRead::Ok: break;
        case FileRead::CannotOpen: return {false, "cannot read " + Path_text(file), 0};
        case FileRead::TooLarge:
            return {false, Path_text(file) + " is larger than " + std::to_string(MaxJournalSize / (1024 * 1024)) + " MB", 0};
    }
    return Read_journal(std::move(text), out);
}

ImageRead Read_start_state(const Journal& journal, const StartBlock& block, Game& g, RunState& run) {
    // The first block copies its kept state; any other block is parsed again from journal.text,
    // which must be the text the block was read from.
    if (block.state) {
        Copy_state_items(block.state->game, block.state->run, g, run);
        return {};
    }
    std::size_t pos = block.image_offset;
    return Read_state_image(journal.text, pos, g, run);
}

// ---- writing ----

void JournalWriter::Start(std::string_view program, const StartBlock& block, const Game& g, const RunState& run) {
    // Start replaces any text the writer held.
    text_.clear();
    text_ += Magic;
    text_ += ' ';
    Append_int(text_, JournalFormatVersion);
    text_ += "\nprogram ";
    text_ += program;
    text_ += '\n';
    Start_block(block, g, run);
}

void JournalWriter::Adopt(std::string text) {
    // Taking over a text ends any clock join until its last line proves to be a clock input.
    text_ = std::move(text);
    clock_line_ = std::string::npos;
    // A text ending in a clock input goes on as the writer that wrote it
    // would: the next tick joins that line.
    if (text_.size() < 2 || text_.back() != '\n') return;
    // The search starts before the final LF to find the start of the last line: for "I 5.2 0 clock
    // 7\n" the next tick makes it "... clock 8".
    const std::size_t begin = text_.rfind('\n', text_.size() - 2);
    const std::size_t start = begin == std::string::npos ? 0 : begin + 1;
    const std::string_view line(text_.data() + start, text_.size() - 1 - start);
    if (!line.starts_with("I ")) return;
    const std::size_t kind = line.find(" 0 clock ");
    if (kind == std::string_view::npos) return;
    const std::string_view ticks = line.substr(kind + 9);
    std::int64_t n = 0;
    const auto [end, ec] = std::from_chars(ticks.data(), ticks.data() + ticks.size(), n);
    // Only a last line of " 0 clock " followed by nothing but a tick count of 1 or more can be
    // joined.
    if (ec != std::errc() || end != ticks.data() + ticks.size() || n < 1) return;
    clock_line_ = start;
    clock_ticks_ = n;
}

void JournalWriter::Start_block(const StartBlock& block, const Game& g, const RunState& run) {
    text_ += "seed ";
    char buf[24];
    // The seed is written as an unsigned decimal, as Start_block in the reader expects.
    const auto r = std::to_chars(buf, buf + sizeof buf, block.seed);
    text_.append(buf, r.ptr);
    text_ += "\nrandom";
    for (std::uint64_t word : block.random) {
        text_ += ' ';
        Append_hex(text_, word, 16);
    }
    text_ += "\ndisplay ";
    text_ += block.large_layout ? '1' : '0';
    text_ += ' ';
    Append_int(text_, block.screen_width);
    text_ += "\nstate\n";
    text_ += Write_state_image(g, run);
    // A start block ends the lines a tick may join.
    clock_line_ = std::string::npos;
}

void JournalWriter::Input(SyncPoint at, const vm::Input& in) {
    const std::size_t start = text_.size();
    text_ += "I ";
    Append_sync(text_, at);
    text_ += ' ';
    Append_int(text_, in.seat);
    text_ += ' ';
    text_ += Input_kind_info(in.kind).name;
    for (std::int64_t v : in.numbers) {
        text_ += ' ';
        Append_int(text_, v);
    }
    if (Input_kind_info(in.kind).text) {
        text_ += ' ';
        Append_quoted_text(text_, in.text);
    }
    text_ += '\n';
    // Only a well-formed clock input with its single tick count becomes a line a later tick may
    // join.
    if (in.kind == InputKind::Clock && in.numbers.size() == 1) {
        clock_line_ = start;
        clock_ticks_ = in.numbers[0];
    } else {
        clock_line_ = std::string::npos;
    }
}

bool JournalWriter::Join_clock() {
    // The cap matches the largest tick count Input_value_error allows for a clock input.
    if (clock_line_ == std::string::npos || clock_ticks_ >= 1'000'000) return false;
    // The line ends in " <ticks>\n": write it again with one tick more.
    const std::size_t blank = text_.rfind(' ');
    if (blank == std::string::npos || blank < clock_line_) return false;
    text_.resize(blank + 1);
    Append_int(text_, ++clock_ticks_);
    text_ += '\n';
    return true;
}

void JournalWriter::Signature(SyncPoint at, const StateSignature& signature, std::uint64_t value) {
    static constexpr char Hex[] = "0123456789abcdef";
    text_ += "S ";
    Append_sync(text_, at);
    text_ += ' ';
    Append_hex(text_, value, 16);
    // The items' digests, written into one buffer: " 12=0a1b2c3d" at most 12 characters each.
    char line[StateItemCount * 12 + 1];
    std::size_t n = 0;
    for (int item : signature.changed()) {
        line[n++] = ' ';
        if (item >= 10) line[n++] = static_cast<char>('0' + item / 10);
        line[n++] = static_cast<char>('0' + item % 10);
        line[n++] = '=';
        std::uint64_t d = signature.digests()[static_cast<std::size_t>(item)];
        // Written from the last digit backwards, 8 digits with leading zeros: item 7 with digest
        // 0x1a gives " 7=0000001a".
        for (int i = 7; i >= 0; --i) {
            line[n + static_cast<std::size_t>(i)] = Hex[d & 15];
            d >>= 4;
        }
        n += 8;
    }
    line[n++] = '\n';
    text_.append(line, n);
    // A signature line ends any clock join.
    clock_line_ = std::string::npos;
}

void JournalWriter::Saved(SyncPoint at, std::uint64_t hash) {
    text_ += "G ";
    Append_sync(text_, at);
    text_ += ' ';
    Append_hex(text_, hash, 16);
    text_ += '\n';
    // A saved-game line also ends any clock join.
    clock_line_ = std::string::npos;
}

void JournalWriter::Resumed(SyncPoint at, const StartBlock& block, const Game& g, const RunState& run) {
    text_ += "R ";
    Append_sync(text_, at);
    // The R line comes first and the full start block follows, which is the order the reader
    // expects.
    text_ += '\n';
    Start_block(block, g, run);
}

}  // namespace vm
