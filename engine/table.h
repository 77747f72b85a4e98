// Table: everything the engine shows or asks goes through this seam.
//
// The Qt front end implements it with windows (modal dialogs run nested event
// loops, so a call returns when the window is closed); the simulator drops or
// prints; tests record (tests/support/recording_table.h). No rule lives behind
// it: the engine computes every figure and text and hands it over finished.
#pragma once

#include <array>
#include <string>
#include <functional>
#include <vector>

#include "core/money.h"
#include "records/message_log.h"
#include "turn/turn_views.h"
#include "squares/dice21.h"
#include "squares/car_race.h"

namespace vm {

// The share-dividend dialog: its heading and one line per holder.
struct DividendNotice {
    std::string heading;              // Label2
    std::array<std::string, 5> lines;  // lblText(1..4); index 0 unused
    std::string title = "Share dividend!";  // Label1; "No dividend!" when the square finds no holder
};

// One change shown on the board's indicator panel of rates and indices.
struct IndicatorChange {
    std::string caption;  // "Cash interest", "Consumer price index", ...
    std::string change;   // "0.25", "-10" ...
    std::string level;    // "1.75", "110" ...
};

inline constexpr const char* MessageTitle = "...::: Message :::...";

class Table {
public:
    virtual ~Table() = default;

    // Lets pending window events run (the log and long waits call it).
    virtual void Pump_events() {}

    // The modal message window; returns when it is closed. An empty title
    // means the usual "...::: Message :::...".
    virtual void Show_message(const std::string& text, const std::string& title = {}) = 0;

    // The share-dividend dialog, modal.
    virtual void Show_dividend(const DividendNotice& notice) = 0;

    // Panels of the board window to bring up to date.
    virtual void Show_player_money() {}
    virtual void Show_top_movers() {}
    virtual void Show_indicator_change(const IndicatorChange&) {}
    virtual void Refresh_market_panel() {}

    // ---- sites: the purchase offer (frmKöpatomt), the visitor's fee (frmBetalahyra), board redraws ----

    // The purchase offer of a free site, everything formatted by the engine.
    struct SiteOffer {
        int seat = 0;
        int company = 0;
        bool computer = false;  // a computer seat: the window presses OK itself after computer_delay_ms
        bool service = false;   // service company (gold stars), else trading company (gold coins)
        Money price;            // SitePrice
        Money deposit;          // 80 % of the price, rounded to whole dollars, as shown
        bool can_pay_deposit = false;
        std::string offer_text;      // "The site with its company" / name  (n) / "costs $....."
        std::string condition_text;  // "Buying condition: 80% of purchase" / "($...) in deposit."
        std::string refusal_text;    // shown with OK only when !can_pay_deposit
        std::string question_text;   // "Would <name> like to" / "buy the site and its company?" (Yes, No)
        std::string business_text;   // the "Business" page after Yes
        std::string company_name;    // the name box's text: the trimmed company name
        int name_limit = 0;          // characters the name box takes
        bool computer_buys = false;  // the computer seat's decision
        std::string computer_text;   // lblDator for a computer seat
        int computer_delay_ms = 0;   // 4000, or 3000 when the deposit cannot be paid
    };
    // A person's answer: Yes and, on the Business page, the name box's text at OK.
    struct SiteOfferAnswer {
        bool buy = false;
        std::string company_name;
    };
    // Shows the offer modally and returns when it is closed. For a computer
    // seat, or when the deposit cannot be paid, the answer is not asked and
    // the return value is ignored.
    virtual SiteOfferAnswer Offer_site(const SiteOffer& offer) { return {offer.computer_buys, offer.company_name}; }

    // One visit to another seat's site, everything drawn and formatted by the
    // engine; the window counts the nights and returns at OK. The money is
    // settled by the engine after the window has closed.
    struct RentVisit {
        int payer = 0;
        int owner = 0;
        int company = 0;
        bool computer = false;      // payer is a computer seat: OK after computer_delay_ms
        bool service = false;       // night symbols are stars (service company), else coins
        bool no_buildings = false;  // fee per night 0: no symbols, no_fee_text, the "nopay" sound
        int k = 0;                  // main buildings + (1 when the district has apartments or shops)
        int symbols = 0;            // 2k night symbols
        int symbols_per_row = 0;    // 2k in one row for k up to 3, else two rows of k
        int nights = 0;             // drawn nights (0 with no buildings)
        Money fee_per_night;
        Money fee;                  // nights × fee per night
        std::string welcome_text;   // "Welcome to <company>!"
        std::string owner_text;     // "The business owner is <owner>"
        std::string nights_text;    // "The number of nights <payer> stays"
        std::string cost_caption;   // "This visit costs you"
        std::string cost_text;      // the fee, "$###,###,###,###,##0"
        std::string no_fee_text;    // "No buildings -" / "no visitor's fee!"
        int first_count_ms = 0;     // the count's first tick
        bool fast_count = false;    // 3 or more main buildings: counter × 70 + 500 ms, else × 100 + 800
        int computer_delay_ms = 0;  // after the count (or at once with no buildings)
    };
    virtual void Show_rent_visit(const RentVisit&) {}

    // The board: a site's owner label, and the building pictures of a site and its district.
    virtual void Redraw_site_owner(int /*company*/) {}
    virtual void Redraw_site_buildings(int /*company*/) {}

    // ---- event squares: the chance card (frmChanskort), the water and power
    // plants (frmVatten, frmEl), the vacation (frmSemester), the court
    // (frmJail), the bond drawing (frmObligationsdragning), the mayor election
    // (frmBorgmästare), the robbery (frmRånad), the salary negotiation
    // (frmLönändring) and the lucky penny (frmHurra). ----
    //
    // Each dialog call is the modal window: it returns when the window has been
    // closed with OK, and the engine settles what the window showed afterwards.
    // Texts come formatted, "\n" marking a line break. `computer` means the
    // window presses its own buttons (its DatorAI timer) after its delays, with
    // the engine's decision carried in the struct. The dialogs with a choice
    // hand the choice to a callback of the engine, which draws and settles the
    // outcome and returns what the window shows next; the window calls it once.
    // The defaults close at once (with the struct's decision for a choice).

    // The chance card ("Vellmark card"); OK settles it. Computer: OK after 4000 ms.
    enum class ChanceKind { Receive, Pay, Birthday, Generous };
    struct ChanceCard {
        int card = 0;  // 1..13
        ChanceKind kind = ChanceKind::Receive;
        Money amount;      // the card's amount
        Money total;       // what the card moves for the current seat in all
        std::string text;  // the card's text with its amounts
        bool computer = false;
    };
    virtual void Show_chance_card(const ChanceCard&) {}

    // The water plant and the power plant; OK pays the bill.
    // Computer: OK after 4200 ms (water), 4000 ms (power).
    struct UtilityBill {
        std::string heading;       // "The water plant", "The power plant"
        std::string text;          // "It's time to pay for your buildings' ..."
        std::string rate_line;     // "Cost:  ~ $200,000/building"
        std::string payment_line;  // "Pay $1,500,000"
        Money cost;
        bool computer = false;
    };
    virtual void Show_water_bill(const UtilityBill&) {}
    virtual void Show_power_bill(const UtilityBill&) {}

    // The vacation ("Luxurious vacation"); OK pays the trip. Computer: OK after 4000 ms.
    struct VacationTrip {
        std::string heading;    // "Luxurious vacation"
        std::string text;       // the trip
        std::string cost_line;  // "The trip costs $250,000"
        Money cost;
        bool computer = false;
    };
    virtual void Show_vacation(const VacationTrip&) {}

    // The court ("Vellmark City Court"): the accusation with the buttons
    // confess and bribe; the window calls `judge` with the button pressed and
    // shows the verdict it returns (only OK remains). Computer: `plea` pressed
    // after 3000 ms, OK 4000 ms after the verdict. A bribe that works releases
    // the token at once through Move_token (a placing without wait or sound).
    enum class CourtPlea { Confess = 1, Bribe = 2 };
    struct CourtHearing {
        std::string heading;     // "Vellmark City Court"
        std::string accusation;  // name + " is accused of\n" + the charge
        CourtPlea plea = CourtPlea::Confess;  // the computer's choice; Confess for a person
        bool computer = false;
    };
    struct CourtVerdict {
        CourtPlea plea = CourtPlea::Confess;
        bool bribe_failed = false;
        int turns = 0;     // PrisonTurns given (0: the bribe worked)
        Money cost;        // fine or bribe paid
        std::string text;  // the verdict
    };
    virtual void Hold_court(const CourtHearing& hearing, const std::function<CourtVerdict(CourtPlea)>& judge) {
        judge(hearing.plea);
    }

    // The bond drawing ("Bond drawing!"): the window animates the ten numbers
    // one after another (OK during the drawing fixes the remaining slots), then
    // lists the winners; OK pays them. Computer: OK 4000 ms after the result.
    struct BondPrize {
        int seat = 0;
        std::string name;
        int prizes = 0;      // winning bonds
        Money total;         // 10,000,000 per winning bond
        std::string result;  // the total, or "You didn't win!"
    };
    struct BondDrawing {
        std::string heading;  // "Bond drawing!"
        std::string text;     // "Drawings apply to all bond loans. ..."
        std::string column;   // "Winners"
        std::array<int, 10> numbers{};  // the series numbers 1000..1999 in drawing order
        std::vector<BondPrize> winners;  // every seat still playing, in seat order
        bool computer = false;
    };
    virtual void Show_bond_drawing(const BondDrawing&) {}

    // The mayor election; OK makes the seat mayor. Computer: OK after 4000 ms.
    struct MayorElection {
        std::string text;        // elected or re-elected
        std::string bonus_text;  // "The mayor receives an additional 30% in salary!"
        bool computer = false;
    };
    virtual void Show_mayor_election(const MayorElection&) {}
    // The board's mayor's hat now stands beside this seat only.
    virtual void Show_mayor_hat(int /*seat*/) {}

    // The robbery; OK takes the loss. Computer: OK after 4000 ms.
    struct RobberyNotice {
        std::string first_line;   // name + "\nhas been ROBBED!!!"
        std::string second_line;  // the wallet
        int percent = 0;
        Money loss;
        bool computer = false;
    };
    virtual void Show_robbery(const RobberyNotice&) {}

    // The salary negotiation ("Salary negotiation!"): the slider of odds
    // (Salary_odds_for_click maps a click to them), the negotiate button, then
    // OK. The window calls `negotiate` with the odds set and shows the outcome.
    // Computer: `odds` set after 1500 ms, negotiate 1000 ms later, OK 4000 ms later.
    struct SalaryTalks {
        std::string heading;                    // "Salary negotiation!"
        std::array<std::string, 4> odds_lines;  // the line under the slider at odds 20, 40, 60, 80
        int start_odds = 60;
        int odds = 60;  // the computer's choice; the slider's start for a person
        bool computer = false;
    };
    struct SalaryOutcome {
        int odds = 0;
        bool granted = false;
        std::string headline;          // raised, or the negotiations failed
        std::string increase_caption;  // "Increase in salary:" (granted only)
        std::string increase;          // "40%"
        std::string salary_caption;    // "New salary:"
        std::string salary;            // "$2,800,000"
        Money new_salary;
    };
    virtual void Negotiate_salary(const SalaryTalks& talks, const std::function<SalaryOutcome(int odds)>& negotiate) {
        negotiate(talks.odds);
    }
    // The board's salary figure of a seat ("###,###,###,###,##0").
    virtual void Show_salary(int /*seat*/, const std::string& /*figure*/) {}

    // The lucky penny ("LUCKY PENNY!"): three coins; the window calls `pick`
    // with the coin clicked (1..3), spins the coins and shows the result.
    // Computer: `coin` picked after 1500 ms, OK 3000 ms after the result.
    struct LuckyPenny {
        std::string heading;  // "LUCKY PENNY!"
        std::string text;     // "Choose your lucky penny."
        int token = 0;        // the seat's token, shown on the chosen coin
        int coin = 1;         // the computer's pick; coin 1 for a person
        bool computer = false;
    };
    struct LuckyPennyResult {
        int chosen = 0;
        int lucky = 0;
        bool won = false;
        Money prize;
        std::string text;
    };
    virtual void Play_lucky_penny(const LuckyPenny& penny, const std::function<LuckyPennyResult(int coin)>& pick) {
        pick(penny.coin);
    }

    // ---- insider tips (frmInsider) ----

    // The insider window ("Insider Information"), modal; returns when it is
    // closed. The tip is already drawn and queued by the engine.
    //  - A person alone at the table (fewer than two persons playing): the
    //    rumour shows at once with OK and the trade button (the stock desk,
    //    opened modally with `company` chosen); `notice` is empty.
    //  - A person while two or more persons play (`look_away`): `notice` shows
    //    first; the first OK hides it and shows the rumour and the trade button.
    //  - A computer seat: `notice` shows and the rumour never does; after
    //    computer_delay_ms the window calls `computer_trade` once (the engine's
    //    trade on the tip: log line and, with the message option on, the message
    //    window), enables OK and presses it 100 ms later.
    // The default runs the computer's trade at once and closes.
    struct InsiderTip {
        int seat = 0;
        bool computer = false;
        bool look_away = false;   // two or more persons play: the notice asks the others to look away
        std::string notice;       // Label3; empty when the rumour shows at once
        std::string rumour;       // Label2, trimmed
        int company = 0;          // the tip's company (TipCompany): the stock desk opens with it chosen
        int computer_delay_ms = 2200;
    };
    virtual void Show_insider_tip(const InsiderTip& tip, const std::function<void()>& computer_trade) {
        if (tip.computer) computer_trade();
    }

    // ---- car race (frmBilrace) and dice game 21 (frmBaccarat) ----
    // The car race's betting dialog; opens with the first call. Returns the
    // persons' bets when start is pressed (a computer-only dialog presses it
    // after 1,500 ms); when no seat can bet it offers only close and the
    // answer is ignored. Called again after a refusal (the message window
    // has shown it). Default: no person bets.
    virtual CarRaceBets Car_race_bets(const CarRaceBetsDialog&) { return {}; }
    // Plays the race back (one step per 30 ms, the `carrace` sound), shows
    // the winner and the result lines, and returns when the dialog is closed.
    virtual void Play_car_race(const CarRacePlayback&) {}
    // Dice 21 at one decision point; opens the dialog with the first call and
    // closes it when stop is answered. Returns true to throw, false to stop;
    // for a computer seat the answer must be view.computer_throws (its
    // DatorAI presses the button). Default: the computer's decision, which is
    // stop for a person.
    virtual bool Dice21_decision(const Dice21View& view) { return view.computer_throws; }
    // Plays one throw's cup animation back; returns when it has run.
    virtual void Dice21_cup(const Dice21Throw&) {}

    // ---- the turn engine: sounds, waits, dice cup and token steps, the turn's
    // board marks and hand-over, the clock, the winner window, the report,
    // the Hall of Fame list and the end of a game (turn/turn_views.h) ----

    // Plays sound `number` (101..126) once; the engine has checked the sound options.
    virtual void Play_sound(int /*number*/) {}
    // Lets window events run for `milliseconds` measured on the clock; headless returns at once.
    virtual void Wait(int /*milliseconds*/) {}
    // The dice cup: shows it, plays its frames and the dice, returns when the animation has ended.
    virtual void Animate_dice_cup(const DiceCup&) {}
    // One step of the moving token: waits the step's interval (letting events
    // run), then draws the tokens of the step and plays its sound.
    virtual void Move_token(const TokenMove&) {}
    // Closes the desks and report windows (bank, buildings, companies, company
    // info, bonds, stock market, share chart, report); with all also every
    // other window except the start window and the board. (The engine's
    // Close_windows also puts SelectedCompany back into 1..28.)
    virtual void Close_windows(bool /*all*/) {}
    // A turn has started for `seat`: the board picture and its six buttons are
    // disabled, the seat's info panel takes the focus, and with TokenAsPointer
    // the pointer shows the seat's token.
    virtual void Turn_started(int /*seat*/) {}
    // The turn has ended: the dice marker stands beside `next_seat` only (the
    // pointer shows its token with TokenAsPointer), the net-worth chart is
    // redrawn and the dice cup hidden.
    virtual void Turn_finished(int /*next_seat*/) {}
    // The game passes to `seat` (see HandOver): enable the board for a person,
    // start the computer timer (Datorspelare, 1,200 ms) for a computer, or
    // start nothing when held at time-up.
    virtual void Hand_over(int /*seat*/, HandOver) {}
    // Redraws the board from the state after a bankruptcy: owner labels and
    // buildings of the sites, the tokens (an out seat's hidden), the markers
    // (dice, prison, mayor's hat), the prison sign and the players' panels.
    virtual void Refresh_board() {}
    // The clock label of a timed game (and whether its timer runs and it shows).
    virtual void Show_clock(const ClockDisplay&) {}
    // The winner window, modal, with the normal pointer; the quit dialog, the
    // Hall of Fame list and the About window close first if open. Returns the
    // button pressed. Save: the window has saved the game (save dialog) before it
    // returns. In a contest game whose `offer_online` is set, the online Hall
    // of Fame is offered first. No automatic answer: a person decides.
    virtual WinnerAnswer Show_winner(const WinnerNotice&) { return WinnerAnswer::End; }
    // The report window "Development of fortune", modal (the game ends after it).
    virtual void Show_report() {}
    // The Hall of Fame list, modal.
    virtual void Show_hall_of_fame(const HallOfFameList&) {}
    // The game has ended: the main menu shows and the board window closes.
    virtual void End_game() {}

    // ---- further dialogs and waits: add new methods above this line ----
};

// A Table that shows nothing (the simulator's quiet mode).
class NullTable : public Table {
public:
    void Show_message(const std::string&, const std::string&) override {}
    void Show_dividend(const DividendNotice&) override {}
};

}  // namespace vm
