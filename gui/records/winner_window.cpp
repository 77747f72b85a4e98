/*
 * Shows who won on a wooden plaque and waits for a person to pick one of up to three answers. The
 * constructor always makes three buttons, and Lay_out_buttons shows only those the WinnerNotice
 * allows. The first showEvent sets the focus and may queue Offer_online, which shows the greeting
 * message and then the Hall of Fame offer. Press refuses answers the notice does not allow,
 * records the first allowed one and accepts, while closeEvent and reject refuse to close until
 * then. The plaque, shadowed-text and font-fitting helpers are shared with other windows.
 */
#include "records/winner_window.h"

#include <QCloseEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include "app/services.h"
#include "core/format.h"
#include "engine.h"
#include "help/help.h"
#include "online/online_submission.h"
#include "ui/art.h"
#include "ui/picture_button.h"
#include "ui/style.h"

namespace vm::gui {

namespace {

const QColor PaleYellow(255, 255, 157);
const QColor ShadowBrown(155, 108, 30);

constexpr int ButtonWidth = 150;
constexpr int ButtonHeight = 40;
constexpr int ButtonGap = 36;
// The plaque is 556 × 318 px, 22 px inside the window.
constexpr QRectF Plaque(22, 22, WinnerWindow::Width - 44, 318);

}  // namespace

void Paint_honour_plaque(QPainter& p, const QRectF& r) {
    // save/restore keeps the pen and brush changes from reaching the caller's painter.
    p.save();
    QLinearGradient wood(r.topLeft(), r.bottomLeft());
    wood.setColorAt(0, QColor(78, 46, 24));
    wood.setColorAt(0.55, QColor(52, 30, 16));
    wood.setColorAt(1, QColor(34, 20, 11));
    p.setPen(QPen(colours::BrassDark, 2));
    p.setBrush(wood);
    p.drawRoundedRect(r, 10, 10);
    // A warm glow in the upper half, and a fine brass line inside the edge.
    QRadialGradient glow(QPointF(r.center().x(), r.top() + r.height() * 0.3), r.width() * 0.55);
    glow.setColorAt(0, QColor(255, 214, 120, 46));
    glow.setColorAt(1, QColor(255, 214, 120, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawRoundedRect(r, 10, 10);
    p.setPen(QPen(QColor(201, 162, 74, 150), 1));
    p.setBrush(Qt::NoBrush);
    // The brass line runs 6 px inside the edge.
    p.drawRoundedRect(r.adjusted(6, 6, -6, -6), 6, 6);
    p.restore();
}

void Paint_honour_text(QPainter& p, const QRectF& r, int flags, const QString& text, double shadow) {
    p.setPen(ShadowBrown);
    // The shadow goes down first, offset by shadow in both directions, then the text goes over it;
    // the pen is left pale yellow.
    p.drawText(r.translated(shadow, shadow), flags, text);
    p.setPen(PaleYellow);
    p.drawText(r, flags, text);
}

QFont Fitted_font(QFont font, const QString& text, double width, double smallest) {
    // Shrinks one pixel at a time and stops at smallest even if the text is still too wide; a font
    // sized in points reports pixelSize −1 and is returned unchanged.
    while (font.pixelSize() > smallest && QFontMetricsF(font).horizontalAdvance(text) > width)
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}

WinnerWindow::WinnerWindow(Services& services, const WinnerNotice& notice, QWidget* parent)
    : SkinnedDialog(parent, QString(), 0), services_(services), notice_(notice) {
    Set_help_page(this, "hall-of-fame.html");
    setWindowTitle(QString::fromStdString(notice.title));
    setFixedSize(Width, Height);
    const char* captions[3] = {"Continue", "Save game", "End game"};
    const char* names[3] = {"continue", "save", "end"};
    const WinnerAnswer answers[3] = {WinnerAnswer::Continue, WinnerAnswer::Save, WinnerAnswer::End};
    // Index order 0 continue, 1 save, 2 end is what button() and Lay_out_buttons rely on.
    for (int i = 0; i < 3; ++i) {
        auto* b = new PictureButton(QString::fromLatin1(captions[i]), this);
        b->setObjectName(QString::fromLatin1(names[i]));
        b->set_font_px(15);
        const WinnerAnswer a = answers[i];
        QObject::connect(b, &QAbstractButton::clicked, this, [this, a] { Press(a); });
        buttons_[static_cast<std::size_t>(i)] = b;
    }
    Lay_out_buttons();
}

void WinnerWindow::Lay_out_buttons() {
    // Which buttons show, left to right.
    std::vector<PictureButton*> row;
    const bool go_on = notice_.continue_offered;
    // The rows are save, continue, end; save, end; continue, end; or end alone. End always shows.
    if (notice_.save_shown) {
        row.push_back(buttons_[1]);
        if (go_on) row.push_back(buttons_[0]);
    } else if (go_on) {
        row.push_back(buttons_[0]);
    }
    row.push_back(buttons_[2]);
    // Everything is hidden first, so buttons left out of the row stay hidden.
    for (PictureButton* b : buttons_) b->setVisible(false);
    // Three buttons need 3·150 + 2·36 = 522 px, starting at x 39, at y 430 − 40 − 30 = 360.
    const int total = int(row.size()) * ButtonWidth + (int(row.size()) - 1) * ButtonGap;
    int x = (Width - total) / 2;
    const int y = Height - ButtonHeight - 30;
    for (PictureButton* b : row) {
        b->setGeometry(x, y, ButtonWidth, ButtonHeight);
        b->setVisible(true);
        x += ButtonWidth + ButtonGap;
    }
}

QString WinnerWindow::Online_greeting(const std::string& player_name) {
    return QString::fromStdString(Trim(player_name)) +
           QStringLiteral(", congratulations for an outstanding result in Vellmark!\n\n"
                          "You may now enter the Hall of Fame on the Internet and compare your vast fortune with others!  Continue...");
}

void WinnerWindow::showEvent(QShowEvent* ev) {
    SkinnedDialog::showEvent(ev);
    // Only the first show sets the focus and queues the online offer.
    if (laid_out_) return;
    laid_out_ = true;
    buttons_[notice_.continue_offered ? 0 : 2]->setFocus();
    // The zero-delay timer runs the offer after the show finishes, with the winner window already
    // on screen.
    if (notice_.offer_online) QTimer::singleShot(0, this, [this] { Offer_online(); });
}

void WinnerWindow::Offer_online() {
    // Skipped if a button was pressed before the queued call ran, and runs at most once.
    if (pressed_ || online_offered_) return;
    online_offered_ = true;
    const Game& g = services_.engine.game;
    Show_message(services_.engine, Online_greeting(g.PlayerName[1]).toStdString());
    // pressed_ is checked again after the message returns, as the window's events may have run
    // meanwhile.
    if (pressed_) return;
    // Without journal_text an empty journal is sent.
    Offer_hall_of_fame(services_, journal_text ? journal_text() : std::string(), this);
}

void WinnerWindow::Press(WinnerAnswer answer) {
    if (pressed_) return;
    // Answers the notice does not allow are ignored, so a programmatic Press cannot pick a hidden
    // button.
    if (answer == WinnerAnswer::Continue && !notice_.continue_offered) return;
    if (answer == WinnerAnswer::Save && !notice_.save_shown) return;
    // pressed_ is set before the save dialog and accept, so closeEvent and reject let the window
    // close.
    pressed_ = true;
    services_.Sound(106);  // click
    answer_ = answer;
    // Save: the save dialog first; whatever comes of it, the game then ends.
    if (answer == WinnerAnswer::Save && save_game) save_game();
    accept();
}

void WinnerWindow::keyPressEvent(QKeyEvent* ev) {
    switch (ev->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter presses the button that has the focus.
        for (PictureButton* b : buttons_)
            if (b->isVisible() && b->hasFocus()) b->click();
        ev->accept();
        return;
    case Qt::Key_Escape:
        // Escape is swallowed so it cannot reach reject.
        ev->accept();  // no answer without a choice
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
        // Right moves the focus to the next child, Left to the previous.
        focusNextPrevChild(ev->key() == Qt::Key_Right);
        ev->accept();
        return;
    default:
        SkinnedDialog::keyPressEvent(ev);
    }
}

void WinnerWindow::closeEvent(QCloseEvent* ev) {
    // Closing the window is refused until a button has answered.
    if (!pressed_) ev->ignore();
    else SkinnedDialog::closeEvent(ev);
}

void WinnerWindow::reject() {
    // Only a button closes the window.
    if (pressed_) SkinnedDialog::reject();
}

void WinnerWindow::paint_content(QPainter& p) {
    Paint_honour_plaque(p, Plaque);

    // Festive stars around the trophy.
    p.save();
    p.setPen(Qt::NoPen);
    const QPointF stars[] = {{52, 62}, {172, 58}, {40, 150}, {184, 160}, {110, 44}};
    const double radii[] = {6, 5, 4, 5, 4};
    for (int i = 0; i < 5; ++i) {
        // Opacity is set again on each pass because art::Star may change it; restore undoes it
        // after the loop.
        p.setOpacity(0.75);
        art::Star(p, stars[i], radii[i], true);
    }
    p.restore();
    art::Button_icon(p, QRectF(52, 60, 120, 120), art::Icon::Trophy, colours::Ink);

    const QString title = QString::fromStdString(notice_.title);
    const QString how = QString::fromStdString(notice_.text);
    const QString fortune = QString::fromStdString(notice_.fortune_text);

    // The title box runs from x 190 to 20 px inside the plaque: 578 − 190 − 20 = 368 px wide.
    const QRectF title_box(190, 44, Plaque.right() - 190 - 20, 52);
    // The title starts at 34 px and may shrink to 18.
    p.setFont(Fitted_font(Serif(34, QFont::Bold), title, title_box.width(), 18));
    Paint_honour_text(p, title_box, Qt::AlignLeft | Qt::AlignVCenter, title, 2.5);

    QFont body = Serif(17, QFont::Bold);
    const QRectF how_box(190, 102, title_box.width(), 92);
    // Long names make long lines: the text shrinks until it fits its box.
    while (body.pixelSize() > 12 &&
           QFontMetricsF(body).boundingRect(how_box, Qt::TextWordWrap | Qt::AlignLeft, how).height() > how_box.height())
        body.setPixelSize(body.pixelSize() - 1);
    p.setFont(body);
    Paint_honour_text(p, how_box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, how, 1.5);

    // A brass rule between how and how much.
    p.setPen(QPen(QColor(201, 162, 74, 160), 1));
    // The rule sits at y 212, between the end of the how box at 194 and the start of the fortune
    // box at 222.
    p.drawLine(QPointF(Plaque.left() + 40, 212), QPointF(Plaque.right() - 40, 212));

    const QRectF fortune_box(Plaque.left() + 20, 222, Plaque.width() - 40, 100);
    QFont big = Serif(24, QFont::Bold);
    // Each line shrinks further from the previous result, so the widest line sets one size for all
    // lines, no smaller than 14 px.
    for (const QString& line : fortune.split(QLatin1Char('\n'))) big = Fitted_font(big, line, fortune_box.width(), 14);
    p.setFont(big);
    Paint_honour_text(p, fortune_box, Qt::AlignCenter, fortune, 2);
}

}  // namespace vm::gui
