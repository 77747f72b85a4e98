// The board window (`frmSpelplan`): the one window of a running game.
//
// Everything is laid out in design units of a playing area 1280 wide and
// 800 to 1024 high (a taller window gives the panels more height and puts the
// buttons under the board) and scaled to the window, so it is crisp at any
// size and fills a 4:3 screen: the menu strip with File,
// Preferences and Help and the game's label (`lblSpelnamn` 0), the stock
// ticker, the board picture, the seats' info panels, the indicator panel,
// the six picture buttons (`picButton` 0..5), the top movers, the two small
// charts and the message log with its scroll bar.
//
// The window draws and asks; the engine decides. The turn itself, the desks
// and the computer player's timer reach the window through the hooks at the
// end of the class (set by the program's turn wiring).
#pragma once

#include <QList>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "state/options.h"
#include "table.h"
#include "turn/board.h"
#include "turn/turn_views.h"

class QMenu;
class QAction;

namespace vm::gui {

class Program;
class BoardPicture;
class Ticker;
class SeatPanel;
class IndicatorPanel;
class TopMoversPanel;
class SmallChart;
class LogView;
class PictureButton;
class MenuStrip;
struct DiceCupPicture;

class BoardWindow : public QWidget {
public:
    static constexpr double DesignWidth = 1280;
    static constexpr double DesignHeight = 800;

    explicit BoardWindow(Program& program);
    ~BoardWindow() override;

    // ---- bringing the board up to date ----

    // Update_Gamefield: prepares the board for a game just set up or opened.
    void Update_Gamefield();
    // The window caption and the game label (shown on the menu strip and in the park).
    void Set_captions(const QString& caption, const QString& label);
    QString Game_label() const { return game_label_; }
    // Sizes the window to the screen's available area (all of a small
    // screen's, most of a large one's; from 5:4 to 16:10) and centres it there.
    void Size_to_screen();
    // The player left the board maximized last time (the settings store's
    // section "Window"); the window remembers each change.
    bool Remembered_maximized() const;
    // Makes room for a column of desks: `column` (a rectangle on the screen;
    // empty: none) is kept free of the board picture and the buttons. Where
    // the column reaches into the window, the board picture is drawn smaller
    // left of it with its buttons under it, and the panels give way (hidden
    // until the column goes); the menu strip and the ticker stay. A window
    // (not maximized) standing off the area's left edge moves there while
    // the column stands, and back when it goes.
    void Make_room(const QRect& column);
    bool making_room() const { return making_room_; }
    static constexpr const char* WindowSection = "Window";
    static constexpr const char* BoardMaximizedKey = "Board maximized";

    // ---- panels (the Table's refresh calls) ----
    void Show_player_money();
    void Show_top_movers();
    void Show_net_worth_chart();
    void Show_indicator_change(const IndicatorChange& change);
    void Redraw_site(int company);
    // The prison marks of a seat: its marker (its token hidden while in prison,
    // else shown again on its square) and the board's prison sign.
    void Show_prison_marks(int seat, bool in_prison, bool sign_visible);
    void Show_mayor_hat(int seat);
    void Show_salary(int seat, const std::string& figure);
    void Show_clock(const ClockDisplay& clock);
    void Set_dice_marker(int seat);
    void Refresh_board();
    void Place_tokens_of_square(int square);
    // One step of a token's walk (or its release from prison): the tokens of
    // the step placed (the moving one glides there), the token hidden on its
    // arrival in prison, the prison sign and the seat's prison marker, the
    // token brought to the front.
    void Show_token_step(const TokenMove& step);
    // The dice cup in the park as the animation shows it; hidden between turns.
    void Show_dice_cup(const DiceCupPicture& cup);
    void Hide_dice_cup();
    // The board picture and the six buttons enabled (a person's turn) or not.
    void Set_board_enabled(bool enabled);
    bool board_enabled() const { return enabled_; }
    // The buttons brought up to date with the hooks (after the turn wiring is set).
    void Update_buttons();
    // The pointer: the token of `seat` when the option is on.
    void Update_pointer(int seat);

    // ---- the site marking (Ani_Markering, 450 ms) ----
    enum class Marking { None, Site, District };
    void Set_marking(Marking mode);

    // ---- timers ----
    // Stops every timer of the board; returns which ran, for Restore_timers.
    struct Timers {
        bool ticker = false, marking = false, clock = false, computer = false, quit = false;
    };
    Timers Stop_timers();
    void Restore_timers(const Timers& t);
    // Datorspelare: 1,200 ms, then the computer hook runs.
    void Start_computer_timer();
    void Stop_computer_timer();
    bool computer_timer_running() const { return computer_timer_.isActive(); }

    // ---- commands ----
    void Press_button(int index);  // frmSpelplan_picButton_Click
    void Game_end();               // GameEnd: the player asked to leave
    void Pause();                  // "p"
    void Open_menu(int index, QPoint global_pos);  // 0 File, 1 Preferences, 2 Help

    // ---- parts, for the program and tests ----
    BoardPicture* picture() const { return picture_; }
    Ticker* ticker() const { return ticker_; }
    LogView* log_view() const { return log_; }
    SeatPanel* seat_panel(int seat) const { return seats_[static_cast<std::size_t>(seat)]; }
    IndicatorPanel* indicators() const { return indicators_; }
    TopMoversPanel* top_movers() const { return movers_; }
    SmallChart* net_worth_chart() const { return net_worth_; }
    SmallChart* index_chart() const { return index_; }
    PictureButton* button(int index) const { return buttons_[static_cast<std::size_t>(index)]; }
    MenuStrip* menu_strip() const { return strip_; }
    // A part shown under the message log, `design_height` high (the network
    // game's chat), the log shortened for it; nullptr: none, the log whole.
    // The part takes the log's font; its owner deletes it.
    void Set_under_log(QWidget* part, double design_height);
    QWidget* under_log() const { return under_log_; }
    // The menu built for File (0), Preferences (1) or Help (2) as it would open now.
    QMenu* Build_menu(int index);
    double scale() const { return scale_; }

    // ---- hooks of the turn wiring ----
    // Button `index` 0..5 pressed (0 plays the turn, 1..5 open the desks).
    std::function<void(int index)> on_button;
    // The computer player's timer has run out.
    std::function<void()> on_computer_timer;
    // A site was clicked and the engine sent it to `target` (the desks, the
    // buildings window, the company information window).
    std::function<void(int company, SiteClick target)> on_site_target;
    // A district label was clicked and the engine chose `company` for the buildings window.
    std::function<void(int company)> on_district_target;
    // Whether the buildings window and the companies desk are open (for the board's clicks).
    std::function<BoardWindows()> open_windows = [] { return BoardWindows{}; };
    // The charts were clicked (the report window, the share analysis).
    std::function<void()> on_net_worth_chart, on_index_chart;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void moveEvent(QMoveEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void closeEvent(QCloseEvent*) override;
    void changeEvent(QEvent*) override;

private:
    void Lay_out();
    void Lay_out_beside_room(int free_width);
    void Place(QWidget* w, const QRectF& design);
    void Seat_clicked(int seat);
    void Site_clicked(int company);
    void Token_clicked(int seat);
    void District_clicked(int district);
    void Marking_tick();
    void Clock_tick();
    void Quit_tick();
    void Toggle_option(bool Options::*option);
    void Write_options();
    void Seat_content(int seat);

    Program& program_;
    MenuStrip* strip_ = nullptr;
    Ticker* ticker_ = nullptr;
    BoardPicture* picture_ = nullptr;
    std::array<SeatPanel*, 5> seats_{};
    IndicatorPanel* indicators_ = nullptr;
    TopMoversPanel* movers_ = nullptr;
    SmallChart* net_worth_ = nullptr;
    SmallChart* index_ = nullptr;
    LogView* log_ = nullptr;
    QPointer<QWidget> under_log_;
    double under_log_height_ = 0;
    std::array<PictureButton*, 6> buttons_{};

    QTimer marking_timer_;   // Ani_Markering
    QTimer clock_timer_;     // Tid
    int held_ticks_ = 0;     // ticks of the clock waiting for the running turn
    QTimer computer_timer_;  // Datorspelare
    QTimer quit_timer_;      // Timer_EndGame
    Marking marking_ = Marking::None;
    bool marking_phase_ = true;
    bool enabled_ = true;
    bool key_guard_ = false;
    double scale_ = 1;
    double design_height_ = DesignHeight;
    bool fit_when_framed_ = false;  // sized before the window manager framed it
    QRect room_;                        // the desks' column on the screen (empty: none)
    std::optional<QPoint> moved_from_;  // where the window stood before it moved aside for the column
    bool making_room_ = false;          // the board laid out beside the column
    QRectF room_frame_;                 // then: the board's brass frame, in the window's pixels
    QList<QPointer<QWidget>> gave_way_; // the panels hidden for the column
    QPointF offset_;
    QString game_label_;
    QString seat_area_note_;
    std::string typed_keys_;  // the characters typed last, for the hidden words
};

}  // namespace vm::gui
