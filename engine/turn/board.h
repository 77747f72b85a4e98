// The board: the fixed table of the 45 squares, the landing dispatch, where
// the tokens are drawn, and what clicks on the board select.
//
// The board is a closed track; the bank lies between square 45 and square 1.
// Twenty-eight squares are building sites (site n carries company n), the
// others event squares. The sites of one district lie on consecutive squares:
// 2-4, 6-8, 12-15, 18-21, 25-27, 29-31, 35-38, 41-44.
//
// Draws: none of these functions draws, except Land_on_square, which takes
// exactly the draws of the landing function it calls (squares/squares.h).
#pragma once

#include <cstdint>
#include <vector>

#include "turn/turn_views.h"

namespace vm {

struct Engine;
struct Game;

inline constexpr int PrisonSquare = 10;

enum class SquareKind : std::uint8_t {
    None,           // not a square of the board (outside 1..45)
    MayorElection,  // 1, the start square
    Site,
    DiceGame,       // 5
    ChanceCard,     // 9, 16, 34
    Prison,         // 10
    InsiderTip,     // 11, 32
    Electricity,    // 17
    ShareDividend,  // 22
    Robbery,        // 23
    Vacation,       // 24
    SalaryChange,   // 28
    LuckyEvent,     // 33
    CarRace,        // 39
    Water,          // 40
    BondDrawing,    // 45
};
inline constexpr int SquareKinds = 16;  // SquareKind::None .. SquareKind::BondDrawing

// Kind of a square; None outside 1..45.
SquareKind Square_kind(int square);
// Company 1..28 carried by a site square; 0 for an event square or a number outside 1..45.
std::int16_t Site_of_square(int square);
// Square of the site of a company 1..28; 0 for another number.
int Square_of_site(int company);

// Landing: lets the square that the current seat's token stands on act, and
// returns when its dialog has been closed. An event square runs its landing
// function; a site sets CurrentCompany and runs the purchase offer when nobody
// owns it or the rent when another seat does; one's own site and a square
// outside 1..45 do nothing. With sound on, a wait of 0.2 s follows (a square
// outside 1..45 returns at once), so the last sound can finish.
void Land_on_square(Engine& e);

// ---- token positions ----

// The light token picture is used on squares 2-4, 6-8, 12-15, 18-21 and
// 25-27, the dark one elsewhere.
bool Light_token(int square);

// Every token of a seat still in the game standing on `square`, in seat
// order, spread as tokens sharing a square are: one token at (SquareX,
// SquareY); two, three or four around it at ±7 across and ±8 down, mirrored
// between squares 1..23 and 24..45. Empty when nobody stands there.
std::vector<TokenPlacement> Token_positions(const Game& g, int square);

// What drawing `seat`'s token on its square (PlayerSquare) does, with
// TargetSquare telling whether it has arrived:
//  - arrived on the prison square: the token is hidden (`hidden`, no placement);
//  - on its way: the token alone at (SquareX, SquareY);
//  - arrived elsewhere: every token on the square, spread (Token_positions).
struct TokenView {
    bool hidden = false;
    std::vector<TokenPlacement> tokens;
};
TokenView Position_tokens(const Game& g, int seat);

// ---- clicks on the board ----

// Windows open beside the board that take a click on a site.
struct BoardWindows {
    bool buildings_open = false;            // the buildings window
    bool companies_open = false;            // the companies desk
    bool companies_takeover_mode = false;   // the desk is in its take-over mode (else its sell mode)
};

enum class SiteClick {
    Ignored,      // the site does not qualify for the open window
    Buildings,    // the buildings window switches to the company and takes the focus
    Companies,    // the companies desk switches to the company and takes the focus
    CompanyInfo,  // the company information window opens on it, or switches to it
};

// Company selected by a click on the token of `seat`: the site its token
// stands on, 0 when it stands on an event square (the click does nothing).
int Company_of_token(const Game& g, int seat);

// Where a click on the site of `company` (1..28) goes: with the buildings
// window open only a company of CurrentPlayer counts; else with the companies
// desk open, in take-over mode only a company owned by another seat and in
// sell mode only one owned by CurrentPlayer; otherwise the company
// information window. Ignored for a number outside 1..28.
SiteClick Site_click_target(const Game& g, int company, const BoardWindows& w);

// A click on a site, carried out: when it is not ignored, the click sound
// (with sound on) and ClickedCompany = company. Returns where it goes.
SiteClick Click_site(Engine& e, int company, const BoardWindows& w);

// The company the buildings window switches to on a click on district label
// `district` (1..8): the last company of the district, only while the
// buildings window is open and CurrentPlayer owns every company of the
// district; 0 otherwise (the click does nothing).
int District_click_company(const Game& g, int district, bool buildings_open);

// A click on a district label, carried out: the click sound (with sound on)
// when it acts. Returns the company to switch to, or 0.
int Click_district(Engine& e, int district, bool buildings_open);

}  // namespace vm
