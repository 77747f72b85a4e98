/*
 * Shows the car race square: a row per seat with a picture of each car and a stake box, the track,
 * and a result board after the race. Ask_bets and Play are called in turn and each blocks in a
 * local event loop (Wait) until Answer quits it. Build creates the rows on the first Ask_bets, and
 * Fill refreshes them on every call. stage_ moves from Betting through Racing and Finished to
 * Closed, and most handlers check it before acting. race_timer_ steps through the playback's
 * positions, while computer_ and finish_close_ press the buttons when only computers bet.
 */
#include "squares/car_race_dialog.h"

#include <QEventLoop>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

#include "app/services.h"
#include "app/time_scale.h"
#include "engine.h"
#include "help/help.h"
#include "records/message_window.h"
#include "ui/art.h"
#include "ui/picture_button.h"
#include "ui/sound_player.h"
#include "ui/style.h"

namespace vm::gui {

namespace {

constexpr int RaceSound = 104;  // carrace
// The track picture: the race's own coordinates (cars from x 626 to the line
// at 62, tops at RaceRowY) inside the window.
constexpr double TrackLeft = 24;
constexpr double TrackTop = 50;
constexpr double TrackWidth = 712;
constexpr double TrackHeight = 252;
constexpr double CarWidth = 58;
constexpr double CarHeight = 28;
// 50 + 252 + 12 = 314; row i of bets starts at 314 + 60 * i.
constexpr double RowsTop = TrackTop + TrackHeight + 12;
constexpr double RowHeight = 60;
constexpr double QuestionLeft = 58;
constexpr double PromptLeft = 372;

// Indexed by car number; entry 0 is never used.
const std::array<QColor, RaceCars + 1> CarColour = {QColor(), QColor(40, 96, 210), QColor(40, 150, 70),
                                                    QColor(210, 40, 36)};

QString From(const std::string& s) { return QString::fromStdString(s); }

// The grandstand, the barrier, the track with its lanes, the start and the finish line.
void Paint_track(QPainter& p, const QRectF& t) {
    p.save();
    p.translate(t.topLeft());
    const double w = t.width();
    // Sky and grandstand.
    QLinearGradient sky(0, 0, 0, 70);
    sky.setColorAt(0, QColor(120, 180, 235));
    sky.setColorAt(1, QColor(210, 232, 248));
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    p.drawRect(QRectF(0, 0, w, 70));
    p.setBrush(QColor(110, 80, 60));
    p.drawRect(QRectF(0, 40, w, 68));
    p.setBrush(QColor(170, 60, 50));
    QPainterPath roof;
    roof.moveTo(0, 46);
    roof.lineTo(0, 30);
    // Twelve scallops, each a quadratic arc rising to y 22 at its midpoint.
    for (int i = 0; i < 12; ++i) roof.quadTo(w / 12 * (i + 0.5), 22, w / 12 * (i + 1), 30);
    roof.lineTo(w, 46);
    roof.closeSubpath();
    p.drawPath(roof);
    p.setBrush(QColor(240, 230, 210));
    for (int i = 0; i < 24; ++i) p.drawRect(QRectF(w / 24 * i, 42, w / 48, 4));
    // The crowd: rows of heads in many colours.
    const QColor shirts[6] = {QColor(230, 200, 60),  QColor(220, 90, 70),  QColor(80, 140, 210),
                              QColor(240, 240, 240), QColor(90, 170, 100), QColor(200, 120, 200)};
    // Four rows of 64 heads; odd rows shift 5 px, and (i * 7 + row * 3) % 6 spreads the shirt
    // colours so neighbours differ.
    for (int row = 0; row < 4; ++row)
        for (int i = 0; i < 64; ++i) {
            const double x = 6 + i * 11.1 + (row % 2) * 5;
            const double y = 56 + row * 12;
            p.setBrush(shirts[(i * 7 + row * 3) % 6]);
            p.drawEllipse(QRectF(x - 4, y + 2, 8, 8));
            p.setBrush(QColor(236, 200, 160));
            p.drawEllipse(QRectF(x - 2.5, y - 3, 5, 5));
        }
    // The barrier.
    for (int i = 0; i * 16 < w; ++i) {
        p.setBrush(i % 2 ? QColor(245, 245, 245) : QColor(200, 40, 36));
        p.drawRect(QRectF(i * 16, 106, 16, 10));
    }
    // Asphalt, lanes and verges.
    QLinearGradient road(0, 118, 0, 242);
    road.setColorAt(0, QColor(96, 98, 104));
    road.setColorAt(1, QColor(70, 72, 78));
    p.setBrush(road);
    p.drawRect(QRectF(0, 116, w, 126));
    p.setBrush(QColor(120, 170, 90));
    p.drawRect(QRectF(0, 242, w, t.height() - 242));
    QPen lane(QColor(250, 250, 250, 200), 2);
    lane.setDashPattern({6, 6});
    p.setPen(lane);
    for (int car = 2; car <= RaceCars; ++car) {
        // Each dashed lane line runs halfway between the bottom of one car row and the top of the
        // next, so it is drawn between consecutive cars only.
        const double y = (RaceRowY[car - 1] + CarHeight + RaceRowY[car]) / 2.0;
        p.drawLine(QPointF(0, y), QPointF(w, y));
    }
    p.setPen(QPen(QColor(250, 250, 250), 2));
    p.drawLine(QPointF(0, 120), QPointF(w, 120));
    p.drawLine(QPointF(0, 239), QPointF(w, 239));
    // The start line and the chequered finish line.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 250, 250));
    p.drawRect(QRectF(RaceStartX - 4, 121, 3, 117));
    // 20 squares of 5.85 px cover 117 px, from y 121 down to the inner edge of the lower white
    // line.
    for (int r = 0; r < 20; ++r)
        for (int c = 0; c < 2; ++c) {
            p.setBrush((r + c) % 2 ? QColor(250, 250, 250) : QColor(20, 20, 20));
            p.drawRect(QRectF(RaceFinishX - 12 + c * 6, 121 + r * 5.85, 6, 5.85));
        }
    // A flag beside the finish line.
    p.setPen(QPen(QColor(60, 40, 20), 2));
    p.drawLine(QPointF(RaceFinishX - 30, 118), QPointF(RaceFinishX - 30, 84));
    art::Event_icon(p, QRectF(RaceFinishX - 32, 80, 30, 28), art::Event::CarRace);
    p.restore();
}

}  // namespace

// The car is designed in a 58 x 28 space and scaled to the box. An out-of-range car takes the
// nearest car's colour, but the disc still shows its own number.
void Paint_race_car(QPainter& p, const QRectF& box, int car) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(box.topLeft());
    p.scale(box.width() / 58.0, box.height() / 28.0);
    const QColor body = CarColour[static_cast<std::size_t>(std::clamp(car, 1, RaceCars))];
    const QPen outline(QColor(24, 20, 18), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // Rear wing and body, nose to the left.
    p.setPen(outline);
    p.setBrush(body.darker(130));
    p.drawRect(QRectF(50, 4, 6, 12));
    QPainterPath hull;
    hull.moveTo(2, 17);
    hull.cubicTo(4, 12, 12, 11, 20, 10);
    hull.lineTo(30, 6);
    hull.lineTo(44, 6);
    hull.lineTo(54, 12);
    hull.lineTo(55, 20);
    hull.lineTo(4, 21);
    hull.closeSubpath();
    QLinearGradient g(0, 6, 0, 21);
    g.setColorAt(0, body.lighter(140));
    g.setColorAt(0.5, body);
    g.setColorAt(1, body.darker(140));
    p.setBrush(g);
    p.drawPath(hull);
    // Driver's helmet and a number disc.
    p.setBrush(QColor(250, 250, 250));
    p.drawEllipse(QRectF(30, 1, 10, 9));
    p.setBrush(QColor(40, 40, 60));
    p.drawRect(QRectF(30, 4, 5, 3));
    p.setBrush(QColor(250, 250, 250));
    p.drawEllipse(QRectF(39, 11, 9, 8));
    p.setPen(QColor(20, 20, 20));
    QFont f = Sans(7, QFont::Bold);
    // A pixel size keeps the digit fitting the 9 x 8 disc, since the painter's scale applies
    // afterwards.
    f.setPixelSize(7);
    p.setFont(f);
    p.drawText(QRectF(39, 11, 9, 8), Qt::AlignCenter, QString::number(car));
    // Wheels.
    p.setPen(outline);
    for (double x : {12.0, 46.0}) {
        p.setBrush(QColor(28, 28, 30));
        p.drawEllipse(QPointF(x, 21), 6.2, 6.2);
        p.setBrush(QColor(170, 170, 176));
        p.drawEllipse(QPointF(x, 21), 2.4, 2.4);
    }
    p.restore();
}

// ---- the stake box ----

StakeBox::StakeBox(QWidget* parent) : NumberBox(MaxLength, parent) { setAlignment(Qt::AlignRight | Qt::AlignVCenter); }

// Only digits are kept, so spaces, separators or a currency sign typed into the box are ignored;
// for example, "1 500 kr" becomes "1500".
QString StakeBox::digits() const {
    QString d;
    for (QChar c : text())
        if (c.isDigit()) d += c;
    return d;
}

Money StakeBox::stake() const {
    const QString d = digits();
    if (d.isEmpty()) return Money(0);
    bool ok = false;
    const qlonglong v = d.toLongLong(&ok);
    // An empty box is 0. A number too long for toLongLong and any value above MaxWhole both become
    // MaxWhole.
    return Money::whole(ok ? std::min<qlonglong>(v, Money::MaxWhole) : Money::MaxWhole);
}

void StakeBox::keyPressEvent(QKeyEvent* ev) {
    // Enter is consumed here and handed to on_enter, so it never reaches the dialog's own key
    // handler.
    if (ev->key() == Qt::Key_Return || ev->key() == Qt::Key_Enter) {
        if (on_enter) on_enter();
        ev->accept();
        return;
    }
    NumberBox::keyPressEvent(ev);
}

void StakeBox::focusOutEvent(QFocusEvent* ev) {
    QLineEdit::focusOutEvent(ev);
    // Another window coming up (the message window, a menu) is no leaving of the box.
    if (ev->reason() == Qt::ActiveWindowFocusReason || ev->reason() == Qt::PopupFocusReason) return;
    if (on_focus_lost) on_focus_lost();
}

// ---- a car picture ----

CarPick::CarPick(int car, QWidget* parent) : QWidget(parent), car_(car) {
    setFixedSize(62, 34);
    setCursor(Qt::PointingHandCursor);
}

// The click counts only if the left button is released inside the picture; dragging out and
// releasing cancels it.
void CarPick::mouseReleaseEvent(QMouseEvent* ev) {
    if (ev->button() == Qt::LeftButton && rect().contains(ev->position().toPoint()) && on_click) on_click(car_);
    ev->accept();
}

void CarPick::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    p.setPen(framed_ ? QPen(colours::Mahogany, 2.4) : QPen(QColor(170, 140, 90, isEnabled() ? 160 : 90), 1));
    p.setBrush(framed_ ? QColor(255, 240, 190) : QColor(255, 251, 240, isEnabled() ? 200 : 90));
    p.drawRoundedRect(r, 6, 6);
    // A disabled car fades, unless it is the chosen (framed) one, which stays fully drawn.
    if (!isEnabled() && !framed_) p.setOpacity(0.4);
    Paint_race_car(p, QRectF(5, 4, 52, 25), car_);
}

// ---- the dialog ----

CarRaceDialog::CarRaceDialog(Services& services, QWidget* parent)
    : SkinnedDialog(parent, QString::fromLatin1(Title), 40), services_(services) {
    Set_help_page(this, "squares.html#carrace");
    title_font_ = Serif(20, QFont::Bold);
    start_ = new PictureButton(QStringLiteral("Start"), this);
    start_->setObjectName(QStringLiteral("start"));
    close_ = new PictureButton(QStringLiteral("Close"), this);
    close_->setObjectName(QStringLiteral("close"));
    QObject::connect(start_, &QAbstractButton::clicked, this, [this] { Press_start(); });
    QObject::connect(close_, &QAbstractButton::clicked, this, [this] { Press_close(); });
    computer_.setSingleShot(true);
    QObject::connect(&computer_, &QTimer::timeout, this, [this] { Computer_press(); });
    race_timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&race_timer_, &QTimer::timeout, this, [this] { Race_step(); });
    finish_close_.setSingleShot(true);
    QObject::connect(&finish_close_, &QTimer::timeout, this, [this] { Press_close(); });
    setFixedSize(Width, 400);
}

CarRaceDialog::~CarRaceDialog() {
    // A call still blocked in Wait returns when the dialog is destroyed; Wait notices the
    // destruction through its QPointer.
    if (loop_) loop_->quit();
}

QRectF CarRaceDialog::Track() const { return {TrackLeft, TrackTop, TrackWidth, TrackHeight}; }

double CarRaceDialog::Row_top(std::size_t i) const { return RowsTop + static_cast<double>(i) * RowHeight; }

// Linear search by seat; an unknown seat gives nullptr, which every caller checks.
CarRaceDialog::Row* CarRaceDialog::Row_of(int seat) {
    for (Row& r : rows_)
        if (r.data.seat == seat) return &r;
    return nullptr;
}

const CarRaceDialog::Row* CarRaceDialog::Row_of(int seat) const {
    for (const Row& r : rows_)
        if (r.data.seat == seat) return &r;
    return nullptr;
}

StakeBox* CarRaceDialog::stake_box(int seat) const {
    const Row* r = Row_of(seat);
    return r ? r->box : nullptr;
}

CarPick* CarRaceDialog::car_pick(int seat, int car) const {
    const Row* r = Row_of(seat);
    return r && car >= 1 && car <= RaceCars ? r->cars[static_cast<std::size_t>(car - 1)] : nullptr;
}

int CarRaceDialog::chosen_car(int seat) const {
    const Row* r = Row_of(seat);
    return r ? r->car : 0;
}

QString CarRaceDialog::question(int seat) const {
    const Row* r = Row_of(seat);
    return r ? From(r->data.question) : QString();
}

QString CarRaceDialog::prompt(int seat) const {
    const Row* r = Row_of(seat);
    return r ? From(r->data.stake_prompt) : QString();
}

std::array<int, RaceCars> CarRaceDialog::car_x() const {
    // With no positions, every car stands at the start; otherwise step_ is clamped into the list.
    if (race_.positions.empty()) return {RaceStartX, RaceStartX, RaceStartX};
    return race_
        .positions[static_cast<std::size_t>(std::clamp(step_, 0, static_cast<int>(race_.positions.size()) - 1))];
}

// Stage::Finished and Stage::Closed both pass this test, since the comparison relies on the order
// of the stages.
QString CarRaceDialog::winner_text() const { return stage_ >= Stage::Finished ? From(race_.winner_text) : QString(); }

QStringList CarRaceDialog::result_lines() const {
    QStringList lines;
    if (stage_ >= Stage::Finished)
        for (const std::string& l : race_.result_lines) lines << From(l);
    return lines;
}

void CarRaceDialog::Build(const CarRaceBetsDialog& bets) {
    // The rows are built in the order of bets.rows and never rebuilt, so later calls can only
    // refresh them by seat.
    computer_only_ = bets.computer_only;
    for (const CarRaceRow& data : bets.rows) {
        Row row;
        row.data = data;
        const double top = Row_top(rows_.size());
        const int seat = data.seat;
        for (int car = 1; car <= RaceCars; ++car) {
            auto* pick = new CarPick(car, this);
            pick->move(static_cast<int>(QuestionLeft + (car - 1) * 70), static_cast<int>(top + 22));
            // The callbacks capture the seat, not the Row: rows_ is a vector that grows with
            // push_back, so pointers to its elements would not last.
            pick->on_click = [this, seat](int c) { Choose_car(seat, c); };
            row.cars[static_cast<std::size_t>(car - 1)] = pick;
        }
        row.box = new StakeBox(this);
        row.box->setGeometry(static_cast<int>(PromptLeft), static_cast<int>(top + 24), 200, 28);
        row.box->setFont(Sans(14, QFont::Bold));
        row.box->on_enter = [this, seat] { Next_box(seat); };
        row.box->on_focus_lost = [this, seat] {
            // After the focus has settled: a click on start is handled first.
            QTimer::singleShot(0, this, [this, seat] {
                if (Row* r = Row_of(seat)) Check_stake(*r);
            });
        };
        rows_.push_back(std::move(row));
    }
    Lay_out_buttons();
    // The focus runs through the persons' boxes, then the buttons.
    QWidget* previous = nullptr;
    for (Row& r : rows_) {
        // Disabled rows take no focus and are left out of the tab chain; Start follows the last
        // enabled box.
        r.box->setFocusPolicy(r.data.enabled ? Qt::StrongFocus : Qt::NoFocus);
        if (!r.data.enabled) continue;
        if (previous) setTabOrder(previous, r.box);
        previous = r.box;
    }
    if (previous) {
        setTabOrder(previous, start_);
        setTabOrder(start_, close_);
    }
}

// Rows are matched by seat; a seat not present when Build ran is skipped.
void CarRaceDialog::Fill(const CarRaceBetsDialog& bets) {
    for (const CarRaceRow& data : bets.rows) {
        Row* r = Row_of(data.seat);
        if (!r) continue;
        r->data = data;
        r->car = data.car;
        for (CarPick* pick : r->cars) {
            pick->set_framed(pick->car() == data.car);
            pick->setEnabled(data.enabled);
        }
        r->box->setEnabled(data.enabled);
        r->box->setReadOnly(!data.enabled);
        r->box->setText(From(data.stake_text));
    }
    // Start and Close swap, depending on whether the engine lets the race start.
    start_->setVisible(bets.can_start);
    close_->setVisible(!bets.can_start);
    Lay_out_buttons();
    update();
}

void CarRaceDialog::Lay_out_buttons() {
    const int top = static_cast<int>(Row_top(rows_.size())) + 10;
    std::vector<PictureButton*> shown;
    // isHidden is used rather than isVisible, because before the dialog is shown every child
    // counts as invisible.
    for (PictureButton* b : {start_, close_})
        if (!b->isHidden()) shown.push_back(b);
    const int bw = 120, gap = 20;
    int x = (Width - static_cast<int>(shown.size()) * bw - (static_cast<int>(shown.size()) - 1) * gap) / 2;
    for (PictureButton* b : shown) {
        b->setGeometry(x, top, bw, 36);
        x += bw + gap;
    }
    // With three rows, the buttons sit at 314 + 180 + 10 = 504 and the window is 504 + 58 = 562 px
    // high.
    setFixedSize(Width, top + 36 + 22);
}

CarRaceBets CarRaceDialog::Ask_bets(const CarRaceBetsDialog& bets) {
    const bool first = rows_.empty();
    if (first) Build(bets);
    Fill(bets);
    stage_ = Stage::Betting;
    answered_ = false;
    answer_ = {};
    if (!isVisible()) {
        Place(services_.board_area());
        show();
    }
    // The computer's timer is started on the first call only; Computer_press handles the later
    // steps itself.
    if (first && computer_only_) computer_.start(Scaled_ms(StartMs));
    // The focus: the entry the engine refused, else the first person's box.
    StakeBox* focus = nullptr;
    // The seat whose stake the engine refused gets the focus, if its row is enabled.
    if (Row* r = Row_of(bets.focus_seat); r && r->data.enabled) focus = r->box;
    for (Row& r : rows_)
        if (!focus && r.data.enabled) focus = r.box;
    if (focus) {
        activateWindow();
        focus->setFocus(Qt::OtherFocusReason);
        focus->selectAll();
    } else if (!start_->isHidden()) {
        start_->setFocus();
    } else {
        close_->setFocus();
    }
    // If the dialog was destroyed while waiting, an empty answer is returned.
    if (!Wait()) return {};
    return answer_;
}

void CarRaceDialog::Play(const CarRacePlayback& race) {
    race_ = race;
    step_ = 0;
    stage_ = Stage::Racing;
    answered_ = false;
    for (Row& r : rows_) {
        for (CarPick* pick : r.cars) pick->setEnabled(false);
        r.box->setEnabled(false);
    }
    start_->hide();
    close_->hide();
    Lay_out_buttons();
    if (!isVisible()) {
        Place(services_.board_area());
        show();
    }
    services_.Sound(RaceSound);
    // A playback with one position or none goes straight to the result.
    if (race_.positions.size() <= 1) {
        Finish();
    } else {
        race_timer_.start(Scaled_ms(RaceStepMs));
    }
    update();
    Wait();
}

void CarRaceDialog::Race_step() {
    const int last = static_cast<int>(race_.positions.size()) - 1;
    step_ = std::min(step_ + 1, last);
    // Only the track is repainted at each step; the rows of bets do not change while racing.
    update(Track().toAlignedRect());
    if (step_ >= last) Finish();
}

void CarRaceDialog::Finish() {
    race_timer_.stop();
    // Puts the cars at their final places even when the race was cut short, for example by an
    // empty playback.
    step_ = std::max(0, static_cast<int>(race_.positions.size()) - 1);
    stage_ = Stage::Finished;
    close_->show();
    Lay_out_buttons();
    close_->setFocus();
    if (race_.computer_only) finish_close_.start(Scaled_ms(CloseAfterFinishMs));
    update();
}

void CarRaceDialog::Choose_car(int seat, int car) {
    Row* r = Row_of(seat);
    // Picks count only while betting and for enabled rows.
    if (!r || stage_ != Stage::Betting || !r->data.enabled) return;
    r->car = car;
    for (CarPick* pick : r->cars) pick->set_framed(pick->car() == car);
}

// Enter in a stake box moves to the next enabled box after that seat's row; after the last one, it
// moves to Start if Start is shown.
void CarRaceDialog::Next_box(int seat) {
    bool after = false;
    for (Row& r : rows_) {
        if (after && r.data.enabled) {
            r.box->setFocus(Qt::TabFocusReason);
            r.box->selectAll();
            return;
        }
        if (r.data.seat == seat) after = true;
    }
    if (!start_->isHidden()) start_->setFocus(Qt::TabFocusReason);
}

bool CarRaceDialog::Check_stake(Row& row) {
    // Passes while a refusal is already on screen: the message window taking the focus would
    // otherwise start a second check.
    if (refusing_ || stage_ != Stage::Betting || !row.data.enabled) return true;
    // The engine's refusal of this stake alone (with a car, so only the cash counts).
    std::array<RaceBet, 5> probe{};
    // The probe holds only this seat's bet, indexed by seat, with car 1 as a placeholder, so only
    // the stake against the cash is judged.
    probe[static_cast<std::size_t>(row.data.seat)] = {1, row.box->stake()};
    const RaceRefusal refusal = Race_bets_refusal(services_.engine.game, probe);
    // A refusal for seat 0 means the engine accepts the bet.
    if (refusal.seat == 0) return true;
    refusing_ = true;
    QPointer<CarRaceDialog> self(this);
    MessageWindow::Show(services_, From(refusal.text), {}, this);
    // The dialog can be destroyed while the message is up, so nothing of it is touched unless self
    // survives.
    if (!self) return false;
    refusing_ = false;
    if (stage_ == Stage::Betting) {
        activateWindow();
        row.box->setFocus(Qt::OtherFocusReason);
        row.box->selectAll();
    }
    return false;
}

void CarRaceDialog::Press_start() {
    if (stage_ != Stage::Betting || start_->isHidden() || answered_ || refusing_) return;
    // The first refused row stops the start; its box gets the focus back.
    for (Row& r : rows_)
        if (!Check_stake(r)) return;
    answer_ = {};
    for (const Row& r : rows_) {
        // Only enabled rows of persons contribute bets, stored at their seat's index.
        if (!r.data.person || !r.data.enabled) continue;
        answer_.bet[static_cast<std::size_t>(r.data.seat)] = {r.car, r.box->stake()};
    }
    Answer();
    // For computer-only races, the second firing of computer_ then closes through Computer_press.
    if (computer_only_) computer_.start(Scaled_ms(FallbackCloseMs));
}

void CarRaceDialog::Press_close() {
    // Does nothing while Close is hidden (during the race) or after the dialog has already closed.
    if (close_->isHidden() || stage_ == Stage::Closed) return;
    computer_.stop();
    finish_close_.stop();
    stage_ = Stage::Closed;
    services_.Sound(ClickSoundNumber);
    hide();
    Answer();
}

void CarRaceDialog::Computer_press() {
    // The first firing presses Start if betting is still open; otherwise it just arms the
    // fallback. Every later firing tries Close.
    if (!computer_started_) {
        computer_started_ = true;
        if (stage_ == Stage::Betting && !start_->isHidden()) {
            Press_start();
            return;
        }
        computer_.start(Scaled_ms(FallbackCloseMs));
        return;
    }
    // The fallback: close once the close button is offered (a race still running finishes first).
    Press_close();
}

void CarRaceDialog::Answer() {
    answered_ = true;
    if (loop_) loop_->quit();
}

// Returns at once if the answer came before the wait began. loop_ points at this stack loop only
// while it runs, so Answer and the destructor can quit it.
bool CarRaceDialog::Wait() {
    if (answered_) return true;
    QPointer<CarRaceDialog> self(this);
    QEventLoop loop;
    loop_ = &loop;
    loop.exec(QEventLoop::DialogExec);
    // If the dialog was destroyed during exec, its members are gone, so loop_ is left as it is.
    if (!self) return false;
    loop_ = nullptr;
    return true;
}

void CarRaceDialog::keyPressEvent(QKeyEvent* ev) {
    const int key = ev->key();
    // Escape always tries Close. Enter, Return and Space start the race while betting and close
    // otherwise; in a stake box, Enter is taken by the box first.
    if (key == Qt::Key_Escape) {
        Press_close();
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
        if (stage_ == Stage::Betting && !start_->isHidden())
            Press_start();
        else
            Press_close();
    } else {
        SkinnedDialog::keyPressEvent(ev);
        return;
    }
    ev->accept();
}

// Closing is the close button's alone.
void CarRaceDialog::reject() { Press_close(); }

// Hidden from outside (the program ending): the waiting call returns.
void CarRaceDialog::hideEvent(QHideEvent* ev) {
    SkinnedDialog::hideEvent(ev);
    // Only a hide that comes while a call is waiting and unanswered ends that wait, with all
    // timers stopped.
    if (!loop_ || answered_) return;
    race_timer_.stop();
    computer_.stop();
    finish_close_.stop();
    stage_ = Stage::Closed;
    Answer();
}

void CarRaceDialog::paint_content(QPainter& p) {
    const QRectF track = Track();
    // The track in its frame, the cars at their places.
    p.save();
    QPainterPath clip;
    clip.addRoundedRect(track, 6, 6);
    p.setClipPath(clip);
    // The track does not change: drawn once, then copied under the cars at each step.
    const qreal dpr = devicePixelRatioF();
    if (track_picture_.isNull() || track_picture_.devicePixelRatio() != dpr) {
        track_picture_ = QPixmap((track.size() * dpr).toSize());
        track_picture_.setDevicePixelRatio(dpr);
        track_picture_.fill(Qt::transparent);
        QPainter t(&track_picture_);
        t.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        Paint_track(t, QRectF(QPointF(0, 0), track.size()));
    }
    p.drawPixmap(track.topLeft(), track_picture_);
    const std::array<int, RaceCars> x = car_x();
    // Each car is drawn at its x from the current step and at its own row's RaceRowY, inside the
    // clip.
    for (int car = 1; car <= RaceCars; ++car)
        Paint_race_car(p,
                       QRectF(track.left() + x[static_cast<std::size_t>(car - 1)], track.top() + RaceRowY[car],
                              CarWidth, CarHeight),
                       car);
    p.restore();
    p.setPen(QPen(colours::Mahogany, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(track, 6, 6);

    // The result board over the grandstand.
    if (stage_ >= Stage::Finished) {
        const QRectF board(track.left() + 60, track.top() + 8, track.width() - 120, 100);
        p.setPen(QPen(colours::Brass, 2));
        p.setBrush(QColor(40, 26, 16, 235));
        p.drawRoundedRect(board, 8, 8);
        // The winner is clamped to a real car only for the divider's colour.
        const QColor winner = CarColour[static_cast<std::size_t>(std::clamp(race_.winner, 1, RaceCars))];
        Paint_race_car(p, QRectF(board.left() + 14, board.top() + 12, 58, 28), race_.winner);
        p.setFont(Sans(16, QFont::Bold));
        p.setPen(colours::BrassLight);
        p.drawText(QRectF(board.left() + 12, board.top() + 44, 190, 50), Qt::AlignLeft | Qt::AlignTop,
                   From(race_.winner_text));
        p.setPen(QPen(winner.lighter(130), 1));
        p.drawLine(QPointF(board.left() + 208, board.top() + 12), QPointF(board.left() + 208, board.bottom() - 12));
        p.setFont(Sans(13, QFont::Bold));
        p.setPen(QColor(250, 240, 210));
        // The board is 712 - 120 = 592 px wide, so each cell is (592 - 224) / 2 = 184 px. Up to
        // four result lines fill a 2 x 2 grid, and further lines are not drawn.
        const double cell_w = (board.right() - board.left() - 224) / 2;
        for (std::size_t i = 0; i < race_.result_lines.size() && i < 4; ++i) {
            const QRectF cell(board.left() + 222 + static_cast<double>(i % 2) * cell_w,
                              board.top() + 10 + static_cast<double>(i / 2) * 44, cell_w - 8, 42);
            p.drawText(cell, Qt::AlignLeft | Qt::AlignVCenter, From(race_.result_lines[i]));
        }
    }

    // The rows of bets.
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const Row& r = rows_[i];
        const double top = Row_top(i);
        // Every other row gets a light band to help the eye follow it.
        if (i % 2 == 0) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 255, 255, 55));
            p.drawRoundedRect(QRectF(20, top - 2, Width - 40, RowHeight - 2), 6, 6);
        }
        const Game& g = services_.engine.game;
        const int seat = r.data.seat;
        art::Token(p, QRectF(24, top + 12, 28, 28), g.PlayerToken[seat], Seat_colour(g.PlayerColour[seat]));
        p.setPen(colours::Ink);
        p.setFont(Sans(13, QFont::Bold));
        p.drawText(QRectF(QuestionLeft, top + 2, PromptLeft - QuestionLeft - 10, 20), Qt::AlignLeft | Qt::AlignVCenter,
                   From(r.data.question));
        p.setFont(Sans(13));
        // A prompt is drawn red only when the row is neither enabled nor locked.
        p.setPen(r.data.enabled || r.data.locked ? colours::Ink : QColor(150, 40, 30));
        p.drawText(QRectF(PromptLeft, top + 2, Width - PromptLeft - 24, 20), Qt::AlignLeft | Qt::AlignVCenter,
                   From(r.data.stake_prompt));
        // Locked rows show the computer icon beside the stake box.
        if (r.data.locked) art::Computer(p, QRectF(PromptLeft + 210, top + 28, 20, 18), QColor(200, 190, 170));
    }
}

}  // namespace vm::gui
