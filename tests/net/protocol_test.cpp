// The network game's messages on the wire: what reads, what is refused, the
// frames, and the password's proof.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/password.h"
#include "net/protocol.h"

namespace vm::net {
namespace {

Message Make(Type t) {
    Message m;
    m.type = t;
    return m;
}

// Builds one message of each type, each with values away from the defaults in the fields that type
// carries, so a field the encoder drops or mangles shows up as a mismatch after decoding.
std::vector<Message> Every_kind_of_message() {
    std::vector<Message> all;
    Message hello = Make(Type::Hello);
    hello.program = "0.1";
    all.push_back(hello);
    Message ch = Make(Type::Challenge);
    ch.password = true;
    ch.salt[3] = 7;
    ch.nonce[31] = 9;
    // The acute accent is a two-byte UTF-8 character, so the text check must let through non-ASCII
    // text that is valid.
    ch.program = "Friday´s game";
    all.push_back(ch);
    Message join = Make(Type::Join);
    // Å and Ö are two-byte characters, so a name outside ASCII must survive the round trip.
    join.name = "Åsa Öberg";
    join.proof[0] = 0xff;
    join.token[5] = 0x42;
    all.push_back(join);
    Message w = Make(Type::Welcome);
    w.seat = 3;
    w.token[31] = 0x17;
    all.push_back(w);
    Message r = Make(Type::Refused);
    r.text = "Wrong password.";
    all.push_back(r);
    Message lobby = Make(Type::Lobby);
    // The seat numbers skip 3, and the last mark is both true and false across the entries.
    lobby.seats = {{1, SeatKind::LocalPerson, "Ann", "", true, true}, {2, SeatKind::RemotePerson, "Bo", "Bosse", true, false},
                   {4, SeatKind::Computer, "Cy", "", true, true}};
    all.push_back(lobby);
    Message ready = Make(Type::Ready);
    ready.ready = true;
    all.push_back(ready);
    Message sync = Make(Type::Sync);
    sync.reason = SyncReason::Resync;
    sync.at = {12, 3};
    sync.journal = "vellmark-journal 3\n";
    sync.state = "state\n";
    sync.log = "{\\rtf1 }";
    all.push_back(sync);
    Message in = Make(Type::Input);
    in.input = {2, InputKind::Rename_company, {5}, "Nordbank"};
    all.push_back(in);
    Message ordered = Make(Type::Ordered);
    ordered.at = {40, 0};
    ordered.input = {0, InputKind::Clock, {3}, {}};
    all.push_back(ordered);
    Message sig = Make(Type::Signature);
    sig.at = {40, 2};
    sig.value = 0x0123456789abcdefULL;
    all.push_back(sig);
    // Copied from the signature, so it carries the same point and value under another type; pong
    // below is made from ping the same way.
    Message desync = sig;
    desync.type = Type::Desync;
    all.push_back(desync);
    Message chat = Make(Type::Chat);
    chat.name = "Bo";
    chat.text = "good luck!";
    all.push_back(chat);
    Message notice = Make(Type::Notice);
    notice.notice = NoticeKind::Refusal;
    notice.text = "seat 2 is not yours\nsecond line";
    all.push_back(notice);
    Message bye = Make(Type::Bye);
    bye.text = "The game has ended.";
    all.push_back(bye);
    Message question = Make(Type::Question);
    question.at = {7, 2};
    question.seat = 3;
    question.asked = InputKind::Court_plea;
    all.push_back(question);
    Message ping = Make(Type::Ping);
    ping.value = 0xfedcba9876543210ULL;
    all.push_back(ping);
    Message pong = ping;
    pong.type = Type::Pong;
    all.push_back(pong);
    return all;
}

TEST(NetProtocol, EveryMessageReadsBackAsWritten) {
    const std::vector<Message> all = Every_kind_of_message();
    // The test expects one message per type, so a new Type that is not added to
    // Every_kind_of_message fails here first.
    ASSERT_EQ(static_cast<int>(all.size()), LastType);
    for (const Message& m : all) {
        const std::vector<std::uint8_t> bytes = Encode(m);
        const Decoded d = Decode(bytes.data(), bytes.size());
        ASSERT_TRUE(d.ok) << "type " << static_cast<int>(m.type) << ": " << d.error;
        EXPECT_EQ(d.message, m) << "type " << static_cast<int>(m.type);
        // Every byte counts: one less is refused.
        const Decoded cut = Decode(bytes.data(), bytes.size() - 1);
        EXPECT_FALSE(cut.ok) << "type " << static_cast<int>(m.type);
    }
}

// Bytes of a message of `type` with a text field, edited by hand.
std::vector<std::uint8_t> Text_message(std::uint8_t type, const std::string& text) {
    // The text is preceded by a four-byte big-endian count, of which only the last byte is
    // written, so texts here stay under 256 bytes.
    std::vector<std::uint8_t> b{type, 0, 0, 0, static_cast<std::uint8_t>(text.size())};
    for (char c : text) b.push_back(static_cast<std::uint8_t>(c));
    return b;
}

TEST(NetProtocol, RefusesWhatIsNotAWholeValidMessage) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    Message good_input = Make(Type::Input);
    good_input.input = {1, InputKind::Stock_trade, {3, 1, 100}, {}};
    std::vector<std::uint8_t> bad_company = Encode(good_input);
    bad_company[4 + 7] = 29;  // company 29: the last byte of the first number
    Message seat_five = good_input;
    std::vector<std::uint8_t> seat_bytes = Encode(seat_five);
    // Byte 1 of an encoded input is its seat, and seats run only from 1 to 4.
    seat_bytes[1] = 5;
    std::vector<std::uint8_t> unknown_kind = Encode(good_input);
    // Byte 2 of an encoded input is its kind.
    unknown_kind[2] = 200;
    std::vector<std::uint8_t> trailing = Encode(Make(Type::Ready));
    trailing.push_back(0);
    std::vector<std::uint8_t> flag_two = Encode(Make(Type::Ready));
    // A ready message is the type byte followed by one mark byte, which may only be 0 or 1.
    flag_two[1] = 2;
    std::vector<std::uint8_t> hello = Encode(Make(Type::Hello));
    hello[1] = 'X';
    Message lobby = Make(Type::Lobby);
    // The lobby is encoded with four seats, and then its one-byte seat count is raised to 5.
    lobby.seats.resize(4, LobbySeat{1, SeatKind::Computer, "a", "", true, true});
    std::vector<std::uint8_t> five_seats = Encode(lobby);
    five_seats[1] = 5;
    Message big_text = Make(Type::Input);
    big_text.input = {1, InputKind::Borrow, {}, std::string(MaxInputText, '1')};
    std::vector<std::uint8_t> long_text = Encode(big_text);
    // The appended byte keeps the bytes consistent with the count set below, so the only fault is
    // a text one byte over MaxInputText.
    long_text.push_back('1');
    long_text[6] = 1;  // the text's count: 257
    long_text[7] = 1;

    // The name "B" has a four-byte count of 1, and the text's count is MaxChatBytes + 1 written
    // into one byte.
    std::vector<std::uint8_t> chat_over = {13, 0, 0, 0, 1, 'B', 0, 0, 0, static_cast<std::uint8_t>(MaxChatBytes + 1)};
    // Exactly MaxChatBytes + 1 bytes of text follow, so the length agrees with its count and only
    // the limit is broken.
    chat_over.resize(chat_over.size() + MaxChatBytes + 1, 'x');

    const std::vector<Case> cases = {
        {"nothing", {}},
        {"an unknown type", {99}},
        {"type 0", {0}},
        {"a chat line over its limit", chat_over},
        {"text that is not UTF-8", Text_message(5, "\xC3(")},
        {"an overlong UTF-8 form", Text_message(5, "\xC0\xAF")},
        {"a NUL in a text", Text_message(5, std::string("a\0b", 3))},
        {"an escape character in a name", {3, 0, 0, 0, 2, 'A', 0x1b}},
        {"a company out of its range", bad_company},
        {"a seat beyond 4", seat_bytes},
        {"an unknown input kind", unknown_kind},
        {"bytes after the message", trailing},
        {"a mark that is neither 0 nor 1", flag_two},
        {"a greeting from another program", hello},
        {"a lobby of five seats", five_seats},
        {"an input text over its limit", long_text},
    };
    for (const Case& c : cases) {
        const Decoded d = Decode(c.bytes.data(), c.bytes.size());
        EXPECT_FALSE(d.ok) << c.what;
        // A refusal must always explain itself, so an empty error counts as a failure even when ok
        // is false.
        EXPECT_FALSE(d.error.empty()) << c.what;
    }
}

TEST(NetProtocol, FramesComeWholeWhateverPiecesTheBytesArriveIn) {
    const std::vector<Message> all = Every_kind_of_message();
    std::vector<std::uint8_t> stream;
    for (const Message& m : all) {
        const std::vector<std::uint8_t> f = Frame(m);
        stream.insert(stream.end(), f.begin(), f.end());
    }
    // Pieces of 1 byte split every four-byte head, pieces of 3 fall out of step with the heads,
    // and the last size hands over the whole stream at once.
    for (std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{64}, stream.size()}) {
        FrameReader reader(MaxPeerFrame);
        std::vector<Message> got;
        std::vector<std::uint8_t> body;
        for (std::size_t at = 0; at < stream.size(); at += piece) {
            // The min keeps the final piece from reading past the end of the stream.
            reader.Add(stream.data() + at, std::min(piece, stream.size() - at));
            // One Add can complete several frames, so Next is called until it has none left.
            while (reader.Next(body)) {
                const Decoded d = Decode(body.data(), body.size());
                ASSERT_TRUE(d.ok) << d.error;
                got.push_back(d.message);
            }
        }
        EXPECT_EQ(got, all) << "pieces of " << piece;
        // Once the stream is used up, no partial frame may remain buffered.
        EXPECT_EQ(reader.pending(), 0u);
    }
}

TEST(NetProtocol, AFrameOverTheLimitIsRefusedBeforeItsBody) {
    // A length of 0, one past the limit, and the largest value a head can hold must each mark the
    // reader bad from the head alone.
    for (std::uint32_t length : {0u, MaxPeerFrame + 1, 0xffffffffu}) {
        FrameReader reader(MaxPeerFrame);
        const std::uint8_t head[4] = {static_cast<std::uint8_t>(length >> 24), static_cast<std::uint8_t>(length >> 16),
                                      static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length)};
        reader.Add(head, 4);
        EXPECT_TRUE(reader.bad()) << length;
        std::vector<std::uint8_t> body;
        EXPECT_FALSE(reader.Next(body));
    }
}

// A chat line is cut to its limit between characters: a line of characters
// of two, three or four bytes is never cut inside one, so what goes out is
// still clean text the host takes.
TEST(NetProtocol, AChatLineIsCutBetweenCharacters) {
    struct Case {
        std::string text;
        std::string sent;
    };
    const std::string a200(MaxChatBytes, 'a');
    std::string euros;  // 67 × 3 bytes: 201
    for (int i = 0; i < 67; ++i) euros += "\xe2\x82\xac";
    std::string faces;  // 51 × 4 bytes: 204
    for (int i = 0; i < 51; ++i) faces += "\xf0\x9f\x98\x80";
    const Case cases[] = {
        {"  good luck  ", "good luck"},
        {a200, a200},
        {a200 + "bcd", a200},
        {std::string(MaxChatBytes - 1, 'a') + "\xc3\xa9", std::string(MaxChatBytes - 1, 'a')},
        {euros, euros.substr(0, 66 * 3)},
        {faces, faces.substr(0, 50 * 4)},
        {"   ", ""},
    };
    for (const Case& c : cases) {
        const std::string sent = Chat_text(c.text);
        EXPECT_EQ(sent, c.sent) << c.text;
        EXPECT_LE(sent.size(), MaxChatBytes);
        // Each cut must still pass the same text check that the decoder applies.
        EXPECT_TRUE(Is_clean_text(sent, false)) << c.text;
    }
}

TEST(NetPassword, TheProofHoldsOnlyForTheRightPasswordAndChallenge) {
    const Salt salt = New_salt();
    const Nonce nonce = New_nonce();
    const QByteArray kept = Password_hash(QStringLiteral("swordfish"), salt);
    // The stored hash must not carry the password's text.
    EXPECT_FALSE(kept.contains("swordfish"));
    const Proof right = Password_proof(Password_hash(QStringLiteral("swordfish"), salt), nonce, "Ann");
    EXPECT_TRUE(Same_proof(right, Password_proof(kept, nonce, "Ann")));
    // A password that differs only in the case of one letter gives a different hash and so a
    // different proof.
    EXPECT_FALSE(Same_proof(right, Password_proof(Password_hash(QStringLiteral("swordfisH"), salt), nonce, "Ann")));
    EXPECT_FALSE(Same_proof(right, Password_proof(kept, New_nonce(), "Ann")));  // a proof is good for one challenge
    EXPECT_FALSE(Same_proof(right, Password_proof(kept, nonce, "Bo")));        // and one name
    EXPECT_NE(kept, Password_hash(QStringLiteral("swordfish"), New_salt()));    // the salt makes each host's hash its own
}

}  // namespace
}  // namespace vm::net
