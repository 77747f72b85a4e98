// The board's menu bar of its own drawing: File, Preferences and Help on the
// left, the game's label (`lblSpelnamn` 0) on the right.
#pragma once

#include <QString>
#include <functional>

#include "ui/design_widget.h"

namespace vm::gui {

class MenuStrip : public DesignWidget {
public:
    static constexpr double Height = 28;
    explicit MenuStrip(double width, QWidget* parent = nullptr);
    void Set_label(const QString& label);
    QString label() const { return label_; }
    // The title's rectangle in design units (0 File, 1 Preferences, 2 Help).
    QRectF Title_rect(int index) const;
    static QString Title(int index);

    // The title whose menu is open (-1: none). It is lit while its menu is
    // open; when the menu closes no title stays lit until the pointer moves
    // over one again (the open menu had the mouse, so the strip saw no leave).
    void Set_open(int index);
    int open_menu() const { return open_; }

    // A title was clicked: the window opens its menu below it.
    std::function<void(int index, QPoint global_below)> on_open;

protected:
    void paint_design(QPainter& p) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    int Title_at(QPointF design) const;
    QString label_;
    int hover_ = -1;
    int open_ = -1;
};

}  // namespace vm::gui
