// The messages of a network game between its host and the peers that join
// it, and their frames on the wire. Plain C++: no sockets here, so the reader
// can be tested and fuzzed on its own.
//
// A connection is a TCP stream of frames. A frame is a 4-byte big-endian
// length n (1 <= n <= the receiver's limit) followed by n bytes of message:
// one byte of type, then the type's fields in order:
//   u8, u16, u32, i64, u64   big-endian whole numbers
//   text                     u32 byte count, then UTF-8 (no NUL; each text
//                            has its own limit, below)
//   bytes32                  32 raw bytes
//   input                    u8 seat, u8 kind, u8 count, count × i64, text
//                            (journal/input.h; checked with Input_form_error
//                            and Input_value_error)
// A message with bytes left over, a field out of its range, a text over its
// limit or a type this version does not know is refused as a whole: the
// reader never hands on a part of one.
//
// The conversation:
//   peer -> host  Hello {magic, version, program}
//   host -> peer  Challenge {version, password wanted, salt, nonce, game name}
//   peer -> host  Join {name, proof, token}   proof: see net/password.h; token:
//                 the seat's token when coming back to a game begun (zeros: none)
//   host -> peer  Welcome {seat, token} | Refused {reason} (then the host closes)
//                 token: the seat's secret, sent to its holder alone; coming
//                 back to the seat after a drop takes it
//   host -> all   Lobby {seats}                whenever it changes
//   peer -> host  Ready {ready}
//   host -> peer  Sync {reason, point, journal, state, log}   the game starts,
//                 or is taken over after a desync or a return
//   peer -> host  Input {input}                a person's input or answer
//   host -> all   Ordered {point, input}       every input in the host's order
//   host -> all   Signature {point, value}     after every turn
//   peer -> host  Desync {point, value}        this peer's signature differs
//   both          Chat {from, text}            from is set by the host
//   host -> peer  Notice {kind, text}          a refusal or an announcement
//   both          Bye {reason}
//   host -> peer  Question {point, seat, kind}  the host's game waits for this
//                 program's answer (a game that did not ask it has parted)
//   both          Ping {token}, Pong {token}   the connection's keep-alive: a
//                 Ping is answered at once with a Pong of the same token
//                 (net/connection.h)
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "journal/input.h"
#include "journal/journal_file.h"

namespace vm::net {

inline constexpr std::string_view Magic = "vellmark-net";
inline constexpr std::uint16_t ProtocolVersion = 3;

// Limits of a frame: a peer's messages are small; the host's Sync carries a
// whole journal and state.
inline constexpr std::uint32_t MaxPeerFrame = 64u * 1024u;
// A peer takes frames of the host's size only once the host has welcomed it
// (before, MaxPeerFrame: a program that is not yet known sends no game).
inline constexpr std::uint32_t MaxHostFrame = 32u * 1024u * 1024u;
// Limits of the texts.
inline constexpr std::size_t MaxNameBytes = 14 * 4;   // 14 characters of up to 4 bytes
inline constexpr std::size_t MaxNameChars = 14;
inline constexpr std::size_t MaxChatBytes = 200;
inline constexpr std::size_t MaxNoticeBytes = 2000;
inline constexpr std::size_t MaxShortText = 200;      // a program version, a reason, a game's name
inline constexpr std::size_t MaxJournalText = 24u * 1024u * 1024u;  // some 60,000 turns
inline constexpr std::size_t MaxStateText = 16u * 1024u * 1024u;
inline constexpr std::size_t MaxLogText = 8u * 1024u * 1024u;

enum class Type : std::uint8_t {
    Hello = 1,
    Challenge,
    Join,
    Welcome,
    Refused,
    Lobby,
    Ready,
    Sync,
    Input,
    Ordered,
    Signature,
    Desync,
    Chat,
    Notice,
    Bye,
    Question,
    Ping,
    Pong,
};
inline constexpr int LastType = static_cast<int>(Type::Pong);

// What sits at a seat in the lobby.
enum class SeatKind : std::uint8_t { None = 0, LocalPerson = 1, RemotePerson = 2, Computer = 3 };

struct LobbySeat {
    int seat = 0;                 // 1..4
    SeatKind kind = SeatKind::None;
    std::string name;             // the seat's name in the game
    std::string player;           // who joined for it (remote seats), else empty
    bool connected = false;
    bool ready = false;
    friend bool operator==(const LobbySeat&, const LobbySeat&) = default;
};

enum class SyncReason : std::uint8_t { Start = 1, Resync = 2, Return = 3 };
enum class NoticeKind : std::uint8_t { Info = 1, Refusal = 2 };

// One message; only the fields of its type are used.
struct Message {
    Type type = Type::Bye;
    // Hello, Challenge
    std::uint16_t version = ProtocolVersion;
    std::string program;                // Hello: the program's version; Challenge: the game's name
    bool password = false;              // Challenge: a password is asked
    std::array<std::uint8_t, 16> salt{};   // Challenge
    std::array<std::uint8_t, 32> nonce{};  // Challenge
    // Join
    std::string name;
    std::array<std::uint8_t, 32> proof{};
    // Join, Welcome: the seat's token
    std::array<std::uint8_t, 32> token{};
    // Welcome, Question
    int seat = 0;
    // Question: the kind of answer asked
    InputKind asked = InputKind::Site_offer;
    // Refused, Notice, Bye, Chat: the text; Chat: `name` is who wrote it
    std::string text;
    NoticeKind notice = NoticeKind::Info;
    // Lobby
    std::vector<LobbySeat> seats;
    // Ready
    bool ready = false;
    // Sync
    SyncReason reason = SyncReason::Start;
    std::string journal, state, log;
    // Sync, Ordered, Signature, Desync, Question
    SyncPoint at;
    // Input, Ordered
    vm::Input input;
    // Signature, Desync: the signature; Ping, Pong: the token
    std::uint64_t value = 0;

    friend bool operator==(const Message&, const Message&) = default;
};

// The message's bytes (without the frame's length).
std::vector<std::uint8_t> Encode(const Message& m);
// The frame: length, then the message.
std::vector<std::uint8_t> Frame(const Message& m);

struct Decoded {
    bool ok = false;
    std::string error;  // what is wrong, for the log
    Message message;
};
// Reads one message; refuses anything but a whole valid one.
Decoded Decode(const std::uint8_t* data, std::size_t size);

// Splits a byte stream into frames. A length of 0 or above the limit makes
// the stream bad for good: the connection is to be closed.
class FrameReader {
public:
    explicit FrameReader(std::uint32_t limit) : limit_(limit) {}
    // A new limit for the frames still to come.
    void set_limit(std::uint32_t limit) { limit_ = limit; }
    void Add(const std::uint8_t* data, std::size_t size);
    // The next whole frame's message bytes; false when none is complete (or bad()).
    bool Next(std::vector<std::uint8_t>& out);
    bool bad() const { return bad_; }
    const std::string& error() const { return error_; }
    // Bytes held, waiting for the rest of their frame.
    std::size_t pending() const { return buffer_.size() - read_; }

private:
    std::uint32_t limit_;
    std::vector<std::uint8_t> buffer_;
    std::size_t read_ = 0;
    bool bad_ = false;
    std::string error_;
};

// Whether a text is UTF-8 without NUL or other control characters
// (line breaks allowed only where `lines`).
bool Is_clean_text(std::string_view text, bool lines);
// A player's name: 1..14 characters, clean, no blanks at either end, no
// invisible or direction-turning characters, no blank but the plain space.
bool Is_valid_name(std::string_view name);
// A chat line as it is sent: its first MaxChatBytes bytes, cut between two
// characters (never inside one), without blanks at either end.
std::string Chat_text(std::string_view text);

}  // namespace vm::net
