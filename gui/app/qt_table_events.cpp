// The event squares' dialogs of QtTable: the water and power plants, the
// vacation, the mayor election, the robbery, the salary negotiation, the lucky
// penny, the car race and the dice game 21. Each runs modally over the board
// and returns when it has closed; the car race and dice 21 windows stay open
// across the calls of one race or game.
#include "app/program.h"
#include "app/qt_table.h"
#include "app/services.h"
#include "squares/bill_dialog.h"
#include "squares/car_race_dialog.h"
#include "squares/dice21_dialog.h"
#include "squares/lucky_penny_dialog.h"
#include "squares/mayor_dialog.h"
#include "squares/robbery_dialog.h"
#include "squares/salary_dialog.h"

namespace vm::gui {

namespace {

// Shows a square dialog modally over the board and returns when it has closed.
template <class Dialog, class... Args>
void Run_dialog(Program& program, Args&&... args) {
    Dialog d(program.services(), std::forward<Args>(args)..., program.Owner());
    d.Place(program.services().board_area());
    program.table().Exec(d);
}

}  // namespace

void QtTable::Show_water_bill(const UtilityBill& bill) {
    Run_dialog<BillDialog>(program_, BillDialog::Kind::Water, bill);
}

void QtTable::Show_power_bill(const UtilityBill& bill) {
    Run_dialog<BillDialog>(program_, BillDialog::Kind::Power, bill);
}

void QtTable::Show_vacation(const VacationTrip& trip) { Run_dialog<BillDialog>(program_, trip); }

void QtTable::Show_mayor_election(const MayorElection& election) { Run_dialog<MayorDialog>(program_, election); }

void QtTable::Show_robbery(const RobberyNotice& notice) { Run_dialog<RobberyDialog>(program_, notice); }

void QtTable::Negotiate_salary(const SalaryTalks& talks, const std::function<SalaryOutcome(int odds)>& negotiate) {
    Run_dialog<SalaryDialog>(program_, talks, negotiate);
}

void QtTable::Play_lucky_penny(const LuckyPenny& penny, const std::function<LuckyPennyResult(int coin)>& pick) {
    Run_dialog<LuckyPennyDialog>(program_, penny, pick);
}

CarRaceDialog* QtTable::car_race_dialog() const { return car_race_.data(); }

Dice21Dialog* QtTable::dice21_dialog() const { return dice21_.data(); }

CarRaceBets QtTable::Car_race_bets(const CarRaceBetsDialog& bets) {
    if (!car_race_) car_race_ = new CarRaceDialog(program_.services(), program_.Owner());
    CarRaceBets answer = car_race_->Ask_bets(bets);
    // Closed without a race (no seat could bet): the window is done.
    if (car_race_ && car_race_->stage() == CarRaceDialog::Stage::Closed) delete car_race_.data();
    return answer;
}

void QtTable::Play_car_race(const CarRacePlayback& race) {
    if (!car_race_) car_race_ = new CarRaceDialog(program_.services(), program_.Owner());
    CarRacePlayback shown = race;
    shown.computer_only = race.computer_only || program_.services().watching;  // a replay's race closes by itself
    car_race_->Play(shown);
    if (car_race_) delete car_race_.data();
}

bool QtTable::Dice21_decision(const Dice21View& view) {
    // A window closed from outside in the middle of a throw ends the game as a stop.
    if (dice21_ && dice21_->closed()) {
        delete dice21_.data();
        return view.computer && view.computer_throws;
    }
    if (!dice21_) {
        dice21_ = new Dice21Dialog(program_.services(), program_.Owner());
        dice21_->Place(program_.services().board_area());
    }
    const bool throw_again = dice21_->Ask(view);
    if (dice21_ && dice21_->closed()) delete dice21_.data();
    return view.computer ? view.computer_throws : throw_again;
}

void QtTable::Dice21_cup(const Dice21Throw& t) {
    if (dice21_) dice21_->Play_cup(t);
}

}  // namespace vm::gui
