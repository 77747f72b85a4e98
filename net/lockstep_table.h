// The table of a game played over the network: it stands between the
// engine's session (journal/session.h, which records every answer) and the
// table that shows the game (the window, or the simulator's table).
//
// Every program runs the same engine on the same inputs. When the engine
// asks a person's answer, only the program that seat belongs to asks its
// person; the others wait for the answer to come in the host's order, then
// show the dialog closing itself with it (as for a computer seat). A peer's
// own answer too goes to the host and is taken as the host orders it back.
// When no answer can come (the seat's program has dropped and its time is up,
// or the host has gone) the dialog's plain answer is used: a site not
// bought, a confession, the offered odds, the first coin, no bets, stop.
#pragma once

#include <functional>

#include "journal/input.h"
#include "table.h"

namespace vm::net {

// What the table needs of the program it serves (the host or a peer).
class AnswerRoute {
public:
    virtual ~AnswerRoute() = default;
    // This program's person answers for `seat` (kind: what is asked).
    virtual bool Asks_here(InputKind kind, int seat) = 0;
    // The answer to take: `mine` is this program's person's answer (null when
    // another program answers). Waits, letting events run, until the answer
    // of the host's order is there; false when none will come.
    virtual bool Await(InputKind kind, int seat, const Input* mine, Input& out) = 0;
    // The game has passed to `seat` (after a turn, a start, a change of player).
    virtual void Handed_over(int /*seat*/, HandOver /*how*/) {}
    // How the board shows that hand-over here: a seat played on another
    // program, or a computer seat whose turn another program presses, keeps
    // this board disabled and its computer timer still.
    virtual HandOver Shown(int /*seat*/, HandOver how) { return how; }
    // The engine ended the game.
    virtual void Game_ended() {}
    // This program orders the game (the host): it gathers answers that
    // several seats give, each from its own program.
    virtual bool Orders() const { return false; }
    // How many persons play at this program's screen.
    virtual int Persons_here() const { return 1; }
};

class LockstepTable : public Table {
public:
    LockstepTable(Table& shown, AnswerRoute& route) : t_(shown), route_(route) {}

    Table& shown() { return t_; }

    void Pump_events() override { t_.Pump_events(); }
    void Show_message(const std::string& text, const std::string& title) override { t_.Show_message(text, title); }
    void Show_dividend(const DividendNotice& n) override { t_.Show_dividend(n); }
    void Show_player_money() override { t_.Show_player_money(); }
    void Show_top_movers() override { t_.Show_top_movers(); }
    void Show_indicator_change(const IndicatorChange& c) override { t_.Show_indicator_change(c); }
    void Refresh_market_panel() override { t_.Refresh_market_panel(); }
    void Show_rent_visit(const RentVisit& v) override { t_.Show_rent_visit(v); }
    void Redraw_site_owner(int company) override { t_.Redraw_site_owner(company); }
    void Redraw_site_buildings(int company) override { t_.Redraw_site_buildings(company); }
    void Show_chance_card(const ChanceCard& c) override { t_.Show_chance_card(c); }
    void Show_water_bill(const UtilityBill& b) override { t_.Show_water_bill(b); }
    void Show_power_bill(const UtilityBill& b) override { t_.Show_power_bill(b); }
    void Show_vacation(const VacationTrip& v) override { t_.Show_vacation(v); }
    void Show_bond_drawing(const BondDrawing& d) override { t_.Show_bond_drawing(d); }
    void Show_mayor_election(const MayorElection& m) override { t_.Show_mayor_election(m); }
    void Show_mayor_hat(int seat) override { t_.Show_mayor_hat(seat); }
    void Show_robbery(const RobberyNotice& r) override { t_.Show_robbery(r); }
    void Show_salary(int seat, const std::string& figure) override { t_.Show_salary(seat, figure); }
    void Play_car_race(const CarRacePlayback& race) override { t_.Play_car_race(race); }
    void Dice21_cup(const Dice21Throw& t) override { t_.Dice21_cup(t); }
    void Play_sound(int number) override { t_.Play_sound(number); }
    void Wait(int ms) override { t_.Wait(ms); }
    void Animate_dice_cup(const DiceCup& cup) override { t_.Animate_dice_cup(cup); }
    void Move_token(const TokenMove& step) override { t_.Move_token(step); }
    void Close_windows(bool all) override { t_.Close_windows(all); }
    void Turn_started(int seat) override { t_.Turn_started(seat); }
    void Turn_finished(int next_seat) override { t_.Turn_finished(next_seat); }
    void Hand_over(int seat, HandOver how) override {
        t_.Hand_over(seat, route_.Shown(seat, how));
        route_.Handed_over(seat, how);
    }
    void Refresh_board() override { t_.Refresh_board(); }
    void Show_clock(const ClockDisplay& clock) override { t_.Show_clock(clock); }
    void Show_report() override { t_.Show_report(); }
    void Show_hall_of_fame(const HallOfFameList& list) override { t_.Show_hall_of_fame(list); }
    void End_game() override {
        t_.End_game();
        route_.Game_ended();
    }

    // ---- the answers ----
    SiteOfferAnswer Offer_site(const SiteOffer& offer) override;
    void Hold_court(const CourtHearing& hearing, const std::function<CourtVerdict(CourtPlea)>& judge) override;
    void Negotiate_salary(const SalaryTalks& talks, const std::function<SalaryOutcome(int)>& negotiate) override;
    void Play_lucky_penny(const LuckyPenny& penny, const std::function<LuckyPennyResult(int)>& pick) override;
    void Show_insider_tip(const InsiderTip& tip, const std::function<void()>& computer_trade) override;
    CarRaceBets Car_race_bets(const CarRaceBetsDialog& dialog) override;
    bool Dice21_decision(const Dice21View& view) override;
    WinnerAnswer Show_winner(const WinnerNotice& notice) override;

    // The seat the engine asks now (the seat to play), for the answers
    // whose question does not name it.
    std::function<int()> current_seat;

private:
    Input Take(InputKind kind, int seat, const Input* mine, const Input& plain);

    Table& t_;
    AnswerRoute& route_;
};

}  // namespace vm::net
