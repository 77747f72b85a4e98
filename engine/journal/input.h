// Input: everything that enters a game from outside its own rules, as one
// plain value.
//
// Two families:
//  - inputs through the door (Apply_input, journal/session.h): the turn
//    button, the computer seat's timer, the clock of a timed game, the quit
//    flow, and every desk deal (shares, bonds, the bank, buildings, takeovers,
//    sales of companies, new names), and who plays a seat;
//  - answers: what a person chose in a dialog the engine asked through
//    Table (the site offer and its name, the court's plea, the salary odds,
//    the lucky penny, the car race bets, dice 21's throw or stop, the winner
//    window's button) and the close of a person's insider window (the desk
//    deals made from it come through the door before it).
//
// Each kind takes a fixed list of whole numbers (bond deals: a loan and its
// series) and, for some, a text; Input_kind_info gives the counts and the
// names the journal uses.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vm {

enum class InputKind : std::uint8_t {
    // ---- through the door ----
    Turn,              // a person's turn button (board button 0, Space, Enter, "t", "r")
    Computer_turn,     // the computer seat's timer (Datorspelare) has run out
    Clock,             // {ticks}: seconds of a timed game's clock, one tick each
    Quit,              // the player asked to leave (GameEnd)
    Quit_dialog,       // the quit dialog opens (its timer found it due)
    Quit_button,       // {0 save, 1 end, 2 cancel}: a button of the quit dialog
    Quit_saved,        // {1 when writing the file failed, else 0}: after the quit dialog's save
    Quit_closed,       // the quit dialog has closed
    Stock_trade,       // {company, 1 buy / 2 sell, shares}
    Buy_bonds,         // {loan 0..99, series 0..999 ...}: the ticked series of one loan
    Sell_bonds,        // {loan 0..99, series 0..999 ...}
    Borrow,            // "the amount field's text"
    Amortize,          // "the amount field's text"
    Buy_infrastructure,  // {company, kind 0..2}
    Buy_building,        // {company, row 0..3}
    Sell_building,       // {company, row 0..3}
    Buy_main_building,   // {company, level 1..4}
    Sell_main_building,  // {company, level 1..4}
    Take_over,           // {company, acceptance chance 60..90}
    Sell_company,        // {company}
    Rename_company,      // {company} "the new name"
    Typed_word,          // {1 credit, 2 less time, 3 more time, 4 car race}: a hidden word typed on the board
    Seat_player,         // {1 person / 2 computer}: who plays the seat from now on (a network game's
                         // host hands a dropped person's seat to the computer, and back)
    // ---- answers ----
    Site_offer,        // {1 yes / 0 no} "the name box's text"
    Court_plea,        // {1 confess / 2 bribe}
    Salary_odds,       // {odds}
    Lucky_coin,        // {coin 1..3}
    Race_bets,         // {car, stake in ten-thousandths} for seats 1..4
    Dice21,            // {1 throw / 0 stop}
    Winner,            // {0 continue, 1 save, 2 end}
    Insider_closed,    // a person's insider window has closed
};
inline constexpr int InputKindCount = static_cast<int>(InputKind::Insider_closed) + 1;

struct InputKindInfo {
    const char* name;  // as the journal writes it: "turn", "site", "bonds-buy" ...
    int min_numbers;
    int max_numbers;
    bool text;    // the kind carries a text
    bool answer;  // an answer to the engine's question, not an input through the door
};
const InputKindInfo& Input_kind_info(InputKind kind);
// The kind of a journal name; false when there is none.
bool Input_kind_named(std::string_view name, InputKind& kind);

// The largest text an input carries (a company name, an amount field, ...).
inline constexpr std::size_t MaxInputText = 256;

struct Input {
    int seat = 0;  // 1..4, or 0 for an input of the table itself (the clock, the quit flow)
    InputKind kind = InputKind::Turn;
    std::vector<std::int64_t> numbers;
    std::string text;
    friend bool operator==(const Input&, const Input&) = default;
};

// Whether an input has the form its kind asks for (seat 0..4, the count of
// numbers, a text only where the kind has one and not longer than
// MaxInputText); "" or what is wrong.
std::string Input_form_error(const Input& in);

// Whether its numbers and seat lie in the ranges of its kind (a company
// 1..28, a loan 0..99 with different series 0..999, a plea 1..2, ...; the
// clock, the quit flow and the winner window belong to seat 0, every other
// kind to a seat 1..4); "" or what is wrong. Call after Input_form_error.
std::string Input_value_error(const Input& in);

// "seat 2 site 1 \"Nordbank\"", for messages.
std::string Describe(const Input& in);

// A deal at one of the desks (shares, bonds, loans, buildings, takeovers,
// sales, new names).
bool Is_desk_deal(InputKind k);
// What a person's window sends through the door: the turn button or a desk deal.
bool Is_person_door_input(InputKind k);

}  // namespace vm
