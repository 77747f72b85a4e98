// QtTable: the engine's Table shown in windows. Modal windows run nested
// event loops, so each call returns when its window has been closed; waits
// let window events run for their time (on VELLMARK_TIME_SCALE).
//
// Implemented now: the message window, the dividend dialog, the Hall of Fame
// list, the board's panels and marks, sounds, waits, the dice cup and the
// token walk, the hand-over between turns, the clock and the end of a game.
// Dialogs whose windows do not exist yet keep the Table's defaults: their
// place is the section marked below.
#pragma once

#include <QPointer>
#include <vector>

#include "table.h"

class QDialog;
class QEventLoop;

namespace vm::gui {

class Program;
class CarRaceDialog;
class Dice21Dialog;

class QtTable : public Table {
public:
    explicit QtTable(Program& program) : program_(program) {}

    void Pump_events() override;
    void Show_message(const std::string& text, const std::string& title) override;
    void Show_dividend(const DividendNotice& notice) override;

    void Show_player_money() override;
    void Show_top_movers() override;
    void Show_indicator_change(const IndicatorChange& change) override;
    void Refresh_market_panel() override;

    void Redraw_site_owner(int company) override;
    void Redraw_site_buildings(int company) override;
    void Show_mayor_hat(int seat) override;
    void Show_salary(int seat, const std::string& figure) override;

    void Play_sound(int number) override;
    // Waits on the time scale, letting window events run; a quit asked for
    // ends the wait at once (Cut_waits) and skips the waits that follow.
    void Wait(int milliseconds) override;
    void Animate_dice_cup(const DiceCup& cup) override;
    void Move_token(const TokenMove& step) override;
    // Ends every wait now running (the player asked to leave).
    void Cut_waits();
    void Close_windows(bool all) override;
    void Turn_started(int seat) override;
    void Turn_finished(int next_seat) override;
    void Hand_over(int seat, HandOver kind) override;
    void Refresh_board() override;
    void Show_clock(const ClockDisplay& clock) override;
    void Show_hall_of_fame(const HallOfFameList& list) override;
    void End_game() override;

    // ---- the square dialogs of sites, chance cards, the court, the bond
    // drawing and the insider tip (qt_table_squares.cpp) ----
    SiteOfferAnswer Offer_site(const SiteOffer& offer) override;
    void Show_rent_visit(const RentVisit& visit) override;
    void Show_chance_card(const ChanceCard& card) override;
    void Hold_court(const CourtHearing& hearing, const std::function<CourtVerdict(CourtPlea)>& judge) override;
    void Show_bond_drawing(const BondDrawing& drawing) override;
    void Show_insider_tip(const InsiderTip& tip, const std::function<void()>& computer_trade) override;

    // ---- the event squares' dialogs: water, power, vacation, mayor,
    // robbery, salary, lucky penny, car race, dice 21 (qt_table_events.cpp) ----
    void Show_water_bill(const UtilityBill& bill) override;
    void Show_power_bill(const UtilityBill& bill) override;
    void Show_vacation(const VacationTrip& trip) override;
    void Show_mayor_election(const MayorElection& election) override;
    void Show_robbery(const RobberyNotice& notice) override;
    void Negotiate_salary(const SalaryTalks& talks, const std::function<SalaryOutcome(int odds)>& negotiate) override;
    void Play_lucky_penny(const LuckyPenny& penny, const std::function<LuckyPennyResult(int coin)>& pick) override;
    CarRaceBets Car_race_bets(const CarRaceBetsDialog& bets) override;
    void Play_car_race(const CarRacePlayback& race) override;
    bool Dice21_decision(const Dice21View& view) override;
    void Dice21_cup(const Dice21Throw& t) override;
    // Runs a modal window; while a replay is watched it closes by itself
    // after WatchCloseMs at the latest (its own timers usually close it first).
    static constexpr int WatchCloseMs = 6000;
    int Exec(QDialog& dialog);
    // The car race and dice 21 windows while open (they span several calls).
    CarRaceDialog* car_race_dialog() const;
    Dice21Dialog* dice21_dialog() const;

    // ---- the records windows at the end of a game: the winner window and
    // the report "Development of fortune" (qt_table_records.cpp) ----
    WinnerAnswer Show_winner(const WinnerNotice& notice) override;
    void Show_report() override;

    // ---- the windows still to come (the turn wiring): the other square
    // dialogs. Until then the Table's defaults answer for them. ----

private:
    Program& program_;
    int pump_depth_ = 0;
    std::vector<QEventLoop*> waits_;  // the waits running, innermost last
    // The event squares' windows that stay open across calls.
    QPointer<CarRaceDialog> car_race_;
    QPointer<Dice21Dialog> dice21_;
};

}  // namespace vm::gui
