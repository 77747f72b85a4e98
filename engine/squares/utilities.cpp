#include "squares/utilities.h"

#include <algorithm>
#include <cstdint>

#include "core/format.h"
#include "engine.h"
#include "squares/events.h"
#include "squares/squares.h"
#include "turn/board.h"
#include "turn/turn_views.h"

namespace vm {

namespace {

bool Valid_seat(const Game& g) { return g.CurrentPlayer >= 1 && g.CurrentPlayer <= Seats; }

// One row of a plant's price list: above the wealth level, the cost factor
// and the rate per building the dialog shows.
struct PlantStep {
    std::int64_t above;
    int factor;
    int shown_rate;
};

constexpr PlantStep WaterSteps[] = {
    {100'000'000'000, 400, 80'000'000}, {10'000'000'000, 50, 10'000'000}, {5'000'000'000, 10, 2'000'000},
    {1'000'000'000, 5, 1'000'000},      {500'000'000, 2, 400'000},
};
constexpr PlantStep WaterBase = {0, 1, 200'000};

constexpr PlantStep PowerSteps[] = {
    {100'000'000'000, 200, 10'000'000}, {10'000'000'000, 50, 2'500'000}, {5'000'000'000, 10, 500'000},
    {1'000'000'000, 5, 250'000},        {500'000'000, 2, 100'000},
};
constexpr PlantStep PowerBase = {0, 1, 50'000};

template <std::size_t N>
PlantStep Plant_step(const Game& g, const PlantStep (&steps)[N], PlantStep base) {
    for (const PlantStep& s : steps)
        if (Wealth_above(g, s.above)) return s;
    return base;
}

// The bill of a plant for the current seat with a drawn rate per building.
Table::UtilityBill Plant_bill(const Game& g, std::int64_t rate, const PlantStep& step, const char* heading,
                              const char* text) {
    const int c = g.CurrentPlayer;
    const std::int64_t buildings = std::max<std::int64_t>(g.BuildingsOwned[c], 0);
    Table::UtilityBill bill;
    bill.heading = heading;
    bill.text = text;
    bill.cost = Money::whole(buildings * rate * step.factor);
    bill.rate_line = "Cost:  ~ " + Format_amount(Money(step.shown_rate)) + "/building";
    bill.payment_line = "Pay " + Format_amount(bill.cost);
    bill.computer = g.PlayerKind[c] == Computer;
    return bill;
}

// Whether any seat still playing sits in prison (the board's prison sign).
bool Anyone_in_prison(const Game& g) {
    for (int s = 1; s <= g.LastSeat && s <= Seats; ++s)
        if (Is_active(g, s) && g.PrisonTurns[s] > 0) return true;
    return false;
}

// The bribed seat leaves prison at once: its prison marker goes, its token
// stands on its square again, and the prison sign stays only while another
// seat still playing is in prison.
void Release_token(Engine& e, int seat) {
    const Game& g = e.game;
    const int square = std::clamp<int>(g.PlayerSquare[seat], 0, Squares);
    TokenMove release;
    release.seat = seat;
    release.square = square;
    release.arrived = true;
    release.tokens.push_back({seat, g.SquareX[square], g.SquareY[square], Light_token(square)});
    release.prison_sign = Anyone_in_prison(g);
    release.prison_marker = false;
    release.front_seat = seat;
    e.table->Move_token(release);
}

// The court's ruling on the plea: draws, sets PrisonTurns, shows the prison
// marks and pays.
Table::CourtVerdict Judge(Engine& e, Table::CourtPlea plea) {
    Game& g = e.game;
    const int c = g.CurrentPlayer;
    const std::string& name = g.PlayerName[c];
    Table::CourtVerdict v;
    v.plea = plea;
    if (plea == Table::CourtPlea::Confess) {
        v.turns = Draw_int(*e.random, 2, 5);
        v.cost = Court_fine(g);
        v.text = name + " must pass\n" + std::to_string(v.turns) + " turns and pay " + Format_amount(v.cost) + ".";
    } else if (e.draw() > 0.9f) {
        v.bribe_failed = true;
        v.turns = Draw_int(*e.random, 4, 8);
        v.text = "Now " + name + " is also accused of trying to bribe the judge!\nYou must pass " +
                 std::to_string(v.turns) + " turns.";
    } else {
        v.cost = Money::whole(std::int64_t{Draw_int(*e.random, 3, 5)} * 100'000 * Travel_factor(g));
        v.text = name + " managed to bribe the judge and avoids prison!\nBut it cost " + Format_amount(v.cost) + ".";
    }
    g.PrisonTurns[c] = static_cast<std::int16_t>(v.turns);
    if (v.turns == 0) Release_token(e, c);
    Charge_seat(e, c, v.cost, 0.35, 0.05);
    return v;
}

}  // namespace

Table::CourtPlea Computer_court_plea(Engine& e) {
    return e.draw() > 0.4f ? Table::CourtPlea::Confess : Table::CourtPlea::Bribe;
}

Money Court_fine(const Game& g) { return Money::whole(std::int64_t{100'000} * Travel_factor(g)); }

std::array<int, 10> Draw_bond_numbers(Engine& e) {
    std::array<int, 10> numbers{};
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        int d;
        do {
            d = Draw_int(*e.random, 1000, 1999);
        } while (std::find(numbers.begin(), numbers.begin() + static_cast<std::ptrdiff_t>(i), d) !=
                 numbers.begin() + static_cast<std::ptrdiff_t>(i));
        numbers[i] = d;
    }
    return numbers;
}

int Winning_bonds(const Game& g, int seat, const std::array<int, 10>& numbers) {
    int count = 0;
    for (int d : numbers) {
        if (d < 1000 || d > 1999) continue;
        for (int loan = 0; loan < BondLoans; ++loan)
            if (g.BondOwner[loan][d - 1000] == seat) ++count;
    }
    return count;
}

// The water plant: a bill for the water of the seat's buildings.
void Water_charge(Engine& e) {
    Game& g = e.game;
    if (!Valid_seat(g)) return;
    e.random->reseed_from_clock();
    const std::int64_t rate = (Draw_int(*e.random, 0, 20) + 10) * std::int64_t{10'000};
    const Table::UtilityBill bill =
        Plant_bill(g, rate, Plant_step(g, WaterSteps, WaterBase), "The water plant",
                   "It's time to pay for your buildings' water consumption!");
    e.table->Show_water_bill(bill);
    Charge_seat(e, g.CurrentPlayer, bill.cost, 0.35, 0.05);
}

// The power plant: a bill for the electricity of the seat's buildings.
void Electricity_charge(Engine& e) {
    Game& g = e.game;
    if (!Valid_seat(g)) return;
    e.random->reseed_from_clock();
    const std::int64_t rate = (Draw_int(*e.random, 0, 10) + 5) * std::int64_t{5'000};
    const Table::UtilityBill bill =
        Plant_bill(g, rate, Plant_step(g, PowerSteps, PowerBase), "The power plant",
                   "It's time to pay for your buildings' electrical consumption!");
    e.table->Show_power_bill(bill);
    Charge_seat(e, g.CurrentPlayer, bill.cost, 0.35, 0.05);
}

// The vacation: one of three trips, paid when the dialog closes.
void Vacation(Engine& e) {
    Game& g = e.game;
    if (!Valid_seat(g)) return;
    const int c = g.CurrentPlayer;
    const int a = static_cast<int>(Round(100.0 * static_cast<double>(e.draw()) + 1));
    Table::VacationTrip trip;
    trip.heading = "Luxurious vacation";
    int base;
    if (a < 50) {
        trip.text = g.PlayerName[c] + " is taking a weekend trip with colleagues after some successful business.";
        base = Draw_int(*e.random, 20, 29);
    } else if (a < 85) {
        trip.text = g.PlayerName[c] + " is going on a luxurious West Indian cruise with friends!";
        base = Draw_int(*e.random, 40, 59);
    } else {
        trip.text = g.PlayerName[c] + " decides to travel a couple of laps around the world with relatives...";
        base = Draw_int(*e.random, 80, 99);
    }
    trip.cost = Money::whole(std::int64_t{base} * 10'000 * Travel_factor(g));
    trip.cost_line = "The trip costs " + Format_amount(trip.cost);
    trip.computer = g.PlayerKind[c] == Computer;
    e.table->Show_vacation(trip);
    Charge_seat(e, c, trip.cost, 0.4, 0.05);
}

// The court: the seat confesses (prison and a fine) or tries a bribe.
void Land_in_prison(Engine& e) {
    Game& g = e.game;
    if (!Valid_seat(g)) return;
    const int c = g.CurrentPlayer;
    Table::CourtHearing hearing;
    hearing.heading = "Vellmark City Court";
    hearing.accusation = g.PlayerName[c] + " is accused of\n" + Accusations[Draw_int(*e.random, 0, 5)];
    hearing.computer = g.PlayerKind[c] == Computer;
    if (hearing.computer) hearing.plea = Computer_court_plea(e);

    bool judged = false;
    Table::CourtVerdict verdict;
    auto judge = [&](Table::CourtPlea plea) {
        if (judged) return verdict;
        judged = true;
        if (plea != Table::CourtPlea::Bribe) plea = Table::CourtPlea::Confess;
        verdict = Judge(e, plea);
        return verdict;
    };
    e.table->Hold_court(hearing, judge);
    // OK stays hidden until a plea was chosen.
    if (!judged) judge(hearing.plea);
}

// The bond drawing: ten series numbers win in every loan; OK pays the holders.
void Bond_drawing(Engine& e) {
    Game& g = e.game;
    if (!Valid_seat(g)) return;
    Table::BondDrawing drawing;
    drawing.heading = "Bond drawing!";
    drawing.text = "Drawings apply to all bond loans. There are 1,000 prizes of $10,000,000 each!";
    drawing.column = "Winners";
    drawing.numbers = Draw_bond_numbers(e);
    for (int s = 1; s <= g.LastSeat && s <= Seats; ++s) {
        if (!Is_active(g, s)) continue;
        Table::BondPrize prize;
        prize.seat = s;
        prize.name = g.PlayerName[s];
        prize.prizes = Winning_bonds(g, s, drawing.numbers);
        prize.total = Money(BondPrizeAmount) * prize.prizes;
        prize.result = prize.prizes > 0 ? Format_amount(prize.total) : "You didn't win!";
        drawing.winners.push_back(prize);
    }
    drawing.computer = g.PlayerKind[g.CurrentPlayer] == Computer;
    e.table->Show_bond_drawing(drawing);
    for (const Table::BondPrize& prize : drawing.winners)
        if (prize.total > Money()) Credit_seat(g, prize.seat, prize.total);
}

}  // namespace vm
