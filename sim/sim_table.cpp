/*
 * Answers every game window at once with the decision the engine already placed in it: a site
 * offer's computer_buys, a dice view's computer_throws, End for the winner, no person bets for the
 * car race. With verbose on, each window becomes one trace line. Trace prints to the stream, or
 * appends to trace_ when the stream is null. Start_game clears what Show_winner, Show_report and
 * End_game record, so a table reused for another game starts fresh. Callbacks that decide an
 * outcome run even when quiet.
 */
#include "sim_table.h"

#include "core/format.h"

namespace vm::sim {

namespace {

// A window's text on one line.
std::string Flat(std::string text) {
    // Line breaks become spaces so a multi-line window stays on one trace line; "\r\n" gives two
    // spaces.
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

}  // namespace

void SimTable::Start_game() {
    // Without this reset, a table reused for a second game would report the first game's end and
    // winner.
    ended_ = winner_shown_ = report_shown_ = false;
    winner_ = WinnerNotice{};
}

void SimTable::Trace(const std::string& line) {
    // A quiet table keeps nothing, not even in trace_.
    if (!verbose_) return;
    if (out_ != nullptr) {
        std::fprintf(out_, "%s\n", line.c_str());
        return;
    }
    // With no stream the caller reads the lines from trace(), each ending in '\n'.
    trace_ += line;
    trace_ += '\n';
}

void SimTable::Show_message(const std::string& text, const std::string& title) {
    // An empty title gives "[message]" with no extra blank.
    if (verbose_) Trace("  [message" + (title.empty() ? std::string() : " " + title) + "] " + Flat(text));
}

void SimTable::Show_dividend(const DividendNotice& notice) {
    if (!verbose_) return;
    std::string lines;
    // Element 0 is left out; each non-empty later line follows the heading after " / ".
    for (std::size_t i = 1; i < notice.lines.size(); ++i)
        if (!notice.lines[i].empty()) lines += " / " + notice.lines[i];
    Trace("  [" + notice.title + "] " + Flat(notice.heading + lines));
}

Table::SiteOfferAnswer SimTable::Offer_site(const SiteOffer& offer) {
    if (verbose_)
        Trace("  [site offer] " + Flat(offer.offer_text) + (offer.computer_buys ? " - bought" : " - declined"));
    // The computer's own choice is passed back unchanged, with the company name the offer carried.
    return {offer.computer_buys, offer.company_name};
}

void SimTable::Show_rent_visit(const RentVisit& visit) {
    if (verbose_)
        Trace("  [visit] " + Flat(visit.welcome_text) + " " + std::to_string(visit.nights) + " nights, " +
              Format_amount(visit.fee));
}

void SimTable::Show_chance_card(const ChanceCard& card) {
    if (verbose_) Trace("  [chance card " + std::to_string(card.card) + "] " + Flat(card.text));
}

void SimTable::Show_water_bill(const UtilityBill& bill) {
    if (verbose_) Trace("  [" + bill.heading + "] " + Flat(bill.payment_line));
}

void SimTable::Show_power_bill(const UtilityBill& bill) {
    if (verbose_) Trace("  [" + bill.heading + "] " + Flat(bill.payment_line));
}

void SimTable::Show_vacation(const VacationTrip& trip) {
    if (verbose_) Trace("  [" + trip.heading + "] " + Flat(trip.cost_line));
}

void SimTable::Hold_court(const CourtHearing& hearing, const std::function<CourtVerdict(CourtPlea)>& judge) {
    // The judge runs before the verbose check, so the verdict takes effect in quiet games too.
    const CourtVerdict verdict = judge(hearing.plea);
    if (verbose_) Trace("  [" + hearing.heading + "] " + Flat(hearing.accusation) + " - " + Flat(verdict.text));
}

void SimTable::Show_bond_drawing(const BondDrawing& drawing) {
    if (!verbose_) return;
    std::string line = "  [" + drawing.heading + "]";
    for (const BondPrize& prize : drawing.winners) line += " " + prize.name + ": " + Flat(prize.result) + ";";
    Trace(line);
}

void SimTable::Show_mayor_election(const MayorElection& election) {
    if (verbose_) Trace("  [mayor] " + Flat(election.text));
}

void SimTable::Show_robbery(const RobberyNotice& notice) {
    if (verbose_) Trace("  [robbery] " + Flat(notice.first_line) + " " + Flat(notice.second_line));
}

void SimTable::Negotiate_salary(const SalaryTalks& talks, const std::function<SalaryOutcome(int)>& negotiate) {
    // As in Hold_court, the negotiation runs whether or not the table is verbose.
    const SalaryOutcome outcome = negotiate(talks.odds);
    if (verbose_) Trace("  [" + talks.heading + "] " + Flat(outcome.headline) + " " + outcome.salary);
}

void SimTable::Play_lucky_penny(const LuckyPenny& penny, const std::function<LuckyPennyResult(int)>& pick) {
    // The pick runs whether or not the table is verbose.
    const LuckyPennyResult result = pick(penny.coin);
    if (verbose_) Trace("  [" + penny.heading + "] " + Flat(result.text));
}

void SimTable::Show_insider_tip(const InsiderTip& tip, const std::function<void()>& computer_trade) {
    if (verbose_) Trace("  [insider tip] seat " + std::to_string(tip.seat) + ", company " + std::to_string(tip.company));
    // Only a computer seat trades on the window's timer; a person's tip waits for his own trade.
    if (tip.computer) computer_trade();
}

CarRaceBets SimTable::Car_race_bets(const CarRaceBetsDialog& dialog) {
    if (verbose_) {
        std::string line = "  [car race bets]";
        for (const CarRaceRow& row : dialog.rows)
            line += " seat " + std::to_string(row.seat) + ": car " + std::to_string(row.car) + " " + row.stake_text + ";";
        Trace(line);
    }
    // An empty answer places no bets for persons.
    return {};  // no person bets: the computers' bets are the engine's
}

void SimTable::Play_car_race(const CarRacePlayback& race) {
    if (verbose_) Trace("  [car race] " + Flat(race.winner_text));
}

bool SimTable::Dice21_decision(const Dice21View& view) {
    // An empty total writes no line, but the computer's decision is still returned.
    if (verbose_ && !view.total_text.empty())
        Trace("  [dice 21] " + view.name + " has " + view.total_text + (view.computer_throws ? ", throws" : ", stops"));
    return view.computer_throws;
}

WinnerAnswer SimTable::Show_winner(const WinnerNotice& notice) {
    winner_shown_ = true;
    // The notice is kept for the caller's report; answering End ends a won game at once.
    winner_ = notice;
    if (verbose_) Trace("  [winner] " + Flat(notice.title) + " " + Flat(notice.text) + " " + Flat(notice.fortune_text));
    return WinnerAnswer::End;
}

void SimTable::Show_report() {
    report_shown_ = true;
    if (verbose_) Trace("  [report] Development of fortune");
}

void SimTable::End_game() {
    // Read back through ended() once Computer_turn returns.
    ended_ = true;
    if (verbose_) Trace("  [the game has ended]");
}

}  // namespace vm::sim
