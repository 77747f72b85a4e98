// The stock ticker: the 28 companies' last changes running round from right
// to left as a loop. An entry that has left the strip on the left gets its
// text afresh from the current prices and goes in behind the entry before it
// in the cycle (entry 28 for entry 1).
#pragma once

#include <QElapsedTimer>
#include <QPixmap>
#include <QTimer>
#include <array>
#include <functional>

#include "ui/design_widget.h"
#include "views/board_views.h"

namespace vm::gui {

class Ticker : public DesignWidget {
public:
    static constexpr double Height = 24;
    // Design units per second (one pixel of the 1,024-wide playing area every 20 ms).
    static constexpr double Speed = 50;
    static constexpr int TickMs = 20;

    // `entry` gives the text and colour of company 1..28 now.
    Ticker(double width, std::function<views::TickerEntry(int company)> entry, QWidget* parent = nullptr);

    void Start();  // the first tick lays the entries out from the right edge
    void Stop();
    // Runs again after a Stop, the strip going on where it stood (from the
    // right edge only when it was never laid out).
    void Resume();
    bool running() const { return timer_.isActive(); }
    // Moves the strip by `units` (tests step it without the clock).
    void Advance(double units);

    // The entries as they stand: text and left edge in design units.
    struct Entry {
        views::TickerEntry content;
        double x = 0;
        double width = 0;  // the text and the separator after it
        QPixmap picture;   // rendered at the widget's scale
    };
    const std::array<Entry, 29>& entries() const { return entries_; }
    bool laid_out() const { return laid_out_; }

protected:
    void paint_design(QPainter& p) override;
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void Lay_out();
    void Render(Entry& e);
    void Tick();

    std::function<views::TickerEntry(int)> entry_of_;
    std::array<Entry, 29> entries_{};  // index 1..28
    bool laid_out_ = false;
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ms_ = 0;
    QPixmap background_;
};

}  // namespace vm::gui
