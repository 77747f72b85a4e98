// The turns on the board: what the board's six picture buttons, its turn
// keys and the computer player's timer (`Datorspelare`) do.
//
// Button 0 (and Space, Enter, "t", "r") sends the turn button's input to the
// engine's door (the person's whole turn); buttons 1..5 ask the engine
// (Press_board_button: the click, the refusals) and open the desk it allows.
// The timer sends the computer seat's input (its turn). Only one turn runs at a time: a turn
// keeps pumping window events in its waits and dialogs, so a second press or
// an early timer must not start another one inside it.
#pragma once

#include <functional>
#include <string>

namespace vm::gui {

class Program;
class BoardWindow;

class TurnFlow {
public:
    // Sets the board's button and timer hooks; they are cleared again when
    // the wiring goes.
    TurnFlow(Program& program, BoardWindow& board);
    ~TurnFlow();
    TurnFlow(const TurnFlow&) = delete;
    TurnFlow& operator=(const TurnFlow&) = delete;

    // frmSpelplan_picButton_Click(index).
    void Press(int index);
    // The Datorspelare timer has run out.
    void Computer_timer();
    // A turn started here is still running.
    bool turn_running() const { return depth_ > 0; }
    int turns_played() const { return turns_played_; }

    // Opens the desk of button 1..5 (stock market, buildings, bonds, bank,
    // companies) once the engine has allowed it. Until a desk window is
    // there, the message window says that it is not open yet.
    std::function<void(int index)> open_desk;
    // Runs after every turn played here, when the turn has returned (tests
    // and measurements look at the board at that point); a computer timer
    // that began no turn (a quit was waiting, or a timed game's time is up)
    // does not count.
    std::function<void()> on_turn_played;

    // The name of the desk behind button 1..5, and the message shown while
    // its window is not there.
    static std::string Desk_name(int index);
    static std::string Desk_not_open_text(int index);

private:
    bool Person_may_play() const;
    void Played();

    Program& program_;
    BoardWindow& board_;
    int depth_ = 0;
    int turns_played_ = 0;
};

}  // namespace vm::gui
