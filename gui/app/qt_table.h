// QtTable: the engine's Table shown in windows. Modal windows run nested
// event loops, so each call returns when its window has been closed; waits
// let window events run for their time (on VELLMARK_TIME_SCALE).
//
// Implemented now: the message window, the dividend dialog, the Hall of Fame
// list, the board's panels and marks, sounds, waits, the hand-over between
// turns, the clock and the end of a game. The square dialogs, the dice cup,
// the token walk and the winner window keep the Table's defaults until their
// windows exist: their place is the section marked below.
#pragma once

#include "table.h"

namespace vm::gui {

class Program;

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
    void Wait(int milliseconds) override;
    void Close_windows(bool all) override;
    void Turn_started(int seat) override;
    void Turn_finished(int next_seat) override;
    void Hand_over(int seat, HandOver kind) override;
    void Refresh_board() override;
    void Show_clock(const ClockDisplay& clock) override;
    void Show_hall_of_fame(const HallOfFameList& list) override;
    void End_game() override;

    // ---- the windows still to come (the turn wiring): the square dialogs
    // (Offer_site, Show_rent_visit, Show_chance_card, ...), Animate_dice_cup,
    // Move_token, Show_winner, Show_report. Until then the Table's defaults
    // answer for them. ----

private:
    Program& program_;
    int pump_depth_ = 0;
};

}  // namespace vm::gui
