// A result for the Hall of Fame on the Internet: when the game offers it,
// what it sends, and how the server reads what it gets.
//
// The form (application/x-www-form-urlencoded, Windows-1252, online/url_encode.h):
//   name=<seat 1's name, trimmed>&fortune=<whole dollars, no grouping>&code=<verification code>
// and, from this version on, &journal=<the game's journal>. The journal
// travels compressed: four bytes of its length (big-endian), then its zlib
// stream, the whole in base64. The verification code is the first 12
// upper-case hexadecimal digits of Hash64 of the journal's text: the person
// reads it in the confirmation, and the server checks that the journal sent
// is the one it names. A server that gets the first three fields alone
// keeps the result as unverified.
//
// Everything the server reads is checked here before anything is done with
// it; a refusal names the field, never repeats what was sent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/money.h"

namespace vm {

struct Game;

// Only a fortune above this is offered.
inline constexpr std::int64_t OnlineFortuneFloor = 100'000'000;
// The largest fortune the form takes (the largest amount a game holds).
inline constexpr std::int64_t OnlineFortuneCeiling = 922'337'203'685'477;
// The largest form body a server reads.
inline constexpr std::size_t MaxFormBody = 2u * 1024u * 1024u;
// The largest journal (its text) a server replays.
inline constexpr std::size_t MaxOnlineJournal = 16u * 1024u * 1024u;
// Characters of a name (the players dialog's name box takes 14).
inline constexpr std::size_t MaxOnlineName = 14;
inline constexpr std::size_t VerificationCodeLength = 12;

// The game offers the Hall of Fame on the Internet: a contest game (type 3
// of 60 minutes against the computer, the contest box ticked, seat 1 a person
// and seat 2 a computer player) whose seat 1 has a fortune above 100,000,000.
bool Online_submission_offered(const Game& g);

// A fortune in whole dollars, as the amount format shows it (halves away from zero).
std::int64_t Fortune_dollars(Money m);

// The verification code of a journal's text.
std::string Verification_code(std::string_view journal_text);

struct HallOfFameForm {
    std::string name;          // trimmed
    std::int64_t fortune = 0;  // whole dollars
    std::string code;
    std::string journal;       // the journal as it travels (base64), empty: none
};

// Seat 1's result with the code of `journal_text` (the journal field is left
// empty: the window fills it with the compressed journal).
HallOfFameForm Hall_of_fame_form(const Game& g, std::string_view journal_text);

// The body: each value encoded by Url_encode_value, the separators as they
// stand. For a name without "&" and "=" it is Url_encode of the whole body.
std::string Form_body(const HallOfFameForm& form);

// The confirmation's three lines: "* Your player name: " + name, "* Your
// fortune: " + "$###,###,###,###,##0", "* Your code: " + code.
std::string Form_lines(const HallOfFameForm& form);

struct FormRead {
    bool ok = false;
    std::string error;  // which field is wrong and how; never what was sent
    HallOfFameForm form;
    explicit operator bool() const { return ok; }
};
// Reads and checks a body as the server gets it: at most MaxFormBody bytes;
// the fields name, fortune, code (each once) and journal (at most once),
// nothing else; every value well encoded. The name: 1..14 characters after
// the blanks at either end are dropped, no control character (below a blank, DEL, U+0080..U+009F) and no byte the code page
// leaves undefined. The fortune: digits only, no leading zero, at least
// OnlineFortuneFloor (a fortune a little above it shows as it) and at most
// OnlineFortuneCeiling. The code: 12
// characters 0-9 A-F. The journal: base64 (A-Z a-z 0-9 + /, "=" only at its
// end, a multiple of 4 long, not empty).
FormRead Read_hall_of_fame_form(std::string_view body);

}  // namespace vm
