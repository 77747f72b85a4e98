/*
 * Turns messages into framed bytes and back. Writer appends big-endian fields to a byte vector:
 * Encode writes the type byte and then that type's fields, and Frame puts the 4-byte length in
 * front. Reader takes fields from a fixed span, and after its first failure every later read
 * returns zero or empty, so Decode can read a whole layout and judge it once at the end.
 * FrameReader collects stream bytes and hands out whole frame bodies for Decode, and marks the
 * stream bad for good on a length of 0 or above its limit.
 */
#include "net/protocol.h"

#include <algorithm>
#include <cstring>

#include "core/utf8.h"
#include "state/game.h"

namespace vm::net {

namespace {

// Appends fields to `out` in the order Reader reads them back; counts and enum values are cast to
// their field width as they are written.
class Writer {
public:
    void U8(std::uint8_t v) { out.push_back(v); }
    void U16(std::uint16_t v) { Big(v, 2); }
    void U32(std::uint32_t v) { Big(v, 4); }
    void U64(std::uint64_t v) { Big(v, 8); }
    // The signed value's bits go out unchanged through the unsigned cast, so -1 is written as
    // eight 0xFF bytes.
    void I64(std::int64_t v) { Big(static_cast<std::uint64_t>(v), 8); }
    // A u32 byte count and then the raw bytes, with no terminator.
    void Text(std::string_view t) {
        U32(static_cast<std::uint32_t>(t.size()));
        out.insert(out.end(), t.begin(), t.end());
    }
    template <std::size_t N>
    void Bytes(const std::array<std::uint8_t, N>& b) {
        out.insert(out.end(), b.begin(), b.end());
    }
    void Point(SyncPoint at) {
        I64(at.turn);
        I64(at.step);
    }
    // Same order as Reader::Input: seat, kind, count, the numbers, then the text; the count takes
    // one byte.
    void Input(const vm::Input& in) {
        U8(static_cast<std::uint8_t>(in.seat));
        U8(static_cast<std::uint8_t>(in.kind));
        U8(static_cast<std::uint8_t>(in.numbers.size()));
        for (std::int64_t v : in.numbers) I64(v);
        Text(in.text);
    }
    std::vector<std::uint8_t> out;

private:
    // Highest byte first: for bytes = 4 and v = 0x0A0B0C0D it pushes 0A, 0B, 0C, 0D; higher bits
    // of v beyond `bytes` are dropped.
    void Big(std::uint64_t v, int bytes) {
        for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
};

// Reads fields from a span it does not own; each read names its field so the error says where a
// message went wrong.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : p_(data), left_(size) {}

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    bool done() const { return left_ == 0; }
    // Only the first error is kept, and emptying `left_` makes every later read fail its length
    // check and return 0 or empty, so ok() stays false to the end.
    void Fail(std::string why) {
        if (error_.empty()) error_ = std::move(why);
        left_ = 0;
    }

    // Returns 0 when fewer than `bytes` remain; otherwise it builds the value from the highest
    // byte down and moves past it.
    std::uint64_t Big(int bytes, const char* what) {
        if (left_ < static_cast<std::size_t>(bytes)) {
            Fail(std::string("the message ends inside ") + what);
            return 0;
        }
        std::uint64_t v = 0;
        for (int i = 0; i < bytes; ++i) v = (v << 8) | p_[i];
        p_ += bytes;
        left_ -= static_cast<std::size_t>(bytes);
        return v;
    }
    std::uint8_t U8(const char* what) { return static_cast<std::uint8_t>(Big(1, what)); }
    std::uint16_t U16(const char* what) { return static_cast<std::uint16_t>(Big(2, what)); }
    std::uint32_t U32(const char* what) { return static_cast<std::uint32_t>(Big(4, what)); }
    std::uint64_t U64(const char* what) { return Big(8, what); }
    std::int64_t I64(const char* what) { return static_cast<std::int64_t>(Big(8, what)); }
    // Any byte but 0 or 1 is refused, so each mark has exactly one encoding.
    bool Flag(const char* what) {
        const std::uint8_t v = U8(what);
        if (v > 1) Fail(std::string(what) + " must be 0 or 1");
        return v == 1;
    }
    // The count is checked against the limit and then against the bytes left before anything is
    // copied, so a huge count copies nothing; the clean-text check comes last, with `lines`
    // letting newline and tab through.
    std::string Text(const char* what, std::size_t limit, bool lines) {
        const std::uint32_t n = U32(what);
        if (!ok()) return {};
        if (n > limit) {
            Fail(std::string(what) + " is longer than " + std::to_string(limit) + " bytes");
            return {};
        }
        if (n > left_) {
            Fail(std::string("the message ends inside ") + what);
            return {};
        }
        std::string t(reinterpret_cast<const char*>(p_), n);
        p_ += n;
        left_ -= n;
        if (!Is_clean_text(t, lines)) {
            Fail(std::string(what) + " is not clean UTF-8 text");
            return {};
        }
        return t;
    }
    // Fixed-size fields carry no count on the wire; the array's size says how many bytes to take.
    template <std::size_t N>
    void Bytes(std::array<std::uint8_t, N>& b, const char* what) {
        if (left_ < N) {
            Fail(std::string("the message ends inside ") + what);
            return;
        }
        std::memcpy(b.data(), p_, N);
        p_ += N;
        left_ -= N;
    }
    SyncPoint Point() {
        SyncPoint at;
        at.turn = I64("the point's turn");
        at.step = I64("the point's step");
        // Both halves must be 0..MaxJournalTurn; the range is only judged when both reads
        // succeeded, so a short message reports the missing bytes instead.
        if (ok() && (at.turn < 0 || at.turn > MaxJournalTurn || at.step < 0 || at.step > MaxJournalTurn))
            Fail("the point is out of range");
        return at;
    }
    // The kind is checked before Input_kind_info is asked about it, so that lookup only ever sees
    // a known kind; the count is limited by the kind's max_numbers, and the number loop stops at
    // the first failed read.
    vm::Input Input() {
        vm::Input in;
        in.seat = U8("the input's seat");
        const std::uint8_t kind = U8("the input's kind");
        if (ok() && kind >= InputKindCount) {
            Fail("the input's kind " + std::to_string(kind) + " is unknown");
            return in;
        }
        in.kind = static_cast<InputKind>(kind);
        const std::uint8_t count = U8("the input's count of numbers");
        if (ok() && count > Input_kind_info(in.kind).max_numbers) {
            Fail("the input has too many numbers for its kind");
            return in;
        }
        for (int i = 0; i < count && ok(); ++i) in.numbers.push_back(I64("the input's numbers"));
        in.text = Text("the input's text", MaxInputText, false);
        if (!ok()) return in;
        // The form and value checks of journal/input.h run only on an input that was read whole.
        if (std::string why = Input_form_error(in); !why.empty()) return Fail_input(in, why);
        if (std::string why = Input_value_error(in); !why.empty()) return Fail_input(in, why);
        return in;
    }

private:
    // Returns the input so that a check can fail and return in one statement; Decode throws the
    // message away once the reader has failed.
    vm::Input Fail_input(const vm::Input& in, const std::string& why) {
        Fail("the input is not valid: " + why);
        return in;
    }
    const std::uint8_t* p_;
    std::size_t left_;
    std::string error_;
};

}  // namespace

// Walks the text one character at a time. ASCII refuses DEL and everything below 0x20 (NUL
// included) except newline and tab where `lines`. A lead byte gives the count of continuation
// bytes, and a stray continuation byte or a byte from 0xF8 up is refused.
bool Is_clean_text(std::string_view t, bool lines) {
    std::size_t i = 0;
    while (i < t.size()) {
        const auto c = static_cast<unsigned char>(t[i]);
        if (c < 0x80) {
            if (c == 0x7f || (c < 0x20 && !(lines && (c == '\n' || c == '\t')))) return false;
            ++i;
            continue;
        }
        int more = 0;
        std::uint32_t cp = 0;
        if ((c & 0xE0) == 0xC0) more = 1, cp = c & 0x1F;
        else if ((c & 0xF0) == 0xE0) more = 2, cp = c & 0x0F;
        else if ((c & 0xF8) == 0xF0) more = 3, cp = c & 0x07;
        else return false;
        // The last byte of the sequence, at i + more, must lie inside the text: with 2 bytes and a
        // 3-byte lead at 0, 0 + 2 >= 2 refuses it.
        if (i + static_cast<std::size_t>(more) >= t.size()) return false;
        for (int k = 1; k <= more; ++k) {
            const auto d = static_cast<unsigned char>(t[i + static_cast<std::size_t>(k)]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        // Overlong forms, surrogates and values beyond Unicode.
        if ((more == 1 && cp < 0x80) || (more == 2 && cp < 0x800) || (more == 3 && cp < 0x10000) ||
            (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
            return false;
        // U+0080..U+009F arrive as C2 80..C2 9F and are refused like the ASCII controls.
        if (cp >= 0x80 && cp < 0xA0) return false;  // C1 control characters
        i += static_cast<std::size_t>(more) + 1;
    }
    return true;
}

namespace {

// Characters a name does not take: invisible ones (zero-width, joiners,
// soft hyphen, fillers, variation selectors, tags), those that turn the
// writing direction of what follows, and blanks other than the plain space,
// so that no two names look the same and no name turns another's text.
bool Hidden_or_turning(std::uint32_t cp) {
    // Called on decoded code points; the lowest value listed is U+00A0, so plain ASCII never
    // matches here.
    return cp == 0x00A0 || cp == 0x00AD || cp == 0x034F || cp == 0x061C || cp == 0x115F || cp == 0x1160 || cp == 0x1680 ||
           cp == 0x17B4 || cp == 0x17B5 || (cp >= 0x180B && cp <= 0x180F) || (cp >= 0x2000 && cp <= 0x200F) ||
           (cp >= 0x2028 && cp <= 0x202F) || (cp >= 0x205F && cp <= 0x206F) || cp == 0x3000 || cp == 0x3164 ||
           (cp >= 0xFE00 && cp <= 0xFE0F) || cp == 0xFEFF || cp == 0xFFA0 || (cp >= 0xFFF0 && cp <= 0xFFFB) ||
           (cp >= 0x1D173 && cp <= 0x1D17A) || (cp >= 0xE0000 && cp <= 0xE0FFF);
}

}  // namespace

// The byte limit and the clean-text check come first, so the decoding loop below only ever sees
// well-formed UTF-8. The end-space test can look at single bytes because a space is ASCII.
// Fourteen 4-byte characters (56 bytes) pass the byte limit, while 15 ASCII letters pass it too
// and are refused by the character count at the end.
bool Is_valid_name(std::string_view name) {
    if (name.empty() || name.size() > MaxNameBytes || !Is_clean_text(name, false)) return false;
    if (name.front() == ' ' || name.back() == ' ') return false;
    // Clean UTF-8 by now: each character decoded.
    for (std::size_t i = 0; i < name.size();) {
        const auto c = static_cast<unsigned char>(name[i]);
        // The byte count and masks are taken straight from the lead byte without checks, which
        // holds only because Is_clean_text has passed above.
        const int more = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : 3;
        std::uint32_t cp = more == 0 ? c : more == 1 ? (c & 0x1Fu) : more == 2 ? (c & 0x0Fu) : (c & 0x07u);
        for (int k = 1; k <= more; ++k) cp = (cp << 6) | (static_cast<unsigned char>(name[i + static_cast<std::size_t>(k)]) & 0x3Fu);
        if (Hidden_or_turning(cp)) return false;
        i += static_cast<std::size_t>(more) + 1;
    }
    return Utf8_length(name) <= MaxNameChars;
}

// Cuts with Utf8_prefix before trimming, so trimming can only shorten the line; only plain spaces
// are trimmed, and a line of spaces becomes empty.
std::string Chat_text(std::string_view text) {
    std::string_view line = Utf8_prefix(text, MaxChatBytes);
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    return std::string(line);
}

// Each case writes the same fields in the same order as the matching case in Decode, so a layout
// changed here must be changed there too. The magic in Hello is written without a count; Refused
// and Bye share one layout, as do Signature and Desync, and Ping and Pong.
std::vector<std::uint8_t> Encode(const Message& m) {
    Writer w;
    w.U8(static_cast<std::uint8_t>(m.type));
    switch (m.type) {
        case Type::Hello:
            w.out.insert(w.out.end(), Magic.begin(), Magic.end());
            w.U16(m.version);
            w.Text(m.program);
            break;
        case Type::Challenge:
            w.U16(m.version);
            w.U8(m.password ? 1 : 0);
            w.Bytes(m.salt);
            w.Bytes(m.nonce);
            w.Text(m.program);
            break;
        case Type::Join:
            w.Text(m.name);
            w.Bytes(m.proof);
            w.Bytes(m.token);
            break;
        case Type::Welcome:
            w.U8(static_cast<std::uint8_t>(m.seat));
            w.Bytes(m.token);
            break;
        case Type::Refused:
        case Type::Bye: w.Text(m.text); break;
        case Type::Lobby:
            // The seat count takes one byte; Decode refuses more than Seats.
            w.U8(static_cast<std::uint8_t>(m.seats.size()));
            for (const LobbySeat& s : m.seats) {
                w.U8(static_cast<std::uint8_t>(s.seat));
                w.U8(static_cast<std::uint8_t>(s.kind));
                w.Text(s.name);
                w.Text(s.player);
                w.U8(s.connected ? 1 : 0);
                w.U8(s.ready ? 1 : 0);
            }
            break;
        case Type::Ready: w.U8(m.ready ? 1 : 0); break;
        case Type::Sync:
            w.U8(static_cast<std::uint8_t>(m.reason));
            w.Point(m.at);
            w.Text(m.journal);
            w.Text(m.state);
            w.Text(m.log);
            break;
        case Type::Input: w.Input(m.input); break;
        case Type::Ordered:
            w.Point(m.at);
            w.Input(m.input);
            break;
        case Type::Signature:
        case Type::Desync:
            w.Point(m.at);
            w.U64(m.value);
            break;
        case Type::Chat:
            w.Text(m.name);
            w.Text(m.text);
            break;
        case Type::Notice:
            w.U8(static_cast<std::uint8_t>(m.notice));
            w.Text(m.text);
            break;
        case Type::Question:
            w.Point(m.at);
            w.U8(static_cast<std::uint8_t>(m.seat));
            w.U8(static_cast<std::uint8_t>(m.asked));
            break;
        case Type::Ping:
        case Type::Pong: w.U64(m.value); break;
    }
    return std::move(w.out);
}

// The length is the body's size in 4 big-endian bytes: a 5-byte body gets 00 00 00 05 in front.
// Encode always writes the type byte, so the length is at least 1 and passes FrameReader's zero
// check.
std::vector<std::uint8_t> Frame(const Message& m) {
    std::vector<std::uint8_t> body = Encode(m);
    std::vector<std::uint8_t> out;
    out.reserve(body.size() + 4);
    const auto n = static_cast<std::uint32_t>(body.size());
    for (int i = 3; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(n >> (8 * i)));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// The type must be 1..LastType before the switch runs; after the fields, leftover bytes fail the
// message, and on any failure the message is reset to a default one, so only the error reaches the
// caller.
Decoded Decode(const std::uint8_t* data, std::size_t size) {
    Decoded d;
    Reader r(data, size);
    Message& m = d.message;
    const std::uint8_t type = r.U8("the type");
    if (r.ok() && (type < 1 || type > LastType)) r.Fail("unknown message type " + std::to_string(type));
    m.type = static_cast<Type>(type);
    if (r.ok()) switch (m.type) {
        case Type::Hello: {
            std::array<std::uint8_t, Magic.size()> magic{};
            r.Bytes(magic, "the greeting");
            // The magic is compared only once all its bytes were read.
            if (r.ok() && std::memcmp(magic.data(), Magic.data(), Magic.size()) != 0) r.Fail("not a Vellmark II program");
            m.version = r.U16("the version");
            m.program = r.Text("the program's version", MaxShortText, false);
            break;
        }
        case Type::Challenge:
            m.version = r.U16("the version");
            m.password = r.Flag("the password mark");
            r.Bytes(m.salt, "the salt");
            r.Bytes(m.nonce, "the challenge");
            m.program = r.Text("the game's name", MaxShortText, false);
            break;
        case Type::Join:
            m.name = r.Text("the name", MaxNameBytes, false);
            // The name's rules are checked only when the text itself was read.
            if (r.ok() && !Is_valid_name(m.name)) r.Fail("the name must be 1 to 14 characters without blanks at its ends");
            r.Bytes(m.proof, "the password proof");
            r.Bytes(m.token, "the seat's token");
            break;
        case Type::Welcome:
            m.seat = r.U8("the seat");
            // A Welcome's seat must be 1..Seats.
            if (r.ok() && (m.seat < 1 || m.seat > Seats)) r.Fail("the seat must be 1 to 4");
            r.Bytes(m.token, "the seat's token");
            break;
        case Type::Refused: m.text = r.Text("the reason", MaxNoticeBytes, true); break;
        case Type::Bye: m.text = r.Text("the reason", MaxNoticeBytes, true); break;
        case Type::Lobby: {
            const std::uint8_t n = r.U8("the count of seats");
            // At most Seats entries; the loop stops at the first failed read.
            if (r.ok() && n > Seats) r.Fail("a lobby has at most 4 seats");
            for (int i = 0; i < n && r.ok(); ++i) {
                LobbySeat s;
                s.seat = r.U8("a seat");
                const std::uint8_t kind = r.U8("a seat's kind");
                // Kind 3 is Computer, SeatKind's last value.
                if (r.ok() && (s.seat < 1 || s.seat > Seats || kind > 3)) r.Fail("a seat or its kind is out of range");
                s.kind = static_cast<SeatKind>(kind);
                s.name = r.Text("a seat's name", MaxNameBytes, false);
                s.player = r.Text("a seat's player", MaxNameBytes, false);
                s.connected = r.Flag("a seat's connection mark");
                s.ready = r.Flag("a seat's ready mark");
                m.seats.push_back(std::move(s));
            }
            break;
        }
        case Type::Ready: m.ready = r.Flag("the ready mark"); break;
        case Type::Sync: {
            const std::uint8_t reason = r.U8("the reason");
            // Only 1..3 are reasons: Start, Resync and Return.
            if (r.ok() && (reason < 1 || reason > 3)) r.Fail("unknown reason of a sync");
            m.reason = static_cast<SyncReason>(reason);
            m.at = r.Point();
            m.journal = r.Text("the journal", MaxJournalText, true);
            m.state = r.Text("the state", MaxStateText, true);
            m.log = r.Text("the log", MaxLogText, true);
            break;
        }
        case Type::Input: m.input = r.Input(); break;
        case Type::Ordered:
            m.at = r.Point();
            m.input = r.Input();
            break;
        case Type::Signature:
        case Type::Desync:
            m.at = r.Point();
            m.value = r.U64("the signature");
            break;
        case Type::Chat:
            m.name = r.Text("the writer's name", MaxNameBytes, false);
            m.text = r.Text("the chat line", MaxChatBytes, false);
            break;
        case Type::Notice: {
            const std::uint8_t kind = r.U8("the notice's kind");
            if (r.ok() && (kind < 1 || kind > 2)) r.Fail("unknown kind of notice");
            m.notice = static_cast<NoticeKind>(kind);
            m.text = r.Text("the notice", MaxNoticeBytes, true);
            break;
        }
        case Type::Question: {
            m.at = r.Point();
            m.seat = r.U8("the seat");
            const std::uint8_t kind = r.U8("the kind of answer");
            // Unlike Welcome, seat 0 passes here; the kind must be one that Input_kind_info marks
            // as an answer.
            if (r.ok() && (m.seat < 0 || m.seat > Seats || kind >= InputKindCount ||
                           !Input_kind_info(static_cast<InputKind>(kind)).answer))
                r.Fail("a question of an unknown seat or kind");
            m.asked = static_cast<InputKind>(kind);
            break;
        }
        case Type::Ping:
        case Type::Pong: m.value = r.U64("the token"); break;
    }
    if (r.ok() && !r.done()) r.Fail("bytes left over after the message");
    d.ok = r.ok();
    d.error = r.error();
    if (!d.ok) d.message = Message{};
    return d;
}

// Once bad, the stream takes no more bytes. Before appending, the read part is dropped: all of it
// when everything has been read, or the prefix when more than 64 KiB were read and that is over
// half the buffer. For example, read_ = 70000 in a 100000-byte buffer gives 140000 > 100000, so it
// is erased; smaller read prefixes stay and are not moved.
void FrameReader::Add(const std::uint8_t* data, std::size_t size) {
    if (bad_) return;
    // Drop what has been read before growing.
    if (read_ > 0 && read_ == buffer_.size()) {
        buffer_.clear();
        read_ = 0;
    } else if (read_ > 65536 && read_ * 2 > buffer_.size()) {
        buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(read_));
        read_ = 0;
    }
    buffer_.insert(buffer_.end(), data, data + size);
    // A length that cannot be is refused as soon as it is there.
    if (pending() >= 4) {
        const std::uint8_t* p = buffer_.data() + read_;
        const std::uint32_t n = (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
        if (n == 0 || n > limit_) {
            bad_ = true;
            error_ = "a frame of " + std::to_string(n) + " bytes (the limit is " + std::to_string(limit_) + ")";
        }
    }
}

// Gives nothing until the whole body is held: with n = 10 it waits for 14 pending bytes. It then
// moves read_ past the length and the body; Add later drops the bytes already read.
bool FrameReader::Next(std::vector<std::uint8_t>& out) {
    if (bad_ || pending() < 4) return false;
    const std::uint8_t* p = buffer_.data() + read_;
    const std::uint32_t n = (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
    if (n == 0 || n > limit_) {
        bad_ = true;
        error_ = "a frame of " + std::to_string(n) + " bytes (the limit is " + std::to_string(limit_) + ")";
        return false;
    }
    if (pending() - 4 < n) return false;
    out.assign(p + 4, p + 4 + n);
    read_ += 4 + n;
    // The next frame's length is checked at once too.
    if (pending() >= 4) {
        const std::uint8_t* q = buffer_.data() + read_;
        const std::uint32_t k = (std::uint32_t(q[0]) << 24) | (std::uint32_t(q[1]) << 16) | (std::uint32_t(q[2]) << 8) | q[3];
        if (k == 0 || k > limit_) {
            bad_ = true;
            error_ = "a frame of " + std::to_string(k) + " bytes (the limit is " + std::to_string(limit_) + ")";
        }
    }
    return true;
}

}  // namespace vm::net
