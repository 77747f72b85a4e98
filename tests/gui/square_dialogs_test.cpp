// The square dialogs of sites, chance cards, the court, the bond drawing and
// the insider tip, opened by the engine's own landing functions (with a
// scripted random source) or through the table with the engine's structs: what
// they show, what each button and key does, and that a computer seat's window
// closes itself.
//
// With VELLMARK_SHOT_DIR set, every window is also grabbed to a PNG there.
#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "app/qt_table.h"
#include "app/turn_flow.h"
#include "core/format.h"
#include "gui_fixture.h"
#include "market/insider.h"
#include "market/insider_window.h"
#include "records/message_window.h"
#include "squares/bond_drawing_dialog.h"
#include "squares/buildings.h"
#include "squares/chance.h"
#include "squares/chance_dialog.h"
#include "squares/court_dialog.h"
#include "squares/rent.h"
#include "squares/rent_dialog.h"
#include "squares/site_offer_dialog.h"
#include "squares/sites.h"
#include "squares/squares.h"
#include "squares/utilities.h"
#include "state/setup_game_type.h"
#include "state/setup_players.h"
#include "ui/picture_button.h"
#include "ui/sound_player.h"

using namespace vm;
using namespace vm::gui;
using namespace vm::gui::testing;

namespace {

// The time scale every test runs under unless a ScaleFor says otherwise; initTestCase sets it
// once, and each ScaleFor puts it back. The dialogs' timings follow it: under WatchScale a
// computer refusal is expected to close after Scaled_ms(3000), while under a scale of 1.0 the same
// checks see plain values such as 4,000 ms.
constexpr double TestScale = 0.01;
// The scale for a window that closes itself while the test looks at it:
// long enough for the look to come first on a busy machine.
constexpr double WatchScale = 0.1;

// Sets the time scale for one test and puts the test scale back.
class ScaleFor {
public:
    // Sets the scale for the rest of the enclosing scope. Tests that loop over seats construct one
    // inside the loop body, so each case gets its own scale.
    explicit ScaleFor(double factor) { Set_time_scale(factor); }
    // Always restores TestScale rather than the value in force before, so two ScaleFor objects
    // alive at once would not nest.
    ~ScaleFor() { Set_time_scale(TestScale); }
    // Copying is deleted so that only one destructor ever resets the scale for each set.
    ScaleFor(const ScaleFor&) = delete;
    ScaleFor& operator=(const ScaleFor&) = delete;
};

// Closes a modal window that is still open after `ms` (one that should have
// closed itself or been answered) and notes it, so a failing test cannot hang.
class Watchdog {
public:
    // The default 4,000 ms covers windows driven at TestScale; tests with real timings or long
    // drawings pass 8,000. The timer is a member, so it stops when the Watchdog leaves scope, and
    // each loop case gets a fresh one.
    explicit Watchdog(int ms = 4000) {
        timer_.setSingleShot(true);
        // Only QDialog modal widgets are rejected; any other kind of modal widget stays open.
        // Processing events after reject lets the nested event loop return before the next modal
        // widget is checked.
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            while (auto* w = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                fired_ = true;
                w->reject();
                QCoreApplication::processEvents();
                // If rejecting did not remove the window, the loop stops here instead of spinning
                // on the same widget forever.
                if (QApplication::activeModalWidget() == w) break;
            }
        });
        timer_.start(ms);
    }
    // Tests check this after the engine call returns: true means some window had to be closed by
    // force rather than by its button, its key or its own timer.
    bool fired() const { return fired_; }

private:
    QTimer timer_;
    bool fired_ = false;
};

// Grabs the widget as it is currently drawn and saves it as `name`.png. Nothing is written when
// VELLMARK_SHOT_DIR is unset or empty, so normal runs make no files. The folder is created on
// demand, and a failed save is ignored.
void Shot(QWidget* w, const QString& name) {
    const QByteArray dir = qgetenv("VELLMARK_SHOT_DIR");
    if (dir.isEmpty()) return;
    QDir().mkpath(QString::fromLocal8Bit(dir));
    w->grab().save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Presses a key as a player does: at the window's focus widget, else at the window.
void Press_key(QWidget* window, Qt::Key key) {
    // The focus widget can belong to a page that is now hidden, for example the name box after the
    // offer has moved on. In that case the key goes to the window, so it still reaches the
    // dialog's own key handling.
    QWidget* target = window->focusWidget();
    QTest::keyClick(target && target->isVisible() ? target : window, key);
}

// Converts the engine's std::string texts, read as UTF-8, so they can be compared with label
// texts.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// Counts how often one sound number appears in the list of requested sounds. Example: after a bond
// drawing, sound 103 is expected exactly 10 times.
int Count(const std::vector<int>& sounds, int number) {
    return static_cast<int>(std::count(sounds.begin(), sounds.end(), number));
}

}  // namespace

// Each test gets a new Program built from a settings file in dir_, with Alice against two computer
// seats and a scripted random source. A test then either calls an engine landing function, which
// opens a dialog whose shown callback inspects and answers it, or calls the table directly with
// hand-built structs.
class SquareDialogsTest : public QObject {
    Q_OBJECT

private:
    // Holds settings.ini for every Program made in init. It lives for the whole test case, so each
    // test's file sits in the same folder.
    QTemporaryDir dir_;
    // Recreated in init and destroyed in cleanup, so no game state carries from one test to the
    // next.
    std::unique_ptr<Program> program_;
    // Owned by the test while the engine only keeps a raw pointer to it. It must therefore stay
    // alive for as long as the engine may draw, and Fresh_draws replaces both together.
    std::unique_ptr<ScriptedRandom> random_;
    Engine& e() { return program_->engine(); }
    Game& g() { return program_->engine().game; }
    QtTable& table() { return program_->table(); }
    // The sound numbers the sound player was asked to play, in order. It records requests without
    // a device because Set_up turns sound on.
    const std::vector<int>& sounds() { return program_->sounds().requested(); }

    // Alice, a person, against Barry Broker and Uncle Vellmark, computer
    // players; every seat with 20,000,000 in cash. The rules draw from a
    // scripted source from here on.
    void Set_up() {
        // The default setup draws from the program's own source; the scripted one is only
        // installed at the end of Set_up.
        PlayersSetup s;
        Set_default_values(s, *e().random);
        // Edit_name index 0 is the seat the game arrays call 1, which is why Alice's cash and
        // ownership are read at index 1.
        Edit_name(s, 0, "Alice");
        // Both setup steps must be accepted before the board is shown. Otherwise the game arrays
        // the tests write to would not belong to a started game.
        QVERIFY(Accept_players(e(), s).ok);
        QVERIFY(Accept_game_type(e(), GameTypeSetup{}).ok);
        // The two computer names are written straight into the game after setup, so the dialogs'
        // texts can be matched against fixed strings.
        program_->Show_board(false);
        g().PlayerName[2] = "Barry Broker";
        g().PlayerName[3] = "Uncle Vellmark";
        g().CurrentPlayer = 1;
        e().options.SoundOn = true;  // the sound player records what it is asked without a device
        // From here on every random draw comes from the queue a test fills, and draws_taken counts
        // only draws made after this point.
        Fresh_draws();
    }
    // A new scripted source: the draws a test queues come next.
    void Fresh_draws() {
        // Any draws still queued from an earlier case are dropped, together with the draw count,
        // so loop cases start from an empty queue.
        random_ = std::make_unique<ScriptedRandom>();
        e().random = random_.get();
    }
    // Gives the whole business group to `seat` with its infrastructure.
    void Own_district(int seat, int district) {
        // SitesOwned is incremented for every company in the range each time this runs. A test
        // that calls it again for the same district therefore raises the count again.
        for (int c = First_company_of(district); c <= Last_company_of(district); ++c) {
            g().CompanyOwner[c] = static_cast<std::int16_t>(seat);
            ++g().SitesOwned[seat];
            // All three infrastructure kinds are set for each company; the visitor's fee tests
            // build on this.
            for (int kind = 0; kind < 3; ++kind) g().Infrastructure[c][kind] = true;
        }
    }
    // Draws the rules may take beyond those a test scripts.
    void Spare_draws() { random_->repeat(0.5f, 80); }

private Q_SLOTS:
    // The scale is set once here; ScaleFor only changes it for a scope and then returns it to this
    // value.
    void initTestCase() { Set_time_scale(TestScale); }
    void init() {
        // A new program per test, reading and writing the shared settings file.
        program_ = Make_program(dir_.filePath(QStringLiteral("settings.ini")));
        Set_up();
    }
    void cleanup() {
        // The program goes first, so no dialog or engine call outlives the random source it points
        // at.
        program_.reset();
        // Clears any stock desk opener a test installed. Such an opener can capture locals of that
        // test, and a later test must not call it.
        Set_stock_desk_opener({});
    }

    // ---- the purchase offer ----

    void a_person_buys_a_site_and_renames_its_company() {
        // Company 4 is free at the start. The offer is computed from the game before landing, so
        // the texts and the price expected below are the engine's own.
        const int c = 4;
        g().CurrentCompany = c;
        // Seat 1 has 20,000,000 in cash, enough for the deposit, so the dialog must open on the
        // question page rather than the refusal.
        const SiteOffer offer = Site_offer(g(), 1, c);
        QVERIFY(offer.can_pay_deposit);
        Spare_draws();
        bool seen = false;
        // Created before the landing call, so a dialog that is never answered is rejected after
        // 4,000 ms instead of hanging the run.
        Watchdog dog;
        When_shown<SiteOfferDialog>(
            [&](SiteOfferDialog* d) {
                Shot(d, QStringLiteral("site_offer_question"));
                QCOMPARE(d->page(), SiteOfferDialog::Page::Question);
                QCOMPARE(d->offer_label()->text(), Q(offer.offer_text));
                QCOMPARE(d->condition_label()->text(), Q(offer.condition_text));
                QCOMPARE(d->message_label()->text(), Q("Would Alice like to\nbuy the site and its company?"));
                QVERIFY(d->yes_button()->isVisible() && d->no_button()->isVisible());
                QVERIFY(!d->ok_button()->isVisible());
                QVERIFY(!d->auto_closing());
                // Enter, Escape and the space bar press no hidden OK, nor Yes.
                for (int key : {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Space}) Press_key(d, Qt::Key(key));
                QVERIFY(d->isVisible());

                QTest::mouseClick(d->yes_button(), Qt::LeftButton);
                QCOMPARE(d->page(), SiteOfferDialog::Page::Business);
                // Pressing Yes keeps the same window and moves it to the business page, where the
                // company can be named.
                QCOMPARE(d->title(), QStringLiteral("Business"));
                QCOMPARE(d->business_label()->text(), Q(offer.business_text));
                const QString kind = offer.service ? QStringLiteral("The stock market listed service company ")
                                                   : QStringLiteral("The stock market listed trading company ");
                QVERIFY(d->business_label()->text().startsWith(kind));
                QLineEdit* box = d->name_box();
                QVERIFY(box->isVisible());
                QCOMPARE(box->text(), Q(offer.company_name));
                // The whole default name starts selected, so typing replaces it.
                QCOMPARE(box->selectedText(), box->text());
                QCOMPARE(box->maxLength(), offer.name_limit);
                QVERIFY(d->ok_button()->isVisible() && d->ok_button()->isEnabled());
                QVERIFY(!d->yes_button()->isVisible() && !d->no_button()->isVisible());
                Shot(d, QStringLiteral("site_offer_business"));

                // OK only for a name that is not empty once trimmed.
                const struct {
                    const char* text;
                    bool ok;
                } names[] = {{"", false}, {"    ", false}, {"\"\"", false}, {" x ", true}, {"Nordic Steel", true}};
                for (const auto& n : names) {
                    box->setText(QString::fromUtf8(n.text));
                    QVERIFY2(d->ok_button()->isEnabled() == n.ok, n.text);
                }
                // The space bar types into the box (it has the focus) and does not press OK.
                box->clear();
                // The typed text is longer than the limit, so the box's maximum length cuts it to
                // name_limit characters; the size check proves the cut.
                QTest::keyClicks(box, QStringLiteral("  Nordic Steel Works and Mines  "));
                QCOMPARE(box->text().size(), offer.name_limit);
                // The space bar is tried both at the focus widget, the box, and at the window.
                // Neither may press OK, so the dialog stays open.
                Press_key(d, Qt::Key_Space);
                QTest::keyClick(d, Qt::Key_Space);  // at the window itself
                QVERIFY(d->isVisible());
                // Leading and trailing spaces are entered on purpose; the stored company name
                // below is expected without them.
                box->setText(QStringLiteral("  Nordic Steel  "));
                QTest::keyClick(box, Qt::Key_Return);
            },
            &seen);
        // Read before the landing, so the comparison afterwards shows that exactly the offer price
        // left seat 1.
        const Money cash = g().Cash[1];
        Land_on_free_site(e());
        QVERIFY(seen);
        QVERIFY(!dog.fired());
        QCOMPARE(g().CompanyOwner[c], std::int16_t(1));
        QCOMPARE(g().CompanyName[c], std::string("Nordic Steel"));
        QCOMPARE(g().Cash[1], cash - offer.price);
        // At least the Yes click and the later answer must have asked for the click sound.
        QVERIFY(Count(sounds(), ClickSoundNumber) >= 2);
    }

    // Each answer is given on a different free company, so a purchase in one case cannot turn the
    // next landing into a visit.
    void the_buttons_and_keys_answer_the_offer() {
        // Each case lands on a free site of its own.
        enum class Act { KeyN, ClickNo, KeyY_Escape, ClickYes_ClickOk };
        const struct {
            Act act;
            int company;
            bool buys;
        } cases[] = {{Act::KeyN, 4, false},
                     {Act::ClickNo, 5, false},
                     {Act::KeyY_Escape, 6, true},
                     {Act::ClickYes_ClickOk, 7, true}};
        // The engine keeps its state between cases. Only the current company changes, and a new
        // Watchdog and seen flag are made for each case.
        for (const auto& k : cases) {
            g().CurrentCompany = k.company;
            const std::string name = g().CompanyName[k.company];
            Spare_draws();
            Watchdog dog;
            bool seen = false;
            When_shown<SiteOfferDialog>(
                [&](SiteOfferDialog* d) {
                    switch (k.act) {
                    // N answers No directly from the question page.
                    case Act::KeyN: Press_key(d, Qt::Key_N); break;
                    case Act::ClickNo: QTest::mouseClick(d->no_button(), Qt::LeftButton); break;
                    // Y moves to the business page, and Escape there is expected to keep the
                    // default name and still buy: the case table marks this one as a purchase.
                    case Act::KeyY_Escape:
                        Press_key(d, Qt::Key_Y);
                        QCOMPARE(d->page(), SiteOfferDialog::Page::Business);
                        Press_key(d, Qt::Key_Escape);
                        break;
                    case Act::ClickYes_ClickOk:
                        QTest::mouseClick(d->yes_button(), Qt::LeftButton);
                        QTest::mouseClick(d->ok_button(), Qt::LeftButton);
                        break;
                    }
                },
                &seen);
            Land_on_free_site(e());
            QVERIFY(seen);
            QVERIFY(!dog.fired());
            QCOMPARE(g().CompanyOwner[k.company] == 1, k.buys);
            // In every case the company keeps its original name: a refusal never reaches the
            // naming step, and the two purchases accept the default.
            QCOMPARE(g().CompanyName[k.company], name);
        }
    }

    // Company 8 is offered first to Alice, a person, and then to seat 2, a computer. With zero
    // cash neither can pay the deposit.
    void a_seat_without_the_deposit_gets_the_refusal_with_ok_only() {
        const int c = 8;
        g().CurrentCompany = c;
        for (int seat : {1, 2}) {
            g().CurrentPlayer = seat;
            // Money() is the zero amount, so the offer must report that the deposit cannot be
            // paid.
            g().Cash[seat] = Money();
            const SiteOffer offer = Site_offer(g(), seat, c);
            QVERIFY(!offer.can_pay_deposit);
            const bool computer = seat == 2;
            // Under WatchScale the computer's window stays open long enough for the checks inside
            // the callback to run before it closes itself.
            ScaleFor scale(WatchScale);
            Watchdog dog;
            bool seen = false;
            When_shown<SiteOfferDialog>(
                [&](SiteOfferDialog* d) {
                    Shot(d, computer ? QStringLiteral("site_offer_refusal_computer")
                                     : QStringLiteral("site_offer_refusal"));
                    QCOMPARE(d->page(), SiteOfferDialog::Page::Refusal);
                    QCOMPARE(d->message_label()->text(), Q(offer.refusal_text));
                    QVERIFY(d->ok_button()->isVisible() && d->ok_button()->isEnabled());
                    QVERIFY(!d->yes_button()->isVisible() && !d->no_button()->isVisible());
                    QCOMPARE(d->auto_closing(), computer);
                    // The computer's refusal closes itself after the scaled 3,000 ms, while the
                    // person's refusal needs a key.
                    if (computer) QCOMPARE(d->auto_close_ms(), Scaled_ms(3000));
                    else Press_key(d, Qt::Key_Space);
                },
                &seen);
            // The draw count is taken just before landing; an equal count afterwards shows that a
            // refusal makes no random draw.
            const std::size_t draws = random_->draws_taken();
            Land_on_free_site(e());
            QVERIFY(seen);
            QVERIFY(!dog.fired());
            QCOMPARE(random_->draws_taken(), draws);
            // Owner 0 means the company stays unowned after both refusals.
            QCOMPARE(g().CompanyOwner[c], std::int16_t(0));
        }
    }

    // Seat 2 is a computer, so the dialog only reports the decision. The spare draws at 0.5 let it
    // decide, and the test expects a purchase.
    void a_computer_seat_shows_its_decision_and_presses_ok_itself() {
        const int c = 9;
        g().CurrentPlayer = 2;
        g().CurrentCompany = c;
        const std::string name = g().CompanyName[c];
        Spare_draws();
        ScaleFor scale(WatchScale);
        Watchdog dog;
        bool seen = false;
        When_shown<SiteOfferDialog>(
            [&](SiteOfferDialog* d) {
                Shot(d, QStringLiteral("site_offer_computer"));
                QCOMPARE(d->page(), SiteOfferDialog::Page::Computer);
                QCOMPARE(d->message_label()->objectName(), QStringLiteral("lblDator"));
                QCOMPARE(d->message_label()->text(),
                         QStringLiteral("Barry Broker has bought the site with its company!"));
                QVERIFY(d->ok_button()->isVisible());
                QVERIFY(!d->yes_button()->isVisible());
                QVERIFY(d->auto_closing());
                // The computer's purchase notice stays open for the scaled 4,000 ms, longer than
                // the scaled 3,000 ms of a refusal.
                QCOMPARE(d->auto_close_ms(), Scaled_ms(4000));
            },
            &seen);
        Land_on_free_site(e());
        QVERIFY(seen);
        QVERIFY(!dog.fired());
        QCOMPARE(g().CompanyOwner[c], std::int16_t(2));
        // A computer purchase keeps the company's default name.
        QCOMPARE(g().CompanyName[c], name);
    }

    // ---- the visitor's fee ----

    void the_visit_counts_the_nights_and_shows_the_cost() {
        // District 1 with apartments and no main building: k = 1, two symbols.
        Own_district(2, 1);
        // Barry Broker owns district 1, and the building count at index 0 of district 1 is set to
        // 2. The payer is Alice, on company 2.
        g().BuildingsBuilt[1][0] = 2;
        g().CurrentCompany = 2;
        random_->push(0.75f);  // Int(0.75 × 2 + 1) = 2 nights
        Spare_draws();
        // The expected visit is computed with 2 nights, the number the queued 0.75 yields, so its
        // fee and texts must match the dialog's.
        const RentVisit visit = Rent_visit(g(), 1, 2, 2);
        QVERIFY(visit.fee > Money());
        // Both balances are read before landing, so the payer's loss and the owner's gain can each
        // be checked against the fee.
        const Money payer = g().Cash[1];
        const Money owner = g().Cash[2];
        Watchdog dog;
        bool seen = false;
        When_shown<RentDialog>(
            [&](RentDialog* d) {
                QCOMPARE(d->welcome_label()->text(), Q(visit.welcome_text));
                QCOMPARE(d->owner_label()->text(), QStringLiteral("The business owner is Barry Broker"));
                QCOMPARE(d->nights_label()->text(), QStringLiteral("The number of nights Alice stays"));
                QCOMPARE(d->visit().symbols, 2);
                QCOMPARE(d->lit(), 0);
                QVERIFY(!d->cost_label()->isVisible() && !d->no_fee_label()->isVisible());
                // The pay sound is requested once when the window opens, before the nights are
                // counted.
                QCOMPARE(Count(sounds(), 119), 1);  // pay
                // At TestScale the count runs on its own timer; the wait ends once every night is
                // lit and the cost is shown.
                QTRY_VERIFY(d->counted());
                QCOMPARE(d->lit(), 2);
                QVERIFY(d->cost_caption_label()->isVisible() && d->cost_label()->isVisible());
                QCOMPARE(d->cost_caption_label()->text(), QStringLiteral("This visit costs you"));
                QCOMPARE(d->cost_label()->text(), Q(visit.cost_text));
                QVERIFY(!d->auto_closing());
                Shot(d, QStringLiteral("rent_counted"));
                Press_key(d, Qt::Key_Return);
            },
            &seen);
        Land_on_owned_site(e());
        QVERIFY(seen);
        QVERIFY(!dog.fired());
        QCOMPARE(g().Cash[1], payer - visit.fee);
        QCOMPARE(g().Cash[2], owner + visit.fee);
    }

    // Drives the counting of nights tick by tick. It checks the interval after each lit night, and
    // that only a computer payer's window closes itself, 4,000 ms after the count.
    void the_count_waits_its_intervals_and_a_computer_closes_after_it() {
        // Real timings, the ticks run by hand: nothing waits.
        ScaleFor scale(1.0);
        const struct {
            int main_buildings;
            std::vector<float> nights_draws;  // a fresh draw for each test of the nights table
            int seat;
            std::vector<int> intervals;  // after each lit night
        } cases[] = {
            {0, {0.75f}, 1, {900, 1000}},                         // k 1: two nights
            {3, {0.0f, 0.0f, 0.0f, 0.8f}, 3, {570, 640, 710, 780}},  // k 4: four nights, counted faster
        };
        for (const auto& k : cases) {
            Own_district(2, 1);
            // District 1 gets one building of kind 0 and company 2 a maximum of 4 main buildings;
            // the case sets how many are built.
            g().BuildingsBuilt[1][0] = 1;
            g().MainBuildingMax[2] = 4;
            g().MainBuildings[2] = static_cast<std::int16_t>(k.main_buildings);
            g().CurrentPlayer = k.seat;
            g().CurrentCompany = 2;
            // A new source per case, so the nights draws are the first ones taken.
            Fresh_draws();
            for (float d : k.nights_draws) random_->push(d);
            Spare_draws();
            const bool computer = k.seat == 3;
            // 8,000 ms, because a real-time window may be open longer than the default allows.
            Watchdog dog(8000);
            bool seen = false;
            When_shown<RentDialog>(
                [&](RentDialog* d) {
                    const int nights = d->visit().nights;
                    QCOMPARE(nights, int(k.intervals.size()));
                    QCOMPARE(d->visit().fast_count, k.main_buildings >= 3);
                    QVERIFY(d->counting());
                    // Before the first night the interval is 1,500 ms in both cases.
                    QCOMPARE(d->count_interval_ms(), 1500);
                    // One Advance_count per night lights it. The interval afterwards must equal
                    // the table entry for that night, and the window must neither be finished nor
                    // closing yet.
                    for (int i = 1; i <= nights; ++i) {
                        d->Advance_count();
                        QCOMPARE(d->lit(), i);
                        QCOMPARE(d->count_interval_ms(), k.intervals[static_cast<std::size_t>(i - 1)]);
                        QVERIFY(!d->counted() && !d->auto_closing());
                    }
                    if (computer) Shot(d, QStringLiteral("rent_counting_coins"));
                    // One more tick after the last night ends the count and shows the cost. Only
                    // then does a computer seat start its 4,000 ms close.
                    d->Advance_count();
                    QVERIFY(d->counted() && !d->counting());
                    QVERIFY(d->cost_label()->isVisible());
                    QCOMPARE(d->auto_closing(), computer);
                    if (computer) QCOMPARE(d->auto_close_ms(), 4000);
                    Press_key(d, Qt::Key_Escape);
                },
                &seen);
            Land_on_owned_site(e());
            QVERIFY(seen);
            QVERIFY(!dog.fired());
            // Ownership of companies 1 to 3 is cleared so that the next case starts with the
            // district unowned; Own_district takes it again there.
            g().CompanyOwner[1] = g().CompanyOwner[2] = g().CompanyOwner[3] = 0;
        }
    }

    void ok_during_the_count_closes_the_visit() {
        // District 3 with one building at index 2, and company 8 with 2 of 4 main buildings: the
        // existing note gives k 3, and the dialog is expected to show 6 symbols.
        Own_district(2, 3);
        g().BuildingsBuilt[3][2] = 1;
        g().MainBuildingMax[8] = 4;
        g().MainBuildings[8] = 2;  // k 3
        g().CurrentCompany = 8;
        random_->push({0.0f, 0.0f, 0.0f, 0.5f});  // the fourth test passes (> 0.3): 4 nights
        Spare_draws();
        // The visit is computed for 4 nights, the number the queued draws produce, so its fee is
        // what the early OK must still charge.
        const RentVisit visit = Rent_visit(g(), 1, 8, 4);
        // Net worth is compared here rather than cash.
        const Money payer = g().NetWorth[1];
        Watchdog dog;
        When_shown<RentDialog>([&](RentDialog* d) {
            QCOMPARE(d->visit().symbols, 6);
            QVERIFY(!d->counted());
            Shot(d, QStringLiteral("rent_before_count"));
            // OK is pressed before any night is lit. The test expects the window to close and the
            // visit to be settled with its full drawn nights.
            QTest::mouseClick(d->ok_button(), Qt::LeftButton);
        });
        Land_on_owned_site(e());
        QVERIFY(!dog.fired());
        // The visit is settled with every night drawn.
        QCOMPARE(g().NetWorth[1], payer - visit.fee);
    }

    // Company 5 in district 2 is owned by Barry Broker but has no buildings, so visitors pay no
    // fee. Alice and Uncle Vellmark each land there.
    void a_site_without_buildings_costs_nothing() {
        // District 2 owned by Barry Broker with no buildings.
        Own_district(2, 2);
        g().CurrentCompany = 5;
        for (int seat : {1, 3}) {
            g().CurrentPlayer = seat;
            const bool computer = seat == 3;
            const Money cash = g().Cash[seat];
            ScaleFor scale(WatchScale);
            Watchdog dog;
            bool seen = false;
            When_shown<RentDialog>(
                [&](RentDialog* d) {
                    QVERIFY(d->visit().no_buildings);
                    QVERIFY(d->no_fee_label()->isVisible());
                    QCOMPARE(d->no_fee_label()->text(), QStringLiteral("No buildings -\nno visitor's fee!"));
                    QVERIFY(!d->cost_label()->isVisible());
                    QVERIFY(!d->counting());
                    // The last requested sound must be nopay; no pay sound follows it.
                    QCOMPARE(sounds().back(), 118);  // nopay
                    // A computer payer's window closes from the opening on.
                    QCOMPARE(d->auto_closing(), computer);
                    if (!computer) {
                        Shot(d, QStringLiteral("rent_no_buildings"));
                        Press_key(d, Qt::Key_Space);
                    }
                },
                &seen);
            // Counting draws around the landing shows that a visit without buildings draws no
            // nights.
            const std::size_t draws = random_->draws_taken();
            Land_on_owned_site(e());
            QVERIFY(seen);
            QVERIFY(!dog.fired());
            QCOMPARE(random_->draws_taken(), draws);
            // The payer's cash is unchanged in both cases.
            QCOMPARE(g().Cash[seat], cash);
        }
    }

    // ---- the chance card ----

    void the_chance_card_shows_its_text_and_ok_settles_it() {
        // Alice, then Barry Broker, draws the same card. The computer's window must close on its
        // own under WatchScale, while Alice closes hers with the space bar.
        for (int seat : {1, 2}) {
            g().CurrentPlayer = seat;
            const bool computer = seat == 2;
            // Card 2, n 3: the entertainment show, 300,000 at the lowest wealth level.
            Fresh_draws();
            // The two queued draws are the card and n the note above names; a new source per seat
            // makes them the first draws taken.
            random_->push({Draw_for(2, 1, 13), Draw_for(3, 1, 5)});
            Spare_draws();
            const Money cash = g().Cash[seat];
            ScaleFor scale(computer ? WatchScale : TestScale);
            Watchdog dog;
            bool seen = false;
            When_shown<ChanceDialog>(
                [&](ChanceDialog* d) {
                    QCOMPARE(d->title(), QStringLiteral("Vellmark card"));
                    QCOMPARE(d->text_label()->text(),
                             QStringLiteral("You have won $300,000 in an entertainment show!"));
                    QCOMPARE(sounds().back(), 102);  // vellmarkcard
                    QCOMPARE(d->auto_closing(), computer);
                    if (!computer) {
                        Shot(d, QStringLiteral("chance_card"));
                        Press_key(d, Qt::Key_Space);
                    }
                },
                &seen);
            Draw_chance_card(e());
            QVERIFY(seen);
            QVERIFY(!dog.fired());
            // The card pays 300,000, so cash must rise by exactly that amount for both seats.
            QCOMPARE(g().Cash[seat], cash + Money(300'000));
        }
    }

    void a_long_chance_card_fits_its_window() {
        // Built by hand and shown through the table, bypassing the engine's draw, to test the
        // layout of a multi-line text with blank lines.
        Table::ChanceCard card;
        card.card = 5;
        card.text =
            "Your new book about\nsmall and large businesses\nhas become a huge success!\n\nYou cash in\n$1,400,000.";
        Watchdog dog;
        When_shown<ChanceDialog>([&](ChanceDialog* d) {
            QLabel* text = d->text_label();
            // The label is at least as tall as its text needs at its width, so no line is cut off.
            QVERIFY(text->height() >= text->heightForWidth(text->width()));
            // The OK button sits wholly below the text.
            QVERIFY(d->ok_button()->geometry().top() > text->geometry().bottom());
            Shot(d, QStringLiteral("chance_card_long"));
            Press_key(d, Qt::Key_Escape);
        });
        table().Show_chance_card(card);
        QVERIFY(!dog.fired());
    }

    // ---- the court ----

    void the_court_hears_the_plea_and_shows_the_verdict() {
        // "tax fraud!"; confess: 3 turns and the fine.
        random_->push({Draw_for(1, 0, 5), Draw_for(3, 2, 5), 0.5f});
        Spare_draws();
        // The fine is read from the game before the hearing, so the verdict text can be built from
        // it.
        const Money fine = Court_fine(g());
        Watchdog dog;
        bool seen = false;
        When_shown<CourtDialog>(
            [&](CourtDialog* d) {
                Shot(d, QStringLiteral("court_accusation"));
                QCOMPARE(d->title(), QStringLiteral("Vellmark City Court"));
                QCOMPARE(d->accusation_label()->text(), QStringLiteral("Alice is accused of\ntax fraud!"));
                QCOMPARE(sounds().back(), 107);  // court
                QVERIFY(d->confess_button()->isVisible() && d->bribe_button()->isVisible());
                QVERIFY(!d->ok_button()->isVisible());
                // Before a plea only Confess and Bribe answer; these keys must leave the window
                // open and unjudged.
                for (int key : {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Space}) Press_key(d, Qt::Key(key));
                QVERIFY(d->isVisible() && !d->judged());

                QTest::mouseClick(d->confess_button(), Qt::LeftButton);
                QVERIFY(d->judged());
                // Confessing sets the prison turns at once, while the verdict is shown and before
                // OK.
                QCOMPARE(g().PrisonTurns[1], std::int16_t(3));
                QCOMPARE(d->verdict_label()->text(),
                         Q("Alice must pass\n3 turns and pay " + Format_amount(fine) + "."));
                QVERIFY(d->verdict_label()->isVisible() && d->ok_button()->isVisible());
                QVERIFY(!d->confess_button()->isVisible() && !d->bribe_button()->isVisible());
                // The verdict layout keeps OK below the verdict text and inside the window.
                QVERIFY(d->ok_button()->geometry().top() > d->verdict_label()->geometry().bottom());
                QVERIFY(d->ok_button()->geometry().bottom() < d->height());
                Shot(d, QStringLiteral("court_verdict"));
                Press_key(d, Qt::Key_Return);
            },
            &seen);
        Land_in_prison(e());
        QVERIFY(seen);
        QVERIFY(!dog.fired());
    }

    // Checks that the judge callback runs exactly once per hearing, with the chosen plea, whether
    // a person clicks or a computer presses the button itself.
    void the_court_calls_the_judge_once() {
        const struct {
            bool computer;
            // For a person this is the button the test presses; the hearing's own plea is set only
            // for a computer.
            Table::CourtPlea plea;  // the computer's plea, or the button a person presses
        } cases[] = {{false, Table::CourtPlea::Bribe}, {false, Table::CourtPlea::Confess},
                     {true, Table::CourtPlea::Bribe}, {true, Table::CourtPlea::Confess}};
        for (const auto& k : cases) {
            Table::CourtHearing hearing;
            hearing.heading = "Vellmark City Court";
            hearing.accusation = "Barry Broker is accused of\ninsurance fraud!";
            hearing.computer = k.computer;
            if (k.computer) hearing.plea = k.plea;
            std::vector<Table::CourtPlea> calls;
            // Records each call and returns a fixed verdict, so the count and the plea can be
            // checked after the window closes.
            auto judge = [&](Table::CourtPlea plea) {
                calls.push_back(plea);
                Table::CourtVerdict v;
                v.plea = plea;
                v.text = plea == Table::CourtPlea::Bribe
                             ? "Barry Broker managed to bribe the judge and avoids prison!\nBut it cost $400,000."
                             : "Barry Broker must pass\n4 turns and pay $100,000.";
                return v;
            };
            // A computer hearing runs under WatchScale, so the callback can see it pressing before
            // the window closes.
            ScaleFor scale(k.computer ? WatchScale : TestScale);
            Watchdog dog;
            bool seen = false;
            When_shown<CourtDialog>(
                [&](CourtDialog* d) {
                    // A computer hearing is left alone: it must be pressing its own button, and
                    // closes without help.
                    if (k.computer) {
                        QVERIFY(d->auto_pressing());
                        return;
                    }
                    const bool bribe = k.plea == Table::CourtPlea::Bribe;
                    QTest::mouseClick(bribe ? d->bribe_button() : d->confess_button(), Qt::LeftButton);
                    // The other offer is gone; were it pressed, the judge is not asked again.
                    d->confess_button()->click();
                    d->bribe_button()->click();
                    QVERIFY(!d->auto_pressing());
                    QTest::mouseClick(d->ok_button(), Qt::LeftButton);
                },
                &seen);
            table().Hold_court(hearing, judge);
            QVERIFY(seen);
            QVERIFY(!dog.fired());
            // Exactly one judge call, for the plea chosen, in each of the four cases.
            QCOMPARE(calls.size(), std::size_t(1));
            QVERIFY(calls[0] == k.plea);
        }
    }

    // ---- the bond drawing ----

    void the_bond_drawing_draws_ten_numbers_and_lists_the_winners() {
        // Alice holds series 500 of three loans, Barry Broker series 123 of one.
        for (int loan : {0, 40, 99}) g().BondOwner[loan][500] = 1;
        // Barry Broker holds one loan. With prizes of 10,000,000, the results expected below are
        // 30,000,000 for Alice's three loans, 10,000,000 for Barry and nothing for Uncle Vellmark.
        g().BondOwner[7][123] = 2;
        const std::array<int, 10> numbers = {1500, 1123, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008};
        // Ten draws, one per slot, each meant to make the drawing produce the listed number in the
        // range 1,000 to 1,999.
        for (int n : numbers) random_->push(Draw_for(n, 1000, 1999));
        const Money cash = g().Cash[1];
        Watchdog dog(8000);
        bool seen = false;
        When_shown<BondDrawingDialog>(
            [&](BondDrawingDialog* d) {
                QCOMPARE(d->title(), QStringLiteral("Bond drawing!"));
                QCOMPARE(d->text_label()->text(),
                         QStringLiteral("Drawings apply to all bond loans. "
                                        "There are 1,000 prizes of $10,000,000 each!"));
                QCOMPARE(d->column_label()->text(), QStringLiteral("Winners"));
                QCOMPARE(d->fixed(), 0);
                QVERIFY(!d->result_label(0)->isVisible());
                // The drawing runs on its own timer at TestScale. The test waits until at least
                // four slots are fixed for the picture, then until all are.
                QTRY_VERIFY_WITH_TIMEOUT(d->fixed() >= 4, 5000);
                Shot(d, QStringLiteral("bond_drawing_running"));
                QTRY_VERIFY_WITH_TIMEOUT(d->finished(), 5000);
                // Each slot shows its queued number, in order.
                for (int i = 0; i < 10; ++i)
                    QCOMPARE(d->slot_text(i), QString::number(numbers[static_cast<std::size_t>(i)]));
                const char* names[] = {"Alice", "Barry Broker", "Uncle Vellmark"};
                const char* results[] = {"$30,000,000", "$10,000,000", "You didn't win!"};
                for (int row = 0; row < 3; ++row) {
                    QCOMPARE(d->name_label(row)->text(), QString::fromLatin1(names[row]));
                    QVERIFY(d->result_label(row)->isVisible());
                    QCOMPARE(d->result_label(row)->text(), QString::fromLatin1(results[row]));
                }
                // One bonds sound for each of the ten slots.
                QCOMPARE(Count(sounds(), 103), 10);  // bonds, at each slot's first tick
                QVERIFY(!d->auto_closing());
                Shot(d, QStringLiteral("bond_drawing_result"));
                Press_key(d, Qt::Key_Return);
            },
            &seen);
        Bond_drawing(e());
        QVERIFY(seen);
        QVERIFY(!dog.fired());
        // Alice's cash rises by her total winnings.
        QCOMPARE(g().Cash[1], cash + Money(30'000'000));
    }

    void the_drawing_keeps_its_timing_and_ok_fixes_the_rest() {
        // The drawing's ticks are called by hand with real timings, so the intervals read back are
        // plain values.
        ScaleFor scale(1.0);  // real timings, the ticks run by hand
        Table::BondDrawing drawing;
        drawing.heading = "Bond drawing!";
        drawing.column = "Winners";
        // Given numbers, listed from 1,900 down to 1,000, so each fixed slot can be checked
        // against its own entry.
        drawing.numbers = {1900, 1800, 1700, 1600, 1500, 1400, 1300, 1200, 1100, 1000};
        drawing.winners.push_back({1, "Alice", 0, Money(), "You didn't win!"});
        // Marked as a computer seat, so the window must close itself 4,000 ms after the result.
        drawing.computer = true;
        Watchdog dog(8000);
        bool seen = false;
        When_shown<BondDrawingDialog>(
            [&](BondDrawingDialog* d) {
                // 500 ms is the wait before the first tick.
                QCOMPARE(d->tick_interval_ms(), 500);
                // Ticks 1 to 19 show changing candidates in slot 0 without fixing it. The interval
                // rises as 2t + 20 up to tick 14, from 22 to 48 ms, then as 5t, from 75 ms at tick
                // 15 to 95 ms at tick 19.
                for (int t = 1; t < 20; ++t) {
                    d->Advance();
                    const int candidate = d->slot_text(0).toInt();
                    QVERIFY(candidate >= 1000 && candidate <= 1999);
                    QCOMPARE(d->fixed(), 0);
                    QCOMPARE(d->tick_interval_ms(), t <= 14 ? 2 * t + 20 : 5 * t);
                }
                // The slot is fixed on its 20th tick; the next slot then starts at a 150 ms
                // interval.
                d->Advance();  // tick 20 fixes the slot
                QCOMPARE(d->fixed(), 1);
                QCOMPARE(d->slot_text(0), QStringLiteral("1900"));
                QCOMPARE(d->slot_text(1), QString());
                QCOMPARE(d->tick_interval_ms(), 150);
                // A single tick into slot 1 does not fix it.
                d->Advance();
                QCOMPARE(d->fixed(), 1);
                // The button during the drawing hurries it, and says so: every
                // further tick fixes a slot, the window stays.
                QCOMPARE(d->ok_button()->text(), QStringLiteral("Faster"));
                // Pressing the button while the drawing runs hurries it instead of closing the
                // window.
                QTest::mouseClick(d->ok_button(), Qt::LeftButton);
                QVERIFY(d->hurried() && d->isVisible());
                // Once hurried, each Advance fixes the next slot with its given number, until all
                // ten are fixed.
                for (int slot = 1; slot < 10; ++slot) {
                    d->Advance();
                    QCOMPARE(d->fixed(), slot + 1);
                    QCOMPARE(d->slot_text(slot), QString::number(drawing.numbers[static_cast<std::size_t>(slot)]));
                }
                QVERIFY(d->finished() && d->isVisible());
                QVERIFY(d->result_label(0)->isVisible());
                QCOMPARE(d->ok_button()->text(), QStringLiteral("OK"));  // now it closes the window
                // A computer seat's OK comes 4,000 ms after the result.
                QVERIFY(d->auto_closing());
                QCOMPARE(d->auto_close_ms(), 4000);
                // The space bar presses OK, now that it closes the window.
                Press_key(d, Qt::Key_Space);
            },
            &seen);
        table().Show_bond_drawing(drawing);
        QVERIFY(seen);
        QVERIFY(!dog.fired());
    }

    // Seat 3 is a computer, and ten draws for 1,100 to 1,109 are queued. The drawing must run and
    // close itself at TestScale within 8,000 ms, or the Watchdog fires.
    void a_computer_seat_closes_the_bond_drawing_itself() {
        g().CurrentPlayer = 3;
        for (int n = 0; n < 10; ++n) random_->push(Draw_for(1100 + n, 1000, 1999));
        Watchdog dog(8000);
        Bond_drawing(e());
        QVERIFY(!dog.fired());
    }

    // ---- the insider tip ----

    void a_person_alone_sees_the_rumour_and_the_trade_button() {
        // Company 5, a quarter-report tip (kind 0).
        random_->push({Draw_for(5, 1, 28), 0.0f});
        Spare_draws();
        std::vector<int> desk_opened;
        // Replaces the stock desk with a recorder, so pressing trade can be checked without
        // opening a desk. cleanup clears it again.
        Set_stock_desk_opener([&](Services&, int company, QWidget* over) {
            QVERIFY(dynamic_cast<InsiderWindow*>(over) != nullptr);  // the desk opens over the insider window
            desk_opened.push_back(company);
        });
        Watchdog dog;
        bool seen = false;
        When_shown<InsiderWindow>(
            [&](InsiderWindow* w) {
                QCOMPARE(w->title(), QStringLiteral("Insider Information"));
                QVERIFY(w->rumour_shown());
                QVERIFY(w->rumour_label()->isVisible() && !w->notice_label()->isVisible());
                // The rumour shown is the engine's stored rumour text, trimmed.
                QCOMPARE(w->rumour_label()->text(), Q(Trim(g().PendingNews[1].RumourText)));
                QVERIFY(w->rumour_label()->text().startsWith(Q(g().CompanyName[5])));
                QVERIFY(w->ok_button()->isEnabled());
                QVERIFY(w->trade_button()->isVisible() && w->trade_button()->isEnabled());
                // OK sits to the left of the trade button.
                QVERIFY(w->ok_button()->geometry().right() < w->trade_button()->geometry().left());
                QCOMPARE(sounds().back(), 115);  // insider
                Shot(w, QStringLiteral("insider_rumour"));
                // The trade button opens the desk with the tip's company.
                QTest::mouseClick(w->trade_button(), Qt::LeftButton);
                QCOMPARE(desk_opened, std::vector<int>{5});
                // Without a desk it says so in the message window.
                Set_stock_desk_opener({});
                bool message = false;
                When_shown<MessageWindow>(
                    [&](MessageWindow* m) {
                        // The message window is answered with Return from inside its own shown
                        // callback, so the trade click returns.
                        QCOMPARE(m->text(), Q(TurnFlow::Desk_not_open_text(1)));
                        QTest::keyClick(m, Qt::Key_Return);
                    },
                    &message);
                QTest::mouseClick(w->trade_button(), Qt::LeftButton);
                QVERIFY(message);
                QVERIFY(w->isVisible());
                Press_key(w, Qt::Key_Escape);
            },
            &seen);
        Insider_tip(e());
        QVERIFY(seen);
        QVERIFY(!dog.fired());
    }

    void with_two_persons_the_tip_waits_behind_the_notice() {
        // Making seat 2 a person means more than one person is at the table, so the tip is hidden
        // behind a look-away notice.
        g().PlayerKind[2] = Person;
        random_->push({Draw_for(5, 1, 28), 0.0f});
        Spare_draws();
        Watchdog dog;
        bool seen = false;
        When_shown<InsiderWindow>(
            [&](InsiderWindow* w) {
                QVERIFY(!w->rumour_shown());
                QVERIFY(w->notice_label()->isVisible() && !w->rumour_label()->isVisible());
                QCOMPARE(w->notice_label()->text(),
                         QStringLiteral("The following information is only available to Alice. "
                                        "You are asked to look away in the meantime."));
                QVERIFY(!w->trade_button()->isVisible());
                QVERIFY(w->ok_button()->isEnabled());
                Shot(w, QStringLiteral("insider_look_away"));
                // The first OK shows the tip; the window stays.
                Press_key(w, Qt::Key_Return);
                QVERIFY(w->isVisible() && w->rumour_shown());
                QVERIFY(w->rumour_label()->isVisible() && !w->notice_label()->isVisible());
                QVERIFY(w->trade_button()->isVisible());
                Press_key(w, Qt::Key_Space);
            },
            &seen);
        Insider_tip(e());
        QVERIFY(seen);
        QVERIFY(!dog.fired());
    }

    void a_long_rumour_fits_its_window() {
        // Shown straight through the table with a long rumour, to check that the layout grows to
        // fit it.
        Table::InsiderTip tip;
        tip.seat = 1;
        tip.company = 12;
        tip.rumour = "Vellmark Bank will upgrade its recommendation for Pellow, Marsh & Sons Cleaning (12) "
                     "from 'Hold' to 'Strong Buy' with a course direction on $1,234,567,890...";
        Watchdog dog;
        When_shown<InsiderWindow>([&](InsiderWindow* w) {
            QLabel* rumour = w->rumour_label();
            QVERIFY(rumour->isVisible());
            QVERIFY(rumour->height() >= rumour->heightForWidth(rumour->width()));
            QVERIFY(w->ok_button()->geometry().top() > rumour->geometry().bottom());
            // OK must end more than 12 pixels above the bottom of the window.
            QVERIFY(w->ok_button()->geometry().bottom() < w->height() - 12);
            Shot(w, QStringLiteral("insider_long_rumour"));
            Press_key(w, Qt::Key_Return);
        });
        // A person's window must never call the computer trade callback; if it does, the test
        // fails here.
        table().Show_insider_tip(tip, [] { QFAIL("a person's window makes no computer trade"); });
        QVERIFY(!dog.fired());
    }

    // A computer seat's window shows the notice, makes the trade itself exactly once, and only
    // then enables OK and closes.
    void a_computer_seat_trades_once_and_closes_the_window() {
        // The real 2,200 ms, so that the window is looked at before the trade.
        ScaleFor scale(1.0);
        Table::InsiderTip tip;
        tip.seat = 2;
        tip.computer = true;
        tip.notice = "This information is only available to  Barry Broker and can't be seen by other players.";
        tip.rumour = "Vellmark Steel (5) will present a much better quarter report than expected...";
        tip.company = 5;
        int trades = 0;
        // Starts true, so the check at the end only passes if the trade callback ran and saw OK
        // disabled.
        bool enabled_at_trade = true;
        // Filled in by the shown callback, so the trade callback can read the button's state at
        // trade time.
        InsiderWindow* window = nullptr;
        Watchdog dog(8000);
        bool seen = false;
        When_shown<InsiderWindow>(
            [&](InsiderWindow* w) {
                window = w;
                QCOMPARE(w->notice_label()->text(), Q(tip.notice));
                QVERIFY(!w->rumour_shown() && !w->rumour_label()->isVisible());
                // OK stays disabled until the trade, so Escape and a click both do nothing, as
                // checked below.
                QVERIFY(!w->ok_button()->isEnabled());
                QVERIFY(!w->trade_button()->isVisible());
                QVERIFY(w->auto_pressing());
                Shot(w, QStringLiteral("insider_computer"));
                // OK is disabled: the keys do nothing before the trade.
                Press_key(w, Qt::Key_Escape);
                QTest::mouseClick(w->ok_button(), Qt::LeftButton);
                QVERIFY(w->isVisible());
                QCOMPARE(trades, 0);
            },
            &seen);
        // Counts trades and records whether OK was already enabled at that moment.
        table().Show_insider_tip(tip, [&] {
            ++trades;
            enabled_at_trade = window && window->ok_button()->isEnabled();
        });
        QVERIFY(seen);
        QVERIFY(!dog.fired());
        QCOMPARE(trades, 1);
        // The trade happened while OK was still disabled.
        QVERIFY(!enabled_at_trade);
    }

    // Uncle Vellmark lands on the insider square through the engine. The window is left to close
    // itself under WatchScale, and the engine's stored news must then name company 5.
    void a_computer_seat_on_the_insider_square_through_the_engine() {
        ScaleFor scale(WatchScale);
        g().CurrentPlayer = 3;
        random_->push({Draw_for(5, 1, 28), 0.0f});
        Spare_draws();
        Watchdog dog;
        bool seen = false;
        When_shown<InsiderWindow>(
            [&](InsiderWindow* w) {
                QCOMPARE(w->notice_label()->text(),
                         QStringLiteral("This information is only available to  Uncle Vellmark "
                                        "and can't be seen by other players."));
                QVERIFY(!w->rumour_label()->isVisible());
            },
            &seen);
        Insider_tip(e());
        QVERIFY(seen);
        QVERIFY(!dog.fired());
        // The pending news entry at index 1 holds company 5 after the computer's tip.
        QCOMPARE(g().PendingNews[1].Company, std::int16_t(5));
    }
};

// Creates the application object and runs every private slot as a test, calling init and cleanup
// around each one.
QTEST_MAIN(SquareDialogsTest)
#include "square_dialogs_test.moc"
