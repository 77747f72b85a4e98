/*
 * Builds and runs the chance card window. The constructor sizes a word-wrapped label to the card's
 * text and derives the card frame, the OK button's place and the window's height from it.
 * paint_content draws the framed card behind that label, and showEvent plays the card sound and,
 * for a computer card, starts the single-shot timer. A click on OK, the OK keys and the timer all
 * lead to Press, which stops the timer, plays the click and accepts the window only once.
 */
#include "squares/chance_dialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <algorithm>

#include "app/services.h"
#include "app/time_scale.h"
#include "help/help.h"
#include "ui/art.h"
#include "ui/picture_button.h"
#include "ui/sound_player.h"
#include "ui/style.h"

namespace vm::gui {

namespace {
constexpr int Width = 440;
constexpr int CardTop = 132;
constexpr int CardPadding = 22;
constexpr int CardSound = 102;  // vellmarkcard
const QColor CardBlue(60, 100, 170);
}  // namespace

ChanceDialog::ChanceDialog(Services& services, const Table::ChanceCard& card, QWidget* parent)
    : SkinnedDialog(parent, QStringLiteral("Vellmark card"), 40), services_(services), card_(card) {
    Set_help_page(this, "squares.html#card");
    title_font_ = Sans(19, QFont::Bold);
    text_ = new QLabel(this);
    text_->setObjectName(QStringLiteral("lblText"));
    text_->setTextFormat(Qt::PlainText);
    text_->setWordWrap(true);
    text_->setAlignment(Qt::AlignCenter);
    text_->setFont(Sans(15));
    text_->setStyleSheet(QStringLiteral("color: rgb(40,36,60); background: transparent;"));
    text_->setText(QString::fromStdString(card.text));
    const int card_w = Width - 56;
    const int text_w = card_w - 2 * CardPadding;
    // The text area is at least 72 px tall and grows with longer text, measured at the padded
    // width: 440 - 56 - 2 × 22 = 340 px.
    const int text_h = std::max(72, text_->heightForWidth(text_w));
    // The frame is the text height plus padding on both sides, less 4: with text_h 72 it is 72 +
    // 44 - 4 = 112 px, so its bottom is at 132 + 112 = 244.
    card_rect_ = QRectF(28, CardTop, card_w, text_h + 2 * CardPadding - 4);
    text_->setGeometry(28 + CardPadding, CardTop + CardPadding - 2, text_w, text_h);
    // OK sits 18 px below the card and the window adds the 34 px button and a 22 px margin: card
    // bottom 244 gives ok_y 262 and a height of 318.
    const int ok_y = int(card_rect_.bottom()) + 18;
    setFixedSize(Width, ok_y + 34 + 22);

    ok_ = new PictureButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("ok"));
    ok_->setGeometry((Width - 104) / 2, ok_y, 104, 34);
    QObject::connect(ok_, &QAbstractButton::clicked, this, [this] { Press(); });
    computer_.setSingleShot(true);
    QObject::connect(&computer_, &QTimer::timeout, this, [this] { Press(); });
}

void ChanceDialog::paint_content(QPainter& p) {
    // The "vellmarkcard" picture above the card itself.
    art::Event_icon(p, QRectF(Width / 2.0 - 38, 52, 76, 76), art::Event::ChanceCard);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 50));
    // The shadow, offset by 2 and 3 px, is drawn first so the card covers all of it except its
    // lower right edge.
    p.drawRoundedRect(card_rect_.translated(2, 3), 10, 10);
    p.setPen(QPen(QColor(30, 50, 90), 1.5));
    p.setBrush(CardBlue);
    p.drawRoundedRect(card_rect_, 10, 10);
    QLinearGradient paper(card_rect_.topLeft(), card_rect_.bottomLeft());
    paper.setColorAt(0, QColor(253, 250, 240));
    paper.setColorAt(1, QColor(240, 232, 212));
    p.setBrush(paper);
    p.setPen(QPen(QColor(30, 50, 90), 1));
    const QRectF inner = card_rect_.adjusted(7, 7, -7, -7);
    p.drawRoundedRect(inner, 6, 6);
    p.setPen(QPen(QColor(60, 100, 170, 120), 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(inner.adjusted(4, 4, -4, -4), 4, 4);
    p.restore();
}

void ChanceDialog::showEvent(QShowEvent* ev) {
    SkinnedDialog::showEvent(ev);
    services_.Sound(CardSound);
    // Only a computer card starts the timer, and its delay passes through Scaled_ms.
    if (card_.computer) computer_.start(Scaled_ms(ComputerMs));
    ok_->setFocus();
}

void ChanceDialog::keyPressEvent(QKeyEvent* ev) {
    if (Ok_key(ev)) {
        Press();
        ev->accept();
        return;
    }
    SkinnedDialog::keyPressEvent(ev);
}

void ChanceDialog::Press() {
    // The guard makes a later timer timeout or repeated key press do nothing, so the click and
    // accept happen once.
    if (pressed_) return;
    pressed_ = true;
    computer_.stop();
    services_.Sound(ClickSoundNumber);
    accept();
}

}  // namespace vm::gui
