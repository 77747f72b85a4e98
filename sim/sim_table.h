// The simulator's Table: every window of the game answered at once, the way
// the computer seat's own DatorAI timers press their buttons (the engine's
// decision carried in each dialog), with nothing shown. With `verbose` every
// message and dialog is written as a line to a stream, or kept for the caller
// when there is none.
//
// The winner window is answered with End, so a won game ends as soon as it is
// won. The table remembers what ended the game for the simulator's report.
#pragma once

#include <cstdio>
#include <string>

#include "table.h"

namespace vm::sim {

class SimTable : public Table {
public:
    explicit SimTable(bool verbose = false, std::FILE* out = stderr) : verbose_(verbose), out_(out) {}

    // Forgets the previous game (winner, end).
    void Start_game();

    // The game has ended (the engine's End_game).
    bool ended() const { return ended_; }
    // The winner window was shown; `winner()` is what it showed.
    bool winner_shown() const { return winner_shown_; }
    const WinnerNotice& winner() const { return winner_; }
    // The report window was shown (a bankruptcy that left only computers).
    bool report_shown() const { return report_shown_; }

    bool verbose() const { return verbose_; }
    // Writes one line of the verbose trace (nothing when quiet); kept in
    // trace() when the table has no stream.
    void Trace(const std::string& line);
    std::string& trace() { return trace_; }

    void Show_message(const std::string& text, const std::string& title) override;
    void Show_dividend(const DividendNotice& notice) override;

    SiteOfferAnswer Offer_site(const SiteOffer& offer) override;
    void Show_rent_visit(const RentVisit& visit) override;
    void Show_chance_card(const ChanceCard& card) override;
    void Show_water_bill(const UtilityBill& bill) override;
    void Show_power_bill(const UtilityBill& bill) override;
    void Show_vacation(const VacationTrip& trip) override;
    void Hold_court(const CourtHearing& hearing, const std::function<CourtVerdict(CourtPlea)>& judge) override;
    void Show_bond_drawing(const BondDrawing& drawing) override;
    void Show_mayor_election(const MayorElection& election) override;
    void Show_robbery(const RobberyNotice& notice) override;
    void Negotiate_salary(const SalaryTalks& talks, const std::function<SalaryOutcome(int)>& negotiate) override;
    void Play_lucky_penny(const LuckyPenny& penny, const std::function<LuckyPennyResult(int)>& pick) override;
    void Show_insider_tip(const InsiderTip& tip, const std::function<void()>& computer_trade) override;
    CarRaceBets Car_race_bets(const CarRaceBetsDialog& dialog) override;
    void Play_car_race(const CarRacePlayback& race) override;
    bool Dice21_decision(const Dice21View& view) override;

    WinnerAnswer Show_winner(const WinnerNotice& notice) override;
    void Show_report() override;
    void End_game() override;

private:
    bool verbose_;
    std::FILE* out_;
    std::string trace_;
    bool ended_ = false;
    bool winner_shown_ = false;
    bool report_shown_ = false;
    WinnerNotice winner_;
};

}  // namespace vm::sim
