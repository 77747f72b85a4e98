// "Watch replay": a game's journal played again on the board, with a small
// window to steer it: pause and play, slower and faster (1× to 16× the game's
// own pace), the next turn at once, and stop. Every dialog shows and closes
// by itself (Services::watching). Watching changes no file: no journal is
// written, nothing is saved, the Hall of Fame is left alone; when it ends the
// game that was on the board comes back as it was (Program::End_watch), or
// the program goes back to the main menu with a fresh game when none was.
#pragma once

#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>

#include "journal/journal_file.h"

class QAbstractButton;
class QLabel;

namespace vm {
class Session;
class SettingsStore;
}  // namespace vm

namespace vm::gui {

class PictureButton;
class Program;

class ReplayWatch : public QWidget {
public:
    // Pause between two lines of the journal at 1×.
    static constexpr int LineMs = 400;
    static constexpr int MaxSpeed = 16;

    // Sets the engine to the journal's start and shows it on the board.
    ReplayWatch(Program& program, Journal journal);
    ~ReplayWatch() override;

    void Play();
    void Pause();
    void Faster();
    void Slower();
    // Plays on to the end of the next turn, then pauses.
    void Next_turn();
    // Ends the watching (the game held comes back, else the menu).
    void Stop();

    bool paused() const { return paused_; }
    int speed() const { return speed_; }
    const Session& session() const { return *session_; }
    QAbstractButton* button(int index) const;  // 0 pause/play, 1 slower, 2 faster, 3 next turn, 4 stop
    QString status() const;
    // How it ended: "" while it runs, else the message it showed at its end.
    const std::string& outcome() const { return outcome_; }

protected:
    void closeEvent(QCloseEvent*) override;
    void paintEvent(QPaintEvent*) override;

private:
    void Step();
    void Show_status();
    void Finished();

    Program& program_;
    Journal journal_;
    std::unique_ptr<Session> session_;
    SettingsStore* settings_;
    double scale_;
    QTimer timer_;
    QLabel* status_;
    PictureButton* buttons_[5]{};
    bool paused_ = false;
    bool stepping_ = false;
    bool finished_ = false;
    bool stop_asked_ = false;
    int speed_ = 1;
    std::int64_t pause_after_turn_ = -1;
    std::string outcome_;
};

}  // namespace vm::gui
