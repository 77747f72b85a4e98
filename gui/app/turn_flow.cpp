#include "app/turn_flow.h"

#include "app/program.h"
#include "board/board_window.h"
#include "desks/desks.h"
#include "computer/driver.h"
#include "engine.h"
#include "journal/session.h"
#include "turn/turn.h"

namespace vm::gui {

TurnFlow::TurnFlow(Program& program, BoardWindow& board) : program_(program), board_(board) {
    open_desk = [this](int index) { Open_desk(program_, index); };
    board_.on_button = [this](int index) { Press(index); };
    board_.on_computer_timer = [this] { Computer_timer(); };
    board_.Update_buttons();
}

TurnFlow::~TurnFlow() {
    board_.on_button = nullptr;
    board_.on_computer_timer = nullptr;
    board_.Update_buttons();
}

std::string TurnFlow::Desk_name(int index) {
    switch (index) {
    case 1: return "stock market desk";
    case 2: return "buildings window";
    case 3: return "bonds desk";
    case 4: return "bank";
    case 5: return "companies desk";
    default: return {};
    }
}

std::string TurnFlow::Desk_not_open_text(int index) {
    return "The " + Desk_name(index) + " is not open yet\nin this version of Vellmark II.";
}

bool TurnFlow::Person_may_play() const {
    const Game& g = program_.engine().game;
    const int seat = g.CurrentPlayer;
    // Between turns, a person to play, no turn of ours still on the way out,
    // and no quit waiting for its dialog.
    return depth_ == 0 && board_.isVisible() && !g.TurnRunning && g.AwaitingTurn && !g.QuitRequested &&
           seat >= 1 && seat <= Seats && g.PlayerKind[seat] == Person;
}

void TurnFlow::Press(int index) {
    if (index < 0 || index > 5 || !Person_may_play()) return;
    Engine& e = program_.engine();
    if (index == 0) {
        ++depth_;
        const bool played = Apply_input(e, {e.game.CurrentPlayer, InputKind::Turn, {}, {}}).accepted;
        --depth_;
        if (played) Played();
        return;
    }
    // The desks open only between turns; the engine clicks and refuses.
    if (Press_board_button(e, index) && open_desk) open_desk(index);
}

void TurnFlow::Computer_timer() {
    if (depth_ > 0) {
        // The turn that handed over has not returned yet: try again shortly.
        board_.Start_computer_timer();
        return;
    }
    if (!board_.isVisible()) return;
    Engine& e = program_.engine();
    ++depth_;
    const InputResult r = Apply_input(e, {e.game.CurrentPlayer, InputKind::Computer_turn, {}, {}});
    --depth_;
    // A quit asked for first, a held seat at a timed game's time-up, or no
    // computer to play: no turn began.
    const ComputerTurnEnd end = r.computer;
    if (!r.accepted || end == ComputerTurnEnd::NoComputer || end == ComputerTurnEnd::Quit ||
        end == ComputerTurnEnd::HeldAtTimeUp)
        return;
    Played();
}

void TurnFlow::Played() {
    ++turns_played_;
    if (on_turn_played) on_turn_played();
}

}  // namespace vm::gui
