/*
 * Draws the board's side panels in design units on a shared card look. Paint_card gives the
 * shadow, the cream body and the optional dark title band. Figure right-aligns numbers and shrinks
 * them to fit their box. SeatPanel shows one seat's name, markers and money, folded to a summary
 * or opened to the detail rows. IndicatorPanel and TopMoversPanel keep copies of the rows they are
 * given and repaint from those copies.
 */
#include "board/panels.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include "ui/art.h"
#include "ui/style.h"

namespace vm::gui {

namespace {

// Draws a figure right-aligned in `box`, shrinking the font when it is too wide.
void Figure(QPainter& p, const QRectF& box, const QString& text, double px, int weight, const QColor& colour) {
    QFont f = Sans(px, weight);
    double k = 1;
    const double need = QFontMetricsF(f).horizontalAdvance(text);
    // Wide text is scaled down to the box. For example, text needing 60 units in a 40-unit box
    // gets k = 0.67. Guarding `need > 0` keeps empty text from dividing by zero.
    if (need > box.width() && need > 0) k = box.width() / need;
    p.save();
    p.setPen(colour);
    p.setFont(f);
    p.translate(box.right(), box.center().y());
    p.scale(k, k);
    // After the translation to the box's right centre and the scale, a rectangle box.width()/k
    // wide ends exactly on the box's right edge.
    p.drawText(QRectF(-box.width() / k, -box.height() / 2, box.width() / k, box.height()), Qt::AlignRight | Qt::AlignVCenter, text);
    p.restore();
}

void Caption(QPainter& p, const QRectF& box, const QString& text, double px = 9.5) {
    p.setPen(colours::InkSoft);
    p.setFont(Sans(px));
    p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, text);
}

}  // namespace

void Paint_card(QPainter& p, const QRectF& r, const QString& title) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 70));
    // The shadow is the card's shape offset down and right in translucent black, drawn before the
    // body.
    p.drawRoundedRect(r.translated(1.5, 2), 7, 7);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(251, 245, 228));
    g.setColorAt(1, QColor(236, 222, 188));
    p.setPen(QPen(colours::BrassDark, 1.2));
    p.setBrush(g);
    // The body is inset by half the 1.2-unit pen, so its outline stays inside `r`.
    p.drawRoundedRect(r.adjusted(0.6, 0.6, -0.6, -0.6), 7, 7);
    if (!title.isEmpty()) {
        const QRectF band(r.left() + 0.6, r.top() + 0.6, r.width() - 1.2, 21);
        QPainterPath clip;
        clip.addRoundedRect(r.adjusted(0.6, 0.6, -0.6, -0.6), 7, 7);
        // The band is clipped to the card's rounded outline, so its top corners follow the card.
        // Clipping ends before the rule and title so they are not cut.
        p.setClipPath(clip);
        QLinearGradient b(band.topLeft(), band.bottomLeft());
        b.setColorAt(0, QColor(112, 74, 38));
        b.setColorAt(1, colours::Mahogany);
        p.setPen(Qt::NoPen);
        p.setBrush(b);
        p.drawRect(band);
        p.setClipping(false);
        p.setPen(QPen(colours::Brass, 1));
        p.drawLine(band.bottomLeft(), band.bottomRight());
        p.setPen(colours::BrassLight);
        p.setFont(Serif(13, QFont::Bold));
        p.drawText(band.adjusted(9, 0, -9, 0), Qt::AlignLeft | Qt::AlignVCenter, title);
    }
    p.restore();
}

// ---- seat panel ----

SeatPanel::SeatPanel(int seat, QWidget* parent) : DesignWidget(QSizeF(Width, CollapsedHeight), parent), seat_(seat) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::ClickFocus);
}

void SeatPanel::Set_content(const Content& c) {
    content_ = c;
    update();
}

void SeatPanel::Set_expanded(bool expanded) {
    expanded_ = expanded;
    // Only the design size changes here. A repaint with the other layout follows from that size
    // change.
    set_design_size(QSizeF(Width, design_height()));
}

void SeatPanel::Set_dice(bool on) {
    // The marker setters repaint only when the value actually changes.
    if (dice_ != on) {
        dice_ = on;
        update();
    }
}
void SeatPanel::Set_prison(bool on) {
    if (prison_ != on) {
        prison_ = on;
        update();
    }
}
void SeatPanel::Set_mayor(bool on) {
    if (mayor_ != on) {
        mayor_ = on;
        update();
    }
}

void SeatPanel::mouseReleaseEvent(QMouseEvent* ev) {
    // A click counts only when the left button is released inside the panel, so dragging off
    // cancels it.
    if (ev->button() == Qt::LeftButton && rect().contains(ev->position().toPoint()) && on_clicked) on_clicked(seat_);
}

void SeatPanel::paint_design(QPainter& p) {
    const QRectF r(0, 0, Width, design_height());
    Paint_card(p, r.adjusted(0, 0, -2, -2), {});
    // A seat without a valid colour is drawn in grey.
    const QColor colour = content_.colour.isValid() ? content_.colour : QColor(160, 160, 160);
    // The seat's colour along the left edge and as a wash behind the name.
    p.save();
    QPainterPath clip;
    clip.addRoundedRect(r.adjusted(0.6, 0.6, -2.6, -2.6), 7, 7);
    p.setClipPath(clip);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRect(QRectF(0, 0, 7, r.height()));
    QLinearGradient wash(0, 0, Width, 0);
    QColor a = colour;
    // A focused panel gets a stronger wash (alpha 120, against 80).
    a.setAlpha(hasFocus() ? 120 : 80);
    QColor b = colour;
    b.setAlpha(0);
    wash.setColorAt(0, a);
    wash.setColorAt(1, b);
    p.setBrush(wash);
    p.drawRect(QRectF(7, 0, Width, 31));
    p.restore();
    p.setPen(QPen(QColor(40, 30, 20, 90), 0.8));
    p.drawLine(QPointF(7, 0.6), QPointF(7, r.height() - 2.6));

    if (content_.token > 0) art::Token(p, QRectF(12, 2, 27, 27), content_.token, colour, false);
    // Markers from the right: person or computer, whose turn, the mayor, prison.
    double x = Width - 26;
    // Markers are placed right to left, each 18 units square, 22 units apart. The person or
    // computer marker always comes first; the die, the mayor's hat and the bars follow only when
    // set.
    auto marker = [&](auto draw) {
        draw(QRectF(x, 6, 18, 18));
        x -= 22;
    };
    marker([&](QRectF box) {
        content_.computer ? art::Computer(p, box, QColor(180, 188, 200)) : art::Person(p, box, colour.lighter(110));
    });
    if (dice_) marker([&](QRectF box) { art::Die(p, box, 5); });
    if (mayor_) marker([&](QRectF box) { art::Mayor_hat(p, box); });
    if (prison_) marker([&](QRectF box) { art::Prison_bars(p, box); });

    p.setPen(colours::Mahogany);
    QFont nf = Sans(14, QFont::Bold);
    p.setFont(nf);
    // The name ends 8 units before the leftmost marker. With only the person marker, x is Width−48
    // here, so the name ends at Width−34, and the marker starts at Width−26.
    const QRectF name_box(44, 3, x + 18 - 48, 25);
    p.drawText(name_box, Qt::AlignLeft | Qt::AlignVCenter, QFontMetricsF(nf).elidedText(content_.name, Qt::ElideRight, name_box.width()));
    p.setPen(QPen(QColor(170, 135, 70, 160), 0.8));
    p.drawLine(QPointF(10, 31.5), QPointF(Width - 10, 31.5));

    const auto& m = content_.money;
    const auto q = [](const std::string& s) { return QString::fromStdString(s); };
    if (!expanded_) {
        const double row = 16.5, y0 = 34;
        const QRectF left(14, y0, 112, row), right(136, y0, 108, row);
        Caption(p, left, QStringLiteral("Cash"));
        // The summary figures are read from fixed slots: 0 cash, 1 assets, 2 loans, 3 net worth.
        // Each figure starts after its caption.
        Figure(p, left.adjusted(28, 0, 0, 0), q(m.summary[0]), 11.5, QFont::Bold, colours::Mahogany);
        Caption(p, right, QStringLiteral("Net worth"));
        Figure(p, right.adjusted(50, 0, 0, 0), q(m.summary[3]), 11.5, QFont::Bold, colours::Mahogany);
        Caption(p, left.translated(0, row), QStringLiteral("Assets"));
        Figure(p, left.translated(0, row).adjusted(34, 0, 0, 0), q(m.summary[1]), 11.5, QFont::DemiBold, colours::Walnut);
        Caption(p, right.translated(0, row), QStringLiteral("Loans"));
        Figure(p, right.translated(0, row).adjusted(34, 0, 0, 0), q(m.summary[2]), 11.5, QFont::DemiBold, colours::Walnut);
        Caption(p, QRectF(14, y0 + 2 * row, 60, row), QStringLiteral("Salary"), 9);
        Figure(p, QRectF(50, y0 + 2 * row, 76, row), q(m.salary), 9.5, QFont::Normal, colours::InkSoft);
        // The fold mark: the panel opens on a click.
        p.setPen(QPen(colours::BrassDark, 1.2));
        // The chevron points down when the panel is folded and up when it is opened.
        p.drawPolyline(QPolygonF({{Width - 20, y0 + 2 * row + 6}, {Width - 16, y0 + 2 * row + 10}, {Width - 12, y0 + 2 * row + 6}}));
    } else {
        const double row = 15.4, y0 = 35;
        for (int i = 0; i < 7; ++i) {
            const QRectF line(14, y0 + i * row, Width - 30, row);
            // The seventh detail row is set apart by a rule above it and drawn heavier and darker.
            if (i == 6) {
                p.setPen(QPen(QColor(170, 135, 70, 180), 0.8));
                p.drawLine(QPointF(14, line.top() + 0.5), QPointF(Width - 16, line.top() + 0.5));
            }
            Caption(p, line, QString::fromLatin1(views::MoneyPanelCaptions[static_cast<std::size_t>(i)]), 10);
            Figure(p, line.adjusted(70, 0, 0, 0), q(m.detail[static_cast<std::size_t>(i)]), 11.5, i == 6 ? QFont::Black : QFont::DemiBold,
                   i == 6 ? colours::Mahogany : colours::Walnut);
        }
        // The salary sits 2 units below the seven rows.
        const QRectF line(14, y0 + 7 * row + 2, Width - 30, row);
        Caption(p, line, QStringLiteral("Salary"), 9);
        Figure(p, line.adjusted(70, 0, 0, 0), q(m.salary), 10, QFont::Normal, colours::InkSoft);
        p.setPen(QPen(colours::BrassDark, 1.2));
        p.drawPolyline(QPolygonF({{Width - 20, 22}, {Width - 16, 18}, {Width - 12, 22}}));
    }
}

// ---- indicator panel ----

IndicatorPanel::IndicatorPanel(QWidget* parent) : DesignWidget(QSizeF(Width, Height), parent) {
    // The captions are filled in at once, so the rows show their names before any data arrives.
    for (int i = 0; i < views::IndicatorRows; ++i) rows_[static_cast<std::size_t>(i)].caption = views::IndicatorCaptions[static_cast<std::size_t>(i)];
}

void IndicatorPanel::Set_rows(const std::array<views::IndicatorRow, views::IndicatorRows>& rows) {
    rows_ = rows;
    update();
}

void IndicatorPanel::Set_change(const std::string& caption, const std::string& change, const std::string& level) {
    const int i = views::Indicator_row_of(caption);
    // A caption that matches no row is ignored.
    if (i < 0) return;
    rows_[static_cast<std::size_t>(i)].change = change;
    rows_[static_cast<std::size_t>(i)].level = level;
    update();
}

void IndicatorPanel::paint_design(QPainter& p) {
    const QRectF r(0, 0, Width, Height);
    Paint_card(p, r.adjusted(0, 0, -2, -2), QStringLiteral("Rates and indices"));
    p.setFont(Sans(8.5, QFont::Bold));
    p.setPen(colours::InkSoft);
    p.drawText(QRectF(150, 24, 44, 14), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Change"));
    p.drawText(QRectF(198, 24, 46, 14), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Level"));
    const double row = 17.5, y0 = 39;
    for (int i = 0; i < views::IndicatorRows; ++i) {
        const auto& rowd = rows_[static_cast<std::size_t>(i)];
        const QRectF line(10, y0 + i * row, Width - 24, row);
        if (i % 2 == 0) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 255, 255, 90));
            p.drawRoundedRect(line.adjusted(-3, 0, 5, 0), 3, 3);
        }
        // A rule above the fourth row splits the table into two groups.
        if (i == 3) {
            p.setPen(QPen(QColor(170, 135, 70, 160), 0.8));
            p.drawLine(QPointF(10, line.top()), QPointF(Width - 12, line.top()));
        }
        p.setPen(colours::Mahogany);
        p.setFont(Sans(10.5));
        p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(rowd.caption));
        const QString change = QString::fromStdString(rowd.change);
        QColor cc = colours::InkSoft;
        // A leading minus gets the fall colour. Any other non-empty change except "0" and "0.00"
        // gets the rise colour. No change stays in the soft ink.
        if (change.startsWith(QLatin1Char('-'))) cc = To_qcolor(FallColour);
        else if (!change.isEmpty() && change != QStringLiteral("0") && change != QStringLiteral("0.00")) cc = To_qcolor(RiseColour);
        Figure(p, QRectF(150, line.top(), 44, row), change, 10.5, QFont::DemiBold, cc);
        Figure(p, QRectF(198, line.top(), 46, row), QString::fromStdString(rowd.level), 11, QFont::Bold, colours::Mahogany);
    }
}

// ---- top movers ----

TopMoversPanel::TopMoversPanel(QWidget* parent) : DesignWidget(QSizeF(Width, Height), parent) {}

void TopMoversPanel::Set_movers(const TopMovers& movers) {
    movers_ = movers;
    // When the new movers carry no exchange change, the previous exchange text and colour stay
    // shown.
    if (movers.exchange.changes) {
        exchange_text_ = QString::fromStdString(movers.exchange.text);
        exchange_colour_ = To_qcolor(movers.exchange.colour);
    }
    update();
}

void TopMoversPanel::paint_design(QPainter& p) {
    const QRectF r(0, 0, Width, Height);
    Paint_card(p, r.adjusted(0, 0, -2, -2), QStringLiteral("Top movers"));
    p.setFont(Sans(9));
    p.setPen(colours::BrassLight);
    p.drawText(QRectF(96, 2, 70, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("30 turns"));
    // The exchange's last move (lblBörsförändring) in the title band.
    if (!exchange_text_.isEmpty()) {
        const QRectF chip(Width - 78, 3.5, 68, 15);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 250, 236));
        p.drawRoundedRect(chip, 7, 7);
        p.setPen(exchange_colour_);
        p.setFont(Sans(10, QFont::Bold));
        p.drawText(chip, Qt::AlignCenter, exchange_text_);
    }
    const double row = 16.5;
    auto section = [&](double y, const QString& title, const std::array<TopMoverRank, 3>& ranks, bool best) {
        p.setFont(Sans(8.5, QFont::Bold));
        p.setPen(colours::InkSoft);
        p.drawText(QRectF(10, y, 100, 14), Qt::AlignLeft | Qt::AlignVCenter, title);
        p.drawText(QRectF(150, y, 46, 14), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Change"));
        p.drawText(QRectF(196, y, 46, 14), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Price"));
        const QColor colour = To_qcolor(best ? RiseColour : FallColour);
        bool any = false;
        for (int k = 0; k < 3; ++k) {
            const auto& rank = ranks[static_cast<std::size_t>(k)];
            const QRectF line(10, y + 14 + k * row, Width - 22, row);
            // Slots with company 0 are empty and are skipped. They still keep their row position.
            if (rank.company == 0) continue;
            any = true;
            QFont nf = Narrow(11);
            p.setFont(nf);
            p.setPen(colours::Mahogany);
            const QString name = QString::fromStdString(rank.name);
            p.drawText(QRectF(line.left(), line.top(), 138, row), Qt::AlignLeft | Qt::AlignVCenter,
                       QFontMetricsF(nf).elidedText(name, Qt::ElideMiddle, 138));
            QString change = QString::fromStdString(rank.change) + QLatin1Char('%');
            // Best changes get an explicit '+'. Every change gets a '%'.
            if (best) change.prepend(QLatin1Char('+'));
            Figure(p, QRectF(150, line.top(), 46, row), change, 10.5, QFont::Bold, colour);
            Figure(p, QRectF(196, line.top(), 46, row), QString::fromStdString(rank.price), 10.5, QFont::Normal, colours::Walnut);
        }
        // A section with no filled slot shows a single line of text instead.
        if (!any) {
            p.setFont(Sans(9.5, QFont::Normal));
            p.setPen(colours::InkSoft);
            p.drawText(QRectF(10, y + 14, Width - 22, row), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("No share has moved."));
        }
    };
    section(24, QStringLiteral("Best"), movers_.best, true);
    // The worst section starts 4 units below the best section's header and three rows: 24 + 14 +
    // 49.5 + 4 = 91.5.
    section(24 + 14 + 3 * row + 4, QStringLiteral("Worst"), movers_.worst, false);
}

}  // namespace vm::gui
