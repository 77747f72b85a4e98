/*
 * A modal message window built on SkinnedDialog: the constructor makes a word-wrapped plain-text
 * label and an OK button, and Lay_out sizes the window to the text and centres the buttons in a
 * row beneath it. Add_answers adds yes and no buttons, and Replace_ok also hides OK and keeps the
 * window from closing by itself. Every answer, whether from a button, a key or the auto-close
 * timer, goes through Press, which records it once and closes the dialog. Show builds, places and
 * runs one window and returns its answer.
 */
#include "records/message_window.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

#include "app/services.h"
#include "app/time_scale.h"
#include "table.h"
#include "ui/art.h"
#include "ui/picture_button.h"
#include "ui/style.h"

namespace vm::gui {

namespace {
constexpr int Width = 440;
constexpr int TextLeft = 96;
}  // namespace

MessageWindow::MessageWindow(Services& services, const QString& text, const QString& title, QWidget* parent)
    : SkinnedDialog(parent, title.isEmpty() ? QString::fromLatin1(MessageTitle) : title, 38), services_(services) {
    title_font_ = Serif(19, QFont::Bold);  // Label1: 14.25 points, bold
    title_colour_ = QColor(250, 226, 160);
    text_ = new QLabel(this);
    text_->setObjectName(QStringLiteral("lblText"));
    text_->setTextFormat(Qt::PlainText);
    text_->setWordWrap(true);
    text_->setFont(Mono(12));  // Courier New 9 points
    text_->setStyleSheet(QStringLiteral("color: rgb(89,51,9); background: transparent;"));
    text_->setText(text);
    ok_ = new PictureButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("ok"));
    QObject::connect(ok_, &QAbstractButton::clicked, this, [this] { Press(0); });
    auto_close_.setSingleShot(true);
    // The timeout takes the same path as a click, so Press's one-answer guard covers it too.
    QObject::connect(&auto_close_, &QTimer::timeout, this, [this] { Press(0); });
    // Lay_out runs here and again whenever the set of buttons changes, because the window height
    // and the button row depend on both.
    Lay_out();
}

QString MessageWindow::text() const { return text_->text(); }

// OK is not hidden here, so the row shows yes, no and OK, answering 1, 2 and 0.
void MessageWindow::Add_answers(const QString& yes, const QString& no) {
    yes_ = new PictureButton(yes, this);
    no_ = new PictureButton(no, this);
    QObject::connect(yes_, &QAbstractButton::clicked, this, [this] { Press(1); });
    QObject::connect(no_, &QAbstractButton::clicked, this, [this] { Press(2); });
    Lay_out();
}

void MessageWindow::Replace_ok(const QString& yes, const QString& no) {
    Add_answers(yes, no);
    yes_->setObjectName(QStringLiteral("yes"));
    no_->setObjectName(QStringLiteral("no"));
    ok_->setVisible(false);
    stay_open_ = true;
    // Lay_out runs again because hiding OK takes it out of the centred row.
    Lay_out();
}

void MessageWindow::Lay_out() {
    // 440 − 96 − 26 gives a text column 318 px wide, right of the picture.
    const int text_w = Width - TextLeft - 26;
    text_->setFixedWidth(text_w);
    // The text is at least 64 px tall, so a one-line message still spans the picture drawn from y
    // 60 to 116.
    const int text_h = std::max(64, text_->heightForWidth(text_w));
    text_->setGeometry(TextLeft, 58, text_w, text_h);
    const int buttons_y = 58 + text_h + 18;
    // With text_h = 64, the buttons sit at y 140 and the window is 140 + 34 + 22 = 196 px tall.
    const int h = buttons_y + 34 + 22;
    setFixedSize(Width, h);
    const int bw = 96;
    std::vector<PictureButton*> buttons;
    if (yes_) buttons = {yes_, no_};
    // isHidden is true only after an explicit hide, so OK joins the row before the first show
    // unless Replace_ok hid it.
    if (!yes_ || !ok_->isHidden()) buttons.push_back(ok_);
    const int total = int(buttons.size()) * bw + (int(buttons.size()) - 1) * 10;
    // Three buttons need 3·96 + 2·10 = 308 px, starting at x 66; OK alone starts at x 172.
    int x = (Width - total) / 2;
    for (PictureButton* b : buttons) {
        b->setGeometry(x, buttons_y, bw, 34);
        x += bw + 10;
    }
}

void MessageWindow::paint_content(QPainter& p) {
    // The picture: a sealed letter.
    const QRectF pic(24, 60, 56, 56);
    art::Button_icon(p, pic, art::Icon::Certificate, colours::Ink);
}

void MessageWindow::showEvent(QShowEvent* ev) {
    SkinnedDialog::showEvent(ev);
    services_.Sound(117);  // message
    // No timer starts while paused or for a Stay_open/Replace_ok window; the 5,000 ms delay passes
    // through Scaled_ms.
    if ((services_.Computer_to_play() || services_.watching) && !services_.paused && !stay_open_)
        auto_close_.start(Scaled_ms(AutoCloseMs));
    if (ok_->isHidden() && yes_) yes_->setFocus();
    else ok_->setFocus();
}

void MessageWindow::keyPressEvent(QKeyEvent* ev) {
    switch (ev->key()) {
    case Qt::Key_Escape:
        // With OK replaced, Escape answers no; with OK showing, even beside yes and no, Escape
        // answers OK.
        if (ok_->isHidden() && no_) Press(2);
        else if (ok_->isVisible()) Press(0);
        ev->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_P:
        if (ok_->isVisible()) Press(0);
        ev->accept();
        return;
    default:
        SkinnedDialog::keyPressEvent(ev);
    }
}

void MessageWindow::Press(int answer) {
    // Wait_ms lets events run, so a second click or the timer can arrive during the wait; this
    // guard drops them.
    if (pressed_) return;
    pressed_ = true;
    auto_close_.stop();
    answer_ = answer;
    services_.Sound(106);  // click
    Wait_ms(ButtonWaitMs);
    // exec's result is not what Show returns; answer() keeps the 0/1/2 value.
    done(answer == 0 ? QDialog::Accepted : answer);
}

int MessageWindow::Show(Services& services, const QString& text, const QString& title, QWidget* parent) {
    // With no parent given, the window goes over services.owner().
    MessageWindow w(services, text, title, parent ? parent : services.owner());
    w.Place(services.board_area());
    w.exec();
    return w.answer();
}

}  // namespace vm::gui
