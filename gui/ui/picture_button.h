// A picture button of the game: a brass face with an optional picture and a
// caption. As on the board, a click acts only when the mouse is released over
// the button's face (its rectangle less a margin on every side).
#pragma once

#include <QAbstractButton>
#include <optional>

#include "ui/art.h"

namespace vm::gui {

class PictureButton : public QAbstractButton {
public:
    enum class Look { Brass, Dark };
    explicit PictureButton(const QString& text, QWidget* parent = nullptr);
    PictureButton(const QString& text, art::Icon icon, QWidget* parent = nullptr);

    void set_look(Look look) { look_ = look; update(); }
    // Scales the caption's font (the board scales its buttons with the window).
    void set_font_px(double px) { font_px_ = px; update(); }
    // The caption below the picture (true) or beside it (false).
    void set_stacked(bool stacked) { stacked_ = stacked; update(); }

    QSize sizeHint() const override;

    // The face margin: a release closer to the edge than this does not click.
    static constexpr int FaceMargin = 6;

protected:
    void paintEvent(QPaintEvent*) override;
    bool hitButton(const QPoint& pos) const override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    std::optional<art::Icon> icon_;
    Look look_ = Look::Brass;
    double font_px_ = 14;
    bool stacked_ = false;
    bool hover_ = false;
};

}  // namespace vm::gui
