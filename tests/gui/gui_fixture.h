// What the window tests share: a Program on a settings file of its own,
// without a sound device and without start-up message boxes, reading the
// city from the source tree; and a helper that answers the modal window that
// opens next.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <string>
#include <memory>

#include "app/program.h"
#include "app/time_scale.h"
#include "desks/desk_window.h"
#include "state/setup_game_type.h"
#include "state/setup_players.h"

namespace vm::gui::testing {

inline std::unique_ptr<Program> Make_program(const QString& settings_file, bool start = true) {
    Program::Config config;
    config.settings_file = settings_file;
    config.sound_device = false;
    config.start_messages = false;
    config.data_dir = QStringLiteral(VELLMARK_SOURCE_DIR "/data");
    config.screen = QSize(1280, 1024);
    // The games' journals go beside the settings, not into the player's data folder.
    config.journal_folder = QFileInfo(settings_file).absolutePath() + QStringLiteral("/journals");
    auto program = std::make_unique<Program>(config);
    if (start) program->Start();
    return program;
}

// The players dialog's and the game-type dialog's work for a new game: the
// seats in order, 'P' a person and 'C' a computer player; the persons are
// named Alice and Bob, the computers keep the dialog's names. False when a
// dialog refuses it. The board is not shown yet.
inline bool Seat_players(Engine& e, const std::string& seats, const GameTypeSetup& type = {}) {
    PlayersSetup s;
    Set_default_values(s, *e.random);
    for (int row = 0; row < 4; ++row) {
        const bool plays = row < int(seats.size());
        Set_participate(s, row, plays);
        if (plays) Set_computer(s, row, seats[std::size_t(row)] == 'C');
    }
    const char* persons[] = {"Alice", "Bob"};
    int person = 0;
    for (std::size_t row = 0; row < seats.size(); ++row)
        if (seats[row] == 'P') Edit_name(s, int(row), persons[std::min(person++, 1)]);
    return Accept_players(e, s).ok && Accept_game_type(e, type).ok;
}

// Runs `act` on the next modal window of type W as soon as it is shown (it
// must appear within two seconds). `seen` is set when it ran. The returned
// watcher may be deleted to stop waiting.
template <class W>
QPointer<QTimer> When_shown(std::function<void(W*)> act, bool* seen = nullptr) {
    auto* poll = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [poll, act, seen, tries] {
        QWidget* w = QApplication::activeModalWidget();
        W* window = w ? dynamic_cast<W*>(w) : nullptr;
        if (window && window->isVisible()) {
            poll->stop();
            poll->deleteLater();
            if (seen) *seen = true;
            act(window);
            return;
        }
        if (++*tries > 400) {
            poll->stop();
            poll->deleteLater();
        }
    });
    poll->start(5);
    return QPointer<QTimer>(poll);
}

// Runs `open` (a click that opens a desk beside the board), then `act` on the
// desk of kind W that stands open then, not modal; the desk is closed
// afterwards if `act` left it open (a failed check). False when no such desk
// opened.
template <class W>
bool With_open_desk(const std::function<void()>& open, const std::function<void(W*)>& act) {
    open();
    QPointer<W> desk = DeskWindow::Open_one<W>();
    if (!desk || desk->isModal()) return false;
    act(desk.data());
    if (desk && desk->isVisible()) desk->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return true;
}

// Clicks a button in the middle of its face (picture buttons act only there).
inline void Click(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

// The visible, enabled button captioned `caption` in `window`, or nullptr.
inline QAbstractButton* Button_captioned(QWidget* window, const QString& caption) {
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (b->isVisible() && b->isEnabled() && b->text() == caption) return b;
    return nullptr;
}

// Presses the button captioned `caption` in the next modal window that shows
// one, whatever the window's type (for windows a test does not name, such as
// the winner window). `seen` is set when it was pressed.
inline QPointer<QTimer> When_button_shown(const QString& caption, bool* seen = nullptr) {
    auto* poll = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [poll, caption, seen, tries] {
        QWidget* w = QApplication::activeModalWidget();
        QAbstractButton* b = w && w->isVisible() ? Button_captioned(w, caption) : nullptr;
        if (b) {
            poll->stop();
            poll->deleteLater();
            if (seen) *seen = true;
            Click(b);
            return;
        }
        if (++*tries > 400) {
            poll->stop();
            poll->deleteLater();
        }
    });
    poll->start(5);
    return QPointer<QTimer>(poll);
}

}  // namespace vm::gui::testing
