// A window of our own skin: borderless, shaped to its rounded frame,
// parchment inside a brass frame with a dark title band, movable by that
// band. Modal, except the desks (desks/desk_window.h).
#pragma once

#include <QDialog>

class QKeyEvent;

namespace vm::gui {

class SkinnedDialog : public QDialog {
public:
    SkinnedDialog(QWidget* parent, const QString& title, double title_band = 34);
    void set_title(const QString& title);
    QString title() const { return title_; }
    // Centres the window on the screen, `above` pixels above the middle, or
    // over `area` (a widget's rectangle on the screen) when one is shown;
    // always wholly inside the screen's available area.
    void Place(const QWidget* area = nullptr, int above = 0);
    double title_band() const { return band_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    // Draws the window's own content over the skin.
    virtual void paint_content(QPainter&) {}
    // Escape, Enter and Space: the keys that press a window's OK.
    static bool Ok_key(const QKeyEvent* ev);
    QFont title_font_;
    QColor title_colour_;

private:
    QString title_;
    double band_;
    QPoint drag_from_;
    bool dragging_ = false;
};

}  // namespace vm::gui
