/*
 * Builds the visitor's-fee window. The constructor stacks the labels from the top and sizes the
 * window by whether there are buildings and how many symbol rows there are. showEvent plays the
 * opening sound and starts either the count or, with no buildings, the computer's timer. Each
 * Advance_count lights one more symbol and re-arms the count timer until the nights are passed;
 * then it shows the cost. paint_content redraws the bell and the symbols from lit_, and every way
 * of closing goes through Press, which acts only once.
 */
#include "squares/rent_dialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "app/services.h"
#include "app/time_scale.h"
#include "help/help.h"
#include "squares/rent.h"
#include "ui/art.h"
#include "ui/picture_button.h"
#include "ui/sound_player.h"
#include "ui/style.h"

namespace vm::gui {

namespace {

constexpr int Width = 500;
// The text column starts right of the bell picture, which paint_content draws from x 24 to 120.
constexpr int TextLeft = 134;
// Distance between symbol centres, both across a row and from one row to the next.
constexpr double SymbolStep = 50;
constexpr double SymbolRadius = 19;
constexpr int PaySound = 119;
constexpr int NoPaySound = 118;

// Plain text keeps the table's strings from being read as rich text. The transparent background
// lets the skinned dialog's painting show behind the label.
QLabel* Text_label(QWidget* parent, const char* name, const std::string& text, const QFont& font,
                   const QColor& colour = colours::Ink) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignCenter);
    l->setFont(font);
    l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colour.name()));
    l->setText(QString::fromStdString(text));
    return l;
}

// The "payvisit" picture: the reception bell of the site's business on its
// counter, with a room key beside it, in a box of 100 × 100 units.
void Reception_bell(QPainter& p, const QRectF& box) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(box.topLeft());
    p.scale(box.width() / 100.0, box.height() / 100.0);
    const QColor outline(40, 26, 14);
    // The counter.
    QLinearGradient counter(0, 76, 0, 96);
    counter.setColorAt(0, QColor(150, 96, 52));
    counter.setColorAt(1, QColor(88, 52, 24));
    p.setPen(QPen(outline, 1.6));
    p.setBrush(counter);
    p.drawRoundedRect(QRectF(2, 76, 96, 18), 4, 4);
    // The room key on its tag, lying on the counter.
    p.save();
    p.translate(78, 70);
    p.rotate(-18);
    p.setBrush(QColor(176, 40, 40));
    p.drawRoundedRect(QRectF(-9, -16, 18, 24), 5, 5);
    p.setPen(QColor(255, 240, 210));
    QFont f = Serif(12, QFont::Bold);
    // A pixel size is set, so the digit is 12 units tall in the scaled space whatever the font's
    // point size.
    f.setPixelSize(12);
    p.setFont(f);
    p.drawText(QRectF(-9, -14, 18, 20), Qt::AlignCenter, QStringLiteral("7"));
    p.restore();
    // The bell: its base, its dome and the knob.
    QLinearGradient gold(0, 30, 0, 74);
    gold.setColorAt(0, QColor(255, 238, 160));
    gold.setColorAt(0.5, QColor(222, 172, 60));
    gold.setColorAt(1, QColor(150, 100, 24));
    p.setPen(QPen(outline, 1.8));
    p.setBrush(QColor(60, 50, 44));
    p.drawEllipse(QRectF(6, 66, 66, 12));
    QPainterPath dome;
    dome.moveTo(12, 70);
    dome.cubicTo(12, 44, 26, 32, 39, 32);
    dome.cubicTo(52, 32, 66, 44, 66, 70);
    dome.closeSubpath();
    p.setBrush(gold);
    p.drawPath(dome);
    p.drawRect(QRectF(36, 24, 6, 8));
    p.drawEllipse(QRectF(31, 16, 16, 9));
    p.setPen(QPen(QColor(255, 255, 240, 190), 2.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Qt arc angles are in sixteenths of a degree. This is a highlight running from 100° to 155°
    // on the dome.
    p.drawArc(QRectF(19, 38, 34, 50), 100 * 16, 55 * 16);
    // The ring of the bell.
    p.setPen(QPen(QColor(150, 100, 24, 200), 1.4, Qt::SolidLine, Qt::RoundCap));
    // Three ring arcs, each 5 units further right and wider than the one before.
    for (int i = 0; i < 3; ++i) p.drawArc(QRectF(46 + i * 5, 8 + i * 2, 14 + i * 8, 16 + i * 6), 20 * 16, 50 * 16);
    p.restore();
}

}  // namespace

RentDialog::RentDialog(Services& services, const Table::RentVisit& visit, QWidget* parent)
    : SkinnedDialog(parent, QStringLiteral("Visitor's fee"), 40), services_(services), visit_(visit) {
    Set_help_page(this, "sites.html#fee");
    title_font_ = Sans(19, QFont::Bold);
    // 500 − 134 − 26 = 340 pixels of text width.
    const int text_w = Width - TextLeft - 26;
    welcome_ = Text_label(this, "lblVälkommen", visit.welcome_text, Sans(17, QFont::Bold));
    welcome_->setGeometry(TextLeft, 52, text_w, 48);
    owner_ = Text_label(this, "lblÄgare", visit.owner_text, Sans(13));
    owner_->setGeometry(TextLeft, 102, text_w, 20);
    nights_ = Text_label(this, "lblNätter", visit.nights_text, Sans(13));
    nights_->setGeometry(TextLeft, 124, text_w, 20);

    symbols_top_ = 160;
    double y = symbols_top_;
    no_fee_ = Text_label(this, "lblIngenAvgift", visit.no_fee_text, Sans(16, QFont::Bold), QColor(150, 36, 30));
    cost_caption_ = Text_label(this, "lblKostnad", visit.cost_caption, Sans(13));
    cost_ = Text_label(this, "lblAvgift", visit.cost_text, Sans(21, QFont::Bold));
    // The cost stays hidden until Advance_count has passed the last night.
    cost_caption_->hide();
    cost_->hide();
    // Without buildings the no-fee text takes the place of the symbols: y = 160 + 66 = 226.
    if (visit.no_buildings) {
        no_fee_->setGeometry(30, int(y), Width - 60, 52);
        y += 52 + 14;
    } else {
        no_fee_->hide();
        // Example: 6 symbols, 3 per row give 2 rows, so y = 160 + 100 + 6 = 266. The caption sits
        // at 266, the cost at 286, and y ends at 330.
        y += Rows() * SymbolStep + 6;
        cost_caption_->setGeometry(30, int(y), Width - 60, 20);
        cost_->setGeometry(30, int(y) + 20, Width - 60, 32);
        y += 20 + 32 + 12;
    }
    const int ok_y = std::max(int(y), 168);
    // 34 for the button and 22 of margin under it.
    setFixedSize(Width, ok_y + 34 + 22);

    ok_ = new PictureButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("ok"));
    ok_->setGeometry((Width - 104) / 2, ok_y, 104, 34);
    QObject::connect(ok_, &QAbstractButton::clicked, this, [this] { Press(); });

    count_.setSingleShot(true);
    // A precise timer, so each night's interval fires close to its scaled length.
    count_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&count_, &QTimer::timeout, this, [this] { Advance_count(); });
    computer_.setSingleShot(true);
    // The computer's timer closes the window the same way the OK button does.
    QObject::connect(&computer_, &QTimer::timeout, this, [this] { Press(); });
}

int RentDialog::Rows() const {
    // Ceiling division: 7 symbols at 3 per row give 3 rows. Zero or negative counts give no rows.
    if (visit_.symbols <= 0 || visit_.symbols_per_row <= 0) return 0;
    return (visit_.symbols + visit_.symbols_per_row - 1) / visit_.symbols_per_row;
}

QPointF RentDialog::symbol_centre(int i) const {
    // The floor of 1 avoids a division by zero when symbols_per_row is 0.
    const int per_row = std::max(1, visit_.symbols_per_row);
    const int row = i / per_row;
    const int col = i % per_row;
    // The last row may be shorter and is centred on its own. Example: 5 symbols, 3 per row, i = 4
    // → row 1, col 1, in_row 2, x0 = 250 − 25 = 225, centre (275, 235).
    const int in_row = std::min(per_row, visit_.symbols - row * per_row);
    const double x0 = Width / 2.0 - (in_row - 1) * SymbolStep / 2;
    return {x0 + col * SymbolStep, symbols_top_ + SymbolStep / 2 + row * SymbolStep};
}

void RentDialog::paint_content(QPainter& p) {
    Reception_bell(p, QRectF(24, 52, 96, 96));
    if (visit_.no_buildings) return;
    // A tray under the symbols.
    const int rows = Rows();
    const int per_row = std::max(1, visit_.symbols_per_row);
    // The tray is as wide as a full row even when the last row is short, with 8 pixels of padding
    // on each side.
    const double tray_w = per_row * SymbolStep + 16;
    const QRectF tray(Width / 2.0 - tray_w / 2, symbols_top_ - 2, tray_w, rows * SymbolStep + 4);
    p.setPen(QPen(QColor(170, 135, 70, 170), 1));
    p.setBrush(QColor(255, 250, 236, 120));
    p.drawRoundedRect(tray, 8, 8);
    // A symbol not yet counted is pale: the bright picture faded, under its outline.
    auto symbol = [&](QPointF c, bool filled) {
        // Stars for a service company, otherwise coins drawn at 0.9 of the radius.
        if (visit_.service) art::Star(p, c, SymbolRadius, filled);
        else art::Coin(p, c, SymbolRadius * 0.9, filled);
    };
    for (int i = 0; i < visit_.symbols; ++i) {
        if (i < lit_) {
            symbol(symbol_centre(i), true);
            continue;
        }
        // A pale symbol is the filled picture at 30% opacity with its outline drawn over it at
        // full opacity.
        p.setOpacity(0.3);
        symbol(symbol_centre(i), true);
        p.setOpacity(1);
        symbol(symbol_centre(i), false);
    }
}

void RentDialog::showEvent(QShowEvent* ev) {
    SkinnedDialog::showEvent(ev);
    ok_->setFocus();
    if (visit_.no_buildings) {
        services_.Sound(NoPaySound);
        // Without buildings there is no count, so the computer's timer starts at once.
        if (visit_.computer) computer_.start(Scaled_ms(visit_.computer_delay_ms));
        return;
    }
    services_.Sound(PaySound);
    count_.start(Scaled_ms(visit_.first_count_ms));
}

void RentDialog::Advance_count() {
    // A tick after the count has ended or after OK does nothing. This matters because the method
    // is public and may be called without the timer.
    if (counted_ || pressed_) return;
    // Stopping first means a direct call cannot be followed by a still-pending tick.
    count_.stop();
    ++counter_;
    // Ticks 1..nights each light one symbol; the tick after that ends the count. Example, 2
    // nights: lit 1, lit 2, then the cost. With 0 nights the first tick shows the cost. lit_ never
    // exceeds symbols.
    if (counter_ <= visit_.nights) {
        lit_ = std::min(counter_, visit_.symbols);
        update();
        // The wait before the next tick comes from Night_count_interval_ms for this counter value,
        // scaled like every other delay.
        count_.start(Scaled_ms(Night_count_interval_ms(visit_, counter_)));
        return;
    }
    counted_ = true;
    cost_caption_->show();
    cost_->show();
    if (visit_.computer) computer_.start(Scaled_ms(visit_.computer_delay_ms));
}

void RentDialog::keyPressEvent(QKeyEvent* ev) {
    // Keys accepted by Ok_key close the window like OK. Other keys go to the base dialog.
    if (Ok_key(ev)) {
        Press();
        ev->accept();
        return;
    }
    SkinnedDialog::keyPressEvent(ev);
}

void RentDialog::Press() {
    // The button, the keys and the computer's timer can all reach Press. Only the first call plays
    // the click and accepts.
    if (pressed_) return;
    pressed_ = true;
    // Both timers are stopped so neither fires after the dialog has been accepted.
    count_.stop();
    computer_.stop();
    services_.Sound(ClickSoundNumber);
    accept();
}

}  // namespace vm::gui
