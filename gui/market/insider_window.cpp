/*
 * Shows an insider tip that the engine has already drawn, for the seat whose turn it is, in one of
 * three ways: a notice that the first OK turns into the rumour, the rumour at once, or, for a
 * computer seat, a notice whose OK is pressed by a timer. A single-shot timer drives the computer
 * seat in two steps: it runs the trade callback once, then presses OK. The trade button goes
 * through one opener function shared by the whole program, which the stock desk installs with
 * Set_stock_desk_opener. Every way of closing ends in Press_ok, whose pressed_ flag makes the
 * window accept only once.
 */
#include "market/insider_window.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <algorithm>

#include "app/services.h"
#include "app/time_scale.h"
#include "app/turn_flow.h"
#include "help/help.h"
#include "records/message_window.h"
#include "ui/art.h"
#include "ui/picture_button.h"
#include "ui/sound_player.h"
#include "ui/style.h"

namespace vm::gui {

namespace {

// The text column runs from TextLeft to 36 px short of the right edge: 480 − 132 − 36 = 312 px
// wide.
constexpr int Width = 480;
constexpr int TextLeft = 132;
constexpr int TextTop = 72;
constexpr int InsiderSound = 115;

// A function-local static, so the opener is empty until Set_stock_desk_opener fills it, and it is
// shared by every insider window.
StockDeskOpener& Opener() {
    static StockDeskOpener opener;
    return opener;
}

// Plain text, so the tip's words are never read as markup; the labels are word-wrapped and centred
// in the text column.
QLabel* Text_label(QWidget* parent, const char* name, const std::string& text, const QFont& font) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignCenter);
    l->setFont(font);
    l->setStyleSheet(QStringLiteral("color: rgb(89,51,9); background: transparent;"));
    l->setText(QString::fromStdString(text));
    return l;
}

}  // namespace

void Set_stock_desk_opener(StockDeskOpener opener) { Opener() = std::move(opener); }

InsiderWindow::InsiderWindow(Services& services, const Table::InsiderTip& tip, std::function<void()> computer_trade,
                             QWidget* parent)
    : SkinnedDialog(parent, QStringLiteral("Insider Information"), 40), services_(services), tip_(tip),
      computer_trade_(std::move(computer_trade)) {
    Set_help_page(this, "squares.html#insider");
    title_font_ = Sans(19, QFont::Bold);
    // The notice and the rumour get the same rectangle, tall enough for the taller of the two at
    // this width and never under 84 px. Only one of them shows at a time, so switching needs no
    // new layout.
    const int text_w = Width - TextLeft - 36;
    notice_ = Text_label(this, "Label3", tip.notice, Sans(14, QFont::Bold));
    rumour_ = Text_label(this, "Label2", tip.rumour, Serif(16, QFont::Bold));
    rumour_->setStyleSheet(QStringLiteral("color: rgb(40,34,60); background: transparent;"));
    const int text_h = std::max({84, notice_->heightForWidth(text_w), rumour_->heightForWidth(text_w)});
    notice_->setGeometry(TextLeft, TextTop, text_w, text_h);
    rumour_->setGeometry(TextLeft, TextTop, text_w, text_h);
    rumour_->hide();
    // The paper note reaches 10 px past the text on each side, 20 px above it and 10 px below it.
    note_ = QRectF(TextLeft - 10, TextTop - 20, text_w + 20, text_h + 30);
    // OK sits 24 px under the text, and the window ends 22 px under the 34 px buttons. For
    // example, text_h = 84 gives ok_y_ = 180 and a height of 236.
    ok_y_ = TextTop + text_h + 24;
    setFixedSize(Width, ok_y_ + 34 + 22);

    ok_ = new PictureButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("ok"));
    // Until the rumour shows, OK is alone and centred: (480 − 104) / 2 = 188.
    ok_->setGeometry((Width - 104) / 2, ok_y_, 104, 34);
    trade_ = new PictureButton(QStringLiteral("Stock market"), art::Icon::StockMarket, this);
    trade_->setObjectName(QStringLiteral("trade"));
    trade_->setGeometry(Width / 2 + 8, ok_y_, 170, 34);
    trade_->hide();
    QObject::connect(ok_, &QAbstractButton::clicked, this, [this] { Press_ok(); });
    QObject::connect(trade_, &QAbstractButton::clicked, this, [this] { Trade(); });

    computer_.setSingleShot(true);
    QObject::connect(&computer_, &QTimer::timeout, this, [this] { Computer_step(); });
    // A computer seat keeps OK disabled until its trade has run. A person with no notice sees the
    // rumour at once. Otherwise the notice shows first and the first OK reveals the rumour.
    if (tip.computer) ok_->setEnabled(false);
    else if (tip.notice.empty()) Show_rumour();
}

void InsiderWindow::paint_content(QPainter& p) {
    art::Event_icon(p, QRectF(26, 58, 88, 88), art::Event::InsiderTip);
    // The folded note is drawn only behind the rumour, never behind the notice.
    if (!rumour_shown_) return;
    // The rumour on a folded note.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawRoundedRect(note_.translated(2, 3), 4, 4);
    QLinearGradient paper(note_.topLeft(), note_.bottomRight());
    paper.setColorAt(0, QColor(255, 252, 228));
    paper.setColorAt(1, QColor(240, 228, 180));
    p.setPen(QPen(QColor(170, 135, 70), 1));
    p.setBrush(paper);
    p.drawRoundedRect(note_, 4, 4);
    p.setPen(QPen(QColor(178, 38, 36, 150), 1.2));
    p.setFont(Sans(10, QFont::Bold));
    p.drawText(note_.adjusted(0, 4, -10, 0), Qt::AlignRight | Qt::AlignTop, QStringLiteral("CONFIDENTIAL"));
    p.restore();
}

void InsiderWindow::showEvent(QShowEvent* ev) {
    SkinnedDialog::showEvent(ev);
    services_.Sound(InsiderSound);
    // traded_ keeps a second showing from running the computer's trade again.
    if (tip_.computer && !traded_) computer_.start(Scaled_ms(tip_.computer_delay_ms));
    if (ok_->isEnabled()) ok_->setFocus();
}

void InsiderWindow::Show_rumour() {
    rumour_shown_ = true;
    notice_->hide();
    rumour_->show();
    // OK moves left of the centre and the trade button right of it, 16 px apart: OK spans 100–204
    // and the trade button 220–390.
    ok_->setGeometry(Width / 2 - 8 - 104 - 28, ok_y_, 104, 34);
    trade_->setGeometry(Width / 2 - 8 - 28 + 16, ok_y_, 170, 34);
    trade_->show();
    ok_->setFocus();
    update();
}

void InsiderWindow::Computer_step() {
    // The first timeout runs the trade and restarts the timer for OkAfterTradeMs. The second
    // timeout presses OK.
    if (!traded_) {
        traded_ = true;
        computer_trade_();
        ok_->setEnabled(true);
        computer_.start(Scaled_ms(OkAfterTradeMs));
        return;
    }
    Press_ok();
}

void InsiderWindow::keyPressEvent(QKeyEvent* ev) {
    if (Ok_key(ev)) {
        Press_ok();
        ev->accept();
        return;
    }
    SkinnedDialog::keyPressEvent(ev);
}

void InsiderWindow::Press_ok() {
    // pressed_ stops a key and the computer timer from accepting twice. A disabled OK, as on a
    // computer seat before its trade, ignores keys as well.
    if (pressed_ || !ok_->isEnabled()) return;
    services_.Sound(ClickSoundNumber);
    // On a person's first press while the notice shows, OK reveals the rumour instead of closing.
    if (!tip_.computer && !rumour_shown_) {
        Show_rumour();
        return;
    }
    pressed_ = true;
    // Stopping the timer keeps a pending computer press from firing after the window has accepted.
    computer_.stop();
    accept();
}

void InsiderWindow::Trade() {
    // The trade button does nothing before the rumour shows or once OK has been pressed.
    if (!rumour_shown_ || pressed_) return;
    services_.Sound(ClickSoundNumber);
    if (Opener()) Opener()(services_, tip_.company, this);
    else MessageWindow::Show(services_, QString::fromStdString(TurnFlow::Desk_not_open_text(1)), {}, this);
}

}  // namespace vm::gui
