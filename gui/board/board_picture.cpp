/*
 * Draws the game board as one widget: the city, park, districts and the 45 track tiles are painted
 * in board units (700 × 700) and scaled to the widget's shorter side. Everything that reads game
 * data for the city is painted once into a cached pixmap, which is rebuilt only after Invalidate,
 * a resize or a change of the device pixel ratio. Each paint then draws over that cache the parts
 * that change often: blinking plate covers, prison sign, game label, clock, tokens, the inactive
 * veil and the dice cup. Tokens glide between placements under a 15 ms timer with eased motion,
 * and a per-seat region records where each token was last drawn so that moves repaint its old
 * place too. Mouse releases are sent to the token, district or site callbacks in that priority,
 * and tooltips are built from the game state at the pointer.
 */
#include "board/board_picture.h"

#include <QHelpEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "board/board_geometry.h"
#include "board/districts.h"
#include "core/format.h"
#include "state/game.h"
#include "turn/board.h"
#include "ui/art.h"
#include "ui/style.h"

namespace vm::gui {

using namespace board;

namespace {

// Side of the square box a token is drawn in, in board units; the box starts 62% of its height
// above the token's point, so the point sits in its lower part.
constexpr double TokenBox = 33;

// Any kind not listed here, such as a site square's kind, falls back to the bank icon.
art::Event Event_of(SquareKind kind) {
    switch (kind) {
    case SquareKind::MayorElection: return art::Event::MayorElection;
    case SquareKind::DiceGame: return art::Event::DiceGame;
    case SquareKind::ChanceCard: return art::Event::ChanceCard;
    case SquareKind::Prison: return art::Event::Prison;
    case SquareKind::InsiderTip: return art::Event::InsiderTip;
    case SquareKind::Electricity: return art::Event::Electricity;
    case SquareKind::ShareDividend: return art::Event::ShareDividend;
    case SquareKind::Robbery: return art::Event::Robbery;
    case SquareKind::Vacation: return art::Event::Vacation;
    case SquareKind::SalaryChange: return art::Event::SalaryChange;
    case SquareKind::LuckyEvent: return art::Event::LuckyEvent;
    case SquareKind::CarRace: return art::Event::CarRace;
    case SquareKind::Water: return art::Event::Water;
    case SquareKind::BondDrawing: return art::Event::BondDrawing;
    default: return art::Event::Bank;
    }
}

// The label of an event square on its plate.
QString Event_label(SquareKind kind) {
    // Non-event kinds get an empty label; corner tiles show "START" instead of this label for the
    // mayor election square.
    switch (kind) {
    case SquareKind::MayorElection: return QStringLiteral("Mayor election");
    case SquareKind::DiceGame: return QStringLiteral("Dice 21");
    case SquareKind::ChanceCard: return QStringLiteral("Vellmark card");
    case SquareKind::Prison: return QStringLiteral("Prison");
    case SquareKind::InsiderTip: return QStringLiteral("Insider tip");
    case SquareKind::Electricity: return QStringLiteral("Power plant");
    case SquareKind::ShareDividend: return QStringLiteral("Share dividend");
    case SquareKind::Robbery: return QStringLiteral("Robbery");
    case SquareKind::Vacation: return QStringLiteral("Vacation");
    case SquareKind::SalaryChange: return QStringLiteral("Salary change");
    case SquareKind::LuckyEvent: return QStringLiteral("Lucky penny");
    case SquareKind::CarRace: return QStringLiteral("Car race");
    case SquareKind::Water: return QStringLiteral("Water plant");
    case SquareKind::BondDrawing: return QStringLiteral("Bond drawing");
    default: return {};
    }
}

// The colour of an event square's inner band.
QColor Event_colour(SquareKind kind) {
    // Kinds not listed, the mayor election among them, get the brass colour; the mayor election
    // corner paints its own fill over it.
    switch (kind) {
    case SquareKind::ChanceCard: return QColor(70, 110, 180);
    case SquareKind::Prison: return QColor(110, 110, 118);
    case SquareKind::InsiderTip: return QColor(96, 70, 130);
    case SquareKind::Electricity: return QColor(214, 170, 40);
    case SquareKind::Water: return QColor(60, 130, 200);
    case SquareKind::ShareDividend: return QColor(60, 140, 80);
    case SquareKind::Robbery: return QColor(60, 60, 66);
    case SquareKind::Vacation: return QColor(40, 170, 170);
    case SquareKind::SalaryChange: return QColor(90, 140, 60);
    case SquareKind::LuckyEvent: return QColor(60, 160, 70);
    case SquareKind::CarRace: return QColor(180, 50, 50);
    case SquareKind::BondDrawing: return QColor(170, 110, 40);
    case SquareKind::DiceGame: return QColor(150, 40, 60);
    default: return colours::Brass;
    }
}

// The smallest size a label of the board is drawn at, in pixels on the
// screen (a small board keeps its names readable; a name too long for its
// plate at that size is cut short with "…", its whole name in the tooltip).
constexpr double MinLabelPx = 9;

// Pixels on the screen per unit of the painter's current frame.
double Pixels_per_unit(const QPainter& p) {
    const QTransform t = p.worldTransform();
    // The length of the transformed x unit vector is the scale even when a tile frame is rotated
    // (on a rotated frame m11 is zero and m12 carries the scale); the floor keeps the divisions by
    // this value finite.
    return std::max(1e-6, std::hypot(t.m11(), t.m12()));
}

// `text` in lines no wider than `width` for `fm`, at most `max_lines`; a
// word too long for a line, or what does not fit in the last line, is cut
// short with "…".
QStringList Wrapped_lines(const QString& text, const QFontMetricsF& fm, double width, int max_lines) {
    // Greedy packing: each line takes words while the next still fits; an empty or all-space text
    // yields no lines.
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList lines;
    for (int i = 0; i < words.size(); ++i) {
        // Once the line budget is used up, the remaining words are joined onto the last line, so
        // the elision below cuts that line with "…" instead of dropping words without a mark.
        if (lines.size() == max_lines) {
            lines.back() += QLatin1Char(' ') + words.mid(i).join(QLatin1Char(' '));
            break;
        }
        QString line = words[i];
        // A single word wider than `width` still gets a line of its own and is then elided below.
        while (i + 1 < words.size() && fm.horizontalAdvance(line + QLatin1Char(' ') + words[i + 1]) <= width)
            line += QLatin1Char(' ') + words[++i];
        lines.append(line);
    }
    for (QString& line : lines) line = fm.elidedText(line, Qt::ElideRight, width);
    return lines;
}

// A font for a label of `px` board units, never below MinLabelPx on the screen.
QFont Label_font(const QPainter& p, double px, int weight) {
    // For example, at 0.5 pixels per unit the floor is 18 units, so a 7.5-unit label is drawn at
    // 18 units and shows 9 pixels high.
    return Sans(std::max(px, MinLabelPx / Pixels_per_unit(p)), weight);
}

// Draws `text` wrapped into `box`, shrinking the font until it fits (at most
// three lines), centred; never below MinLabelPx on the screen.
void Fit_text(QPainter& p, const QRectF& box, const QString& text, double px, int weight, const QColor& colour) {
    // The floor is at least 4.5 units even when zoomed in; e.g. at 1.5 pixels per unit it is 6,
    // and a request of 8 tries 8, 7.6, 7.2 … down to about 6.
    const double smallest = std::max(4.5, MinLabelPx / Pixels_per_unit(p));
    // The loop has no condition: every pass either continues to a smaller size or draws and
    // returns, and `last` forces a draw once the next step would go under the floor.
    for (double size = std::max(px, smallest);; size -= 0.4) {
        const bool last = size - 0.4 < smallest;
        QFont f = Narrow(size, weight);
        // QFont pixel sizes are integers, so the size is truncated and kept at least 1.
        f.setPixelSize(std::max(1, int(size)));
        // Pixel sizes are whole: scale the painter for the fraction.
        const double whole = f.pixelSize();
        // For example, size 7.6 gives pixel size 7 and k ≈ 1.086; the box is divided by k and the
        // painter scaled by k, so 7-pixel text inside the shrunk box appears 7.6 units high.
        const double k = size / whole;
        const QRectF scaled(box.left() / k, box.top() / k, box.width() / k, box.height() / k);
        const QFontMetricsF fm(f);
        const QRectF need = fm.boundingRect(scaled, Qt::AlignCenter | Qt::TextWordWrap, text);
        // Half a unit of slack lets text whose measured size only just exceeds the box pass as
        // fitting.
        const bool fits = need.width() <= scaled.width() + 0.5 && need.height() <= scaled.height() + 0.5;
        if (!fits && !last) continue;
        p.save();
        p.scale(k, k);
        p.setFont(f);
        p.setPen(colour);
        if (fits) {
            p.drawText(scaled, Qt::AlignCenter | Qt::TextWordWrap, text);
        } else {
            // The smallest size and still too long: the lines that fit, the last cut short.
            const int max_lines = std::clamp(int(scaled.height() / fm.lineSpacing()), 1, 3);
            const QStringList lines = Wrapped_lines(text, fm, scaled.width(), max_lines);
            const double h = lines.size() * fm.lineSpacing();
            double y = scaled.center().y() - h / 2;
            for (const QString& line : lines) {
                // Each line box is one unit wider on each side than the width the lines were
                // elided to.
                p.drawText(QRectF(scaled.left() - 1, y, scaled.width() + 2, fm.lineSpacing()), Qt::AlignCenter, line);
                y += fm.lineSpacing();
            }
        }
        p.restore();
        return;
    }
}

// Owner numbers outside 1..Seats (an unowned company) give an invalid QColor, which the tile
// painting checks with isValid().
QColor Owner_colour(const Game& g, int company) {
    const int owner = g.CompanyOwner[company];
    if (owner < 1 || owner > Seats) return {};
    return Seat_colour(g.PlayerColour[owner]);
}

}  // namespace

// Positions passed to Place_tokens are divided by position_factor; a non-positive factor falls
// back to 1. Mouse tracking makes mouseMoveEvent run without a button held, for the hover cursor.
// The widget is marked opaque because every paint first covers the whole widget with the cached
// pixmap.
BoardPicture::BoardPicture(const Game& g, double position_factor, QWidget* parent)
    : QWidget(parent), g_(g), position_factor_(position_factor > 0 ? position_factor : 1) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    glide_clock_.start();
    glide_timer_.setTimerType(Qt::PreciseTimer);
    glide_timer_.setInterval(15);
    QObject::connect(&glide_timer_, &QTimer::timeout, this, [this] { Glide_tick(); });
}

// Board units to pixels, taken from the shorter side so the square board fits; e.g. an 800 × 600
// widget gives 600 / 700 ≈ 0.857, and the strip right of the board shows the pixmap's mahogany
// fill.
double BoardPicture::Scale() const { return std::min(width(), height()) / BoardSize; }

// The board sits at the widget's top-left with no offset, so dividing by the scale is the whole
// inverse.
QPointF BoardPicture::To_board(QPointF w) const { return w / Scale(); }

QRectF BoardPicture::To_widget(const QRectF& r) const {
    const double s = Scale();
    return QRectF(r.left() * s, r.top() * s, r.width() * s, r.height() * s);
}

// Owners, buildings, names and infrastructure are drawn only into the cached city, so they show
// their new state only after this call.
void BoardPicture::Invalidate() {
    city_valid_ = false;
    update();
}

// Same box as Paint_tokens draws, plus 2 units on every side, used for repaint areas.
QRectF BoardPicture::Token_rect(QPointF at) const {
    return QRectF(at.x() - TokenBox / 2 - 2, at.y() - TokenBox * 0.62 - 2, TokenBox + 4, TokenBox + 4);
}

// Seats outside 1..Seats are skipped. `from` is where the token is drawn now, mid-glide if one is
// running, so a new step starts from the point the player sees.
void BoardPicture::Place_tokens(const std::vector<TokenPlacement>& tokens, int glide_ms) {
    const qint64 now = glide_clock_.elapsed();
    bool glides = false;
    for (const auto& t : tokens) {
        if (t.seat < 1 || t.seat > Seats) continue;
        auto& sprite = tokens_[static_cast<std::size_t>(t.seat)];
        const QPointF from = Token_drawn_at(t.seat);
        const bool was_shown = sprite.visible;
        // Where it stands on the screen: the last paint may have drawn it at
        // another place of a glide that this step cuts short.
        update(On_screen(t.seat).united(To_widget(Token_rect(from)).toAlignedRect()));
        sprite.visible = true;
        // For example, with position_factor 2 a placement at (400, 300) stands at (200, 150) board
        // units.
        sprite.x = t.x / position_factor_;
        sprite.y = t.y / position_factor_;
        sprite.light = t.light;
        // A step to the next square glides; a jump across the board (a new
        // game, a release from prison) does not.
        const double distance = std::hypot(sprite.x - from.x(), sprite.y - from.y());
        // A glide needs a positive duration, a token already shown, and a distance between 0.5 and
        // 160 units. Bottom tiles are about 55.6 units wide (556 / 10), so a one-square step
        // glides, while a move across three or more of them jumps.
        if (glide_ms > 0 && was_shown && distance > 0.5 && distance < 160) {
            sprite.from_x = from.x();
            sprite.from_y = from.y();
            sprite.glide_start = now;
            sprite.glide_ms = glide_ms;
            glides = true;
        } else {
            sprite.glide_ms = 0;
        }
        update(To_widget(Token_rect({sprite.x, sprite.y})).toAlignedRect());
    }
    // One timer serves all seats; Glide_tick stops it when no glide remains.
    if (glides && !glide_timer_.isActive()) glide_timer_.start();
}

// Out-of-range seats give (0, 0). The eased factor is smoothstep: k = 0.25 gives 0.0625 × 2.5 =
// 0.156, and k = 0.5 gives 0.5, so motion starts and ends slowly.
QPointF BoardPicture::Token_drawn_at(int seat) const {
    if (seat < 1 || seat > Seats) return {};
    const auto& t = tokens_[static_cast<std::size_t>(seat)];
    if (t.glide_ms <= 0) return {t.x, t.y};
    const double k = std::clamp(double(glide_clock_.elapsed() - t.glide_start) / t.glide_ms, 0.0, 1.0);
    const double eased = k * k * (3 - 2 * k);
    return {t.from_x + (t.x - t.from_x) * eased, t.from_y + (t.y - t.from_y) * eased};
}

// Each tick repaints the whole path of every running glide. A glide whose time is up is still
// repainted on this tick before it is cleared, so the final position is drawn. The timer stops
// once no seat is gliding.
void BoardPicture::Glide_tick() {
    bool any = false;
    for (int seat = 1; seat <= Seats; ++seat) {
        auto& t = tokens_[static_cast<std::size_t>(seat)];
        if (t.glide_ms <= 0) continue;
        // The whole way of the glide is redrawn: the token's old and new places,
        // and wherever it stands on the screen.
        update(On_screen(seat).united(To_widget(Token_rect({t.from_x, t.from_y}).united(Token_rect({t.x, t.y}))).toAlignedRect()));
        if (glide_clock_.elapsed() - t.glide_start >= t.glide_ms) t.glide_ms = 0;
        else any = true;
    }
    if (!any) glide_timer_.stop();
}

// An unchanged cup causes no repaint; otherwise only the cup's area, 2 pixels wider on each side,
// is repainted.
void BoardPicture::Set_dice_cup(const DiceCupPicture& cup) {
    if (cup == cup_) return;
    cup_ = cup;
    update(To_widget(Dice_cup_bounds()).toAlignedRect().adjusted(-2, -2, 2, 2));
}

void BoardPicture::Set_token_visible(int seat, bool visible) {
    if (seat < 1 || seat > Seats) return;
    tokens_[static_cast<std::size_t>(seat)].visible = visible;
    update();
}

// Clearing glide_ms on every entry leaves the next Glide_tick nothing to do, so it stops the
// timer.
void BoardPicture::Hide_all_tokens() {
    for (auto& t : tokens_) {
        t.visible = false;
        t.glide_ms = 0;
    }
    update();
}

// The widget pixels where the seat's token was last painted, kept up to date by paintEvent.
QRegion BoardPicture::On_screen(int seat) const {
    if (seat < 1 || seat > Seats) return {};
    return on_screen_[static_cast<std::size_t>(seat)];
}

// order_ is the drawing order: later seats are painted over earlier ones and Token_at tries them
// first. A seat already last is left alone; any other seat is moved or added to the end.
// Paint_tokens and Token_at visit only seats listed in order_.
void BoardPicture::Bring_to_front(int seat) {
    if (seat < 1 || seat > Seats || (!order_.empty() && order_.back() == seat)) return;
    order_.erase(std::remove(order_.begin(), order_.end(), seat), order_.end());
    order_.push_back(seat);
    update(To_widget(Token_rect(Token_drawn_at(seat))).toAlignedRect());
}

// The target position, not the eased point drawn during a glide.
QPointF BoardPicture::Token_position(int seat) const {
    if (seat < 1 || seat > Seats) return {};
    const auto& t = tokens_[static_cast<std::size_t>(seat)];
    return {t.x, t.y};
}

// An unchanged state causes no repaint.
void BoardPicture::Set_prison_sign(bool visible) {
    if (prison_sign_ == visible) return;
    prison_sign_ = visible;
    update();
}

void BoardPicture::Set_game_label(const QString& label) {
    game_label_ = label;
    update();
}

void BoardPicture::Set_clock(const QString& text, bool visible) {
    clock_ = text;
    clock_visible_ = visible;
    update();
}

// New marks start in their shown phase.
void BoardPicture::Set_marked(const std::vector<int>& companies) {
    marked_ = companies;
    marking_shown_ = true;
    update();
}

// The caller toggles this to make the marked plates blink; with nothing marked no repaint is
// needed.
void BoardPicture::Set_marking_phase(bool shown) {
    if (marking_shown_ == shown) return;
    marking_shown_ = shown;
    if (!marked_.empty()) update();
}

// While inactive, paintEvent lays a translucent veil over the board.
void BoardPicture::Set_active(bool active) {
    if (active_ == active) return;
    active_ = active;
    update();
}

// A set pointer overrides the hover cursor that mouseMoveEvent would choose.
void BoardPicture::Set_pointer(const std::optional<QCursor>& pointer) {
    pointer_ = pointer;
    if (pointer_) setCursor(*pointer_);
    else setCursor(Qt::ArrowCursor);
}

// Only marks the cache stale; the next paintEvent rebuilds it at the new size.
void BoardPicture::resizeEvent(QResizeEvent*) { city_valid_ = false; }

// ---- painting ----

void BoardPicture::paintEvent(QPaintEvent* ev) {
    // The cache is sized in device pixels and is also rebuilt when that size changes, e.g. an 800
    // × 700 widget on a screen with ratio 2 needs a 1600 × 1400 pixmap.
    const qreal dpr = devicePixelRatioF();
    if (!city_valid_ || city_.size() != size() * dpr) {
        city_ = QPixmap(size() * dpr);
        city_.setDevicePixelRatio(dpr);
        // The fill shows wherever the widget is wider or taller than the square board.
        city_.fill(colours::Mahogany);
        QPainter cp(&city_);
        cp.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        cp.scale(Scale(), Scale());
        Paint_city(cp);
        city_valid_ = true;
    }
    QPainter p(this);
    // Drawn before the painter is scaled: the pixmap's device pixel ratio already maps it onto
    // widget coordinates.
    p.drawPixmap(0, 0, city_);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    p.scale(Scale(), Scale());

    // The blinking plates: covered while the marking is in its hidden phase.
    if (!marking_shown_) {
        // Marks whose company has no square (Square_of_site gives 0) are skipped. The cover is
        // painted in the plate's paper colour over the name plate and the number plate at the
        // start of the inner band; on the corner it covers the top band and the name plate
        // instead.
        for (int c : marked_) {
            const int q = Square_of_site(c);
            if (q == 0) continue;
            const Tile& t = Tile_of(q);
            p.save();
            p.setTransform(t.frame, true);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(246, 237, 214));
            if (t.side == Side::Corner) {
                p.drawRect(QRectF(1, 1, Ring - 2, 14));
                p.drawRect(QRectF(1, 46, Ring - 2, Ring - 47));
            } else {
                const double y0 = t.y_of_depth(0), y1 = t.y_of_depth(NamePlateDepth);
                // Because y_of_depth flips on the bottom side, min and abs give the band in either
                // orientation; e.g. bottom: depths 0 and 25 map to 72 and 47, so the cover spans y
                // 48..70.
                p.drawRect(QRectF(1, std::min(y0, y1) + 1, t.along - 2, std::abs(y1 - y0) - 2));
                const double b0 = t.y_of_depth(LaneEnd), b1 = t.y_of_depth(Ring);
                p.drawRect(QRectF(1, std::min(b0, b1) + 1, 20, std::abs(b1 - b0) - 2));
            }
            p.restore();
        }
    }

    // The prison sign beside the prison square.
    if (prison_sign_) {
        // A post from the sign's middle down to the area's bottom, then a 44-unit sign over it.
        const QRectF r = Prison_sign_area();
        p.save();
        p.setPen(QPen(QColor(40, 30, 20), 1.2));
        p.setBrush(QColor(70, 54, 40));
        p.drawRect(QRectF(r.center().x() - 2, r.top() + 30, 4, r.height() - 30));
        QRectF sign(r.left() + 2, r.top() + 2, r.width() - 4, 44);
        QLinearGradient g(sign.topLeft(), sign.bottomLeft());
        g.setColorAt(0, QColor(200, 60, 50));
        g.setColorAt(1, QColor(140, 30, 30));
        p.setBrush(g);
        p.drawRoundedRect(sign, 4, 4);
        art::Prison_bars(p, QRectF(sign.left() + 4, sign.top() + 4, 16, 16));
        p.setPen(QColor(255, 244, 220));
        // Fit_text sets its own pen, so the colour is passed in as well.
        Fit_text(p, QRectF(sign.left() + 21, sign.top() + 3, sign.width() - 23, 18), QStringLiteral("PRISON"), 9, QFont::Bold,
                 QColor(255, 244, 220));
        p.setFont(Narrow(7));
        p.drawText(QRectF(sign.left() + 2, sign.top() + 22, sign.width() - 4, 20), Qt::AlignCenter | Qt::TextWordWrap,
                   QStringLiteral("A player is\nbehind bars"));
        p.restore();
    }

    // The game's label and clock in the park.
    const QRectF park = Park();
    // The label band starts 52 units into the park, below the park's 40-unit title block.
    if (!game_label_.isEmpty()) {
        QRectF band(park.left() + 20, park.top() + 52, park.width() - 40, 20);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 250, 235, 215));
        p.drawRoundedRect(band, 9, 9);
        Fit_text(p, band.adjusted(6, 1, -6, -1), game_label_, 11, QFont::Bold, colours::Walnut);
    }
    if (clock_visible_) {
        // A 76 × 22 box centred horizontally, just under the label band.
        QRectF box(park.center().x() - 38, park.top() + 76, 76, 22);
        p.setPen(QPen(colours::BrassDark, 1.2));
        p.setBrush(QColor(40, 30, 22, 230));
        p.drawRoundedRect(box, 6, 6);
        p.setPen(QColor(255, 226, 140));
        p.setFont(Mono(15, QFont::Bold));
        p.drawText(box, Qt::AlignCenter, clock_);
    }

    // Where every token is drawn now, once for the picture and its record.
    std::array<QPointF, 5> at{};
    // The eased points are computed once, so the tokens drawn and the regions recorded below use
    // the same point even as the clock moves on.
    for (int seat = 1; seat <= Seats; ++seat) at[static_cast<std::size_t>(seat)] = Token_drawn_at(seat);
    Paint_tokens(p, at);
    // The screen now shows each token where this paint drew it, and no longer
    // where an earlier paint did inside the area painted now.
    for (int seat = 1; seat <= Seats; ++seat) {
        const auto i = static_cast<std::size_t>(seat);
        // Only pixels inside ev->region() were repainted, so only they lose their old record;
        // those where the token was just drawn are added back.
        on_screen_[i] -= ev->region();
        // The same test Paint_tokens uses to skip a token: hidden, or the seat has no token
        // (PlayerToken below 1).
        if (tokens_[i].visible && g_.PlayerToken[seat] >= 1)
            on_screen_[i] += ev->region() & To_widget(Token_rect(at[i])).toAlignedRect();
    }

    // The veil covers the board square only, not the strip beside it.
    if (!active_) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 30, 20, 36));
        p.drawRect(QRectF(0, 0, BoardSize, BoardSize));
    }
    // The dice cup stands out over the veil of a running turn.
    Paint_dice_cup(p, cup_);
}

// Seats are drawn in order_, so a seat later in the list covers earlier ones where they overlap.
void BoardPicture::Paint_tokens(QPainter& p, const std::array<QPointF, 5>& drawn_at) const {
    for (int seat : order_) {
        const auto& t = tokens_[static_cast<std::size_t>(seat)];
        if (!t.visible || g_.PlayerToken[seat] < 1) continue;
        const QPointF at = drawn_at[static_cast<std::size_t>(seat)];
        // Must stay the same as Token_rect without its 2-unit margin, or repaints would leave
        // parts of tokens behind.
        const QRectF box(at.x() - TokenBox / 2, at.y() - TokenBox * 0.62, TokenBox, TokenBox);
        art::Token(p, box, g_.PlayerToken[seat], Seat_colour(g_.PlayerColour[seat]), t.light);
    }
}

// Layers are painted back to front: ground, ring road, scattered trees, park, districts, tiles,
// bank band, then the edges on top.
void BoardPicture::Paint_city(QPainter& p) const {
    // Ground: grass inside, the ring's dark frame outside.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(86, 64, 44));
    p.drawRect(QRectF(0, 0, BoardSize, BoardSize));
    QRectF inside(Ring, Ring, BoardSize - 2 * Ring, BoardSize - 2 * Ring);
    QRadialGradient grass(inside.center(), inside.width() * 0.75);
    grass.setColorAt(0, QColor(150, 186, 108));
    grass.setColorAt(1, QColor(112, 152, 84));
    p.setBrush(grass);
    p.drawRect(inside);
    // A ring road between the quarters and the park.
    const QRectF park = Park();
    p.setPen(QPen(QColor(196, 186, 166), 7));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(park.adjusted(-4, -4, 4, 4), 14, 14);
    p.setPen(QPen(QColor(255, 255, 255, 120), 0.8, Qt::DashLine));
    p.drawRoundedRect(park.adjusted(-4, -4, 4, 4), 14, 14);

    // Small gardens in the gaps of the inner band.
    const std::array<QPointF, 14> trees = {QPointF(430, 612), QPointF(446, 598), QPointF(416, 596), QPointF(252, 86),
                                           QPointF(318, 110), QPointF(336, 150), QPointF(96, 388), QPointF(138, 420),
                                           QPointF(110, 448), QPointF(584, 300), QPointF(604, 332), QPointF(560, 350),
                                           QPointF(540, 150), QPointF(90, 176)};
    // Heights cycle 20, 24, 28. A tree is left out when its crown would touch the park (6-unit
    // margin), the prison sign area or any district quarter (2-unit margin); e.g. i = 4 gives h =
    // 24, a crown 19.2 wide and 26.4 high ending at the tree's point.
    for (std::size_t i = 0; i < trees.size(); ++i) {
        const double h = 20 + 4 * (i % 3);
        const QRectF crown(trees[i].x() - h * 0.4, trees[i].y() - h, h * 0.8, h * 1.1);
        bool free = !Park().adjusted(-6, -6, 6, 6).intersects(crown) && !Prison_sign_area().intersects(crown);
        for (int d = 1; d <= Districts && free; ++d) free = !District_block(d).adjusted(-2, -2, 2, 2).intersects(crown);
        if (free) art::Tree(p, trees[i], h, static_cast<int>(i));
    }

    Paint_park(p);
    for (int d = 1; d <= Districts; ++d) Paint_district(p, d);
    for (int q = 1; q <= Squares; ++q) Paint_tile(p, q);

    // The bank between square 45 and square 1: a gold band across the track.
    const QRectF bank(Tile_of(1).rect.left() + 1, Tile_of(1).rect.top() - 7, Ring - 2, 14);
    QLinearGradient g(bank.topLeft(), bank.bottomLeft());
    g.setColorAt(0, QColor(255, 232, 150));
    g.setColorAt(1, QColor(196, 146, 50));
    p.setPen(QPen(colours::Mahogany, 1));
    p.setBrush(g);
    p.drawRoundedRect(bank, 3, 3);
    // The icon takes the band's left end, and the text is centred in the rest after a 14-unit
    // shift.
    art::Event_icon(p, QRectF(bank.left() + 3, bank.top() + 1.5, 12, 11), art::Event::Bank);
    p.setPen(colours::Mahogany);
    p.setFont(Sans(8, QFont::Black));
    p.drawText(bank.adjusted(14, 0, 0, 0), Qt::AlignCenter, QStringLiteral("BANK"));

    // The board's outer edge.
    p.setPen(QPen(colours::Mahogany, 2));
    p.setBrush(Qt::NoBrush);
    // A 2-unit pen inset by 1 keeps the whole stroke inside the board.
    p.drawRect(QRectF(1, 1, BoardSize - 2, BoardSize - 2));
    p.setPen(QPen(QColor(86, 64, 44), 1.5));
    p.drawRect(inside);
}

// The park's layout runs top to bottom: title block, label band and clock, then the lawn with the
// fountain.
void BoardPicture::Paint_park(QPainter& p) const {
    const QRectF park = Park();
    QRadialGradient lawn(park.center(), park.width() * 0.7);
    lawn.setColorAt(0, QColor(168, 204, 120));
    lawn.setColorAt(1, QColor(128, 170, 94));
    p.setPen(QPen(QColor(96, 130, 70), 1.2));
    p.setBrush(lawn);
    p.drawRoundedRect(park, 12, 12);
    // Gravel paths to the fountain.
    const QPointF c = park.center() + QPointF(0, 4);
    p.setPen(QPen(QColor(226, 214, 184), 9, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(park.left(), c.y()), QPointF(park.right(), c.y()));
    // The vertical path starts 104 units below the park's top, leaving the title, label and clock
    // area clear.
    p.drawLine(QPointF(c.x(), park.top() + 104), QPointF(c.x(), park.bottom()));
    p.setPen(QPen(QColor(226, 214, 184), 9));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 62, 50);
    art::Fountain(p, QRectF(c.x() - 40, c.y() - 34, 80, 62));
    // Flower beds.
    const std::array<QColor, 3> flowers = {QColor(230, 90, 90), QColor(250, 210, 80), QColor(200, 120, 220)};
    for (int i = 0; i < 4; ++i) {
        // The four beds sit at (±92, ±56) around the fountain centre: i = 0 top left, 1 top right,
        // 2 bottom left, 3 bottom right.
        const QPointF bed = c + QPointF(i % 2 ? 92 : -92, i / 2 ? 56 : -56);
        p.setPen(QPen(QColor(110, 80, 50), 1));
        p.setBrush(QColor(120, 90, 60));
        p.drawEllipse(bed, 20, 11);
        p.setPen(Qt::NoPen);
        for (int k = 0; k < 9; ++k) {
            p.setBrush(flowers[static_cast<std::size_t>((k + i) % 3)]);
            // Nine dots per bed, in a row of five and a row of four with a one-unit zigzag, their
            // colour rotated from bed to bed.
            p.drawEllipse(bed + QPointF(-13 + (k % 5) * 6.5, -4 + (k / 5) * 7 + (k % 2)), 2.3, 2.3);
        }
    }
    // Trees along the edge of the park.
    const std::array<QPointF, 10> trees = {park.topLeft() + QPointF(24, 150),   park.topRight() + QPointF(-24, 150),
                                           park.topLeft() + QPointF(40, 118),   park.topRight() + QPointF(-40, 118),
                                           park.bottomLeft() + QPointF(22, -16), park.bottomRight() + QPointF(-22, -16),
                                           park.bottomLeft() + QPointF(54, -36), park.bottomRight() + QPointF(-54, -36),
                                           park.bottomLeft() + QPointF(30, -92), park.bottomRight() + QPointF(-30, -92)};
    // Heights cycle 24, 27, 30; the last argument gives each tree its own index.
    for (std::size_t i = 0; i < trees.size(); ++i) art::Tree(p, trees[i], 24 + 3 * (i % 3), static_cast<int>(i + 1));
    // The city's name and emblems.
    const QRectF title(park.left() + 40, park.top() + 10, park.width() - 80, 40);
    art::Emblem(p, QRectF(title.left() - 26, title.top() + 2, 30, 34));
    art::Emblem(p, QRectF(title.right() - 4, title.top() + 2, 30, 34));
    QFont f = Serif(30, QFont::Bold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1.5);
    p.setFont(f);
    p.setPen(QColor(255, 255, 255, 140));
    // A light copy offset by 1.2 units is drawn first as a highlight under the dark title.
    p.drawText(title.translated(1.2, 1.2), Qt::AlignCenter, QStringLiteral("Vellmark II"));
    p.setPen(QColor(70, 44, 18));
    p.drawText(title, Qt::AlignCenter, QStringLiteral("Vellmark II"));
}

// Draws a district's quarter from its fill, label and building rows.
void BoardPicture::Paint_district(QPainter& p, int d) const {
    const QRectF block = District_block(d);
    const QColor colour = District_colour(d);
    p.save();
    // Paved ground of the quarter.
    QColor ground = colour.lighter(175);
    ground.setAlpha(235);
    p.setPen(QPen(colour.darker(120), 1.2));
    p.setBrush(ground);
    p.drawRoundedRect(block, 6, 6);

    // The label (lblFöretagsgrupp) along the side facing the park.
    const QRectF label = District_label_rect(d);
    p.setPen(QPen(colour.darker(150), 0.8));
    p.setBrush(colour);
    p.drawRoundedRect(label, 4, 4);
    Fit_text(p, label.adjusted(3, 0, -3, 0), QString::number(d) + QStringLiteral(" \u00B7 ") + District_name(d), 8.5,
             QFont::Bold, QColor(255, 252, 240));

    // The four building rows: built buildings in colour, the lots still free as outlines.
    const QRectF rows = District_rows_rect(d);
    const double row_h = rows.height() / 4;
    for (int row = 0; row < 4; ++row) {
        // BuildingMax and BuildingType are indexed by d − 1 but BuildingsBuilt by d. Allowed slots
        // are clamped to 0..10, and built ones to the allowed count, so the loop below stays
        // within the row.
        const int allowed = std::clamp<int>(g_.BuildingMax[static_cast<std::size_t>(d - 1)][static_cast<std::size_t>(row)], 0, 10);
        const int built = std::clamp<int>(g_.BuildingsBuilt[static_cast<std::size_t>(d)][static_cast<std::size_t>(row)], 0, allowed);
        const int type = g_.BuildingType[static_cast<std::size_t>(d - 1)][static_cast<std::size_t>(row)];
        if (allowed == 0) continue;
        // Each slot is (rows.width − 2) / max(allowed, 4) wide, so one to three lots never grow
        // wider than a quarter. The icon is the smaller of the slot and the row height less 1;
        // e.g. width 122, allowed 3 and row height 12 give slots of 30 with an icon of 11 centred
        // in each.
        const double icon = std::min(row_h - 1, (rows.width() - 2) / std::max(allowed, 4));
        const double y = rows.top() + row * row_h + (row_h - icon) / 2;
        for (int k = 0; k < allowed; ++k) {
            const QRectF box(rows.left() + 1 + k * (rows.width() - 2) / std::max(allowed, 4) +
                                 ((rows.width() - 2) / std::max(allowed, 4) - icon) / 2,
                             y, icon, icon);
            // The first `built` slots are filled and the rest drawn as outlines; rows 0 and 1 use
            // the district colour, rows 2 and 3 a darker one.
            art::Building(p, box, type, k < built, row < 2 ? colour : colour.darker(115));
        }
    }
    p.restore();
}

// Draws one square in its tile's upright frame: corners as a whole, side tiles as name plate,
// token lane and inner band.
void BoardPicture::Paint_tile(QPainter& p, int q) const {
    const Tile& t = Tile_of(q);
    const SquareKind kind = Square_kind(q);
    const int c = Site_of_square(q);
    p.save();
    // The tile frame is combined with the board scale already on the painter, so all coordinates
    // below are in the tile's own units.
    p.setTransform(t.frame, true);
    const double w = t.along;
    const QRectF whole(0, 0, w, Ring);

    // The tile itself.
    QLinearGradient paper(0, 0, 0, Ring);
    paper.setColorAt(0, QColor(250, 243, 224));
    paper.setColorAt(1, QColor(238, 226, 196));
    p.setPen(Qt::NoPen);
    p.setBrush(paper);
    p.drawRect(whole);

    if (t.side == Side::Corner) {
        // These flags pick the icon's corner: x at Ring − 32 for the right column and y at 3 for
        // the top row; e.g. square 1 (bottom right) puts the icon at (40, 40).
        const bool top_row = q == 23 || q == 34;
        const bool right_col = q == 1 || q == 34;
        if (c != 0) {
            // The corner site (square 12): band on top, name plate below.
            const QColor dc = District_colour(District_of(c));
            p.setBrush(dc);
            p.drawRect(QRectF(0, 0, Ring, 15));
            const QColor owner = Owner_colour(g_, c);
            if (owner.isValid()) {
                QColor tint = owner;
                tint.setAlpha(90);
                p.setBrush(tint);
                p.drawRect(QRectF(0, 15, Ring, 31));
            }
            p.setPen(QPen(QColor(40, 30, 20), 0.6));
            p.setBrush(QColor(40, 30, 24));
            p.drawRoundedRect(QRectF(3, 2.5, 17, 10), 2, 2);
            p.setPen(QColor(255, 250, 235));
            p.setFont(Label_font(p, 7.5, QFont::Bold));
            p.drawText(QRectF(3, 2.5, 17, 10), Qt::AlignCenter, QString::number(c));
            const bool star = g_.CompanyKind[c] == 1;
            // At most four marks, 10 units apart starting at x 27, after the number plate; the
            // first MainBuildings of them are filled.
            for (int k = 0; k < g_.MainBuildingMax[c] && k < 4; ++k) {
                const QPointF at(27 + k * 10, 7.5);
                star ? art::Star(p, at, 4.2, k < g_.MainBuildings[c]) : art::Coin(p, at, 3.8, k < g_.MainBuildings[c]);
            }
            const QRectF plate(3, 47, Ring - 6, 22);
            p.setPen(QPen(owner.isValid() ? owner.darker(130) : QColor(150, 120, 80), owner.isValid() ? 1.6 : 0.7));
            p.setBrush(QColor(255, 252, 244));
            p.drawRoundedRect(plate, 3, 3);
            Fit_text(p, plate.adjusted(2, 1, -2, -1), QString::fromStdString(g_.CompanyName[c]), 7.8, QFont::DemiBold,
                     QColor(50, 32, 16));
        } else {
            const art::Event ev = Event_of(kind);
            p.setBrush(kind == SquareKind::MayorElection ? QColor(236, 214, 150) : Event_colour(kind).lighter(185));
            p.drawRect(whole);
            // The label band is placed on the opposite half of the tile from the icon: at y 15 for
            // bottom corners, at Ring − 17 for top ones.
            const QRectF icon(right_col ? Ring - 32 : 3, top_row ? 3 : Ring - 32, 29, 29);
            art::Event_icon(p, icon, ev);
            const QRectF label(2, top_row ? Ring - 17 : 15, Ring - 4, 15);
            const QString text = kind == SquareKind::MayorElection ? QStringLiteral("START") : Event_label(kind);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 252, 240, 200));
            p.drawRoundedRect(label, 3, 3);
            Fit_text(p, label.adjusted(1, 0, -1, 0), text, 9, QFont::Bold, QColor(50, 32, 16));
            if (kind == SquareKind::MayorElection) {
                p.setFont(Narrow(6.5));
                p.setPen(QColor(90, 60, 30));
                p.drawText(QRectF(2, 28, 36, 16), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, QStringLiteral("Mayor\nelection"));
            }
        }
        p.setPen(QPen(QColor(110, 84, 56), 0.8));
        p.setBrush(Qt::NoBrush);
        p.drawRect(whole);
        p.restore();
        return;
    }

    // The min picks the smaller y of each depth range in either orientation: on the bottom side
    // the plate is 47..72, the lane 17..47 and the band 0..17; on the other sides they are 0..25,
    // 25..55 and 55..72.
    const double plate_y0 = std::min(t.y_of_depth(0), t.y_of_depth(NamePlateDepth));
    const double lane_y0 = std::min(t.y_of_depth(NamePlateDepth), t.y_of_depth(LaneEnd));
    const double band_y0 = std::min(t.y_of_depth(LaneEnd), t.y_of_depth(Ring));
    const QRectF plate_area(0, plate_y0, w, NamePlateDepth);
    const QRectF lane(0, lane_y0, w, LaneEnd - NamePlateDepth);
    const QRectF band(0, band_y0, w, Ring - LaneEnd);

    if (c != 0) {
        const QColor dc = District_colour(District_of(c));
        p.setBrush(dc);
        p.drawRect(band);
        const QColor owner = Owner_colour(g_, c);
        if (owner.isValid()) {
            QColor tint = owner;
            tint.setAlpha(95);
            p.setBrush(tint);
            p.drawRect(lane);
            // A pennant in the owner's colour.
            const double px = 3, py = lane.top() + 3;
            p.setPen(QPen(QColor(60, 40, 20), 0.7));
            p.drawLine(QPointF(px, py), QPointF(px, py + 14));
            p.setBrush(owner);
            p.drawPolygon(QPolygonF({{px, py}, {px + 10, py + 3.5}, {px, py + 7}}));
        }
        // Infrastructure: three small dots, filled where installed.
        const QColor infra[3] = {QColor(70, 110, 200), QColor(40, 150, 150), QColor(230, 180, 30)};
        for (int k = 0; k < 3; ++k) {
            const bool on = g_.Infrastructure[static_cast<std::size_t>(c)][static_cast<std::size_t>(k)];
            p.setPen(QPen(QColor(80, 60, 40, on ? 220 : 90), 0.5));
            p.setBrush(on ? infra[k] : QColor(255, 255, 255, 50));
            // Three dots 6 units apart down the tile's right edge, at the top of the lane.
            p.drawEllipse(QPointF(w - 4.5, lane.top() + 5 + k * 6), 2.1, 2.1);
        }
        // Number plate and main buildings in the band.
        p.setPen(QPen(QColor(30, 20, 10), 0.6));
        p.setBrush(QColor(40, 30, 24));
        const QRectF number(2.5, band.top() + 3, 16, band.height() - 6);
        p.drawRoundedRect(number, 2, 2);
        p.setPen(QColor(255, 250, 235));
        p.setFont(Label_font(p, 7.5, QFont::Bold));
        p.drawText(number, Qt::AlignCenter, QString::number(c));
        const bool star = g_.CompanyKind[c] == 1;
        const int levels = std::clamp<int>(g_.MainBuildingMax[c], 0, 4);
        // The marks share the width left after the 24 units of number plate and margin, at most 8
        // units each; e.g. w = 55.6 and four levels give 31.6 / 4 = 7.9. max(levels, 1) avoids
        // dividing by zero when there are none.
        const double step = std::min(8.0, (w - 24) / std::max(levels, 1));
        for (int k = 0; k < levels; ++k) {
            const QPointF at(23 + step / 2 + k * step, band.center().y());
            star ? art::Star(p, at, step * 0.46, k < g_.MainBuildings[c]) : art::Coin(p, at, step * 0.4, k < g_.MainBuildings[c]);
        }
        // The name plate.
        const QRectF plate = plate_area.adjusted(2, 2, -2, -2);
        p.setPen(QPen(owner.isValid() ? owner.darker(135) : QColor(150, 120, 80), owner.isValid() ? 1.5 : 0.7));
        p.setBrush(QColor(255, 252, 244));
        p.drawRoundedRect(plate, 3, 3);
        Fit_text(p, plate.adjusted(1.5, 0.5, -1.5, -0.5), QString::fromStdString(g_.CompanyName[c]), 7.6, QFont::DemiBold,
                 QColor(50, 32, 16));
    } else {
        const QColor ec = Event_colour(kind);
        p.setBrush(ec);
        p.drawRect(band);
        QColor wash = ec.lighter(190);
        wash.setAlpha(150);
        p.setBrush(wash);
        p.drawRect(lane);
        // The icon is square and fits both the lane height less 4 and the tile width less 10; a
        // 30-unit lane gives 26 unless the tile is narrower than 36.
        const double s = std::min(lane.height() - 4, w - 10);
        art::Event_icon(p, QRectF((w - s) / 2, lane.top() + (lane.height() - s) / 2, s, s), Event_of(kind));
        const QRectF plate = plate_area.adjusted(2, 2, -2, -2);
        p.setPen(QPen(QColor(150, 120, 80), 0.7));
        p.setBrush(QColor(255, 252, 244));
        p.drawRoundedRect(plate, 3, 3);
        Fit_text(p, plate.adjusted(1.5, 0.5, -1.5, -0.5), Event_label(kind), 8, QFont::Bold, ec.darker(160));
        // The square's number, small, in the band.
        p.setPen(QColor(255, 255, 255, 210));
        p.setFont(Label_font(p, 6.5, QFont::Bold));
        // Event tiles show the square number q, while site tiles show the company number c in
        // their number plate.
        p.drawText(band, Qt::AlignCenter, QString::number(q));
    }
    p.setPen(QPen(QColor(110, 84, 56), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawRect(whole);
    p.restore();
}

// ---- clicks and tooltips ----

int BoardPicture::District_label_at(QPointF b) {
    // The first district whose label rectangle holds the point, or 0.
    for (int d = 1; d <= Districts; ++d)
        if (District_label_rect(d).contains(b)) return d;
    return 0;
}

int BoardPicture::Token_at(QPointF b) const {
    // Searched from the end of order_, so the token drawn on top wins. It tests the target
    // position, not the eased point of a running glide, with the box shrunk by 3 units across and
    // 2 down.
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
        const auto& t = tokens_[static_cast<std::size_t>(*it)];
        if (!t.visible || g_.PlayerToken[*it] < 1) continue;
        const QRectF box(t.x - TokenBox / 2, t.y - TokenBox * 0.62, TokenBox, TokenBox);
        if (box.adjusted(3, 2, -3, -2).contains(b)) return *it;
    }
    return 0;
}

void BoardPicture::mouseReleaseEvent(QMouseEvent* ev) {
    // A release outside the widget (after dragging out) is ignored. A token takes precedence over
    // a district label, which takes precedence over a square; a missing callback makes the click
    // do nothing.
    if (ev->button() != Qt::LeftButton || !rect().contains(ev->position().toPoint())) return;
    const QPointF b = To_board(ev->position());
    if (const int seat = Token_at(b)) {
        if (on_token_clicked) on_token_clicked(seat);
        return;
    }
    if (const int d = District_label_at(b)) {
        if (on_district_clicked) on_district_clicked(d);
        return;
    }
    if (const int q = Square_at(b)) {
        // Only squares that belong to a company lead to a callback; event squares are ignored.
        if (const int c = Site_of_square(q); c != 0 && on_site_clicked) on_site_clicked(c);
    }
}

void BoardPicture::mouseMoveEvent(QMouseEvent* ev) {
    const QPointF b = To_board(ev->position());
    // While a fixed pointer is set the cursor is left as that pointer; otherwise the hand cursor
    // marks the same three kinds of target a click would reach.
    if (pointer_) return;
    const bool clickable = Token_at(b) != 0 || District_label_at(b) != 0 || Site_of_square(Square_at(b)) != 0;
    setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// Off the track it tries district labels, then building rows, then the prison sign; on the track
// it describes the square or its company. An empty string means no tooltip.
QString BoardPicture::Tooltip_at(QPointF b) const {
    const int q = Square_at(b);
    if (q == 0) {
        if (const int d = District_label_at(b)) {
            return QStringLiteral("Business group %1: %2").arg(d).arg(District_name(d));
        }
        for (int d = 1; d <= Districts; ++d) {
            if (!District_rows_rect(d).contains(b)) continue;
            // The row is the fraction of the rows' height down to the point; e.g. top 200, height
            // 48 and y 213 give 13 / 12, row 1. The clamp keeps a point on the bottom edge in row
            // 3.
            const int row = std::clamp(int((b.y() - District_rows_rect(d).top()) / (District_rows_rect(d).height() / 4)), 0, 3);
            const int type = g_.BuildingType[static_cast<std::size_t>(d - 1)][static_cast<std::size_t>(row)];
            // Types outside 1..8 give an empty building name.
            const QString name = type >= 1 && type <= 8 ? QString::fromStdString(g_.BuildingTypeName[static_cast<std::size_t>(type - 1)]) : QString();
            return QStringLiteral("%1: %2 of %3 built").arg(name)
                .arg(g_.BuildingsBuilt[static_cast<std::size_t>(d)][static_cast<std::size_t>(row)])
                .arg(g_.BuildingMax[static_cast<std::size_t>(d - 1)][static_cast<std::size_t>(row)]);
        }
        if (prison_sign_ && Prison_sign_area().contains(b)) return QStringLiteral("Prison: a player sits behind bars");
        return {};
    }
    const int c = Site_of_square(q);
    if (c == 0) {
        const QString label = Square_kind(q) == SquareKind::MayorElection ? QStringLiteral("Start and mayor election")
                                                                         : Event_label(Square_kind(q));
        return QStringLiteral("Square %1: %2").arg(q).arg(label);
    }
    const int owner = g_.CompanyOwner[c];
    // Company and player names are HTML-escaped because the tooltip is rich text (it uses <b> and
    // <br>).
    QString text = QStringLiteral("<b>%1 (%2)</b><br>Square %3 \u00B7 business group %4<br>Site price %5<br>Share price %6<br>")
                       .arg(QString::fromStdString(g_.CompanyName[c]).toHtmlEscaped())
                       .arg(c)
                       .arg(q)
                       .arg(District_of(c))
                       .arg(QString::fromStdString(Format_amount(g_.SitePrice[c])))
                       .arg(QString::fromStdString(Format_amount(g_.SharePrice[c])));
    text += owner >= 1 && owner <= Seats ? QStringLiteral("Owner: %1").arg(QString::fromStdString(g_.PlayerName[owner]).toHtmlEscaped())
                                         : QStringLiteral("For sale");
    return text;
}

// A tooltip event is always taken here and never passed to QWidget::event; an empty text hides any
// tooltip still shown and ignores the event.
bool BoardPicture::event(QEvent* ev) {
    if (ev->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(ev);
        const QString text = Tooltip_at(To_board(help->pos()));
        if (text.isEmpty()) {
            QToolTip::hideText();
            ev->ignore();
        } else {
            QToolTip::showText(help->globalPos(), text, this);
        }
        return true;
    }
    return QWidget::event(ev);
}

}  // namespace vm::gui
