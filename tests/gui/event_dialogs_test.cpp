// The event squares' dialogs: the water and power plants, the vacation, the
// mayor election, the robbery, the salary negotiation, the lucky penny, the
// car race and the dice game 21, opened by the engine's own landing functions
// (with a scripted random source) or through the table with the engine's
// structs: what they show, what each button and key does, that the engine's
// callbacks are called once with the right choice, and that a computer seat's
// window does its part and closes itself.
//
// With VELLMARK_SHOT_DIR set, every window is also grabbed to a PNG there.
#include <QDir>
#include <QTest>
#include <algorithm>

#include "app/qt_table.h"
#include "gui_fixture.h"
#include "records/message_window.h"
#include "squares/bill_dialog.h"
#include "squares/car_race.h"
#include "squares/car_race_dialog.h"
#include "squares/dice21.h"
#include "squares/dice21_dialog.h"
#include "squares/events.h"
#include "squares/lucky_penny_dialog.h"
#include "squares/mayor_dialog.h"
#include "squares/robbery_dialog.h"
#include "squares/salary_dialog.h"
#include "squares/squares.h"
#include "state/setup_game_type.h"
#include "state/setup_players.h"
#include "ui/picture_button.h"
#include "ui/sound_player.h"

using namespace vm;
using namespace vm::gui;
using namespace vm::gui::testing;

namespace {

// The time factor every test runs under: initTestCase sets it, and each ScaleFor puts it back on
// leaving its scope. Windows' delays follow it; a computer seat's auto-close is expected to equal
// Scaled_ms of its nominal delay.
constexpr double TestScale = 0.01;
// The scale for a window that acts by itself while the test looks at it:
// long enough for the look to come first on a busy machine.
constexpr double WatchScale = 0.1;

constexpr int WaterSound = 126, PowerSound = 114, VacationSound = 125, CheerSound = 105, RobberySound = 120;
constexpr int RaiseSound = 122, LuckSound = 116, RaceSound = 104, DiceOpeningSound = 101, CupSound11 = 108;

// Holds a different time factor for as long as the object lives. A loop that builds one per case
// gets TestScale back at the end of every pass.
class ScaleFor {
public:
    explicit ScaleFor(double factor) { Set_time_scale(factor); }
    ~ScaleFor() { Set_time_scale(TestScale); }
    // Copying is deleted so that exactly one destructor resets the factor, and it does so at the
    // scope's end.
    ScaleFor(const ScaleFor&) = delete;
    ScaleFor& operator=(const ScaleFor&) = delete;
};

// Closes a modal window still open after `ms` (one that should have closed
// itself or been answered) and notes it, so a failing test cannot hang. The
// car race and dice 21 windows, which wait on their own, are deleted.
class Watchdog {
public:
    // The timer is a member, so the guard covers only the Watchdog's scope and never fires after
    // it is destroyed. On timeout it closes up to 8 stacked modal windows, because closing one,
    // such as a message window over a car race, can leave another active beneath it. fired_ is set
    // only if a modal window was actually found.
    explicit Watchdog(int ms = 6000) {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            for (int i = 0; i < 8; ++i) {
                QWidget* w = QApplication::activeModalWidget();
                if (!w) break;
                fired_ = true;
                // These two wait on their own rather than in a dialog result, so rejecting them
                // would not end the wait; they are deleted instead.
                if (dynamic_cast<CarRaceDialog*>(w) || dynamic_cast<Dice21Dialog*>(w))
                    delete w;
                else if (auto* d = qobject_cast<QDialog*>(w))
                    d->done(QDialog::Rejected);
                // Lets the closed window's event loop unwind, so the next activeModalWidget call
                // sees the window below it rather than the same one.
                QCoreApplication::processEvents();
            }
        });
        timer_.start(ms);
    }
    // Tests assert this stayed false: a window that had to be forced shut means the expected key,
    // click or auto-close did not happen.
    bool fired() const { return fired_; }

private:
    QTimer timer_;
    bool fired_ = false;
};

// Runs `act` once `ready` holds, polling every 5 ms for at most `ms`.
void When(std::function<bool()> ready, std::function<void()> act, int ms = 5000) {
    // The poller has no parent and deletes itself through deleteLater, either when the condition
    // holds or when the budget runs out. The budget is ms / 5 ticks, so the default 5000 ms gives
    // 1000 polls. The counter sits in a shared_ptr because the lambda is not mutable, yet it must
    // decrement a count that survives between calls.
    auto* poll = new QTimer;
    auto left = std::make_shared<int>(ms / 5);
    QObject::connect(poll, &QTimer::timeout, [poll, ready, act, left] {
        if (ready()) {
            // The timer stops before act runs, because act may press keys or start nested event
            // loops. A still-running poller could then fire again and run act twice.
            poll->stop();
            poll->deleteLater();
            act();
        } else if (--*left <= 0) {
            poll->stop();
            poll->deleteLater();
        }
    });
    poll->start(5);
}

// Does nothing unless VELLMARK_SHOT_DIR is set. Otherwise it creates the folder on each call and
// writes the widget's rendered image as <name>.png.
void Shot(QWidget* w, const QString& name) {
    const QByteArray dir = qgetenv("VELLMARK_SHOT_DIR");
    if (dir.isEmpty()) return;
    QDir().mkpath(QString::fromLocal8Bit(dir));
    w->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Turns the engine's std::string texts into QString, so they compare directly against the expected
// literals.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// How many times a sound number appears in the record.
int Count(const std::vector<int>& sounds, int number) {
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), number));
}

// Takes an int so it accepts both Qt::Key values and the ints of an initializer list, then casts
// for QTest::keyClick.
void Key(QWidget* w, int key) { QTest::keyClick(w, Qt::Key(key)); }

}  // namespace

// Each test slot gets a fresh Program from init, destroyed again in cleanup. The temporary
// directory, and with it the settings file path, lasts for the whole run.
class EventDialogsTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    std::unique_ptr<Program> program_;
    // The engine keeps a plain pointer to this source, so each time it is replaced, e().random is
    // pointed at the new one.
    std::unique_ptr<ScriptedRandom> random_;
    Engine& e() { return program_->engine(); }
    Game& g() { return program_->engine().game; }
    QtTable& table() { return program_->table(); }
    // The sound numbers the player was asked to play, in order, kept even though no device plays
    // them.
    const std::vector<int>& sounds() { return program_->sounds().requested(); }

    // Alice, a person, against Barry Broker and Uncle Vellmark, computer
    // players; every seat with 20,000,000 in cash and a salary of 2,000,000.
    // The rules draw from a scripted source from here on.
    void Set_up() {
        PlayersSetup s;
        // Defaults are drawn from the engine's own random source, before the scripted one is
        // installed.
        Set_default_values(s, *e().random);
        Edit_name(s, 0, "Alice");
        // QVERIFY here records a failure and returns from Set_up only, so the test slot still runs
        // after it.
        QVERIFY(Accept_players(e(), s).ok);
        QVERIFY(Accept_game_type(e(), GameTypeSetup{}).ok);
        program_->Show_board(false);
        g().PlayerName[2] = "Barry Broker";
        g().PlayerName[3] = "Uncle Vellmark";
        // Seat 1, Alice, is the seat whose turn it is. Tests switch to 2 (Barry Broker) to
        // exercise a computer seat.
        g().CurrentPlayer = 1;
        e().options.SoundOn = true;  // the sound player records what it is asked without a device
        // Installed last, so only draws made by the landing functions and windows come from the
        // script.
        random_ = std::make_unique<ScriptedRandom>();
        e().random = random_.get();
    }
    // Queued after a case's scripted draws, so any further draws a window takes still find values.
    void Spare_draws() { random_->repeat(0.5f, 80); }
    // A fresh scripted source with these draws.
    void Script(const std::vector<float>& draws) {
        // A new source drops draws left over from a previous case, so each case starts from
        // exactly its own list.
        random_ = std::make_unique<ScriptedRandom>();
        e().random = random_.get();
        for (float d : draws) random_->push(d);
    }
    // One throw of dice 21 whose last face is `face`: the cup sound (cupdic11),
    // five faces in the cup with their shifts, the pause, the throw.
    void Script_throw(int face) {
        // The order must match the order the window draws in. One draw too many or too few here
        // would shift the faces of every later throw.
        random_->push(0.1f);
        for (int i = 0; i < 5; ++i) random_->push({0.5f, 0.5f, 0.5f});
        random_->push(0.5f);
        random_->push({Draw_for(face, 1, 6), 0.5f, 0.5f});
    }
    // Steps in which `car` moves first and gets the biggest push, so it wins.
    void Script_race_won_by(int car) {
        // Each step takes four draws in this order. Steps the race does not reach are left unused.
        for (int i = 0; i < 300; ++i) random_->push({Draw_for(car, 1, 3), 0.25f, Draw_for(car, 1, 3), 0.99f});
    }

private Q_SLOTS:
    // Set once for the whole run; ScaleFor raises it only temporarily.
    void initTestCase() { Set_time_scale(TestScale); }
    void init() {
        // Each test starts from a new Program with its settings in the temporary directory, then
        // the same seats and cash from Set_up.
        program_ = Make_program(dir_.filePath(QStringLiteral("settings.ini")));
        Set_up();
    }
    // Destroying the program here keeps windows and game state from one test out of the next.
    void cleanup() { program_.reset(); }

    // ---- the notices: water, power, vacation, mayor, robbery ----

    void a_person_s_notice_shows_its_texts_and_closes_on_ok_or_a_key() {
        // Three buildings for Alice. The expected bills follow from this count and the scripted
        // draws.
        g().BuildingsOwned[1] = 3;
        g().Cash[1] = Money(20'000'000);
        // Taken once, before every case. The settled checks are therefore cumulative: 300,000 for
        // water, then 375,000 with power, then 575,000 with the vacation. 2,913,750 is 15% of the
        // 19,425,000 left after those.
        const Money cash = g().Cash[1];
        // The four ways a person's notice can be closed, one per case.
        enum class Press { Escape, Enter, Space, Click };
        const struct Case {
            const char* shot;
            std::vector<float> draws;
            std::function<void()> land;
            QString title;
            QStringList texts;
            int sound;
            Press press;
            std::function<void()> settled;
        } cases[] = {
            {"water",
             {0.0f},
             [&] { Water_charge(e()); },
             QStringLiteral("The water plant"),
             {QStringLiteral("It's time to pay for your buildings' water consumption!"),
              QStringLiteral("Cost:  ~ $200,000/building"), QStringLiteral("Pay $300,000")},
             WaterSound,
             Press::Escape,
             [&] { QCOMPARE(g().Cash[1], cash - Money(300'000)); }},
            {"power",
             {0.0f},
             [&] { Electricity_charge(e()); },
             QStringLiteral("The power plant"),
             {QStringLiteral("It's time to pay for your buildings' electrical consumption!"),
              QStringLiteral("Cost:  ~ $50,000/building"), QStringLiteral("Pay $75,000")},
             PowerSound,
             Press::Enter,
             [&] { QCOMPARE(g().Cash[1], cash - Money(375'000)); }},
            {"vacation",
             {0.1f, 0.0f},
             [&] { Vacation(e()); },
             QStringLiteral("Luxurious vacation"),
             {QStringLiteral("Alice is taking a weekend trip with colleagues after some successful business."),
              QStringLiteral("The trip costs $200,000")},
             VacationSound,
             Press::Space,
             [&] { QCOMPARE(g().Cash[1], cash - Money(575'000)); }},
            {"mayor",
             {},
             [&] { Mayor_election(e()); },
             QString::fromLatin1(MayorDialog::Title),
             {QStringLiteral("Alice has chosen to become the Mayor of Vellmark City!"),
              QStringLiteral("The mayor receives an additional 30% in salary!")},
             CheerSound,
             Press::Click,
             [&] { QCOMPARE(g().Mayor, std::int16_t(1)); }},
            {"robbery",
             {0.5f},
             [&] { Robbery(e()); },
             QString::fromLatin1(RobberyDialog::Title),
             {QStringLiteral("Alice\nhas been ROBBED!!!"),
              QStringLiteral("The robber took your\nwallet containing\n$2,913,750!!")},
             RobberySound,
             Press::Escape,
             [&] { QCOMPARE(g().Cash[1], cash - Money(575'000) - Money(2'913'750)); }},
        };
        for (const Case& k : cases) {
            Script(k.draws);
            Spare_draws();
            // Counted before landing, so the checks below see only the sound and click of this
            // case.
            const int heard = Count(sounds(), k.sound);
            const int clicks = Count(sounds(), ClickSoundNumber);
            // One Watchdog per case; it is destroyed at the end of each pass.
            Watchdog dog;
            bool seen = false;
            // The callback is registered before landing because the landing function opens the
            // notice modally and returns only once it closes. seen records that the callback ran.
            When_shown<NoticeDialog>(
                [&](NoticeDialog* d) {
                    Shot(d, QString::fromLatin1(k.shot));
                    QCOMPARE(d->title(), k.title);
                    QCOMPARE(d->texts(), k.texts);
                    // The notice's sound has been requested by the time the window is shown.
                    QCOMPARE(Count(sounds(), k.sound), heard + 1);
                    // A person's notice waits for an answer and never closes itself.
                    QVERIFY(!d->auto_closing());
                    switch (k.press) {
                        case Press::Escape:
                            Key(d, Qt::Key_Escape);
                            break;
                        case Press::Enter:
                            Key(d, Qt::Key_Return);
                            break;
                        case Press::Space:
                            Key(d, Qt::Key_Space);
                            break;
                        case Press::Click:
                            QTest::mouseClick(d->ok_button(), Qt::LeftButton);
                            break;
                    }
                },
                &seen);
            k.land();
            QVERIFY2(seen, k.shot);
            QVERIFY2(!dog.fired(), k.shot);
            // Each of the four ways to close plays exactly one click.
            QCOMPARE(Count(sounds(), ClickSoundNumber), clicks + 1);
            k.settled();
        }
    }

    void a_computer_seat_s_notice_presses_ok_after_its_delay() {
        // Barry Broker's seat; he owns one building, so the water and power bills have something
        // to charge.
        g().CurrentPlayer = 2;
        g().BuildingsOwned[2] = 1;
        const struct Case {
            const char* what;
            std::function<void()> land;
            int ms;
        } cases[] = {
            {"water", [&] { Water_charge(e()); }, BillDialog::WaterComputerMs},
            {"power", [&] { Electricity_charge(e()); }, BillDialog::PowerComputerMs},
            {"vacation", [&] { Vacation(e()); }, BillDialog::VacationComputerMs},
            {"mayor", [&] { Mayor_election(e()); }, MayorDialog::ComputerMs},
            {"robbery", [&] { Robbery(e()); }, RobberyDialog::ComputerMs},
        };
        // Water's delay is the only one differing from 4000 ms. The check inside the loop relies
        // on that.
        QCOMPARE(BillDialog::WaterComputerMs, 4200);
        for (const Case& k : cases) {
            Spare_draws();
            // The longer factor keeps the auto-close from firing before the callback has looked at
            // the window.
            ScaleFor scale(WatchScale);
            Watchdog dog;
            bool seen = false;
            When_shown<NoticeDialog>(
                [&](NoticeDialog* d) {
                    QVERIFY(d->auto_closing());
                    // The window's actual delay is the nominal one put through the current time
                    // factor.
                    QCOMPARE(d->auto_close_ms(), Scaled_ms(k.ms));
                    QCOMPARE(k.ms, k.what == std::string("water") ? 4200 : 4000);
                },
                &seen);
            k.land();
            QVERIFY2(seen, k.what);
            QVERIFY2(!dog.fired(), k.what);
        }
        // The election held during Barry's turn leaves him as mayor.
        QCOMPARE(g().Mayor, std::int16_t(2));
    }

    // ---- the salary negotiation ----

    void a_click_on_the_slider_sets_the_odds_and_negotiating_raises_the_salary() {
        random_->push(0.1f);  // x = 11: granted at any odds
        Watchdog dog;
        bool seen = false;
        When_shown<SalaryDialog>(
            [&](SalaryDialog* d) {
                QCOMPARE(d->title(), QStringLiteral("Salary negotiation!"));
                // The slider opens at 60% odds, with Negotiate enabled and OK disabled until a
                // negotiation.
                QCOMPARE(d->slider()->odds(), 60);
                QCOMPARE(d->odds_line(), QStringLiteral("60% chance to a 40% increase in salary."));
                QVERIFY(d->negotiate_button()->isEnabled());
                QVERIFY(!d->ok_button()->isEnabled());
                Shot(d, QStringLiteral("salary"));
                // The click's distance from the slider's left edge sets the odds.
                const struct {
                    int x, odds;
                } clicks[] = {{5, 20}, {66, 20}, {67, 40}, {115, 40}, {116, 60}, {166, 60}, {167, 80}, {230, 80}};
                for (const auto& c : clicks) {
                    QTest::mouseClick(d->slider(), Qt::LeftButton, {}, QPoint(c.x, 20));
                    QCOMPARE(d->slider()->odds(), c.odds);
                }
                // Chance and increase add up to 100: 80% odds offer a 20% raise, as 60% offered
                // 40%.
                QCOMPARE(d->odds_line(), QStringLiteral("80% chance to a 20% increase in salary."));
                // Escape does not close before the negotiation.
                Key(d, Qt::Key_Escape);
                QVERIFY(d->isVisible());
                QVERIFY(!d->negotiated());
                // Before the negotiation, Return negotiates at the slider's odds; after it, Return
                // presses OK.
                Key(d, Qt::Key_Return);  // negotiates
                QVERIFY(d->negotiated());
                QVERIFY(d->outcome().granted);
                QCOMPARE(d->outcome().odds, 80);
                QCOMPARE(Q(d->outcome().headline), QStringLiteral("You're having the salary raised!"));
                QCOMPARE(Q(d->outcome().increase), QStringLiteral("20%"));
                // 2,000,000 raised by 20% gives 2,400,000, which the engine stores once the window
                // closes.
                QCOMPARE(Q(d->outcome().salary), QStringLiteral("$2,400,000"));
                QCOMPARE(Count(sounds(), RaiseSound), 1);
                QVERIFY(!d->negotiate_button()->isEnabled());
                QVERIFY(!d->slider()->isEnabled());
                QVERIFY(d->ok_button()->isEnabled());
                Shot(d, QStringLiteral("salary_raised"));
                Key(d, Qt::Key_Return);  // now OK
            },
            &seen);
        Salary_change(e());
        QVERIFY(seen);
        QVERIFY(!dog.fired());
        QCOMPARE(g().Salary[1], Money(2'400'000));
    }

    void negotiate_is_called_once_and_a_refusal_plays_click() {
        // Built by hand and passed straight to the table, without the engine, so the callback and
        // its calls can be recorded.
        Table::SalaryTalks talks;
        talks.heading = "Salary negotiation!";
        // One line per slider step: 20, 40, 60 and 80%.
        for (int i = 0; i < 4; ++i) talks.odds_lines[static_cast<std::size_t>(i)] = Salary_odds_line(20 * (i + 1));
        std::vector<int> asked;
        // Returns an outcome that is never granted, so every negotiation is a refusal.
        auto negotiate = [&](int odds) {
            asked.push_back(odds);
            Table::SalaryOutcome o;
            o.odds = odds;
            o.headline = "Your negotiations failed and no higher salary is allowed!";
            return o;
        };
        const int clicks = Count(sounds(), ClickSoundNumber);
        Watchdog dog;
        bool seen = false;
        When_shown<SalaryDialog>(
            [&](SalaryDialog* d) {
                QTest::mouseClick(d->negotiate_button(), Qt::LeftButton);
                // The second click finds Negotiate disabled after the first, so the callback runs
                // once, at the starting 60.
                QTest::mouseClick(d->negotiate_button(), Qt::LeftButton);
                QCOMPARE(asked, std::vector<int>{60});
                // A refusal plays the click sound and not the raise sound.
                QCOMPARE(Count(sounds(), ClickSoundNumber), clicks + 1);  // the refusal's
                QCOMPARE(Count(sounds(), RaiseSound), 0);
                Shot(d, QStringLiteral("salary_refused"));
                Key(d, Qt::Key_Space);  // now OK
            },
            &seen);
        table().Negotiate_salary(talks, negotiate);
        QVERIFY(seen);
        QVERIFY(!dog.fired());
        QCOMPARE(asked, std::vector<int>{60});
        // Two clicks in all: the refusal's and the Space that presses OK.
        QCOMPARE(Count(sounds(), ClickSoundNumber), clicks + 2);
    }

    void a_computer_seat_sets_its_odds_negotiates_and_presses_ok() {
        g().CurrentPlayer = 2;
        // The first draw moves the computer's slider to 40; the second decides the negotiation.
        random_->push({0.8f, 0.2f});  // odds 40; x = 21, granted
        ScaleFor scale(WatchScale);
        Watchdog dog;
        bool seen = false, negotiated_at_40 = false;
        When_shown<SalaryDialog>(
            [&](SalaryDialog* d) {
                // A computer seat's slider and Negotiate button are disabled, and the window
                // starts at 60 before moving on by itself.
                QVERIFY(!d->slider()->isEnabled());
                QVERIFY(!d->negotiate_button()->isEnabled());
                QCOMPARE(d->slider()->odds(), 60);
                QVERIFY(d->computer_waiting());
                // The window closes and is deleted on its own. The QPointer turns null then, so
                // the callbacks below check it before use.
                QPointer<SalaryDialog> watched(d);
                When([watched] { return !watched || watched->negotiated(); },
                     [&, watched] {
                         if (!watched) return;
                         // Caught between the negotiation and the automatic OK: the result is
                         // shown, OK is enabled, and the window is still waiting to press it.
                         negotiated_at_40 = watched->slider()->odds() == 40 && watched->outcome().odds == 40 &&
                                            watched->ok_button()->isEnabled() && watched->computer_waiting();
                         Shot(watched, QStringLiteral("salary_computer"));
                     });
            },
            &seen);
        Salary_change(e());
        QVERIFY(seen);
        QVERIFY(negotiated_at_40);
        QVERIFY(!dog.fired());
        // At 40% odds the raise is 60%: 2,000,000 × 1.6 = 3,200,000.
        QCOMPARE(g().Salary[2], Money(3'200'000));
    }

    // ---- the lucky penny ----

    void a_click_on_a_coin_spins_the_coins_and_shows_the_result() {
        const struct {
            int lucky, clicked;
            const char* text;
            std::int64_t prize;
        } cases[] = {{2, 2, "Alice has won $2,000,000!!", 2'000'000}, {1, 3, "Alice didn't win anything! ", 0}};
        for (const auto& k : cases) {
            random_->push({Draw_for(k.lucky, 1, 3), 0.0f});  // the lucky coin; the prize (20 × 100,000)
            const Money cash = g().Cash[1];
            const int luck = Count(sounds(), LuckSound);
            Watchdog dog;
            bool seen = false;
            When_shown<LuckyPennyDialog>(
                [&](LuckyPennyDialog* d) {
                    QCOMPARE(d->title(), QStringLiteral("LUCKY PENNY!"));
                    QVERIFY(d->coin(1)->isEnabled() && d->coin(3)->isEnabled());
                    QVERIFY(!d->ok_button()->isEnabled());
                    if (k.prize) Shot(d, QStringLiteral("lucky_penny"));
                    // No key closes the window before a coin is chosen.
                    for (int key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Space}) Key(d, key);
                    QVERIFY(d->isVisible());
                    QTest::mouseClick(d->coin(k.clicked), Qt::LeftButton);
                    QVERIFY(d->picked());
                    // The clicked coin takes on the player's token.
                    QCOMPARE(d->coin(k.clicked)->token(), int(g().PlayerToken[1]));
                    // After a pick all three coins are disabled, so a second pick is impossible.
                    QVERIFY(!d->coin(1)->isEnabled() && !d->coin(2)->isEnabled() && !d->coin(3)->isEnabled());
                    QVERIFY(d->spinning());
                    QVERIFY(d->result_text().isEmpty());
                    // Waits for the spin to end; it must have run the full number of ticks.
                    QTRY_VERIFY(!d->spinning());
                    QCOMPARE(d->spin_ticks(), LuckyPennyDialog::SpinTicks);
                    QCOMPARE(d->result_text(), QString::fromLatin1(k.text));
                    QCOMPARE(d->result().lucky, k.lucky);
                    // The luck sound plays only on a win.
                    QCOMPARE(Count(sounds(), LuckSound), luck + (k.prize ? 1 : 0));
                    QVERIFY(d->ok_button()->isEnabled());
                    Shot(d, k.prize ? QStringLiteral("lucky_penny_won") : QStringLiteral("lucky_penny_lost"));
                    Key(d, Qt::Key_Space);
                },
                &seen);
            Lucky_event(e());
            QVERIFY(seen);
            QVERIFY(!dog.fired());
            // Money::whole turns the case's whole-dollar prize into Money; a loss adds 0.
            QCOMPARE(g().Cash[1], cash + Money::whole(k.prize));
        }
    }

    void pick_is_called_once_for_the_coin_clicked() {
        // Set up by hand and passed to the table, so the pick callback can be recorded.
        Table::LuckyPenny penny;
        penny.heading = "LUCKY PENNY!";
        penny.text = "Choose your lucky penny.";
        penny.token = 4;
        std::vector<int> picked;
        auto pick = [&](int coin) {
            picked.push_back(coin);
            Table::LuckyPennyResult r;
            r.chosen = coin;
            r.lucky = 1;
            r.text = "Alice didn't win anything! ";
            return r;
        };
        Watchdog dog;
        When_shown<LuckyPennyDialog>([&](LuckyPennyDialog* d) {
            QTest::mouseClick(d->coin(3), Qt::LeftButton);
            // Ignored: the coins are already disabled after the first pick.
            QTest::mouseClick(d->coin(1), Qt::LeftButton);
            QTRY_VERIFY(d->ok_button()->isEnabled());
            // Also ignored once the result is shown.
            QTest::mouseClick(d->coin(2), Qt::LeftButton);
            QCOMPARE(d->coin(3)->token(), 4);
            // Only the chosen coin carries the token; the others show 0.
            QCOMPARE(d->coin(1)->token(), 0);
            QTest::mouseClick(d->ok_button(), Qt::LeftButton);
        });
        table().Play_lucky_penny(penny, pick);
        QVERIFY(!dog.fired());
        // One call, for the first coin clicked.
        QCOMPARE(picked, std::vector<int>{3});
    }

    void a_computer_seat_picks_its_coin_and_presses_ok() {
        g().CurrentPlayer = 2;
        // Both draws name coin 3, so the computer's pick is the lucky one. A prize draw of 0.0
        // gives 2,000,000, as in the person's winning case.
        random_->push({Draw_for(3, 1, 3), Draw_for(3, 1, 3), 0.0f});  // lucky 3, the computer picks 3, prize
        const Money cash = g().Cash[2];
        ScaleFor scale(WatchScale);
        Watchdog dog;
        bool seen = false;
        When_shown<LuckyPennyDialog>(
            [&](LuckyPennyDialog* d) {
                // No coin can be clicked in a computer seat's window, which makes its own pick
                // later.
                QVERIFY(!d->coin(1)->isEnabled() && !d->coin(2)->isEnabled() && !d->coin(3)->isEnabled());
                QVERIFY(!d->picked());
                QVERIFY(d->computer_waiting());
            },
            &seen);
        Lucky_event(e());
        QVERIFY(seen);
        QVERIFY(!dog.fired());
        QCOMPARE(g().Cash[2], cash + Money(2'000'000));
    }

    // ---- the car race ----

    void a_person_bets_is_refused_twice_and_wins_the_race() {
        // Alice and Barry Broker can bet. Uncle Vellmark's 150,000 leaves his stake at "-" and his
        // cash unchanged.
        g().Cash[1] = Money(1'000'000);
        g().Cash[2] = Money(1'500'000);
        g().Cash[3] = Money(150'000);
        random_->push({Draw_for(3, 1, 3), 0.99f});  // Barry Broker: the red car, 300,000
        // Car 1 is the blue car.
        Script_race_won_by(1);
        // Longer than the default because the race itself takes time.
        Watchdog dog(8000);
        bool seen = false, refused_cash = false, refused_car = false, asked_again = false, finished = false;
        // Kept so the second ask can confirm the same window is reused.
        CarRaceDialog* first = nullptr;

        // After the engine's refusal the same window asks again: a car, start.
        auto second_ask = [&](CarRaceDialog* d) {
            asked_again = d == first && d->isVisible();
            QCOMPARE(d->stake_box(1)->text(), QStringLiteral("100,000"));
            QTest::mouseClick(d->car_pick(1, 2), Qt::LeftButton);
            QTest::mouseClick(d->car_pick(1, 1), Qt::LeftButton);
            QCOMPARE(d->chosen_car(1), 1);
            QVERIFY(d->car_pick(1, 1)->framed() && !d->car_pick(1, 2)->framed());
            // The locked row of a computer does not change.
            QTest::mouseClick(d->car_pick(2, 1), Qt::LeftButton);
            QCOMPARE(d->chosen_car(2), 3);
            Shot(d, QStringLiteral("car_race_bets"));
            QPointer<CarRaceDialog> watched(d);
            // Armed before Start is clicked, so polling runs while the cars move.
            When([watched] { return !watched || watched->stage() == CarRaceDialog::Stage::Finished; },
                 [&, watched] {
                     if (!watched) return;
                     finished = true;
                     QCOMPARE(watched->winner_text(), QStringLiteral("The race was won\nby the blue car!"));
                     // Alice's 1,000,000 ends at 1,300,000: her 100,000 stake goes and the 400,000
                     // shown as won comes back. Barry loses his 300,000.
                     QCOMPARE(watched->result_lines(), (QStringList{QStringLiteral("Alice won \n$400,000"),
                                                                    QStringLiteral("Barry Broker lost \n$300,000")}));
                     QVERIFY(watched->car_x()[0] < RaceFinishX);
                     QVERIFY(watched->car_x()[1] >= RaceFinishX && watched->car_x()[2] >= RaceFinishX);
                     QVERIFY(watched->close_button()->isVisible());
                     QVERIFY(!watched->start_button()->isVisible());
                     QVERIFY(!watched->stake_box(1)->isEnabled());
                     // With a person at the table, the finished window waits for Escape or Close
                     // instead of closing itself.
                     QVERIFY(!watched->closing_after_finish());
                     QCOMPARE(Count(sounds(), RaceSound), 1);
                     Shot(watched, QStringLiteral("car_race_result"));
                     Key(watched, Qt::Key_Escape);
                 });
            QTest::mouseClick(d->start_button(), Qt::LeftButton);
        };

        When_shown<CarRaceDialog>(
            [&](CarRaceDialog* d) {
                first = d;
                QCOMPARE(d->question(1), QStringLiteral("On which car does Alice bet?"));
                QCOMPARE(d->prompt(1), QStringLiteral("How much money do you bet (0 - $1,000,000)?"));
                QCOMPARE(d->question(3), QStringLiteral("On which car does Uncle Vellmark bet?"));
                QCOMPARE(d->stake_box(3)->text(), QStringLiteral("-"));
                // Barry's scripted bet: 300,000 on car 3, with its row disabled.
                QCOMPARE(d->stake_box(2)->text(), QStringLiteral("300,000"));
                QVERIFY(d->car_pick(2, 3)->framed());
                QVERIFY(!d->stake_box(2)->isEnabled() && !d->car_pick(2, 1)->isEnabled());
                QVERIFY(d->start_button()->isVisible() && !d->close_button()->isVisible());
                QCOMPARE(d->car_x(), (std::array<int, RaceCars>{RaceStartX, RaceStartX, RaceStartX}));
                // A person is betting, so the window does not act by itself.
                QVERIFY(!d->computer_waiting());
                // The stake box takes digits only, grouped while typing, the caret kept.
                StakeBox* box = d->stake_box(1);
                // Non-digits are dropped: "12a3-4567" keeps 1234567, shown as 1,234,567.
                QTest::keyClicks(box, QStringLiteral("12a3-4567"));
                QCOMPARE(box->text(), QStringLiteral("1,234,567"));
                Key(box, Qt::Key_Home);
                // After Home and two Rights the caret sits at "1,|234,567". Typing 0 gives
                // "10,|234,567": six digits still follow the caret.
                Key(box, Qt::Key_Right);
                Key(box, Qt::Key_Right);
                QTest::keyClicks(box, QStringLiteral("0"));
                QCOMPARE(box->text(), QStringLiteral("10,234,567"));
                QCOMPARE(box->cursorPosition(), 3);  // as far from the end as before: "10,|234,567"
                Key(box, Qt::Key_Backspace);
                // Backspace removes the 0, and the caret stays with the same six digits after it,
                // at position 1.
                QCOMPARE(box->text(), QStringLiteral("1,234,567"));
                QCOMPARE(box->cursorPosition(), 1);
                Key(box, Qt::Key_End);
                Key(box, Qt::Key_Backspace);
                // End and Backspace remove the last digit: 1234567 becomes 123456, shown as
                // 123,456.
                QCOMPARE(box->text(), QStringLiteral("123,456"));
                box->selectAll();
                QTest::keyClicks(box, QStringLiteral("2000000"));
                QCOMPARE(box->stake(), Money(2'000'000));
                // More than the cash: start is refused by the window itself.
                When_shown<MessageWindow>([&](MessageWindow* m) {
                    refused_cash = m->text() == QStringLiteral("Alice doesn't have that money to bet.");
                    Shot(m, QStringLiteral("car_race_refusal"));
                    Key(m, Qt::Key_Return);
                });
                QTest::mouseClick(d->start_button(), Qt::LeftButton);
                QVERIFY(refused_cash);
                // The refusal leaves the window in the betting stage.
                QCOMPARE(d->stage(), CarRaceDialog::Stage::Betting);
                // A stake without a car: the engine refuses and asks again.
                box->selectAll();
                QTest::keyClicks(box, QStringLiteral("100000"));
                When_shown<MessageWindow>([&](MessageWindow* m) {
                    refused_car = m->text() == QStringLiteral("Alice hasn't chosen any car to win.");
                    // Registered now, after the first showing has already been handled, so it
                    // catches only the window being shown again.
                    When_shown<CarRaceDialog>(second_ask);
                    Key(m, Qt::Key_Return);
                });
                QTest::mouseClick(d->start_button(), Qt::LeftButton);
            },
            &seen);
        // Returns once the race window is gone, which the check on car_race_dialog then confirms.
        Car_race(e());
        QVERIFY(seen);
        QVERIFY(refused_cash);
        QVERIFY(refused_car);
        QVERIFY(asked_again);
        QVERIFY(finished);
        QVERIFY(!dog.fired());
        QVERIFY(!table().car_race_dialog());
        QCOMPARE(g().Cash[1], Money(1'300'000));
        QCOMPARE(g().Cash[2], Money(1'200'000));
        QCOMPARE(g().Cash[3], Money(150'000));
    }

    void leaving_a_stake_box_with_too_much_refuses_it_and_enter_moves_on() {
        // Barry is made a person so his stake box can be typed into.
        g().PlayerKind[2] = Person;
        g().Cash[1] = Money(1'000'000);
        g().Cash[2] = Money(500'000);
        random_->push({Draw_for(1, 1, 3), 0.5f});  // Uncle Vellmark's bet
        Script_race_won_by(2);
        Watchdog dog(8000);
        bool seen = false, refused = false;
        When_shown<CarRaceDialog>(
            [&](CarRaceDialog* d) {
                // Gives the window keyboard focus so the key clicks reach the stake boxes.
                d->activateWindow();
                d->stake_box(1)->setFocus();
                QTest::keyClicks(d->stake_box(1), QStringLiteral("50000"));
                // Return in a stake box moves focus to the next box rather than starting the race.
                Key(d->stake_box(1), Qt::Key_Return);  // to Barry's box
                QTRY_VERIFY(d->stake_box(2)->hasFocus());
                QTest::keyClicks(d->stake_box(2), QStringLiteral("600000"));
                When_shown<MessageWindow>([&](MessageWindow* m) {
                    refused = m->text() == QStringLiteral("Barry Broker doesn't have that money to bet.");
                    Key(m, Qt::Key_Return);
                });
                // Leaving the box with more than Barry's 500,000 brings up the refusal, and focus
                // goes back to his box.
                Key(d->stake_box(2), Qt::Key_Return);  // leaves the box: refused
                QTRY_VERIFY(refused);
                QTRY_VERIFY(d->stake_box(2)->hasFocus());
                d->stake_box(2)->selectAll();
                QTest::keyClicks(d->stake_box(2), QStringLiteral("500000"));
                QTest::mouseClick(d->car_pick(1, 2), Qt::LeftButton);
                QTest::mouseClick(d->car_pick(2, 3), Qt::LeftButton);
                QPointer<CarRaceDialog> watched(d);
                When([watched] { return !watched || watched->stage() == CarRaceDialog::Stage::Finished; },
                     [watched] {
                         if (watched) QTest::mouseClick(watched->close_button(), Qt::LeftButton);
                     });
                // Return on the window itself starts the race.
                Key(d, Qt::Key_Return);  // start
            },
            &seen);
        Car_race(e());
        QVERIFY(seen);
        QVERIFY(refused);
        QVERIFY(!dog.fired());
        // Car 2 wins. 1,150,000 is 1,000,000 less Alice's 50,000 stake plus 200,000, four times
        // the stake, as 400,000 was for 100,000. Barry's 500,000 on car 3 is lost entirely.
        QCOMPARE(g().Cash[1], Money(1'150'000));
        QCOMPARE(g().Cash[2], Money(0));
    }

    void a_race_of_computers_starts_and_closes_by_itself() {
        // With Alice a computer, every seat is a computer, and the window starts and closes by
        // itself.
        g().PlayerKind[1] = Computer;
        g().CurrentPlayer = 2;
        g().Cash[1] = Money(1'000'000);
        g().Cash[2] = Money(1'500'000);
        g().Cash[3] = Money(150'000);
        random_->push({Draw_for(2, 1, 3), 0.99f});  // Alice: green, 150,000 (300,000 halved: above 25 %)
        random_->push({Draw_for(2, 1, 3), 0.0f});   // Barry Broker: green, 50,000
        Script_race_won_by(2);
        ScaleFor scale(WatchScale);
        // The whole race runs on its own under the longer time factor, hence the longer guard.
        Watchdog dog(10000);
        bool seen = false, closing = false;
        When_shown<CarRaceDialog>(
            [&](CarRaceDialog* d) {
                QVERIFY(d->computer_waiting());
                QVERIFY(d->start_button()->isVisible());
                QVERIFY(!d->stake_box(1)->isEnabled() && !d->stake_box(2)->isEnabled());
                QPointer<CarRaceDialog> watched(d);
                When([watched] { return !watched || watched->stage() == CarRaceDialog::Stage::Finished; },
                     [&, watched] {
                         // Read as the race finishes: a window of computers only marks itself to
                         // close.
                         closing = watched && watched->closing_after_finish();
                         if (watched) Shot(watched, QStringLiteral("car_race_computers"));
                     });
            },
            &seen);
        Car_race(e());
        QVERIFY(seen);
        QVERIFY(closing);
        QVERIFY(!dog.fired());
        // Alice: 1,000,000 − 150,000 + 600,000 = 1,450,000. Barry: 1,500,000 − 50,000 + 200,000 =
        // 1,650,000.
        QCOMPARE(g().Cash[1], Money(1'450'000));
        QCOMPARE(g().Cash[2], Money(1'650'000));
    }

    void with_no_seat_able_to_bet_only_close_is_offered() {
        // Alice has nothing. The two computers' 200,000 and 100,000 do not let them bet either.
        g().Cash[1] = Money(0);
        g().Cash[2] = Money(200'000);
        g().Cash[3] = Money(100'000);
        // No draw may be taken when nobody can bet; the count is compared after the window closes.
        const std::size_t draws = random_->draws_taken();
        Watchdog dog;
        bool seen = false;
        When_shown<CarRaceDialog>(
            [&](CarRaceDialog* d) {
                Shot(d, QStringLiteral("car_race_no_bets"));
                QCOMPARE(d->prompt(1), QStringLiteral("You have no money to bet!"));
                QVERIFY(!d->start_button()->isVisible() && d->close_button()->isVisible());
                QVERIFY(!d->stake_box(1)->isEnabled());
                QTest::mouseClick(d->car_pick(1, 2), Qt::LeftButton);
                // Without money, a car click is ignored and no car is chosen.
                QCOMPARE(d->chosen_car(1), 0);
                Key(d, Qt::Key_Return);  // close
            },
            &seen);
        Car_race(e());
        QVERIFY(seen);
        QVERIFY(!dog.fired());
        QCOMPARE(random_->draws_taken(), draws);
        QVERIFY(!table().car_race_dialog());

        // Computers alone without bets: the window closes itself.
        g().PlayerKind[1] = Computer;
        Watchdog dog2;
        Car_race(e());
        QVERIFY(!dog2.fired());
        QVERIFY(!table().car_race_dialog());
    }

    // ---- dice 21 ----

    void a_person_throws_with_button_keys_and_cup_and_stops_at_17() {
        // Three throws totalling 17, taken one each by Space, Return and a click on the cup.
        for (int face : {6, 6, 5}) Script_throw(face);
        const Money cash = g().Cash[1];
        Watchdog dog(8000);
        bool seen = false, at_6 = false, at_12 = false, at_17 = false;
        When_shown<Dice21Dialog>(
            [&](Dice21Dialog* d) {
                QCOMPARE(d->title(), QString::fromLatin1(Dice21Dialog::Title));
                QCOMPARE(Count(sounds(), DiceOpeningSound), 1);
                QCOMPARE(d->total_text(), QString());
                // The plan's amounts at Alice's stake: 17 pays 100,000, 21 pays 2,000,000, over 21
                // costs 400,000.
                QCOMPARE(Q(d->view().plan[Row17].amount), QStringLiteral("$100,000"));
                QCOMPARE(Q(d->view().plan[Row21].amount), QStringLiteral("$2,000,000"));
                QCOMPARE(Q(d->view().plan[RowOver21].amount), QStringLiteral("$400,000"));
                for (const Dice21PlanRow& r : d->view().plan) QVERIFY(r.mark == PlanMark::None);
                QVERIFY(d->throw_button()->isEnabled() && d->stop_button()->isEnabled() && d->cup()->isEnabled());
                Shot(d, QStringLiteral("dice21_open"));
                QPointer<Dice21Dialog> w(d);
                // Builds a condition per total: true once that total is reached and Stop is
                // enabled again (the throw has landed), or once the window is gone.
                auto at = [w](int total) {
                    return [w, total] { return !w || (w->view().total == total && w->stop_button()->isEnabled()); };
                };
                // Each next throw is armed only after the previous one has landed, so the three
                // throws never overlap.
                When(at(6), [&, w, at] {
                    if (!w) return;
                    // After the first throw the cup rests on face 6 at its last frame, and the
                    // below-17 row is marked red.
                    at_6 = w->dice()[0] == 6 && w->total_text() == QStringLiteral("6") && w->cup()->landed() &&
                           w->cup()->face() == 6 && w->cup()->frame() == Dice21CupFrames.back() &&
                           w->view().plan[RowBelow17].mark == PlanMark::Red;
                    When(at(12), [&, w, at] {
                        if (!w) return;
                        at_12 = w->dice()[1] == 6;
                        When(at(17), [&, w] {
                            if (!w) return;
                            // At 17, the 17 row turns red, the below-17 row pale, and 18 stays
                            // unmarked. Throw remains enabled, so the player may go on.
                            at_17 = w->dice()[2] == 5 && w->view().plan[Row17].mark == PlanMark::Red &&
                                    w->view().plan[RowBelow17].mark == PlanMark::PaleRed &&
                                    w->view().plan[Row18].mark == PlanMark::None && w->throw_button()->isEnabled();
                            Shot(w, QStringLiteral("dice21_17"));
                            // Escape stops the game and takes the 17 payout.
                            Key(w, Qt::Key_Escape);  // stop
                        });
                        QTest::mouseClick(w->cup(), Qt::LeftButton);
                    });
                    Key(w, Qt::Key_Return);  // throw
                });
                Key(d, Qt::Key_Space);  // throw
                // During a throw both Throw and Stop are disabled.
                QVERIFY(!d->throw_button()->isEnabled() && !d->stop_button()->isEnabled());
            },
            &seen);
        Play_dice_21(e());
        QVERIFY(seen);
        QVERIFY(at_6);
        QVERIFY(at_12);
        QVERIFY(at_17);
        QVERIFY(!dog.fired());
        QVERIFY(!table().dice21_dialog());
        // One cup sound per throw.
        QCOMPARE(Count(sounds(), CupSound11), 3);
        QCOMPARE(g().Cash[1], cash + Money(100'000));
    }

    void from_21_on_only_stop_remains() {
        const struct {
            std::vector<int> faces;
            int total;
            std::int64_t change;
        } cases[] = {{{6, 6, 6, 3}, 21, 2'000'000}, {{6, 6, 6, 4}, 22, -400'000}};
        for (const auto& k : cases) {
            Script({});
            for (int face : k.faces) Script_throw(face);
            Spare_draws();
            const Money cash = g().Cash[1];
            Watchdog dog(8000);
            bool seen = false, stopped = false;
            When_shown<Dice21Dialog>(
                [&](Dice21Dialog* d) {
                    QPointer<Dice21Dialog> w(d);
                    // Throws with the button until the total is reached, then tries the keys.
                    auto* driver = new QTimer;
                    QObject::connect(driver, &QTimer::timeout, [&, w, driver] {
                        if (!w) {
                            driver->deleteLater();
                            return;
                        }
                        if (w->view().total >= k.total && w->stop_button()->isEnabled()) {
                            driver->stop();
                            driver->deleteLater();
                            // From 21 on, Throw and the cup are disabled and only Stop remains.
                            QVERIFY(!w->throw_button()->isEnabled() && !w->cup()->isEnabled());
                            // Space would throw, but there is nothing to throw with, so the window
                            // stays open.
                            Key(w, Qt::Key_Space);  // throws nothing
                            QVERIFY(w->isVisible());
                            Shot(w, QString::number(k.total).prepend(QStringLiteral("dice21_")));
                            stopped = true;
                            Key(w, Qt::Key_Return);  // stop
                        } else if (w->throw_button()->isEnabled()) {
                            QTest::mouseClick(w->throw_button(), Qt::LeftButton);
                        }
                    });
                    driver->start(5);
                },
                &seen);
            Play_dice_21(e());
            QVERIFY(seen);
            QVERIFY(stopped);
            QVERIFY(!dog.fired());
            QCOMPARE(g().Cash[1], cash + Money::whole(k.change));
        }
    }

    void a_computer_seat_plays_its_hand_and_stops() {
        g().CurrentPlayer = 2;
        for (int face : {6, 6}) Script_throw(face);
        Script_throw(5);
        // The draw made at 17 decides that the computer stops there.
        random_->push(0.1f);  // at 17: stop
        const Money cash = g().Cash[2];
        ScaleFor scale(WatchScale);
        Watchdog dog(10000);
        bool seen = false, stop_shown = false;
        When_shown<Dice21Dialog>(
            [&](Dice21Dialog* d) {
                // A computer seat's controls are all disabled; it throws and stops by itself.
                QVERIFY(!d->throw_button()->isEnabled() && !d->stop_button()->isEnabled() && !d->cup()->isEnabled());
                QVERIFY(d->computer_waiting());
                QPointer<Dice21Dialog> w(d);
                When([w] { return !w || (w->view().total == 17 && w->stop_button()->isEnabled()); },
                     [&, w] {
                         // At 17, Stop is shown enabled while Throw is not, and the window is
                         // still about to press Stop by itself.
                         stop_shown = w && !w->throw_button()->isEnabled() && w->computer_waiting();
                         if (w) Shot(w, QStringLiteral("dice21_computer"));
                     });
            },
            &seen);
        Play_dice_21(e());
        QVERIFY(seen);
        QVERIFY(stop_shown);
        QVERIFY(!dog.fired());
        // Stopping at 17 pays the same 100,000 as for a person.
        QCOMPARE(g().Cash[2], cash + Money(100'000));
    }
};

// Creates the application and runs every private slot in turn, with init before and cleanup after
// each test.
QTEST_MAIN(EventDialogsTest)
#include "event_dialogs_test.moc"
