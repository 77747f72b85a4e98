// What the turn engine hands to the windows: the token steps, the dice cup,
// the hand-over between turns, the clock of a timed game, the winner window
// and the Hall of Fame list. Plain data, every text already formatted.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/money.h"

namespace vm {

// Sound numbers the turn engine plays.
inline constexpr int ClickSound = 106;
inline constexpr int FirstCupSound = 110;  // the four cup sounds are 110..113
inline constexpr int StepSound = 123;
inline constexpr int ArrivalSound = 124;

// Where one seat's token is drawn (left, top in board pixels; the square
// positions are already in the board's layout) and which picture it shows.
struct TokenPlacement {
    int seat = 0;
    int x = 0;
    int y = 0;
    bool light = false;  // the light picture of the seat's token, else the dark one
    friend bool operator==(const TokenPlacement&, const TokenPlacement&) = default;
};

// One step of the moving token (the step timer's tick), or the placing of a
// token released from prison (wait_ms 0, no sound).
struct TokenMove {
    int seat = 0;
    int square = 0;        // PlayerSquare after the step
    int wait_ms = 0;       // the step interval, waited (letting events run) before the step is shown
    int sound = 0;         // played with the step: StepSound, ArrivalSound or 0 for none
    bool arrived = false;  // the token stands on TargetSquare
    // The token has arrived on the prison square: it is hidden and the board's
    // prison sign and the seat's prison marker are shown; `tokens` is empty.
    bool hidden = false;
    std::vector<TokenPlacement> tokens;  // tokens moved by this step, the moving one among them
    bool prison_sign = false;            // the board's prison sign is visible after the step
    bool prison_marker = false;          // the seat's prison marker is visible after the step
    int front_seat = 0;                  // token brought to the front after the step
};

// The dice cup of one throw. The window shows the cup, plays its frames and
// places the two small dice inside it from its own random source (those
// placements do not touch the game), then shows the dice.
struct DiceCup {
    int die1 = 0;
    int die2 = 0;
    bool animated = true;  // false: the animation is reduced to its last tick
};

// Who the game waits for after a turn.
enum class HandOver {
    Person,        // the board and its buttons are enabled for a person
    Computer,      // the board stays disabled and the computer timer (Datorspelare) starts
    HeldAtTimeUp,  // a timed game whose time is up: no computer turn starts; the clock ends the game
};

// The clock label of a timed game.
struct ClockDisplay {
    std::string label;     // "1:15:00", "09:59", "00:00"
    bool running = true;   // false: the one-second timer stops
    bool visible = true;   // false: the clock is hidden
    friend bool operator==(const ClockDisplay&, const ClockDisplay&) = default;
};

// The buttons of the winner window.
enum class WinnerAnswer { Continue, Save, End };

// The winner window (frmEnharvunnit).
struct WinnerNotice {
    int seat = 0;
    std::string name;
    Money fortune;
    std::string title;         // lblText: name + " has won!"
    std::string text;          // lblText1: how the game was won
    std::string fortune_text;  // lblText2
    // Full layout (save, continue, end) or short layout (save, end).
    bool continue_offered = false;
    // A contest game hides the save button and centres the end button.
    bool save_shown = true;
    // A contest game whose seat 1 has more than 100,000,000: the online Hall
    // of Fame is offered through the message window before the players choose.
    bool offer_online = false;
    // The board window's caption and game label after Continue.
    std::string continue_caption;
    std::string continue_label;
};

// The Hall of Fame list (frmTopplista): "1. " + name ..., fortunes formatted.
struct HallOfFameList {
    std::array<std::string, 3> names;
    std::array<std::string, 3> fortunes;
    friend bool operator==(const HallOfFameList&, const HallOfFameList&) = default;
};

}  // namespace vm
