/*
 * Runs the main playing window: a menu strip and price ticker on top, the city board, the seat
 * panels, indicators, movers and two small charts, the message log and six command buttons, all
 * laid out in design units and scaled to the window. Lay_out turns the window size into `scale_`,
 * `offset_` and `design_height_`, which Place and paintEvent then use, so it must run again
 * whenever the size or the set of visible panels changes. Update_Gamefield fills every part from
 * the engine's game for a new or loaded game, and the narrower Show_ and Set_ methods redraw
 * single parts during play. Four timers drive the plate blinking, the game clock, the computer's
 * move and a poll for a quit request. Keys, clicks and menu entries are passed to Apply_input, to
 * `program_` commands or to the `on_` callbacks set by the owner.
 */
#include "board/board_window.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "app/program.h"
#include "app/qt_table.h"
#include "app/ui_scale.h"
#include "app/services.h"
#include "app/time_scale.h"
#include "board/board_charts.h"
#include "board/board_picture.h"
#include "board/dice_cup.h"
#include "board/log_view.h"
#include "board/menu_strip.h"
#include "board/panels.h"
#include "board/quit_dialog.h"
#include "board/ticker.h"
#include "core/format.h"
#include "help/help.h"
#include "journal/session.h"
#include "market/top_movers.h"
#include "records/log_file.h"
#include "state/new_game.h"
#include "state/options.h"
#include "turn/game_end.h"
#include "turn/turn.h"
#include "turn/typed_words.h"
#include "ui/art.h"
#include "ui/picture_button.h"
#include "ui/placement.h"
#include "ui/style.h"
#include "views/board_views.h"

namespace vm::gui {

namespace {

// The playing area's parts in design units. The area is 1280 wide and at
// least 800 high; on a taller window (a 4:3 or 5:4 screen) it grows in
// height up to MaxDesignHeight: the six buttons then stand in a row under the
// board, and the middle and right columns reach down to the bottom.
constexpr double MaxDesignHeight = 1024;
// The strip and the ticker sit at the top across the full design width at every height. The
// movers, index and net-worth boxes of the right column stack down from Top with 6-unit gaps, so
// the log below them is the only part of that column whose height changes.
const QRectF StripRect(0, 0, BoardWindow::DesignWidth, MenuStrip::Height);
const QRectF TickerRect(0, MenuStrip::Height, BoardWindow::DesignWidth, Ticker::Height);
// Columns across the 1280 units: board 8..744, middle 755..1013, right 1019..1273, which leaves
// gaps of 11 and 6 units between them and 7 units at the right edge.
constexpr double BoardLeft = 8, BoardSide = 736;
constexpr double MiddleX = 755, MiddleW = 258;
constexpr double RightX = 1019, RightW = 254;
constexpr double Top = 58;
const QRectF MoversRect(RightX, Top, RightW, TopMoversPanel::Height);
const QRectF IndexRect(RightX, Top + TopMoversPanel::Height + 6, RightW, 126);
const QRectF NetWorthRect(RightX, IndexRect.bottom() + 6, RightW, 126);
constexpr double ButtonGap = 5;
// Each of the two rows is (131 − 5) / 2 = 63 units high. Lay_out_beside_room scales its button
// font against this same 63.
constexpr double ButtonsHeight = 131;   // two rows of three in the middle column
// The row under the board is used only when the area is at least ButtonRowMin + ButtonGap = 75
// units taller than DesignHeight.
constexpr double ButtonRowMin = 70;     // one row of six under the board: at least
constexpr double ButtonRowMax = 100;    // ... and at most this high

// Where the parts stand for a playing area `height` design units high.
struct BoardLayout {
    // `frame` is the brass rim drawn behind `board`. `indicators` moves with the button layout,
    // and `log` fills the right column down to the bottom.
    QRectF board, frame, indicators, log;
    std::array<QRectF, 6> buttons;
    double seats_bottom = 0;  // the seats' column ends above this
};

// Example with the 800-unit minimum height from the comment above, and height 1024: bottom 1019
// and extra 224, so the buttons go under the board; row = min(218, 100) = 100, board_top = 58 +
// (1019 − 58 − 736 − 6 − 100) / 2 = 117.5, and the buttons start at y 859.5, each (736 − 25) / 6 =
// 118.5 wide. At height 800 the extra is 0, so the board stays at 58 and the buttons fill the
// middle column from 664 to 795.
BoardLayout Layout_for(double height) {
    BoardLayout l;
    const double bottom = height - 5;
    const double extra = height - BoardWindow::DesignHeight;
    const bool row_under_board = extra >= ButtonRowMin + ButtonGap;
    double board_top = Top;
    if (row_under_board) {
        // The 1 unit taken off here matches the 1 added to the row's y below, so the row together
        // with its gap never goes past the extra height.
        const double row = std::min(extra - ButtonGap - 1, ButtonRowMax);
        // The board and its row of buttons stand in the middle of the height left.
        board_top = Top + std::max(0.0, (bottom - Top - BoardSide - ButtonGap - 1 - row) / 2);
        const double y = board_top + BoardSide + ButtonGap + 1;
        const double w = (BoardSide - 5 * ButtonGap) / 6;
        for (int i = 0; i < 6; ++i) l.buttons[std::size_t(i)] = QRectF(BoardLeft + i * (w + ButtonGap), y, w, row);
        // Once the buttons have left the middle column, the indicators sit at its bottom and the
        // seat column can reach down to them.
        l.indicators = QRectF(MiddleX, bottom - IndicatorPanel::Height, MiddleW, IndicatorPanel::Height);
    } else {
        // With too little extra height for a row, the board is centred in that extra height. At
        // height 860, for example, extra is 60 and board_top is 88.
        board_top = Top + extra / 2;
        const double top = bottom - ButtonsHeight;
        const double w = (MiddleW - 2 * ButtonGap) / 3, h = (ButtonsHeight - ButtonGap) / 2;
        for (int i = 0; i < 6; ++i)
            l.buttons[std::size_t(i)] = QRectF(MiddleX + (i % 3) * (w + ButtonGap), top + (i / 3) * (h + ButtonGap), w, h);
        // The indicators stand 8 units above the upper row of buttons.
        l.indicators = QRectF(MiddleX, top - 8 - IndicatorPanel::Height, MiddleW, IndicatorPanel::Height);
    }
    l.board = QRectF(BoardLeft, board_top, BoardSide, BoardSide);
    // The rim reaches 3 units past the board at the sides and 2 units at top and bottom.
    // room_frame_ repeats these margins at pixel scale.
    l.frame = l.board.adjusted(-3, -2, 3, 2);
    // The log starts 6 units under the net-worth chart and ends at `bottom`, so it is the only
    // part that takes up height beyond the 800-unit minimum in the right column.
    l.log = QRectF(RightX, NetWorthRect.bottom() + 6, RightW, bottom - NetWorthRect.bottom() - 6);
    // paintEvent uses this edge to find the free part of the seat column, where it draws the
    // emblem.
    l.seats_bottom = l.indicators.top() - 6;
    return l;
}

// Captions and icons are matched by index. Index 0 is the brass "Play turn" button, which the play
// keys in keyPressEvent also press.
const std::array<const char*, 6> ButtonCaptions = {"Play turn", "Stock market", "Buildings", "Bonds", "Bank", "Companies"};
const std::array<art::Icon, 6> ButtonIcons = {art::Icon::Turn, art::Icon::StockMarket, art::Icon::Buildings,
                                              art::Icon::Bonds, art::Icon::Bank, art::Icon::Companies};

// A game counts as saved only when its trimmed path differs from Untitled and has more than five
// characters. Otherwise Update_Gamefield starts a fresh log instead of loading one from disk.
bool Saved_game(const Game& g) {
    const std::string path = Trim(g.GamePath);
    return path != Untitled && path.size() > 5;
}

}  // namespace

// The child parts are parented to the window, so Qt deletes them with it. The ticker's lambda
// holds a reference to the engine and reads the current game each time it asks for an entry.
BoardWindow::BoardWindow(Program& program) : QWidget(nullptr), program_(program) {
    Set_help_page(this, "board.html");
    setWindowTitle(QStringLiteral("Vellmark II"));
    // paintEvent paints the wood gradient over the whole rect first, so Qt does not need to clear
    // the background before each paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The window takes keyboard focus so that keyPressEvent receives the play, pause, help and
    // escape keys.
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(640, 400);
    Engine& e = program_.engine();

    strip_ = new MenuStrip(DesignWidth, this);
    strip_->on_open = [this](int index, QPoint pos) { Open_menu(index, pos); };
    ticker_ = new Ticker(DesignWidth, [&e](int c) { return views::Ticker_entry(e.game, c); }, this);
    // The factor follows the constructor's rule: 1.205 when the square positions were read for the
    // large layout.
    picture_ = new BoardPicture(e.game, e.display.LargeLayout ? 1.205 : 1.0, this);
    picture_->on_site_clicked = [this](int c) { Site_clicked(c); };
    picture_->on_token_clicked = [this](int s) { Token_clicked(s); };
    picture_->on_district_clicked = [this](int d) { District_clicked(d); };
    // Seats are numbered from 1, so slot 0 of `seats_` stays unused. Every panel starts hidden,
    // and Update_Gamefield decides which ones to show.
    for (int s = 1; s <= Seats; ++s) {
        auto* panel = new SeatPanel(s, this);
        panel->on_clicked = [this](int seat) { Seat_clicked(seat); };
        panel->hide();
        seats_[static_cast<std::size_t>(s)] = panel;
    }
    indicators_ = new IndicatorPanel(this);
    movers_ = new TopMoversPanel(this);
    index_ = new SmallChart(QStringLiteral("Exchange index"), this);
    // The chart callbacks are checked for emptiness because the owner may leave them unset.
    index_->on_clicked = [this] {
        if (on_index_chart) on_index_chart();
    };
    net_worth_ = new SmallChart(QStringLiteral("Net worth"), this);
    net_worth_->on_clicked = [this] {
        if (on_net_worth_chart) on_net_worth_chart();
    };
    log_ = new LogView(e.log, this);
    for (int i = 0; i < 6; ++i) {
        auto* b = new PictureButton(QString::fromLatin1(ButtonCaptions[static_cast<std::size_t>(i)]), ButtonIcons[static_cast<std::size_t>(i)], this);
        b->set_stacked(true);
        b->set_look(i == 0 ? PictureButton::Look::Brass : PictureButton::Look::Dark);
        // Clicking a button does not take the focus, so the keys keep reaching keyPressEvent.
        b->setFocusPolicy(Qt::NoFocus);
        QObject::connect(b, &QAbstractButton::clicked, this, [this, i] { Press_button(i); });
        buttons_[static_cast<std::size_t>(i)] = b;
    }

    // The blink, clock and quit-poll timers repeat. The computer timer fires once per start, and
    // Start_computer_timer or Quit_tick arm it again.
    marking_timer_.setInterval(Scaled_ms(450));
    QObject::connect(&marking_timer_, &QTimer::timeout, this, [this] { Marking_tick(); });
    clock_timer_.setInterval(Scaled_ms(1000));
    QObject::connect(&clock_timer_, &QTimer::timeout, this, [this] { Clock_tick(); });
    computer_timer_.setSingleShot(true);
    computer_timer_.setInterval(Scaled_ms(1200));
    QObject::connect(&computer_timer_, &QTimer::timeout, this, [this] {
        if (on_computer_timer) on_computer_timer();
    });
    quit_timer_.setInterval(Scaled_ms(200));
    QObject::connect(&quit_timer_, &QTimer::timeout, this, [this] { Quit_tick(); });

    // on_button is not set yet at this point, so every button starts disabled and carries the "not
    // wired" tooltip.
    Update_buttons();
    // The starting size equals the 1280-unit design width, so the first layout starts from a scale
    // of 1 when the design height is the stated 800.
    resize(1280, 800);
}

BoardWindow::~BoardWindow() = default;

// ---- layout ----

void BoardWindow::Size_to_screen() {
    const QRect area = Available_area(isVisible() ? this : nullptr);
    const QMargins frame = Frame_of(this);
    const QSize room = area.marginsRemoved(frame).size();
    // A screen up to 1400 × 900 of the desktop's pixels gives the board all of
    // its room (on 4:3 the whole height); a larger one most of it. The window
    // keeps to the shapes its playing area fills: from 5:4 to 16:10.
    const bool small = room.width() * Ui_scale() <= 1400 || room.height() * Ui_scale() <= 900;
    double w = small ? room.width() : room.width() * 0.94;
    double h = small ? room.height() : room.height() * 0.92;
    w = std::min(w, h * DesignWidth / DesignHeight);
    // Caps the height at the 5:4 shape that the 1024-unit MaxDesignHeight gives.
    h = std::min(h, w * MaxDesignHeight / DesignWidth);
    const QSize size(static_cast<int>(w), static_cast<int>(h));
    // The size never goes below the 640 × 400 set in the constructor.
    resize(size.expandedTo(minimumSize()));
    Place_centred(this, area);
    // Shown but not framed yet: fitted again once the window manager has framed it.
    if (isVisible() && !Frame_known(this))
        When_framed(this, [this] {
            // Before refitting, the check skips the deferred fit when the player has maximized the
            // window or made it full screen in the meantime.
            if (!isMaximized() && !isFullScreen()) Size_to_screen();
        });
}

bool BoardWindow::Remembered_maximized() const {
    // A missing setting reads as "0", so the board starts windowed.
    return program_.settings().get(WindowSection, BoardMaximizedKey).value_or("0") == "1";
}

void BoardWindow::changeEvent(QEvent* ev) {
    // The player's last choice between a maximized board and a window is remembered.
    if (ev->type() == QEvent::WindowStateChange && isVisible()) {
        const bool maximized = isMaximized();
        // Writes and syncs only when the choice differs from the stored one, so repeated state
        // events do not rewrite the settings.
        if (maximized != Remembered_maximized()) {
            program_.settings().set(WindowSection, BoardMaximizedKey, maximized ? "1" : "0");
            program_.settings().sync();
        }
    }
    QWidget::changeEvent(ev);
}

// Both corners are rounded separately, so two parts that share a design edge meet without a gap or
// an overlap. The QRect built from two points includes its bottom-right point, hence the −1.
// Example: at scale 1.5 and offset 0, the design rect (8, 58, 736, 736) becomes the pixels (12,
// 87)–(1115, 1190), which is 1104 wide.
void BoardWindow::Place(QWidget* w, const QRectF& d) {
    const QPointF tl = offset_ + d.topLeft() * scale_;
    const QPointF br = offset_ + d.bottomRight() * scale_;
    w->setGeometry(QRect(QPoint(int(std::lround(tl.x())), int(std::lround(tl.y()))),
                         QPoint(int(std::lround(br.x())) - 1, int(std::lround(br.y())) - 1)));
}

void BoardWindow::resizeEvent(QResizeEvent*) { Lay_out(); }

// Moved beside the desks' column: the room left of it is taken again.
void BoardWindow::moveEvent(QMoveEvent*) {
    // The free width depends on the window's global x, so a move only matters while a column rect
    // is set.
    if (!room_.isEmpty()) Lay_out();
}

// `column` is in global screen pixels, since it is compared with frameGeometry and mapToGlobal. An
// empty rect ends room mode.
void BoardWindow::Make_room(const QRect& column) {
    if (column == room_) return;
    const bool first = room_.isEmpty();
    room_ = column;
    // The window is moved only for the first non-empty column, and only when it is windowed, so
    // later changes to the column never move it again.
    if (!column.isEmpty() && first && isVisible() && !isMaximized() && !isFullScreen()) {
        // More room for the picture: the window at the area's left edge.
        const QRect area = Available_area(this);
        const QRect frame = frameGeometry();
        if (frame.left() > area.left() && frame.intersects(column)) {
            moved_from_ = pos();
            // Shifts the window so that the left edge of its frame lands on the area's left edge.
            // The old position is kept so it can be restored.
            move(area.left() + (pos().x() - frame.left()), pos().y());
        }
    } else if (column.isEmpty() && moved_from_) {
        // The old position is restored only when the window is still windowed, but the stored
        // position is dropped in either case.
        if (isVisible() && !isMaximized() && !isFullScreen()) move(*moved_from_);
        moved_from_.reset();
    }
    Lay_out();
}

void BoardWindow::Lay_out() {
    // 1280 design units across; the height grows with a taller window.
    scale_ = std::min(width() / DesignWidth, height() / DesignHeight);
    design_height_ = std::clamp(height() / scale_, DesignHeight, MaxDesignHeight);
    offset_ = QPointF((width() - DesignWidth * scale_) / 2, (height() - design_height_ * scale_) / 2);
    const BoardLayout l = Layout_for(design_height_);
    Place(strip_, StripRect);
    Place(ticker_, TickerRect);
    // The desks' column: where it reaches into the window, the picture and the
    // buttons stand left of it (the part of the window's width left free).
    const int free_width = room_.isEmpty() || !isVisible() ? width() : room_.left() - 8 - mapToGlobal(QPoint(0, 0)).x();
    // Room mode applies only when the column cuts into the window and still leaves some width.
    const bool room = free_width < width() && free_width > 0;
    QList<QWidget*> panels = {indicators_, movers_, index_, net_worth_, log_};
    for (int s = 1; s <= Seats; ++s) panels.append(seats_[static_cast<std::size_t>(s)]);
    if (under_log_) panels.append(under_log_);
    // On leaving room mode, the panels hidden for it are shown again. QPointer skips any panel
    // deleted in the meantime.
    if (room != making_room_ && !room) {
        for (const QPointer<QWidget>& w : gave_way_)
            if (w) w->show();
        gave_way_.clear();
    }
    making_room_ = room;
    // Only the panels visible at that moment are hidden and remembered, so a panel that was
    // already hidden stays hidden when room mode ends.
    if (room) {
        for (QWidget* w : panels)
            if (w->isVisible()) {
                gave_way_.append(w);
                w->hide();
            }
        Lay_out_beside_room(free_width);
        update();
        // The return skips the design layout, so the panels keep their old geometry while they are
        // hidden.
        return;
    }
    Place(picture_, l.board);
    double y = Top;
    // Hidden seat panels take no space, so the visible ones close up from Top with 6-unit gaps.
    // paintEvent repeats this same sum.
    for (int s = 1; s <= Seats; ++s) {
        SeatPanel* panel = seats_[static_cast<std::size_t>(s)];
        if (panel->isHidden()) continue;
        Place(panel, QRectF(MiddleX, y, MiddleW, panel->design_height()));
        y += panel->design_height() + 6;
    }
    Place(indicators_, l.indicators);
    for (int i = 0; i < 6; ++i) {
        Place(buttons_[static_cast<std::size_t>(i)], l.buttons[static_cast<std::size_t>(i)]);
        buttons_[static_cast<std::size_t>(i)]->set_font_px(12 * scale_);
    }
    Place(movers_, MoversRect);
    Place(index_, IndexRect);
    Place(net_worth_, NetWorthRect);
    QRectF log = l.log;
    if (under_log_) {
        // The part under the log is cut from the log's bottom with a 4-unit gap between them.
        log.setBottom(log.bottom() - under_log_height_ - 4);
        Place(under_log_, QRectF(log.left(), log.bottom() + 4, log.width(), under_log_height_));
    }
    Place(log_, log);
    index_->Set_scale(scale_);
    net_worth_->Set_scale(scale_);
    log_->Set_font(program_.engine().display.LargeLayout, scale_);
    // The part under the log takes the log's font, which Set_font has just set for this scale.
    if (under_log_) under_log_->setFont(log_->text()->font());
    update();
}

// Works in widget pixels rather than design units; only the top edge comes from the design layout.
// Example at scale 1 with a free width of 900 and a height of 800: the free rect is (6, 58, 888,
// 736), side = min(888, 646) = 646, row = clamp(40, 40, 60) = 40, and the picture stands at x 127,
// with buttons 212 wide.
void BoardWindow::Lay_out_beside_room(int free_width) {
    // Below the ticker, left of the column: the picture as large as the room
    // lets it, with two rows of three buttons under it.
    const double margin = 6, gap = ButtonGap;
    const double top = offset_.y() + Top * scale_;
    const QRectF free(margin, top, free_width - 2 * margin, height() - top - margin);
    const double row_min = 40, row_max = 60;
    // At least two minimum rows and their gaps are kept free under the picture, and the max with 1
    // keeps the side positive in a tiny window.
    const double side = std::max(1.0, std::min(free.width(), free.height() - 2 * (row_min + gap)));
    const double row = std::clamp((free.height() - side - 2 * gap) / 2, row_min, row_max);
    const double x = free.left() + (free.width() - side) / 2;
    const double y = free.top() + std::max(0.0, (free.height() - side - 2 * (row + gap)) / 2);
    const auto px = [](const QRectF& r) { return r.toAlignedRect(); };
    picture_->setGeometry(px(QRectF(x, y, side, side)));
    // The board's −3/−2 rim margins, scaled by side / BoardSide, so that paintEvent can draw the
    // brass rim in pixels.
    room_frame_ = QRectF(x - 3 * side / BoardSide, y - 2 * side / BoardSide, side + 6 * side / BoardSide, side + 4 * side / BoardSide);
    const double w = (side - 2 * gap) / 3;
    for (int i = 0; i < 6; ++i) {
        PictureButton* b = buttons_[static_cast<std::size_t>(i)];
        b->setGeometry(px(QRectF(x + (i % 3) * (w + gap), y + side + gap + (i / 3) * (row + gap), w, row)));
        // The font shrinks with the row height against the 63-unit design row. A 40-pixel row at
        // scale 1 gives 12 × 40 / 63 ≈ 7.6 pixels.
        b->set_font_px(12 * std::min(scale_, row / 63));
    }
}

// A null part removes the part under the log. A part that is replaced is only hidden, not deleted.
// `design_height` is in design units.
void BoardWindow::Set_under_log(QWidget* part, double design_height) {
    // The check on identity keeps a part that is passed again from hiding itself.
    if (under_log_ && under_log_ != part) under_log_->hide();
    under_log_ = part;
    under_log_height_ = part ? design_height : 0;
    if (part) {
        if (part->parentWidget() != this) part->setParent(this);
        part->show();
    }
    Lay_out();
}

void BoardWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    QLinearGradient wood(0, 0, 0, height());
    wood.setColorAt(0, QColor(72, 46, 26));
    wood.setColorAt(1, QColor(44, 28, 16));
    // The gradient also fills the margins that the scaled playing area leaves free.
    p.fillRect(rect(), wood);
    p.translate(offset_);
    p.scale(scale_, scale_);
    const BoardLayout l = Layout_for(design_height_);
    // The board's brass frame.
    const auto brass_frame = [&p](const QRectF& frame, double radius) {
        p.setPen(QPen(colours::Mahogany, 1.5));
        QLinearGradient brass(frame.topLeft(), frame.bottomRight());
        brass.setColorAt(0, colours::BrassLight);
        brass.setColorAt(1, colours::BrassDark);
        p.setBrush(brass);
        p.drawRoundedRect(frame, radius, radius);
    };
    if (making_room_) {  // the picture beside the desks' column, the panels given way
        // room_frame_ is in pixels, so the design transform is dropped before drawing it.
        p.resetTransform();
        brass_frame(room_frame_, 4 * scale_);
        return;
    }
    brass_frame(l.frame, 4);
    // The free part of the seats' column carries the city's seal.
    double y = Top;
    // The same stacking sum as in Lay_out, to find where the visible seat panels end.
    for (int s = 1; s <= Seats; ++s)
        if (!seats_[static_cast<std::size_t>(s)]->isHidden()) y += seats_[static_cast<std::size_t>(s)]->design_height() + 6;
    const double free = l.seats_bottom - y;
    // The emblem is drawn only when more than 70 units are free, and its caption only above 110.
    // The emblem's height is capped at 120 units and its width is 0.86 times its height; with 200
    // units free, for example, it is 103.2 × 120.
    if (free > 70) {
        const QRectF area(MiddleX, y, MiddleW, free);
        const double h = std::min(free - 16, 120.0);
        p.setOpacity(0.22);
        art::Emblem(p, QRectF(area.center().x() - h * 0.43, area.center().y() - h / 2 - 6, h * 0.86, h));
        p.setOpacity(0.5);
        p.setPen(colours::BrassLight);
        p.setFont(Serif(11, QFont::Bold));
        if (free > 110) p.drawText(QRectF(area.left(), area.center().y() + h / 2 - 4, area.width(), 16), Qt::AlignCenter,
                                   QStringLiteral("Vellmark City Exchange"));
        p.setOpacity(1);
    }
}

// ---- bringing the board up to date ----

void BoardWindow::Set_captions(const QString& caption, const QString& label) {
    setWindowTitle(caption);
    game_label_ = label;
    strip_->Set_label(label);
    picture_->Set_game_label(label);
}

// The panel's content is rebuilt from the game's per-seat arrays each time, so every call shows
// the seat's current money and state.
void BoardWindow::Seat_content(int s) {
    const Game& g = program_.engine().game;
    SeatPanel::Content c;
    c.name = QString::fromStdString(g.PlayerName[s]);
    c.token = g.PlayerToken[s];
    c.colour = Seat_colour(g.PlayerColour[s]);
    c.computer = g.PlayerKindAtStart[s] == Computer;
    c.money = views::Money_panel(g, s);
    // A bankrupt seat keeps its panel but gets a suffix and a darker colour. A seat without a
    // valid colour is shown grey.
    if (g.PlayerKind[s] == Out) {
        c.name += QStringLiteral(" (bankrupt)");
        c.colour = c.colour.isValid() ? c.colour.darker(150) : QColor(120, 120, 120);
    }
    seats_[static_cast<std::size_t>(s)]->Set_content(c);
}

// Resets every part for the game now held by the engine, as after a new game or a load. The
// numbered steps run in order, so the tokens and markers are drawn only after the city and its
// marking have been reset.
void BoardWindow::Update_Gamefield() {
    Engine& e = program_.engine();
    Game& g = e.game;
    // 1. The info panels of the seats 1..LastSeat that took part.
    for (int s = 1; s <= Seats; ++s) {
        SeatPanel* panel = seats_[static_cast<std::size_t>(s)];
        panel->Set_expanded(false);
        // The panel is shown only for seats up to LastSeat that took part at the start. A seat
        // that is bankrupt now still shows.
        panel->setVisible(s <= g.LastSeat && g.PlayerKindAtStart[s] != Out);
        Seat_content(s);
    }
    // 2. The indicator panel: no changes yet, the levels now.
    indicators_->Set_rows(views::Indicator_start(g));
    // 3. Every site's plates.
    Set_marking(Marking::None);
    picture_->Invalidate();
    // 4. Tokens and markers.
    Refresh_board();
    Set_dice_marker(g.CurrentPlayer);
    // 5. The message log: the saved game's log file, or the welcome line.
    if (Saved_game(g)) {
        // The game path's bytes are taken as UTF-8 through char8_t, so a name with non-ASCII
        // characters gives the right file path.
        Load_log_file(e.log, std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(Log_file_name(g.GamePath).c_str()))));
        log_->Reload();
    } else {
        e.log.Clear();
        Log_message(e, "Welcome to the Vellmark game!");
    }
    log_->Set_font(e.display.LargeLayout, scale_);
    // 6. The clock of a timed game.
    if (g.GameType == 3) {
        g.TimeUp = false;
        Show_clock(ClockDisplay{Clock_label(g), true, true});
        clock_timer_.start();
        g.AwaitingTurn = true;
    } else {
        clock_timer_.stop();
        picture_->Set_clock({}, false);
    }
    // 7. The empty dice cup (shown again at the next throw), the pointer.
    Hide_dice_cup();
    Update_pointer(g.CurrentPlayer);
    // 8. The game passes to the current seat.
    const HandOver h = Hand_over_to(e, g.CurrentPlayer);
    // The turn counts as settled only when the game passes to a person.
    if (h == HandOver::Person) g.TurnSettled = true;
    // 9. The current token in front, the ticker running.
    picture_->Bring_to_front(g.CurrentPlayer);
    ticker_->Start();
    Show_player_money();
    Show_top_movers();
    Show_net_worth_chart();
    // From here on, Quit_tick polls the engine for a quit request every interval.
    quit_timer_.start();
    // Seat panels may have been shown or hidden above, so the columns are laid out again.
    Lay_out();
}

void BoardWindow::Refresh_board() {
    const Game& g = program_.engine().game;
    // All tokens are hidden first, so any seat that is not placed again below stays off the board.
    picture_->Hide_all_tokens();
    bool anyone_in_prison = false;
    for (int s = 1; s <= Seats; ++s) {
        // Prison and mayor marks are set only for active seats, while the panels are refreshed for
        // every seat that took part.
        if (s <= g.LastSeat && g.PlayerKindAtStart[s] != Out) Seat_content(s);
        if (!Is_active(g, s)) continue;
        seats_[static_cast<std::size_t>(s)]->Set_prison(g.PrisonTurns[s] >= 1);
        seats_[static_cast<std::size_t>(s)]->Set_mayor(g.Mayor == s);
        anyone_in_prison = anyone_in_prison || g.PrisonTurns[s] >= 1;
    }
    // Each square's placements replace those of the seats it names, so after this loop every token
    // shows where the game has it.
    for (int q = 1; q <= Squares; ++q) Place_tokens_of_square(q);
    picture_->Set_prison_sign(anyone_in_prison);
    picture_->Invalidate();
}

void BoardWindow::Place_tokens_of_square(int square) {
    const Game& g = program_.engine().game;
    const auto tokens = Token_positions(g, square);
    picture_->Place_tokens(tokens);
    // Seats with one or more prison turns are placed and then hidden, so their tokens do not show
    // on the square.
    for (const auto& t : tokens)
        if (g.PrisonTurns[t.seat] >= 1) picture_->Set_token_visible(t.seat, false);
}

// ---- panels ----

void BoardWindow::Show_player_money() {
    const Game& g = program_.engine().game;
    for (int s = 1; s <= Seats; ++s)
        if (s <= g.LastSeat && g.PlayerKindAtStart[s] != Out) Seat_content(s);
}

void BoardWindow::Show_top_movers() {
    const Game& g = program_.engine().game;
    movers_->Set_movers(vm::Show_top_movers(g));
    index_->Show_index(views::Exchange_index_chart(g));
}

void BoardWindow::Show_net_worth_chart() { net_worth_->Show_net_worth(views::Net_worth_chart(program_.engine().game)); }

void BoardWindow::Show_indicator_change(const IndicatorChange& c) { indicators_->Set_change(c.caption, c.change, c.level); }

// The whole city picture is redrawn whatever site is named.
void BoardWindow::Redraw_site(int) { picture_->Invalidate(); }

void BoardWindow::Show_prison_marks(int seat, bool in_prison, bool sign_visible) {
    const Game& g = program_.engine().game;
    // For a seat out of range, only the prison sign is updated.
    if (seat >= 1 && seat <= Seats) {
        seats_[static_cast<std::size_t>(seat)]->Set_prison(in_prison);
        if (in_prison) picture_->Set_token_visible(seat, false);
        else Place_tokens_of_square(g.PlayerSquare[seat]);
    }
    picture_->Set_prison_sign(sign_visible);
}

void BoardWindow::Show_token_step(const TokenMove& step) {
    if (step.seat < 1 || step.seat > Seats) return;
    if (step.hidden) {
        picture_->Set_token_visible(step.seat, false);
    } else {
        // The token glides over part of the step's interval, so it has come to
        // rest before the next step.
        const int glide = step.wait_ms > 0 ? Scaled_ms(std::min(step.wait_ms * 6 / 10, 160)) : 0;
        picture_->Place_tokens(step.tokens, glide);
    }
    seats_[static_cast<std::size_t>(step.seat)]->Set_prison(step.prison_marker);
    picture_->Set_prison_sign(step.prison_sign);
    if (step.front_seat >= 1) picture_->Bring_to_front(step.front_seat);
}

void BoardWindow::Show_dice_cup(const DiceCupPicture& cup) { picture_->Set_dice_cup(cup); }

// An empty DiceCupPicture clears the cup from the board.
void BoardWindow::Hide_dice_cup() { picture_->Set_dice_cup(DiceCupPicture{}); }

void BoardWindow::Show_mayor_hat(int seat) {
    for (int s = 1; s <= Seats; ++s) seats_[static_cast<std::size_t>(s)]->Set_mayor(s == seat);
}

void BoardWindow::Show_salary(int seat, const std::string& figure) {
    if (seat < 1 || seat > Seats) return;
    SeatPanel* panel = seats_[static_cast<std::size_t>(seat)];
    // Only the salary field changes; the rest of the panel's current content is kept.
    SeatPanel::Content c = panel->content();
    c.money.salary = figure;
    panel->Set_content(c);
}

void BoardWindow::Show_clock(const ClockDisplay& clock) {
    picture_->Set_clock(QString::fromStdString(clock.label), clock.visible);
    // This only stops the timer. Restarting it is left to Update_Gamefield and Restore_timers.
    if (!clock.running || !clock.visible) clock_timer_.stop();
}

void BoardWindow::Set_dice_marker(int seat) {
    for (int s = 1; s <= Seats; ++s) seats_[static_cast<std::size_t>(s)]->Set_dice(s == seat);
}

void BoardWindow::Set_board_enabled(bool enabled) {
    enabled_ = enabled;
    picture_->Set_active(enabled);
    Update_buttons();
}

void BoardWindow::Update_buttons() {
    const bool wired = static_cast<bool>(on_button);
    // Without on_button, the tooltip explains why the buttons are off. While a turn runs, it asks
    // the player to wait. An enabled button has no tooltip.
    const QString reason = !wired ? QStringLiteral("Turns and desks open here once the game's turns are wired to the board.")
                           : !enabled_ ? QStringLiteral("Please wait: a turn is being played.")
                                       : QString();
    for (auto* b : buttons_) {
        b->setEnabled(enabled_ && wired);
        b->setToolTip(reason);
    }
}

void BoardWindow::Update_pointer(int seat) {
    const Engine& e = program_.engine();
    const Game& g = e.game;
    // Without the option, a valid seat or a token, both the picture and the window go back to the
    // usual pointers.
    if (!e.options.TokenAsPointer || seat < 1 || seat > Seats || g.PlayerToken[seat] < 1) {
        picture_->Set_pointer(std::nullopt);
        unsetCursor();
        return;
    }
    const qreal dpr = devicePixelRatioF();
    // The 34 × 34 image is drawn at the screen's pixel ratio, so the token stays sharp on
    // high-density screens.
    QPixmap pm(QSize(34, 34) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    art::Token(p, QRectF(1, 1, 32, 32), g.PlayerToken[seat], Seat_colour(g.PlayerColour[seat]), true);
    p.end();
    // The hot spot (17, 28) lies near the bottom centre of the token drawn at 1..33.
    const QCursor cursor(pm, 17, 28);
    picture_->Set_pointer(cursor);
    setCursor(cursor);
}

// ---- the site marking ----

void BoardWindow::Set_marking(Marking mode) {
    // Site marks only the selected company, and only when it is in range. District marks the
    // companies in the selected company's district that the current player owns. Every other case
    // marks nothing.
    marking_ = mode;
    const Game& g = program_.engine().game;
    std::vector<int> marked;
    if (mode == Marking::Site && g.SelectedCompany >= 1 && g.SelectedCompany <= Companies) {
        marked.push_back(g.SelectedCompany);
    } else if (mode == Marking::District) {
        const int d = District_of(g.SelectedCompany);
        if (d != 0)
            for (int c = First_company_of(d); c <= Last_company_of(d); ++c)
                if (g.CompanyOwner[c] == g.CurrentPlayer) marked.push_back(c);
    }
    picture_->Set_marked(marked);
    // The phase restarts as shown. With nothing marked the blink timer stops; otherwise it toggles
    // the phase every interval.
    marking_phase_ = true;
    if (marked.empty()) marking_timer_.stop();
    else marking_timer_.start();
}

void BoardWindow::Marking_tick() {
    marking_phase_ = !marking_phase_;
    picture_->Set_marking_phase(marking_phase_);
}

// ---- timers ----

BoardWindow::Timers BoardWindow::Stop_timers() {
    // Records which timers were running before stopping all five, so Restore_timers starts only
    // those again.
    Timers t{ticker_->running(), marking_timer_.isActive(), clock_timer_.isActive(), computer_timer_.isActive(), quit_timer_.isActive()};
    ticker_->Stop();
    marking_timer_.stop();
    clock_timer_.stop();
    computer_timer_.stop();
    quit_timer_.stop();
    return t;
}

void BoardWindow::Restore_timers(const Timers& t) {
    // The ticker is resumed rather than started again.
    if (t.ticker) ticker_->Resume();
    if (t.marking) marking_timer_.start();
    if (t.clock) clock_timer_.start();
    if (t.computer) computer_timer_.start();
    if (t.quit) quit_timer_.start();
}

void BoardWindow::Start_computer_timer() { computer_timer_.start(); }
void BoardWindow::Stop_computer_timer() { computer_timer_.stop(); }

void BoardWindow::Clock_tick() {
    Engine& e = program_.engine();
    // Each tick is handed to the engine as a clock input; an input it does not accept, or a hidden
    // window, changes nothing.
    const InputResult r = Apply_input(e, {0, InputKind::Clock, {1}, {}});
    if (!r.accepted || !isVisible()) return;
    if (r.queued) {
        // A turn runs: the tick is taken when it ends; the clock goes on meanwhile.
        Show_clock(ClockDisplay{Clock_label_after(e.game, ++held_ticks_)});
        return;
    }
    held_ticks_ = 0;
    Show_clock(r.clock);
}

void BoardWindow::Quit_tick() {
    Engine& e = program_.engine();
    // Nothing happens unless the engine accepts a quit-dialog input.
    if (!Apply_input(e, {0, InputKind::Quit_dialog, {}, {}}).accepted) return;
    // The timers stop while the modal dialog is open, so no tick or computer move runs behind it.
    const Timers running = Stop_timers();
    QuitDialog dialog(program_.services(), CloseDialogKind::Quit, this);
    dialog.save_game = [this] { return program_.Save_for_quit(); };
    dialog.Place(nullptr, 20);
    dialog.exec();
    program_.services().quit_asked = false;
    const QuitResume resume = Apply_input(e, {0, InputKind::Quit_closed, {}, {}}).quit_resume;
    // On exit the timers are not restored.
    if (resume == QuitResume::Exit) {
        program_.End_program();
        return;
    }
    Restore_timers(running);
    // The quit poll is always restarted, whether or not it was running before.
    quit_timer_.start();
    if (resume == QuitResume::ComputerTimer) Start_computer_timer();
}

// ---- commands ----

void BoardWindow::Press_button(int index) {
    // A disabled board, missing wiring or an index outside 0..5 is ignored.
    if (!enabled_ || !on_button || index < 0 || index > 5) return;
    on_button(index);
}

void BoardWindow::Game_end() {
    // Taken at once between turns, else when the running turn has ended.
    Apply_input(program_.engine(), {0, InputKind::Quit, {}, {}});
    // A running turn's waits end now, so it settles quickly.
    program_.services().quit_asked = true;
    program_.table().Cut_waits();
    // The quit timer is started if it is not running, so the request is always polled.
    if (!quit_timer_.isActive()) quit_timer_.start();
}

void BoardWindow::Pause() {
    const Timers running = Stop_timers();
    // `paused` is set only for as long as the modal message stays open, and the timers running
    // before come back afterwards.
    program_.services().paused = true;
    Show_message(program_.engine(), "Click OK to continue.\n\n", "Pause!");
    program_.services().paused = false;
    Restore_timers(running);
}

void BoardWindow::keyPressEvent(QKeyEvent* ev) {
    Engine& e = program_.engine();
    const Game& g = e.game;
    // P pauses even in a contest game, because it is checked before the contest test.
    if (ev->key() == Qt::Key_P && ev->modifiers() == Qt::NoModifier) {
        Pause();
        return;
    }
    if (Is_contest_game(g)) return;  // a contest game takes no other typed keys
    // Every typed character is remembered for the hidden words; a word they
    // complete goes to the game through the door.
    if (const QString text = ev->text(); !text.isEmpty() && text.at(0).isPrint()) {
        Remember_typed_key(typed_keys_, char32_t(text.toUcs4().value(0)));
        if (const TypedWord word = Typed_word(typed_keys_); word != TypedWord::None) {
            typed_keys_.clear();  // used up: its last letters do not start it again
            Apply_input(e, {0, InputKind::Typed_word, {static_cast<int>(word)}, {}});
        }
    }
    switch (ev->key()) {
    case Qt::Key_F1:
        program_.Show_help();
        return;
    case Qt::Key_Escape:
        if (Escape_quits(g)) Game_end();
        return;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_T:
    case Qt::Key_R: {
        // The play keys work only when the current seat is a person.
        const bool person = g.CurrentPlayer >= 1 && g.CurrentPlayer <= Seats && g.PlayerKind[g.CurrentPlayer] == Person;
        // `key_guard_` blocks a second press that arrives while the first is still running, for
        // instance inside a modal window's event loop.
        if (!person || key_guard_) return;
        key_guard_ = true;
        Press_button(0);
        key_guard_ = false;
        return;
    }
    default:
        QWidget::keyPressEvent(ev);
    }
}

void BoardWindow::closeEvent(QCloseEvent* ev) {
    // The window closes only once the program has ended. Any other close is refused and goes
    // through Game_end, so the quit dialog can ask first.
    if (program_.ended()) {
        ev->accept();
        return;
    }
    ev->ignore();
    Game_end();
}

void BoardWindow::Seat_clicked(int seat) {
    SeatPanel* panel = seats_[static_cast<std::size_t>(seat)];
    // Clicking the open panel closes it; clicking another one opens it and closes the rest, so at
    // most one panel is expanded.
    const bool open = !panel->expanded();
    for (int s = 1; s <= Seats; ++s) seats_[static_cast<std::size_t>(s)]->Set_expanded(false);
    panel->Set_expanded(open);
    panel->setFocus();
    // An expanded panel is taller, so the seat column is laid out again.
    Lay_out();
}

void BoardWindow::Site_clicked(int company) {
    // The engine picks what a click on the site leads to, given the windows that are open. An
    // Ignored result does not reach the callback.
    const SiteClick target = Click_site(program_.engine(), company, open_windows());
    if (target != SiteClick::Ignored && on_site_target) on_site_target(company, target);
}

void BoardWindow::Token_clicked(int seat) {
    // The company is found from where the token stands. 0 means there is none, and the click is
    // then dropped.
    const int company = Company_of_token(program_.engine().game, seat);
    if (company != 0) Site_clicked(company);
}

void BoardWindow::District_clicked(int district) {
    const int company = Click_district(program_.engine(), district, open_windows().buildings_open);
    if (company != 0 && on_district_target) on_district_target(company);
}

// ---- menus ----

void BoardWindow::Write_options() { program_.Write_options(); }

void BoardWindow::Toggle_option(bool Options::*option) {
    Options& o = program_.engine().options;
    // The option is flipped through the member pointer and written out at once.
    o.*option = !(o.*option);
    Write_options();
}

QMenu* BoardWindow::Build_menu(int index) {
    // A new menu is built each time it opens, so the check marks show the options as they are now.
    // Open_menu deletes it when it hides.
    auto* menu = new QMenu(this);
    menu->setStyleSheet(Menu_style_sheet());
    Engine& e = program_.engine();
    Options& o = e.options;
    const Game& g = e.game;
    // An entry's command runs once the menu has closed and its mouse handling
    // has returned, from the board's own event loop: a command that opens a
    // modal window runs a nested event loop, in which the closed menu may be
    // deleted, so no command may run inside the menu's code.
    auto run_after_menu = [this](QAction* a, std::function<void()> act) {
        QObject::connect(a, &QAction::triggered, this, std::move(act), Qt::QueuedConnection);
    };
    auto command = [run_after_menu](QMenu* m, const QString& text, std::function<void()> act) {
        QAction* a = m->addAction(text);
        run_after_menu(a, std::move(act));
        return a;
    };
    auto option = [this, run_after_menu](QMenu* m, const QString& text, bool Options::*field) {
        QAction* a = m->addAction(text);
        a->setCheckable(true);
        a->setChecked(program_.engine().options.*field);
        run_after_menu(a, [this, field] { Toggle_option(field); });
        return a;
    };
    switch (index) {
    case 0: {
        command(menu, QStringLiteral("New..."), [this] { program_.Board_new_game(); });
        command(menu, QStringLiteral("Open..."), [this] { program_.Board_open_game(); });
        command(menu, QStringLiteral("Watch replay..."), [this] { program_.Watch_replay(); });
        QAction* save = command(menu, QStringLiteral("Save"), [this] { program_.Save_game(); });
        save->setEnabled(!Is_contest_game(g));  // a contest game is never saved
        command(menu, QStringLiteral("Save as..."), [this] { program_.Save_game_as(); });
        menu->addSeparator();
        command(menu, QStringLiteral("Hall of Fame"), [this] { program_.Show_hall_of_fame(); });
        menu->addSeparator();
        command(menu, QStringLiteral("Exit"), [this] { Game_end(); });
        break;
    }
    case 1: {
        QAction* sound = menu->addAction(QStringLiteral("Sound  (on/off)"));
        sound->setCheckable(true);
        sound->setChecked(o.SoundOn);
        sound->setEnabled(program_.sound_device());
        run_after_menu(sound, [this] {
            Options& opt = program_.engine().options;
            // Without a sound device, both sound options are forced off. Otherwise board sound and
            // token sound are switched together.
            if (program_.sound_device()) {
                const bool on = !opt.SoundOn;
                opt.SoundOn = on;
                opt.TokenSound = on;
            } else {
                opt.SoundOn = false;
                opt.TokenSound = false;
            }
            Write_options();
        });
        menu->addSeparator();
        QMenu* movement = menu->addMenu(QStringLiteral("Token movements"));
        movement->setStyleSheet(Menu_style_sheet());
        // Without a sound device there is no sound to give the tokens.
        option(movement, QStringLiteral("Sound"), &Options::TokenSound)->setEnabled(program_.sound_device());
        QMenu* animation = movement->addMenu(QStringLiteral("Animation"));
        animation->setStyleSheet(Menu_style_sheet());
        const QStringList speeds = {QStringLiteral("Off"), QStringLiteral("Slow"), QStringLiteral("Medium"), QStringLiteral("Fast")};
        // Each speed entry stores its index 0..3 in MoveSpeed. The current one is checked when the
        // menu is built.
        for (int speed = 0; speed < 4; ++speed) {
            QAction* a = animation->addAction(speeds[speed]);
            a->setCheckable(true);
            a->setChecked(o.MoveSpeed == speed);
            run_after_menu(a, [this, speed] {
                program_.engine().options.MoveSpeed = static_cast<std::int16_t>(speed);
                Write_options();
            });
        }
        option(menu, QStringLiteral("Dice animation"), &Options::DiceAnimation);
        QAction* pointer = menu->addAction(QStringLiteral("Token as mouse pointer"));
        pointer->setCheckable(true);
        pointer->setChecked(o.TokenAsPointer);
        run_after_menu(pointer, [this] {
            Toggle_option(&Options::TokenAsPointer);
            // The pointer changes at once, instead of waiting for the next hand-over.
            Update_pointer(program_.engine().game.CurrentPlayer);
        });
        menu->addSeparator();
        QMenu* computer = menu->addMenu(QStringLiteral("Message when computer player"));
        computer->setStyleSheet(Menu_style_sheet());
        option(computer, QStringLiteral("has constructed"), &Options::MsgConstructed);
        option(computer, QStringLiteral("invested in shares"), &Options::MsgInvestedShares);
        option(computer, QStringLiteral("invested in bonds"), &Options::MsgInvestedBonds);
        option(computer, QStringLiteral("loaned/amortized"), &Options::MsgLoaned);
        option(computer, QStringLiteral("sold shares"), &Options::MsgSoldShares);
        option(computer, QStringLiteral("sold buildings"), &Options::MsgSoldBuildings);
        option(computer, QStringLiteral("sold a company"), &Options::MsgSoldCompany);
        option(computer, QStringLiteral("sold bonds"), &Options::MsgSoldBonds);
        option(computer, QStringLiteral("taken over company"), &Options::MsgTakenOver);
        QMenu* market = menu->addMenu(QStringLiteral("Message when"));
        market->setStyleSheet(Menu_style_sheet());
        option(market, QStringLiteral("share dividend"), &Options::MsgDividend);
        option(market, QStringLiteral("share split / reversed split"), &Options::MsgSplit);
        option(market, QStringLiteral("changes in construction prices"), &Options::MsgConstructionPrices);
        option(market, QStringLiteral("changes in site prices"), &Options::MsgSitePrices);
        option(market, QStringLiteral("changes in consumer prices"), &Options::MsgConsumerPrices);
        break;
    }
    case 2:
        command(menu, QStringLiteral("Help...\tF1"), [this] { program_.Show_help(); });
        menu->addSeparator();
        command(menu, QStringLiteral("Credits"), [this] { program_.Show_credits(); });
        menu->addSeparator();
        command(menu, QStringLiteral("About Vellmark II..."), [this] { program_.Show_about(); });
        break;
    default:
        break;
    }
    return menu;
}

void BoardWindow::Open_menu(int index, QPoint pos) {
    Engine& e = program_.engine();
    // The menu does not open at all while a turn runs, and any other open windows are closed
    // first.
    if (e.game.TurnRunning) return;  // no menu while a turn runs
    e.table->Close_windows(false);
    QMenu* menu = Build_menu(index);
    // The title stays lit while its menu is open, and only then.
    strip_->Set_open(index);
    QObject::connect(menu, &QMenu::aboutToHide, strip_, [strip = strip_] { strip->Set_open(-1); });
    // `deleteLater` lets the menu finish hiding before it is deleted. The queued actions hold no
    // reference to the menu.
    QObject::connect(menu, &QMenu::aboutToHide, menu, &QObject::deleteLater);
    // popup does not block, so the title stays lit until aboutToHide clears it.
    menu->popup(pos);
}

}  // namespace vm::gui
