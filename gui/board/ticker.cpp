/*
 * Scrolls the companies' entries across a strip. A precise 20 ms timer calls Tick, which measures
 * the real time elapsed and moves every entry left by Speed times the seconds. Entries that leave
 * on the left are fetched again through entry_of_, rendered again and placed after their
 * predecessor. Each entry is rendered ahead of time into a pixmap at the widget's scale and device
 * pixel ratio, and the static background is cached in its own pixmap. paintEvent only combines
 * these pixmaps and adds the edge fades. Start lays the strip out afresh, while Resume keeps the
 * positions.
 */
#include "board/ticker.h"

#include <QLinearGradient>
#include <QPainter>
#include <cmath>

#include "ui/style.h"

namespace vm::gui {

namespace {
QFont Ticker_font() { return Sans(13, QFont::Bold); }
}  // namespace

Ticker::Ticker(double width, std::function<views::TickerEntry(int)> entry, QWidget* parent)
    : DesignWidget(QSizeF(width, Height), parent), entry_of_(std::move(entry)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(TickMs);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
}

void Ticker::Start() {
    // Clearing laid_out_ makes the next tick lay the entries out again from the right edge.
    laid_out_ = false;
    clock_.start();
    last_ms_ = 0;
    timer_.start();
}

void Ticker::Stop() { timer_.stop(); }

void Ticker::Resume() {
    if (timer_.isActive()) return;
    // The time stopped is not made up: the next tick moves by one interval.
    clock_.start();
    last_ms_ = 0;
    timer_.start();
}

void Ticker::Render(Entry& e) {
    const QFont f = Ticker_font();
    const QFontMetricsF fm(f);
    const QString text = QString::fromStdString(e.content.text);
    const QString sep = QString::fromLatin1(views::TickerSeparator);
    const double text_w = fm.horizontalAdvance(text);
    // The width includes the separator, so the next entry can start exactly at x + width.
    e.width = text_w + fm.horizontalAdvance(sep);
    const double s = scale();
    const qreal dpr = devicePixelRatioF();
    // The pixmap is sized in device pixels, rounded up, with two spare pixels. For example, a
    // width of 100, a scale of 1.5 and a dpr of 2 give 300 + 2 = 302 pixels.
    QPixmap pm(QSize(int(std::ceil(e.width * s * dpr)) + 2, int(std::ceil(Height * s * dpr))));
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    p.scale(s, s);
    p.setFont(f);
    // The baseline centres the glyphs vertically: (24 + ascent − descent) / 2.
    const double base = (Height + fm.ascent() - fm.descent()) / 2;
    p.setPen(QColor(255, 255, 255, 110));
    // A faint white copy, offset by 0.7, is drawn first so that it shows as a highlight under the
    // coloured text.
    p.drawText(QPointF(0.7, base + 0.7), text);
    p.setPen(To_qcolor(e.content.colour));
    p.drawText(QPointF(0, base), text);
    p.setPen(To_qcolor(views::TickerSeparatorColour));
    p.drawText(QPointF(text_w, base), sep);
    e.picture = pm;
}

void Ticker::Lay_out() {
    // Entry 1 starts at the right edge, so the strip begins empty and fills as the entries slide
    // in.
    double x = design_size().width();
    for (int c = 1; c <= 28; ++c) {
        Entry& e = entries_[static_cast<std::size_t>(c)];
        e.content = entry_of_(c);
        Render(e);
        e.x = x;
        x += e.width;
    }
    laid_out_ = true;
}

void Ticker::Advance(double units) {
    if (!laid_out_) Lay_out();
    for (int c = 1; c <= 28; ++c) entries_[static_cast<std::size_t>(c)].x -= units;
    // Entries that have left on the left go in behind the one before them.
    for (int pass = 0; pass < 2; ++pass) {
        // A second pass catches an entry that was placed behind a predecessor still off the left.
        // For example, entry 1 can be placed after entry 28 before entry 28 has itself been moved
        // in the same pass.
        for (int c = 1; c <= 28; ++c) {
            Entry& e = entries_[static_cast<std::size_t>(c)];
            if (e.x + e.width >= 0) continue;
            const Entry& before = entries_[static_cast<std::size_t>(c == 1 ? 28 : c - 1)];
            e.content = entry_of_(c);
            Render(e);
            e.x = before.x + before.width;
        }
    }
    update();
}

void Ticker::Tick() {
    const qint64 now = clock_.elapsed();
    if (!laid_out_) {
        Lay_out();
        last_ms_ = now;
        update();
        return;
    }
    // The step is capped at 200 ms, so a stalled event loop moves the strip at most 50 × 0.2 = 10
    // units; a normal 20 ms tick moves it 1 unit.
    const double dt = std::min<qint64>(now - last_ms_, 200) / 1000.0;
    last_ms_ = now;
    Advance(Speed * dt);
}

void Ticker::resizeEvent(QResizeEvent*) {
    // Emptying the background makes paintEvent rebuild it at the new size. The entries' pixmaps
    // depend on the scale, so they are rendered again too.
    background_ = QPixmap();
    if (laid_out_)
        for (int c = 1; c <= 28; ++c) Render(entries_[static_cast<std::size_t>(c)]);
}

void Ticker::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const qreal dpr = devicePixelRatioF();
    // The background is rebuilt only when its size in device pixels no longer matches the widget.
    if (background_.size() != size() * dpr) {
        background_ = QPixmap(size() * dpr);
        background_.setDevicePixelRatio(dpr);
        QPainter bp(&background_);
        bp.setRenderHint(QPainter::Antialiasing);
        bp.scale(scale(), scale());
        paint_design(bp);
    }
    p.drawPixmap(0, 0, background_);
    if (!laid_out_) return;
    const double s = scale();
    const double w = design_size().width();
    for (int c = 1; c <= 28; ++c) {
        const Entry& e = entries_[static_cast<std::size_t>(c)];
        // Entries lying wholly outside the strip are skipped.
        if (e.x > w || e.x + e.width < 0) continue;
        // Whole device pixels keep the text steady while it slides.
        const double x = std::round(e.x * s * dpr) / dpr;
        p.drawPixmap(QPointF(x, 0), e.picture);
    }
    // The strip's edges fade into its frame.
    QLinearGradient left(0, 0, 18 * s, 0);
    left.setColorAt(0, QColor(150, 112, 50, 200));
    left.setColorAt(1, QColor(150, 112, 50, 0));
    p.fillRect(QRectF(0, 0, 18 * s, height()), left);
    QLinearGradient right(width() - 18 * s, 0, width(), 0);
    right.setColorAt(0, QColor(150, 112, 50, 0));
    right.setColorAt(1, QColor(150, 112, 50, 200));
    p.fillRect(QRectF(width() - 18 * s, 0, 18 * s, height()), right);
}

void Ticker::paint_design(QPainter& p) {
    const QRectF r(0, 0, design_size().width(), Height);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(238, 214, 150));
    g.setColorAt(0.5, colours::TickerBack);
    g.setColorAt(1, QColor(196, 160, 90));
    p.fillRect(r, g);
    p.setPen(QPen(colours::BrassDark, 1));
    // The lines sit half a unit inside the edges so that a 1-wide pen covers whole pixels.
    p.drawLine(r.topLeft() + QPointF(0, 0.5), r.topRight() + QPointF(0, 0.5));
    p.setPen(QPen(colours::Mahogany, 1));
    p.drawLine(r.bottomLeft() - QPointF(0, 0.5), r.bottomRight() - QPointF(0, 0.5));
}

}  // namespace vm::gui
