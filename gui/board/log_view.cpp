/*
 * Mirrors the MessageLog into a read-only QTextEdit, one text block per log line, each on a band
 * chosen from the line's colour, and keeps a line-based position that the LogScrollBar beside it
 * reads and sets. The model's on_change callback drives Model_changed, which appends only what
 * grew and falls back to Reload when earlier text changed. Recount then turns the document height
 * into a line count and jumps to the end when that count moves. The text edit's own scroll bars
 * are hidden, but its vertical bar still holds the pixel offset that Set_first_line writes and the
 * valueChanged handler reads back.
 */
#include "board/log_view.h"

#include <QAbstractTextDocumentLayout>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <cmath>

#include "ui/style.h"

namespace vm::gui {

// ---- the view ----

LogView::LogView(MessageLog& log, QWidget* parent) : QWidget(parent), log_(log) {
    text_ = new QTextEdit(this);
    text_->setReadOnly(true);
    text_->setFrameShape(QFrame::NoFrame);
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text_->setFocusPolicy(Qt::NoFocus);
    text_->document()->setDocumentMargin(4);
    text_->document()->setUndoRedoEnabled(false);
    QPalette pal = text_->palette();
    pal.setColor(QPalette::Base, QColor(226, 212, 178));
    pal.setColor(QPalette::Text, To_qcolor(LogBrown));
    pal.setColor(QPalette::Highlight, QColor(92, 74, 10));
    pal.setColor(QPalette::HighlightedText, QColor(255, 248, 221));
    text_->setPalette(pal);
    bar_ = new LogScrollBar(*this, this);
    QObject::connect(text_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        const double lh = Line_height();
        const int line = lh > 0 ? int(std::ceil(value / lh - 1e-6)) + 1 : 1;
        if (line != first_line_) {
            first_line_ = line;
            bar_->update();
        }
    });
    // The font is set before the model callback and the first Reload, so the first line count is
    // made with the real line height.
    Set_font(true, 1.0);
    log_.on_change = [this] { Model_changed(); };
    Reload();
}

// Clears the callback so the log cannot call into a destroyed view.
LogView::~LogView() { log_.on_change = nullptr; }

void LogView::Set_font(bool large_layout, double scale) {
    // The size is points turned into pixels at 96 per inch, times the scale. For example, 9 points
    // at scale 1 gives 12.
    QFont f = Sans((large_layout ? 9 : 8) * 96.0 / 72.0 * scale, QFont::DemiBold);
    // A scale change re-lays out the bar width even when the font comes out the same and the early
    // return below is taken.
    if (scale != scale_) {
        scale_ = scale;
        Lay_out();
    }
    if (f == text_->font()) return;
    Set_first_line(1);
    text_->setFont(f);
    text_->document()->setDefaultFont(f);
    Recount(true);
}

double LogView::Line_height() const { return QFontMetricsF(text_->font()).lineSpacing(); }

int LogView::Line_count() const { return lines_; }

int LogView::Visible_lines() const {
    const double lh = Line_height();
    if (lh <= 0) return 1;
    // For example, a 100-unit viewport less two 4-unit margins, with 15-unit lines, shows
    // int(92/15) = 6 lines, and never fewer than 1.
    return std::max(1, int((text_->viewport()->height() - 2 * text_->document()->documentMargin()) / lh));
}

double LogView::Max_scroll() const {
    const double doc = text_->document()->documentLayout()->documentSize().height();
    return std::max(0.0, doc - text_->viewport()->height());
}

int LogView::Last_first_line() const {
    const double lh = Line_height();
    // The first line whose top lies at the greatest scroll offset. For example, Max_scroll 40 with
    // 15-unit lines gives ceil(2.67)+1 = 4.
    return lh > 0 ? std::max(1, int(std::ceil(Max_scroll() / lh - 1e-6)) + 1) : 1;
}

void LogView::Set_first_line(int line) {
    first_line_ = std::clamp(line, 1, Last_first_line());
    QScrollBar* bar = text_->verticalScrollBar();
    bar->setRange(0, int(std::ceil(Max_scroll())));
    // setValue can fire the valueChanged handler, which recomputes first_line_ from the rounded
    // pixel value. The second assignment below makes the clamped line win.
    bar->setValue(int(std::lround(std::min((first_line_ - 1) * Line_height(), Max_scroll()))));
    first_line_ = std::clamp(line, 1, Last_first_line());
    bar_->update();
}

void LogView::Recount(bool force_to_end) {
    const double lh = Line_height();
    const double height = text_->document()->documentLayout()->documentSize().height() - 2 * text_->document()->documentMargin();
    // The document height less both margins, divided by the line height. The −0.01 stops a height
    // a hair over a whole number of lines from counting one line more. For example, a 68-unit
    // document less 8 units of margin, with 15-unit lines, gives 4.
    const int lines = std::max(1, lh > 0 ? int(std::ceil(height / lh - 0.01)) : 1);
    // The view only jumps to the newest lines when the count changed, or when the caller forces
    // it.
    if (lines != lines_ || force_to_end) {
        lines_ = lines;
        Set_first_line(Last_first_line());
    }
    bar_->update();
}

namespace {

// Each line stands on a band that suits its colour, like the rows of a
// ledger: light texts (cream, the telegram, the bank summary) on a dark band,
// dark texts (brown) on a light one, so both read well.
QColor Band_for(Rgb colour) {
    const QColor c = To_qcolor(colour);
    // Relative luminance with the Rec. 709 weights: a text colour above 0.5 counts as light and
    // gets the dark band.
    const double luminance = 0.2126 * c.redF() + 0.7152 * c.greenF() + 0.0722 * c.blueF();
    return luminance > 0.5 ? QColor(108, 82, 50) : QColor(240, 229, 200);
}

}  // namespace

// Continues the document from run `run`, skipping `offset` bytes of it, so Model_changed can add
// only the growth of the last run it showed. Each '\n' starts a new block.
void LogView::Append_from(std::size_t run, std::size_t offset) {
    const auto& runs = log_.runs();
    QTextCursor c(text_->document());
    c.movePosition(QTextCursor::End);
    for (std::size_t i = run; i < runs.size(); ++i) {
        QTextCharFormat f;
        f.setForeground(To_qcolor(runs[i].colour));
        const std::string_view all = runs[i].text;
        std::string_view part = all.substr(i == run ? std::min(offset, all.size()) : 0);
        while (!part.empty()) {
            const std::size_t nl = part.find('\n');
            const std::string_view line = part.substr(0, nl);
            // A block of length 1 holds only its separator, so it is fresh. The band is set once
            // there, before any text, and every later piece of the same line keeps it.
            if (c.block().length() <= 1) {
                QTextBlockFormat band;
                band.setBackground(Band_for(runs[i].colour));
                band.setLeftMargin(2);
                c.setBlockFormat(band);
            }
            if (!line.empty()) c.insertText(QString::fromUtf8(line.data(), qsizetype(line.size())), f);
            if (nl == std::string_view::npos) break;
            c.insertBlock();
            part.remove_prefix(nl + 1);
        }
    }
    // Remembers a copy of the last run and its length, so the next change can be checked against
    // what is on screen.
    shown_runs_ = runs.size();
    shown_last_ = runs.empty() ? LogRun{} : runs.back();
    shown_last_length_ = shown_last_.text.size();
}

void LogView::Reload() {
    text_->clear();
    shown_runs_ = 0;
    shown_last_ = {};
    shown_last_length_ = 0;
    Append_from(0, 0);
    Recount(true);
}

void LogView::Model_changed() {
    const auto& runs = log_.runs();
    // The model follows what is shown if it has at least as many runs and the last shown run still
    // has the same colour and still begins with the text that was shown. Anything else, such as a
    // cleared or rewritten log, is reloaded whole.
    bool follows = shown_runs_ <= runs.size();
    if (follows && shown_runs_ > 0) {
        const LogRun& r = runs[shown_runs_ - 1];
        follows = r.colour == shown_last_.colour && r.text.size() >= shown_last_length_ &&
                  r.text.compare(0, shown_last_length_, shown_last_.text) == 0;
    }
    if (!follows) {
        Reload();
        return;
    }
    // Appending from the last shown run at its shown length adds both its new tail and every run
    // after it.
    if (shown_runs_ == 0) Append_from(0, 0);
    else Append_from(shown_runs_ - 1, shown_last_length_);
    Recount(false);
}

void LogView::resizeEvent(QResizeEvent*) { Lay_out(); }

void LogView::Lay_out() {
    // The bar is 14 units wide at scale 1, and at least 8 pixels.
    const int bar_w = std::max(8, int(std::lround(LogScrollBar::Width * scale_)));
    text_->setGeometry(0, 0, width() - bar_w, height());
    bar_->setGeometry(width() - bar_w, 0, bar_w, height());
    // The design height is scaled by the same factor as the width, so the bar keeps its
    // proportions. For example, at scale 1.5 the bar is 21 pixels, and a 300-pixel view gets a
    // design height of 200.
    bar_->set_design_size(QSizeF(LogScrollBar::Width, height() * LogScrollBar::Width / std::max(1, bar_w)));
    Recount(true);
}

// ---- the scroll bar ----

LogScrollBar::LogScrollBar(LogView& view, QWidget* parent) : DesignWidget(QSizeF(Width, 100), parent), view_(view) {
    repeat_.setTimerType(Qt::PreciseTimer);
    // The first repeat fires after the 350 ms that Press_at starts with, and each later one after
    // 50 ms. Press_at's start(350) restores the first delay for the next press.
    QObject::connect(&repeat_, &QTimer::timeout, this, [this] {
        repeat_.setInterval(50);
        Act();
    });
}

double LogScrollBar::Pixels_per_line() const {
    const int hidden = view_.Line_count() - view_.Visible_lines();
    if (hidden <= 0) return 1;
    // The thumb travels over the track less its own height. For example, with a design height of
    // 200 the track is 172 and the travel 156; with 12 hidden lines that gives 13 units per line.
    return (Track_height() - Thumb) / hidden;
}

double LogScrollBar::Thumb_top() const {
    return std::clamp((view_.First_line() - 1) * Pixels_per_line(), 0.0, std::max(0.0, Track_height() - Thumb));
}

LogScrollBar::Part LogScrollBar::Part_at(double y) const {
    // The arrows are squares of Width at each end, and the track lies between them.
    if (y < Track_top()) return Part::Up;
    if (y >= Track_top() + Track_height()) return Part::Down;
    const double thumb = Track_top() + Thumb_top();
    if (y < thumb) return Part::TrackUp;
    if (y >= thumb + Thumb) return Part::TrackDown;
    return Part::Thumb;
}

void LogScrollBar::Act() {
    switch (held_) {
    case Part::Up: view_.Set_first_line(view_.First_line() - 1); break;
    case Part::Down: view_.Set_first_line(view_.First_line() + 1); break;
    case Part::TrackUp:
        // A page towards the press, and no further than the thumb reaching it.
        if (press_y_ < Track_top() + Thumb_top()) view_.Set_first_line(view_.First_line() - view_.Visible_lines());
        break;
    case Part::TrackDown:
        if (press_y_ >= Track_top() + Thumb_top() + Thumb) view_.Set_first_line(view_.First_line() + view_.Visible_lines());
        break;
    default: break;
    }
    update();
}

void LogScrollBar::Press_at(double y) {
    press_y_ = y;
    held_ = Part_at(y);
    if (held_ == Part::Thumb) {
        drag_offset_ = y - (Track_top() + Thumb_top());
        update();
        return;
    }
    Act();
    repeat_.start(350);
}

void LogScrollBar::Release() {
    repeat_.stop();
    held_ = Part::None;
    update();
}

void LogScrollBar::mousePressEvent(QMouseEvent* ev) {
    if (ev->button() == Qt::LeftButton) Press_at(to_design(ev->position()).y());
}

// A double click counts as a second press, so quick clicks on an arrow each move a line.
void LogScrollBar::mouseDoubleClickEvent(QMouseEvent* ev) { mousePressEvent(ev); }

void LogScrollBar::mouseMoveEvent(QMouseEvent* ev) {
    const double y = to_design(ev->position()).y();
    if (held_ == Part::Thumb) {
        const double top = y - drag_offset_ - Track_top();
        // The dragged thumb top, in lines, rounded to the nearest line. Set_first_line clamps the
        // result.
        view_.Set_first_line(int(std::lround(top / Pixels_per_line())) + 1);
        update();
    } else if (held_ == Part::TrackUp || held_ == Part::TrackDown) {
        press_y_ = y;
    }
}

void LogScrollBar::mouseReleaseEvent(QMouseEvent*) { Release(); }

void LogScrollBar::paint_design(QPainter& p) {
    const double w = Width, h = design_size().height();
    p.fillRect(QRectF(0, 0, w, h), QColor(120, 100, 64));
    p.fillRect(QRectF(2, Track_top(), w - 4, Track_height()), QColor(96, 78, 48));
    auto arrow = [&](double top, bool up, bool pressed) {
        const QRectF box(0.5, top + 0.5, w - 1, w - 1);
        QLinearGradient g(box.topLeft(), box.bottomLeft());
        g.setColorAt(0, pressed ? colours::Brass : colours::BrassLight);
        g.setColorAt(1, pressed ? colours::BrassDark : colours::Brass);
        p.setPen(QPen(colours::Mahogany, 0.8));
        p.setBrush(g);
        p.drawRoundedRect(box, 2.5, 2.5);
        p.setPen(Qt::NoPen);
        p.setBrush(colours::Mahogany);
        const double cx = w / 2, cy = top + w / 2;
        if (up) p.drawPolygon(QPolygonF({{cx, cy - 3}, {cx + 4, cy + 2.5}, {cx - 4, cy + 2.5}}));
        else p.drawPolygon(QPolygonF({{cx, cy + 3}, {cx + 4, cy - 2.5}, {cx - 4, cy - 2.5}}));
    };
    arrow(0, true, held_ == Part::Up);
    // The down arrow sits in the last Width-high square, the same size as the up arrow.
    arrow(h - w, false, held_ == Part::Down);
    const QRectF thumb(1.5, Track_top() + Thumb_top(), w - 3, Thumb);
    QLinearGradient g(thumb.topLeft(), thumb.topRight());
    g.setColorAt(0, colours::BrassLight);
    g.setColorAt(1, colours::BrassDark);
    p.setPen(QPen(colours::Mahogany, 0.8));
    p.setBrush(g);
    p.drawRoundedRect(thumb, 3, 3);
}

}  // namespace vm::gui
