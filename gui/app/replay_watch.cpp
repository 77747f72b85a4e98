#include "app/replay_watch.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

#include "app/program.h"
#include "app/qt_table.h"
#include "app/services.h"
#include "app/time_scale.h"
#include "board/board_window.h"
#include "engine.h"
#include "journal/session.h"
#include "records/message_window.h"
#include "ui/picture_button.h"
#include "ui/placement.h"
#include "ui/style.h"

namespace vm::gui {

ReplayWatch::ReplayWatch(Program& program, Journal journal)
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint), program_(program), journal_(std::move(journal)),
      settings_(program.engine().settings), scale_(Time_scale()) {
    Engine& e = program_.engine();
    e.settings = nullptr;  // the Hall of Fame is left alone
    program_.services().watching = true;
    session_ = std::make_unique<Session>(e, program_.random(), journal_);
    program_.Show_board(true);
    // Preparing the board touched the turn flags of the start: take it again.
    session_->Restart();
    if (BoardWindow* b = program_.board()) {
        b->Stop_timers();
        b->Restore_timers({true, false, false, false, false});  // the ticker runs, nothing else
        b->Set_captions(QStringLiteral("Vellmark II - Watching a replay"), QStringLiteral("Replay"));
    }
    // Of all applied inputs, only clock inputs touch the board here, updating its clock display.
    session_->applied = [this](const Input& in, const InputResult& r) {
        if (in.kind == InputKind::Clock)
            if (BoardWindow* b = program_.board()) b->Show_clock(r.clock);
    };

    // Dressed as the game's own windows: parchment, brass buttons.
    setWindowTitle(QStringLiteral("Watch replay"));
    setStyleSheet(Dialog_style_sheet());
    status_ = new QLabel(this);
    status_->setMinimumWidth(260);
    status_->setFont(Serif(16, QFont::Bold));
    static const char* const Captions[] = {"Pause", "Slower", "Faster", "Next turn", "Stop"};
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    // The buttons are indexed 0 to 4 in the order of Captions. button() returns them by the same
    // index.
    for (int i = 0; i < 5; ++i) {
        buttons_[i] = new PictureButton(QString::fromLatin1(Captions[i]), this);
        buttons_[i]->setFixedSize(96, 34);
        row->addWidget(buttons_[i]);
    }
    QObject::connect(buttons_[0], &QAbstractButton::clicked, this, [this] { paused_ ? Play() : Pause(); });
    QObject::connect(buttons_[1], &QAbstractButton::clicked, this, [this] { Slower(); });
    QObject::connect(buttons_[2], &QAbstractButton::clicked, this, [this] { Faster(); });
    QObject::connect(buttons_[3], &QAbstractButton::clicked, this, [this] { Next_turn(); });
    QObject::connect(buttons_[4], &QAbstractButton::clicked, this, [this] { Stop(); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 14);
    layout->setSpacing(10);
    layout->addWidget(status_);
    layout->addLayout(row);
    adjustSize();

    timer_.setSingleShot(true);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { Step(); });
    Show_status();
    // Beside the board, off its menus and buttons where the screen has room.
    if (BoardWindow* b = program_.board(); b && b->isVisible())
        Place_beside(this, b->frameGeometry(), program_.services().board_controls());
    show();
    // A journal that fails at the start goes to Finished through a zero-delay timer. Finished then
    // runs from the event loop after the constructor has returned, not inside it.
    if (session_->error()) {
        QTimer::singleShot(0, this, [this] { Finished(); });
        return;
    }
    // Starts the first step. Every later start comes from Step, Play or Next_turn.
    timer_.start(Scaled_ms(LineMs));
}

ReplayWatch::~ReplayWatch() {
    timer_.stop();
    session_.reset();
    program_.engine().settings = settings_;
    program_.services().watching = false;
    Set_time_scale(scale_);
}

void ReplayWatch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    Paint_skin(p, QRectF(rect()));
}

QAbstractButton* ReplayWatch::button(int index) const { return index >= 0 && index < 5 ? buttons_[index] : nullptr; }

QString ReplayWatch::status() const { return status_->text(); }

void ReplayWatch::Show_status() {
    QString text = QStringLiteral("Turn %1").arg(session_->at().turn);
    text += paused_ ? QStringLiteral(" - paused") : QStringLiteral(" - %1x").arg(speed_);
    if (session_->error()) text += QStringLiteral(" - stopped");
    else if (session_->done()) text += QStringLiteral(" - the end");
    status_->setText(text);
    buttons_[0]->setText(paused_ ? QStringLiteral("Play") : QStringLiteral("Pause"));
}

void ReplayWatch::Step() {
    // A turn's waits run nested event loops, in which the buttons can be pressed. stepping_ keeps
    // Step from starting again inside its own step.
    if (stepping_ || finished_) return;
    stepping_ = true;
    const bool more = session_->Step();
    stepping_ = false;
    // A Stop pressed during the step only marked the request. Now that the step has returned, Stop
    // can end the watch.
    if (stop_asked_) {
        Stop();
        return;
    }
    if (!more) {
        Show_status();
        Finished();
        return;
    }
    // Next_turn at turn 7 sets the mark to 8. The replay then pauses once, at the first step that
    // reaches turn 8 with the session not busy, and -1 clears the mark.
    if (pause_after_turn_ >= 0 && session_->at().turn >= pause_after_turn_ && !session_->busy()) {
        pause_after_turn_ = -1;
        paused_ = true;
    }
    Show_status();
    if (!paused_) timer_.start(Scaled_ms(LineMs));
}

void ReplayWatch::Play() {
    if (finished_) return;
    paused_ = false;
    Show_status();
    // During a step the timer stays off. Step rearms it itself after its step returns.
    if (!stepping_) timer_.start(Scaled_ms(LineMs));
}

void ReplayWatch::Pause() {
    paused_ = true;
    timer_.stop();
    Show_status();
}

void ReplayWatch::Faster() {
    // speed_ doubles up to MaxSpeed, and the saved scale is divided by it. A saved scale of 1.0
    // gives 0.5, then 0.25.
    speed_ = std::min(MaxSpeed, speed_ * 2);
    Set_time_scale(scale_ / speed_);
    Show_status();
}

void ReplayWatch::Slower() {
    // Halves the speed but never below 1. At speed 1 the saved scale applies unchanged.
    speed_ = std::max(1, speed_ / 2);
    Set_time_scale(scale_ / speed_);
    Show_status();
}

void ReplayWatch::Next_turn() {
    pause_after_turn_ = session_->at().turn + 1;
    Play();
}

void ReplayWatch::Finished() {
    if (finished_) return;
    finished_ = true;
    timer_.stop();
    const ReplayError& error = session_->error();
    // The outcome names the turn and message of a journal error, or the number of turns played
    // when the replay ended cleanly.
    outcome_ = error ? "The replay stopped at turn " + std::to_string(error.turn) + ":\n" + error.message
                     : "The replay has come to its end after " + std::to_string(session_->at().turn) +
                           " turns; every signature agreed with the journal.";
    // Read at the game's own pace and closed by the person: the watching's
    // speed-up and its windows that close by themselves end here.
    Set_time_scale(scale_);
    program_.services().watching = false;
    hide();
    Services& services = program_.services();
    MessageWindow w(services, QString::fromStdString(outcome_), QStringLiteral("Watch replay"), services.owner());
    w.Stay_open();
    w.Place(services.board_area());
    // Blocks until the person closes the message. Only then does Stop end the watch.
    w.exec();
    Stop();
}

void ReplayWatch::Stop() {
    finished_ = true;
    timer_.stop();
    if (stepping_) {
        // A turn is being played: its waits end now, and the watching with it.
        stop_asked_ = true;
        // A near-zero scale makes the turn's remaining waits pass almost at once, and Cut_waits
        // ends those now running. When the step returns, Step sees stop_asked_ and calls Stop
        // again. That second call reaches End_watch.
        Set_time_scale(0.0001);
        program_.table().Cut_waits();
        return;
    }
    hide();
    program_.End_watch();
}

void ReplayWatch::closeEvent(QCloseEvent* ev) {
    // The close is ignored so that Stop decides. During a step, Stop defers the end of the watch
    // until the step returns.
    ev->ignore();
    Stop();
}

}  // namespace vm::gui
