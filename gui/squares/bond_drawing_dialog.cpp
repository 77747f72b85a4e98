/*
 * Runs the bond drawing as a timed animation. The constructor lays out the text, one name label
 * and one hidden result label per winner, and the OK button, and showEvent starts the single-shot
 * tick timer. Each Advance either shows a random candidate in the current slot and re-arms the
 * timer, or hands over to Fix_slot, which puts the engine's number in the slot and moves to the
 * next one. After the tenth slot the results appear, and Press, which only hurries the drawing
 * until then, closes the window. paint_content reads shown_, fixed_ and slot_ to colour each slot.
 */
#include "squares/bond_drawing_dialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QRandomGenerator>

#include "app/services.h"
#include "app/time_scale.h"
#include "help/help.h"
#include "ui/art.h"
#include "ui/picture_button.h"
#include "ui/sound_player.h"
#include "ui/style.h"

namespace vm::gui {

namespace {

constexpr int Width = 520;
constexpr int SlotW = 80;
constexpr int SlotH = 36;
constexpr int SlotGap = 12;
// The slots' first row starts here; the second row follows one slot height plus SlotGap lower
// (194).
constexpr int SlotsTop = 146;
constexpr int RowH = 24;
constexpr int BondsSound = 103;

// Plain text, so names and amounts from the table are never read as rich-text markup.
QLabel* Text_label(QWidget* parent, const QString& name, const std::string& text, const QFont& font,
                   Qt::Alignment align = Qt::AlignCenter) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setAlignment(align);
    l->setFont(font);
    l->setStyleSheet(QStringLiteral("color: rgb(89,51,9); background: transparent;"));
    l->setText(QString::fromStdString(text));
    return l;
}

}  // namespace

BondDrawingDialog::BondDrawingDialog(Services& services, const Table::BondDrawing& drawing, QWidget* parent)
    : SkinnedDialog(parent, QString::fromStdString(drawing.heading), 40), services_(services), drawing_(drawing) {
    Set_help_page(this, "squares.html#bonddrawing");
    title_font_ = Sans(19, QFont::Bold);
    text_ = Text_label(this, QStringLiteral("lblText"), drawing.text, Sans(14));
    text_->setGeometry(122, 54, Width - 148, 80);

    // 146 + 2 * 36 + 12 + 24 = 254, which is 24 px below the bottom of the second slot row.
    winners_top_ = SlotsTop + 2 * SlotH + SlotGap + 24;
    column_ = Text_label(this, QStringLiteral("lblVinnare"), drawing.column, Sans(15, QFont::Bold));
    column_->setGeometry(30, winners_top_, Width - 60, 22);
    // Winner row i sits at 284 + 24 * i.
    const int rows_top = winners_top_ + 30;
    for (std::size_t i = 0; i < drawing.winners.size(); ++i) {
        const int y = rows_top + int(i) * RowH;
        QLabel* name = Text_label(this, QStringLiteral("lblNamn%1").arg(i + 1), drawing.winners[i].name,
                                  Sans(14, QFont::Bold), Qt::AlignLeft | Qt::AlignVCenter);
        name->setWordWrap(false);
        name->setGeometry(96, y, 200, RowH);
        QLabel* result = Text_label(this, QStringLiteral("lblVinst%1").arg(i + 1), drawing.winners[i].result, Sans(14),
                                    Qt::AlignRight | Qt::AlignVCenter);
        result->setWordWrap(false);
        result->setGeometry(Width - 96 - 180, y, 180, RowH);
        // Results stay hidden until Fix_slot has fixed all ten numbers.
        result->hide();
        names_.push_back(name);
        results_.push_back(result);
    }
    // At least one row's height is kept even with no winners. With three winners, OK sits at 284 +
    // 72 + 16 = 372 and the window is 372 + 56 = 428 px high.
    const int ok_y = rows_top + std::max<int>(1, int(drawing.winners.size())) * RowH + 16;
    setFixedSize(Width, ok_y + 34 + 22);

    // While the numbers are drawn the button hurries the drawing, and says so;
    // once they stand it closes the window.
    ok_ = new PictureButton(finished() ? QStringLiteral("OK") : QStringLiteral("Faster"), this);
    ok_->setObjectName(QStringLiteral("ok"));
    ok_->setGeometry((Width - 104) / 2, ok_y, 104, 34);
    QObject::connect(ok_, &QAbstractButton::clicked, this, [this] { Press(); });

    // Single-shot, because each Advance sets a new wait from Interval_ms before restarting the
    // timer.
    tick_.setSingleShot(true);
    tick_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick_, &QTimer::timeout, this, [this] { Advance(); });
    computer_.setSingleShot(true);
    QObject::connect(&computer_, &QTimer::timeout, this, [this] { Press(); });
}

QString BondDrawingDialog::slot_text(int i) const {
    // Out-of-range indexes and slots still holding 0 (not started) give an empty string, which the
    // painter shows as dots.
    if (i < 0 || i >= 10 || shown_[static_cast<std::size_t>(i)] == 0) return {};
    return QString::number(shown_[static_cast<std::size_t>(i)]);
}

QRectF BondDrawingDialog::Slot_rect(int i) const {
    // The five slots and four gaps are centred: (520 - 448) / 2 = 36. Slot 7 is in row 1 (top 146
    // + 48 = 194) and column 2 (x 36 + 2 * 92 = 220).
    const double left = (Width - (5 * SlotW + 4 * SlotGap)) / 2.0;
    const double top = SlotsTop + (i / 5) * (SlotH + SlotGap);
    return {left + (i % 5) * (SlotW + SlotGap), top, double(SlotW), double(SlotH)};
}

void BondDrawingDialog::paint_content(QPainter& p) {
    // The "bonds" picture: a bond certificate with its seal.
    art::Button_icon(p, QRectF(26, 54, 82, 82), art::Icon::Bonds, colours::Ink);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QFont digits = Mono(22, QFont::Bold);
    p.setFont(digits);
    for (int i = 0; i < 10; ++i) {
        const QRectF r = Slot_rect(i);
        const bool done = i < fixed_;
        // Right after Fix_slot, slot_ already points at the next slot, which still holds 0, so it
        // is drawn idle until its first candidate appears.
        const bool running = i == slot_ && !done && shown_[static_cast<std::size_t>(i)] != 0;
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        if (done) {
            g.setColorAt(0, QColor(255, 240, 170));
            g.setColorAt(1, QColor(214, 164, 56));
        } else if (running) {
            g.setColorAt(0, QColor(70, 60, 52));
            g.setColorAt(1, QColor(34, 28, 24));
        } else {
            g.setColorAt(0, QColor(236, 226, 202));
            g.setColorAt(1, QColor(214, 200, 168));
        }
        p.setPen(QPen(done ? colours::BrassDark : colours::Mahogany, done ? 1.6 : 1.2));
        p.setBrush(g);
        p.drawRoundedRect(r, 6, 6);
        const QString text = slot_text(i);
        p.setPen(done ? QColor(60, 34, 8) : running ? QColor(250, 226, 150) : QColor(170, 150, 116));
        p.drawText(r, Qt::AlignCenter, text.isEmpty() ? QStringLiteral("····") : text);
    }
    // The line under the column heading and the seats' colours.
    p.setPen(QPen(QColor(170, 135, 70, 170), 1));
    p.drawLine(QPointF(90, winners_top_ + 25), QPointF(Width - 90, winners_top_ + 25));
    const Game& g = services_.engine.game;
    for (std::size_t i = 0; i < drawing_.winners.size(); ++i) {
        const int seat = drawing_.winners[i].seat;
        // A seat outside 1..Seats gets no colour dot, since it indexes PlayerColour.
        if (seat < 1 || seat > Seats) continue;
        const QRect r = names_[i]->geometry();
        p.setPen(QPen(colours::Mahogany, 1));
        p.setBrush(Seat_colour(g.PlayerColour[seat]));
        p.drawEllipse(QPointF(r.left() - 14, r.center().y() + 0.5), 6, 6);
    }
    p.restore();
}

void BondDrawingDialog::showEvent(QShowEvent* ev) {
    SkinnedDialog::showEvent(ev);
    ok_->setFocus();
    if (!finished()) tick_.start(Scaled_ms(FirstTickMs));
}

void BondDrawingDialog::Advance() {
    // Neither a late timer nor a direct call does anything once the drawing is over or OK has
    // closed it.
    if (finished() || pressed_) return;
    // Advance is public and can run before the timer fires; stopping it here prevents a second
    // tick for the same step.
    tick_.stop();
    ++tick_count_;
    // tick_count_ is reset in Fix_slot, so the sound plays at the first tick of every slot.
    if (tick_count_ == 1) services_.Sound(BondsSound);
    // Normally the slot is fixed at tick 20; once hurried, it is fixed at whatever tick comes
    // next.
    if (hurried_ || tick_count_ >= FixTick) {
        Fix_slot();
        return;
    }
    // A candidate for the slot: only a picture of the drawing, the winning
    // numbers are the engine's.
    shown_[static_cast<std::size_t>(slot_)] = 1000 + static_cast<int>(QRandomGenerator::global()->bounded(1000));
    update();
    // The waits grow: tick 1 waits 22 ms, tick 14 waits 48 ms, tick 15 waits 75 ms and tick 19
    // waits 95 ms.
    tick_.start(Scaled_ms(Interval_ms(tick_count_)));
}

void BondDrawingDialog::Fix_slot() {
    shown_[static_cast<std::size_t>(slot_)] = drawing_.numbers[static_cast<std::size_t>(slot_)];
    ++fixed_;
    ++slot_;
    tick_count_ = 0;
    update();
    // Until all ten are fixed, the next slot begins after NextSlotMs.
    if (!finished()) {
        tick_.start(Scaled_ms(NextSlotMs));
        return;
    }
    for (QLabel* r : results_) r->show();
    ok_->setText(QStringLiteral("OK"));
    // Only a computer seat gets the automatic OK, and only once the numbers all stand.
    if (drawing_.computer) computer_.start(Scaled_ms(ComputerMs));
}

void BondDrawingDialog::keyPressEvent(QKeyEvent* ev) {
    if (Ok_key(ev)) {
        Press();
        ev->accept();
        return;
    }
    SkinnedDialog::keyPressEvent(ev);
}

void BondDrawingDialog::Press() {
    // pressed_ makes the computer timer and a user's key or click close the window only once.
    if (pressed_) return;
    services_.Sound(ClickSoundNumber);
    // While drawing, every press clicks but only marks the drawing hurried; the window stays open.
    if (!finished()) {
        hurried_ = true;
        return;
    }
    pressed_ = true;
    computer_.stop();
    accept();
}

}  // namespace vm::gui
