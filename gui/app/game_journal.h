// The journal of the game on the board (the engine's journal/session.h): it
// begins when a game is set up or opened, is written after every turn and
// every deal, follows the game to its saved file and gets its last lines when
// the game ends or is replaced.
//
// Where it lives: the journal of a titled game is NAME.vmr beside NAME.sav;
// that of an untitled or contest game (which is never saved) lies in the
// player's data folder ("Vellmark II/journals" in the desktop's data folder,
// Player_journal_folder), where the last MaxKept are kept. A game opened from NAME.sav continues NAME.vmr
// when it holds the point where that file was saved, else starts a new one.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <string>

namespace vm {
class Session;
class Table;
}

namespace vm::gui {
// The folder of the player's unsaved games' journals: "Vellmark II/journals"
// in the desktop's data folder (~/.local/share). The journals of earlier
// versions, a folder deeper ("Vellmark II/Vellmark II/journals"), are moved
// there the first time it is asked for.
QString Player_journal_folder();
}  // namespace vm::gui

namespace vm::gui {

class Program;

class GameJournal {
public:
    static constexpr int MaxKept = 10;

    explicit GameJournal(Program& program);
    ~GameJournal();
    GameJournal(const GameJournal&) = delete;
    GameJournal& operator=(const GameJournal&) = delete;

    // The game in the engine now, set up anew, or opened from `saved` (the
    // path of its .sav). `seed` is what the random source was seeded with.
    void Begin(std::uint64_t seed, const QString& saved = {});
    // The game has been saved to `saved`.
    void Saved(const QString& saved);
    // The game has ended or is replaced: its last lines are written. Inside
    // a turn (the winner window) that happens when the turn has ended.
    void End();
    // The game's state has already been replaced (an open read another
    // file): the journal is written as it stands, without a last signature.
    void Abandon();
    // No journal for this game (the screenshot run arranges its game by hand):
    // its file goes too.
    void Discard();

    // Another game is shown for a while (a replay watched): the journal's
    // session steps aside from the engine, the journal kept as it stands...
    void Hold();
    // ... and stands in front of it again, the game back as it was held.
    void Take_back();
    bool held() const { return held_table_ != nullptr; }

    bool active() const;
    // The journal's text as it stands now ("" without a game).
    std::string text() const;
    // The journal's file now; empty without a game.
    QString file() const { return file_; }
    // The folder of the journals of untitled games.
    QString Folder() const;

private:
    void Write();
    void Finish();

    Program& program_;
    std::unique_ptr<Session> session_;
    QString file_;
    bool in_folder_ = false;  // the journal lies in the data folder
    bool ending_ = false;     // End came inside a turn
    bool last_was_tick_ = false;
    Table* held_table_ = nullptr;  // the engine's table while the session steps aside
    int generation_ = 0;      // games begun, so a late clean-up touches only its own
};

}  // namespace vm::gui
