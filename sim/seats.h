// The seats of a simulated game as the command line gives them:
//
//   "Name:computer[:capital],Name:computer[:capital],..."
//
// Two to four seats, each a computer player: its name (at most 14
// characters, as the players dialog's name box takes), the word "computer"
// and optionally its starting capital in whole dollars (digits only; without
// it the dialog's "20000000"). The setup's own checks (a capital of 0, more
// than $100,000,000 against a computer...) run later, when the players dialog's
// OK is pressed for these rows.
//
// No engine state here: plain text in, seats or a message out.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/utf8.h"

namespace vm::sim {

struct SeatSpec {
    std::string name;
    std::string capital;  // digits; empty: the dialog's default
    bool person = false;  // a person's seat (a network game's host), else a computer player
    friend bool operator==(const SeatSpec&, const SeatSpec&) = default;
};

struct SeatsParse {
    std::vector<SeatSpec> seats;
    std::string error;  // empty when the text was accepted
    bool ok() const { return error.empty(); }
};

inline constexpr std::size_t SeatNameMaxChars = 14;
inline constexpr std::size_t MinSeats = 2;
inline constexpr std::size_t MaxSeats = 4;

// The text without blanks and tabs at either end.
inline std::string_view Trim_blanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Splits at every `separator`; an empty text gives one empty piece.
inline std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    for (;;) {
        const std::size_t at = text.find(separator);
        pieces.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return pieces;
        text.remove_prefix(at + 1);
    }
}

// Reads the seats of --seats; the message names the seat (1..4) at fault.
inline SeatsParse Parse_seats(std::string_view text) {
    SeatsParse out;
    auto fail = [&](std::string message) {
        out.seats.clear();
        out.error = std::move(message);
        return out;
    };
    const std::vector<std::string_view> entries = Split(text, ',');
    if (entries.size() < MinSeats || entries.size() > MaxSeats)
        return fail("--seats needs 2 to 4 seats separated by commas, each \"Name:computer[:capital]\" (got " +
                    std::to_string(entries.size()) + ")");
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string seat = "seat " + std::to_string(i + 1);
        const std::vector<std::string_view> fields = Split(entries[i], ':');
        if (fields.size() < 2 || fields.size() > 3)
            return fail(seat + " \"" + std::string(entries[i]) + "\" is not \"Name:computer[:capital]\"");
        const std::string_view name = Trim_blanks(fields[0]);
        if (name.empty()) return fail(seat + " has no name");
        if (Utf8_length(name) > SeatNameMaxChars)
            return fail(seat + " name \"" + std::string(name) + "\" is longer than 14 characters");
        const std::string_view kind = Trim_blanks(fields[1]);
        if (kind != "computer") {
            if (kind == "person" || kind == "human")
                return fail(seat + " (" + std::string(name) +
                            ") is a person: vellmark-sim plays computer seats only");
            return fail(seat + " (" + std::string(name) + ") has the kind \"" + std::string(kind) +
                        "\"; only \"computer\" seats can be simulated");
        }
        SeatSpec spec{std::string(name), {}};
        if (fields.size() == 3) {
            const std::string_view capital = Trim_blanks(fields[2]);
            bool digits = !capital.empty() && capital.size() <= 18;
            for (char c : capital) digits = digits && c >= '0' && c <= '9';
            if (!digits)
                return fail(seat + " (" + std::string(name) + ") capital \"" + std::string(capital) +
                            "\" is not a whole number of dollars");
            spec.capital = std::string(capital);
        }
        out.seats.push_back(std::move(spec));
    }
    return out;
}

}  // namespace vm::sim
