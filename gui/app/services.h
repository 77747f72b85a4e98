// What the windows share: the engine, the sound player and the program's
// window state (pause, where messages are placed). Owned by the Program.
#pragma once

#include <QRect>
#include <functional>

#include "engine.h"
#include "ui/sound_player.h"

class QWidget;

namespace vm::gui {

struct Services {
    Engine& engine;
    SoundPlayer& sounds;
    // The game is paused ("p"): message windows do not close by themselves.
    bool paused = false;
    // The player asked to leave: the running turn's waits are cut short (the
    // quit itself reaches the game when the turn has ended).
    bool quit_asked = false;
    // A replay is being watched (ReplayWatch): every dialog closes by itself
    // and nothing is saved.
    bool watching = false;
    // The board picture when the board window is shown (messages centre over
    // it), else nullptr.
    std::function<QWidget*()> board_area = [] { return static_cast<QWidget*>(nullptr); };
    // The rectangle on the screen around the board's buttons (Play turn and
    // the desks') when the board is shown, else an empty one: a desk opened
    // beside the board keeps off it where it can.
    std::function<QRect()> board_controls = [] { return QRect(); };
    // The board makes room for the desks' column (a rectangle on the screen;
    // empty: none) when it is shown (BoardWindow::Make_room).
    std::function<void(const QRect&)> make_room = [](const QRect&) {};
    // The window to own a modal window opened now.
    std::function<QWidget*()> owner = [] { return static_cast<QWidget*>(nullptr); };

    // Plays sound 101..126 when the sound option is on.
    void Sound(int number) const {
        if (engine.options.SoundOn) sounds.Play(number);
    }
    // The seat whose turn it is is a computer player.
    bool Computer_to_play() const {
        const Game& g = engine.game;
        return g.CurrentPlayer >= 1 && g.CurrentPlayer <= Seats && g.PlayerKind[g.CurrentPlayer] == Computer;
    }
};

// Lets window events run for `ms` milliseconds (on the time scale).
void Wait_ms(int ms);

}  // namespace vm::gui
