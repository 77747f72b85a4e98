// The board picture (`Spelplan`): our city drawn from board units — the ring
// of 45 squares with the sites' number and name plates (`imgTomt_Nummer`,
// `imgTomt_Etikett`) and their owners' marks, the eight districts' quarters
// with their labels (`lblFöretagsgrupp`) and buildings, the park with the
// game's label and clock, the prison sign (`imgPrison`), the dice cup and the
// tokens (`Spelpjas`). It only reads the game state; clicks are handed on.
//
// A token moved by a step of its walk glides to its new place over a part of
// the step's interval (a timer runs only while a token glides); its place
// as far as the game is concerned is the new one at once.
#pragma once

#include <QCursor>
#include <QElapsedTimer>
#include <QPixmap>
#include <QRegion>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "board/dice_cup.h"
#include "turn/turn_views.h"

namespace vm {
struct Game;
}

namespace vm::gui {

class BoardPicture : public QWidget {
public:
    // `position_factor`: 1.205 when the square positions were read for the
    // large layout, else 1.
    BoardPicture(const Game& g, double position_factor, QWidget* parent = nullptr);

    // The drawn city changed (owners, buildings, names, a new game): redraws it.
    void Invalidate();

    // Tokens: the placements replace those of the seats they name. With
    // `glide_ms` > 0 a token already shown nearby glides there in that time.
    void Place_tokens(const std::vector<TokenPlacement>& tokens, int glide_ms = 0);
    void Set_token_visible(int seat, bool visible);
    void Hide_all_tokens();
    void Bring_to_front(int seat);
    bool Token_visible(int seat) const { return tokens_[static_cast<std::size_t>(seat)].visible; }
    // Where the token stands (board units, its foot's centre), and where it
    // is drawn now (different while it glides).
    QPointF Token_position(int seat) const;
    QPointF Token_drawn_at(int seat) const;
    bool Token_light(int seat) const { return tokens_[static_cast<std::size_t>(seat)].light; }
    bool gliding() const { return glide_timer_.isActive(); }
    const std::vector<int>& Token_order() const { return order_; }

    // The dice cup in the park.
    void Set_dice_cup(const DiceCupPicture& cup);
    const DiceCupPicture& Dice_cup() const { return cup_; }

    void Set_prison_sign(bool visible);
    bool Prison_sign() const { return prison_sign_; }
    void Set_game_label(const QString& label);
    void Set_clock(const QString& text, bool visible);
    QString Clock_text() const { return clock_visible_ ? clock_ : QString(); }

    // The blinking site marking: the companies whose plates blink, and the
    // phase (false hides the plates).
    void Set_marked(const std::vector<int>& companies);
    void Set_marking_phase(bool shown);
    const std::vector<int>& Marked() const { return marked_; }

    // Grey veil over the board while it is disabled (a turn runs).
    void Set_active(bool active);
    // The mouse pointer over the board: the token of the seat to play when the
    // option asks for it; none gives the usual pointers.
    void Set_pointer(const std::optional<QCursor>& pointer);

    // Board units ↔ widget pixels.
    QPointF To_board(QPointF widget_point) const;
    QRectF To_widget(const QRectF& board_rect) const;

    // A click on a site's tile or plate (company 1..28), on a token (seat),
    // on a district's label (1..8).
    std::function<void(int company)> on_site_clicked;
    std::function<void(int seat)> on_token_clicked;
    std::function<void(int district)> on_district_clicked;

    // The district label under a board point, 0 for none.
    static int District_label_at(QPointF board_point);
    // The seat whose token is under a board point (topmost first), 0 for none.
    int Token_at(QPointF board_point) const;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    bool event(QEvent*) override;

private:
    void Paint_city(QPainter& p) const;
    void Paint_tile(QPainter& p, int square) const;
    void Paint_district(QPainter& p, int district) const;
    void Paint_park(QPainter& p) const;
    void Paint_tokens(QPainter& p, const std::array<QPointF, 5>& drawn_at) const;
    QString Tooltip_at(QPointF board_point) const;
    double Scale() const;
    void Glide_tick();
    QRectF Token_rect(QPointF at) const;
    // Where the screen shows a seat's token (widget pixels), as the paints left it.
    QRegion On_screen(int seat) const;

    const Game& g_;
    double position_factor_;
    QPixmap city_;  // the drawn city at the widget's size
    bool city_valid_ = false;

    struct TokenSprite {
        bool visible = false;
        double x = 0, y = 0;  // board units, the token's centre
        bool light = false;
        // A glide from (from_x, from_y), started at glide_start ms of the clock, lasting glide_ms.
        double from_x = 0, from_y = 0;
        qint64 glide_start = 0;
        int glide_ms = 0;
    };
    std::array<TokenSprite, 5> tokens_{};
    std::array<QRegion, 5> on_screen_{};
    std::vector<int> order_{1, 2, 3, 4};  // drawing order, the last on top
    bool prison_sign_ = false;
    QString game_label_;
    QString clock_;
    bool clock_visible_ = false;
    std::vector<int> marked_;
    bool marking_shown_ = true;
    bool active_ = true;
    std::optional<QCursor> pointer_;
    DiceCupPicture cup_;
    QTimer glide_timer_;
    QElapsedTimer glide_clock_;
};

}  // namespace vm::gui
