/*
 * Runs the bond desk: BondDesk holds the open tab, the chosen loan as list row and grid index, the
 * marked row and one tick per series row, and these functions read or update it against Game's
 * BondOwner grid, whose cell for loan × series holds the owning seat or 0 for the bank. Opening or
 * switching a tab, choosing a loan and each completed purchase or sale clear the ticks; clicks and
 * Markera_serier set them. Köp_obligationer and Sälj_obligationer move the ticked series, change
 * Bonds by the series count and Cash by their value, and call Mark_bond_loan_written for the
 * changed loan; Buy_bond_series and Sell_bond_series do this for one cell without a desk.
 */
#include "desks/bonds.h"

#include <algorithm>

#include "core/format.h"
#include "engine.h"

namespace vm {

namespace {

bool Valid_seat(int s) { return s >= 1 && s <= Seats; }
bool Valid_loan(int i) { return i >= 0 && i < BondLoans; }
bool Valid_series(int i) { return i >= 0 && i < BondSeries; }

// Money::whole throws MoneyOverflow when the value is out of range.
Money Series_value(std::int64_t count) { return Money::whole(count * SeriesPrice); }

void Empty_ticks(BondDesk& desk) {
    desk.series_chosen.fill(0);
    desk.chosen_count = 0;
}

void Recount(BondDesk& desk) {
    // Counts every position set to 1, whatever the current number of rows.
    desk.chosen_count = static_cast<int>(std::count(desk.series_chosen.begin(), desk.series_chosen.end(), 1));
}

// Ändra_scrollbar_sälj for both lists: the seat's loans are recounted and the first one chosen.
void Lay_out_selling_tab(const Game& g, BondDesk& desk) {
    const std::vector<int> loans = Loans_held(g, desk.seat);
    desk.chosen_loan = 1;
    // With no loan held the index is −1, which every Valid_loan check treats as no loan, so the
    // series list comes out empty.
    desk.chosen_loan_index = loans.empty() ? -1 : loans.front();
    desk.marked_series = 1;
    Empty_ticks(desk);
}

// The series index of row `row` (1-based) of the series list; −1 when there is no such row.
int Series_at_row(const Game& g, const BondDesk& desk, int row) {
    if (!Valid_loan(desk.chosen_loan_index) || row < 1) return -1;
    // Buying lists every series in order, so row r is series r − 1; selling lists only the seat's
    // own series of the loan, in ascending order.
    if (desk.tab == BondTab::Buy) return row <= BondSeries ? row - 1 : -1;
    const std::vector<int> own = Own_series_of_loan(g, desk.seat, desk.chosen_loan_index);
    return row <= static_cast<int>(own.size()) ? own[row - 1] : -1;
}

// Whether row `row` (1-based) may carry a tick: on the buying tab only the bank's series.
bool Tickable(const Game& g, const BondDesk& desk, int row) {
    const int series = Series_at_row(g, desk, row);
    if (series < 0) return false;
    return desk.tab == BondTab::Sell || g.BondOwner[desk.chosen_loan_index][series] == 0;
}

}  // namespace

int Bond_cells_of(const Game& g, int seat) {
    int n = 0;
    // Counts, across all loans, the cells that hold the seat number.
    for (const auto& loan : g.BondOwner)
        n += static_cast<int>(std::count(loan.begin(), loan.end(), static_cast<std::uint8_t>(seat)));
    return n;
}

std::vector<int> Own_series_of_loan(const Game& g, int seat, int loan_index) {
    std::vector<int> own;
    if (!Valid_seat(seat) || !Valid_loan(loan_index)) return own;
    for (int s = 0; s < BondSeries; ++s)
        if (g.BondOwner[loan_index][s] == seat) own.push_back(s);
    return own;
}

std::vector<int> Loans_held(const Game& g, int seat) {
    std::vector<int> loans;
    if (!Valid_seat(seat)) return loans;
    for (int l = 0; l < BondLoans; ++l) {
        const auto& cells = g.BondOwner[l];
        // A loan is listed once if any of its series belongs to the seat; loans come out in
        // ascending index.
        if (std::find(cells.begin(), cells.end(), static_cast<std::uint8_t>(seat)) != cells.end()) loans.push_back(l);
    }
    return loans;
}

BondDesk Open_bond_desk(const Game& g, int seat) {
    BondDesk desk;
    desk.seat = seat;
    // A new desk starts on the buying tab with the first loan, index 0, chosen.
    Take_bond_tab(g, desk, BondTab::Buy);
    return desk;
}

void Take_bond_tab(const Game& g, BondDesk& desk, BondTab tab) {
    desk.tab = tab;
    if (tab == BondTab::Sell) {
        Lay_out_selling_tab(g, desk);
        return;
    }
    desk.chosen_loan = 1;
    // On the buying tab every loan is listed, so row 1 is always index 0.
    desk.chosen_loan_index = 0;
    desk.marked_series = 1;
    Empty_ticks(desk);
}

void Choose_bond_loan(const Game& g, BondDesk& desk, int row) {
    const std::vector<int> loans = Bond_loan_list(g, desk);
    if (row < 1 || row > static_cast<int>(loans.size())) return;
    desk.chosen_loan = row;
    // The list holds loan numbers, index + 100: row 3 on the buying tab is 102, index 2.
    desk.chosen_loan_index = loans[row - 1] - 100;
    desk.marked_series = 1;
    Empty_ticks(desk);
}

std::vector<int> Bond_loan_list(const Game& g, const BondDesk& desk) {
    std::vector<int> numbers;
    if (desk.tab == BondTab::Buy) {
        for (int l = 0; l < BondLoans; ++l) numbers.push_back(l + 100);
    } else {
        for (int l : Loans_held(g, desk.seat)) numbers.push_back(l + 100);
    }
    return numbers;
}

int Bond_series_count(const Game& g, const BondDesk& desk) {
    // Index −1 (no loan held) gives no rows.
    if (!Valid_loan(desk.chosen_loan_index)) return 0;
    if (desk.tab == BondTab::Buy) return BondSeries;
    return static_cast<int>(Own_series_of_loan(g, desk.seat, desk.chosen_loan_index).size());
}

std::vector<SeriesRow> Bond_series_rows(const Game& g, const BondDesk& desk) {
    std::vector<SeriesRow> rows;
    if (!Valid_loan(desk.chosen_loan_index)) return rows;
    const int loan = desk.chosen_loan_index;
    // Labels read " 105 - 1007" for loan index 5 and series index 7.
    const std::string prefix = " " + std::to_string(loan + 100) + " - ";
    auto add = [&](int series, int position) {
        SeriesRow row;
        row.series_index = series;
        row.label = prefix + std::to_string(series + 1000);
        row.holder = g.BondOwner[loan][series];
        // A tick shows only on a tickable row and is read by list position, not series index, so
        // on the selling tab the i-th own series uses tick i.
        row.tickable = desk.tab == BondTab::Sell || row.holder == 0;
        row.ticked = row.tickable && desk.series_chosen[position] == 1;
        rows.push_back(std::move(row));
    };
    if (desk.tab == BondTab::Buy) {
        for (int s = 0; s < BondSeries; ++s) add(s, s);
    } else {
        const std::vector<int> own = Own_series_of_loan(g, desk.seat, loan);
        for (std::size_t i = 0; i < own.size(); ++i) add(own[i], static_cast<int>(i));
    }
    return rows;
}

void Click_bond_series(const Game& g, BondDesk& desk, int row) {
    // A row beyond the list is ignored; an owned row on the buying tab is still marked but keeps
    // its tick.
    if (Series_at_row(g, desk, row) < 0) return;
    desk.marked_series = row;
    if (Tickable(g, desk, row)) desk.series_chosen[row - 1] ^= 1;
    Recount(desk);
}

int Markera_serier(const Game& g, BondDesk& desk, int n) {
    const int rows = Bond_series_count(g, desk);
    // n > 0 ticks up to n unticked rows, n < 0 clears up to −n ticked rows, starting at the marked
    // row and wrapping past the last.
    if (n == 0 || rows == 0) return 0;
    const int want = n > 0 ? n : -n;
    const std::uint8_t from = n > 0 ? 0 : 1;
    const std::uint8_t to = n > 0 ? 1 : 0;
    const int start = std::clamp(desk.marked_series, 1, rows);
    // The grid of the chosen loan, read once: on the buying tab only the bank's series take a tick.
    const auto& cells = g.BondOwner[desk.chosen_loan_index];
    int changed = 0;
    for (int i = 0; i < rows && changed < want; ++i) {
        // With 10 rows, marked row 8 and n = 3, positions 7, 8 and 9 are tried first, then 0
        // onward if any of them was skipped.
        const int position = (start - 1 + i) % rows;  // 0-based row
        if (desk.series_chosen[position] != from) continue;
        // On the buying tab a position equals its series index, so cells[position] is that series'
        // owner.
        if (to == 1 && desk.tab == BondTab::Buy && cells[position] != 0) continue;
        desk.series_chosen[position] = to;
        ++changed;
    }
    Recount(desk);
    // May be fewer than asked when too few rows qualify.
    return changed;
}

ChosenBonds Chosen_bonds(const BondDesk& desk) {
    ChosenBonds c;
    c.count = desk.chosen_count;
    // The count is formatted through Money as a whole number.
    c.amount = Series_value(c.count);
    c.count_text = Format_count(Money(c.count));
    c.amount_text = Format_amount(c.amount);
    return c;
}

std::string Köp_obligationer(Engine& e, BondDesk& desk) {
    Game& g = e.game;
    if (desk.tab != BondTab::Buy || !Valid_seat(desk.seat) || !Valid_loan(desk.chosen_loan_index)) return {};
    auto& cells = g.BondOwner[desk.chosen_loan_index];
    // Only series still the bank's can be bought.
    int count = 0;
    for (int s = 0; s < BondSeries; ++s)
        if (desk.series_chosen[s] == 1 && cells[s] == 0) ++count;
    if (count <= 0) return {};
    const Money cost = Series_value(count);
    // Refused before any cell changes; a refusal keeps the ticks.
    if (cost > g.Cash[desk.seat]) return CannotAffordBondsText;

    for (int s = 0; s < BondSeries; ++s)
        if (desk.series_chosen[s] == 1 && cells[s] == 0) cells[s] = static_cast<std::uint8_t>(desk.seat);
    Mark_bond_loan_written(g, desk.chosen_loan_index);
    // Bonds holds a count of series as a whole Money amount, one per series bought.
    g.Bonds[desk.seat] += Money(count);
    // No overflow guard is needed: the cost is positive and at most Cash.
    g.Cash[desk.seat] -= cost;
    e.table->Show_player_money();
    // Ticks are cleared after a purchase; the loan stays chosen.
    Empty_ticks(desk);
    return {};
}

int Sälj_obligationer(Engine& e, BondDesk& desk) {
    Game& g = e.game;
    if (desk.tab != BondTab::Sell || !Valid_seat(desk.seat) || !Valid_loan(desk.chosen_loan_index)) return 0;
    // chosen_count only gates the sale; what is sold is counted from the ticks at positions of the
    // seat's own series.
    if (desk.chosen_count <= 0) return 0;
    auto& cells = g.BondOwner[desk.chosen_loan_index];
    const std::vector<int> own = Own_series_of_loan(g, desk.seat, desk.chosen_loan_index);
    int count = 0;
    for (std::size_t i = 0; i < own.size(); ++i)
        if (desk.series_chosen[i] == 1) ++count;
    if (count == 0) return 0;
    Money cash;
    // The new cash is worked out before any cell changes, so an overflow sells nothing and returns
    // 0.
    if (!Resume_next([&] { cash = g.Cash[desk.seat] + Series_value(count); })) return 0;

    for (std::size_t i = 0; i < own.size(); ++i)
        if (desk.series_chosen[i] == 1) cells[own[i]] = 0;
    Mark_bond_loan_written(g, desk.chosen_loan_index);
    g.Bonds[desk.seat] -= Money(count);
    g.Cash[desk.seat] = cash;
    e.table->Show_player_money();
    // Laid out afresh because the loan may no longer be held, which changes the loan list; the
    // choice goes back to row 1.
    Lay_out_selling_tab(g, desk);
    return count;
}

bool Buy_bond_series(Game& g, int seat, int loan_index, int series_index) {
    if (!Valid_seat(seat) || !Valid_loan(loan_index) || !Valid_series(series_index)) return false;
    std::uint8_t& cell = g.BondOwner[loan_index][series_index];
    // Only a cell still held by the bank can be bought.
    if (cell != 0) return false;
    Money cash;
    // Cash is worked out first, so an overflow leaves the cell with the bank and every figure as
    // it was.
    if (!Resume_next([&] { cash = g.Cash[seat] - Series_value(1); })) return false;
    cell = static_cast<std::uint8_t>(seat);
    Mark_bond_loan_written(g, loan_index);
    g.Bonds[seat] += Money(1);
    g.Cash[seat] = cash;
    return true;
}

bool Sell_bond_series(Game& g, int seat, int loan_index, int series_index) {
    if (!Valid_seat(seat) || !Valid_loan(loan_index) || !Valid_series(series_index)) return false;
    std::uint8_t& cell = g.BondOwner[loan_index][series_index];
    // Only a cell held by this seat can be sold.
    if (cell != seat) return false;
    Money cash;
    if (!Resume_next([&] { cash = g.Cash[seat] + Series_value(1); })) return false;
    cell = 0;
    Mark_bond_loan_written(g, loan_index);
    g.Bonds[seat] -= Money(1);
    g.Cash[seat] = cash;
    return true;
}

BondBuyingFigures Bond_buying_figures(const Game& g) {
    BondBuyingFigures f;
    // An out-of-range RateSlot falls back to the nearest slot instead of indexing past BondRate.
    const int slot = std::clamp<int>(g.RateSlot, 0, RateSlots - 1);
    f.interest = Format(Round(static_cast<double>(g.BondRate[slot]), 2), "##0.00") + "%";
    return f;
}

BondSellingFigures Bond_selling_figures(const Game& g, const BondDesk& desk) {
    BondSellingFigures f;
    int in_loan = 0;
    // With no loan chosen the caption stays empty and the loan figures show 0.
    if (Valid_loan(desk.chosen_loan_index)) {
        f.loan_caption = "Loan no. " + std::to_string(desk.chosen_loan_index + 100);
        in_loan = static_cast<int>(Own_series_of_loan(g, desk.seat, desk.chosen_loan_index).size());
    }
    f.loan_count = Format_count(Money(in_loan));
    f.loan_value = Format_amount(Series_value(in_loan));
    const Money bonds = Valid_seat(desk.seat) ? g.Bonds[desk.seat] : Money();
    f.total_count = Format_count(bonds);
    Money value;
    // Bonds counts series as whole Money, so multiplying by SeriesPrice gives their value; an
    // overflow shows 0.
    Resume_next([&] { value = bonds * SeriesPrice; });
    f.total_value = Format_amount(value);
    return f;
}

std::vector<std::string> Bond_conditions_lines() {
    // The conditions window's lines in display order, title first.
    return {
        BondConditionsTitle,
        "Full conditions",
        "List",
        "* The value of 1 bond is $1,000.",
        "* 1,000 bonds per serial.",
        "* 1,000 series in each bond loan (series no. 1,000-1,999).",
        "* 100 bond loans (loan no. 100-199).",
        "* Total number of bonds:",
        " 1,000 x 1,000 x 100 = 100 million bonds.",
        "* Total value of all bonds:",
        " 100 million x $1,000 = $100,000 million.",
        "Price list",
        "10% of the total bond value is drawn in prizes at every draw.",
        "Prizes per bond loan and drawing:",
        "10 prizes of $10 million each ($100 million).",
        "Total prize pot per drawing:",
        " 100 x $100 million = $10,000 million.",
        "(10% of the total bond value)",
        "Interest",
        "The interest on bonds is calculated after every turn, but first paid after passing the Vellmark Bank.",
        "Trading",
        "Bonds are traded in complete series and cost $1 million each (thus 1 bond costs $1,000 and each serial "
        "consists of 1,000 bonds). You can sell your bonds to the Vellmark Bank at any time and get all your money "
        "in return.",
    };
}

}  // namespace vm
