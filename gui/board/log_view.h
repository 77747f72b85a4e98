// The message log on the board (`txtMeddelande`): the engine's MessageLog
// drawn as coloured runs, with a scroll bar of its own.
//
// The scroll bar counts lines: the number of lines of the log, the lines the
// view shows, the first line shown, the pixels per line of the track (the
// track less the 16-unit thumb divided by the lines that do not fit; 1 when
// all fit). Whenever the log changes and its line count with it, the view
// jumps to the newest lines. The arrows move one line and repeat while held
// (first after 350 ms, then every 50 ms); a press on the track moves a page
// towards it and repeats; dragging the thumb sets the first line.
#pragma once

#include <QTextEdit>
#include <QTimer>
#include <functional>

#include "records/message_log.h"
#include "ui/design_widget.h"

namespace vm::gui {

class LogScrollBar;

class LogView : public QWidget {
public:
    LogView(MessageLog& log, QWidget* parent = nullptr);
    ~LogView() override;

    // The log's font: 9 points in the large layout, 8 otherwise, enlarged by
    // the window's scale. Changing it scrolls back to the top first.
    void Set_font(bool large_layout, double scale);
    // Shows the model afresh (after a load or a clear that the view cannot follow).
    void Reload();

    // Lines as the scroll bar counts them.
    int Line_count() const;
    int Visible_lines() const;
    int First_line() const { return first_line_; }
    void Set_first_line(int line);  // clamped to 1..last possible
    int Last_first_line() const;
    QTextEdit* text() const { return text_; }
    LogScrollBar* scroll_bar() const { return bar_; }

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void Lay_out();
    void Model_changed();
    void Append_from(std::size_t run, std::size_t offset);
    void Recount(bool force_to_end);
    double Line_height() const;
    double Max_scroll() const;

    MessageLog& log_;
    QTextEdit* text_;
    LogScrollBar* bar_;
    // What the view has shown of the model: the runs and the length of the last.
    std::size_t shown_runs_ = 0;
    std::size_t shown_last_length_ = 0;
    LogRun shown_last_;
    double scale_ = 1;
    int lines_ = 1;
    int first_line_ = 1;
};

// The scroll bar beside the log: two arrows, a track and a thumb 16 units high.
class LogScrollBar : public DesignWidget {
public:
    static constexpr double Width = 14;
    static constexpr double Thumb = 16;
    explicit LogScrollBar(LogView& view, QWidget* parent = nullptr);
    // The track's pixels (design units) per line.
    double Pixels_per_line() const;
    double Thumb_top() const;
    // Presses as a user makes them (design units from the top).
    void Press_at(double y);
    void Release();
    bool repeating() const { return repeat_.isActive(); }

protected:
    void paint_design(QPainter& p) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;

private:
    enum class Part { None, Up, Down, TrackUp, TrackDown, Thumb };
    Part Part_at(double y) const;
    void Act();
    double Track_top() const { return Width; }
    double Track_height() const { return design_size().height() - 2 * Width; }

    LogView& view_;
    QTimer repeat_;
    Part held_ = Part::None;
    double press_y_ = 0;
    double drag_offset_ = 0;
};

}  // namespace vm::gui
