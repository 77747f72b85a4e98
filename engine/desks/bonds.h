// The bonds desk (frmObligationer) and its conditions window
// (frmObligationer_Villkor).
//
// The city has issued 100 bond loans (loan numbers 100..199, loan index
// 0..99), each of 1,000 series (series numbers 1000..1999, series index
// 0..999). A series is the unit of trade: it costs $1,000,000 and the bank
// buys it back at that price at any time; no fee, no price movement, no
// maturity. BondOwner holds the seat of each series (0: the bank's, for sale)
// and Bonds[seat] always equals the number of cells holding that seat: every
// change of the grid here changes Bonds by the same count.
//
// The desk's state (BondDesk) is held by the window while it is open; the
// functions below lay it out, tick series and trade. Nothing here draws.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/money.h"
#include "state/game.h"

namespace vm {

struct Engine;

inline constexpr std::int64_t SeriesPrice = 1'000'000;
inline constexpr const char* CannotAffordBondsText = "You can't afford that many bonds!";
inline constexpr const char* SeriesPriceNote = "One serial of bonds costs $1,000,000.";
inline constexpr const char* BondInterestCaption = "Current bond interest:";
inline constexpr const char* BondHoldingsCaption = "Your bond holdings";
inline constexpr int BondListRows = 10;  // visible rows of each list
inline constexpr int BondListPage = 9;   // rows of a page

// The tick buttons under "Choose several bonds", indexes 1..6.
inline constexpr std::array<int, 7> TickButtonCount = {0, 10, 50, 100, -10, -50, -100};

enum class BondTab { Buy, Sell };  // BondView −1 (at opening) and 0

struct BondDesk {
    int seat = 0;
    BondTab tab = BondTab::Buy;
    // ChosenLoan: row (1-based) of the chosen loan in the loan list; on the
    // buying tab the loan index + 1.
    int chosen_loan = 1;
    // ChosenLoanIndex: loan index 0..99 of the chosen loan; −1 on a selling tab
    // without any loan.
    int chosen_loan_index = 0;
    int marked_series = 1;  // MarkedSeries: row (1-based) of the series list with the marker
    // SeriesChosen: the ticks; on the buying tab by series index, on the
    // selling tab by position among the seat's series of the chosen loan.
    std::array<std::uint8_t, BondSeries> series_chosen{};
    int chosen_count = 0;  // ChosenCount: the 1s in series_chosen
};

// The cells of BondOwner holding `seat`.
int Bond_cells_of(const Game& g, int seat);
// Series indices of `loan_index` held by `seat`, in series order.
std::vector<int> Own_series_of_loan(const Game& g, int seat, int loan_index);
// Loan indices in which `seat` holds a series, in loan order.
std::vector<int> Loans_held(const Game& g, int seat);

// Opens the desk for `seat` on the buying tab (loan 100, marker on row 1).
BondDesk Open_bond_desk(const Game& g, int seat);
// Takes a tab: the ticks are emptied; the buying tab goes back to loan 100
// and row 1; the selling tab recounts the seat's loans and chooses the first.
void Take_bond_tab(const Game& g, BondDesk& desk, BondTab tab);
// A click on loan row `row` (1-based): that loan is chosen, the ticks are
// emptied and the series list and marker go back to row 1.
void Choose_bond_loan(const Game& g, BondDesk& desk, int row);

// The loan list: loan numbers 100..199 on the buying tab; the loans the seat
// holds a series in, on the selling tab.
std::vector<int> Bond_loan_list(const Game& g, const BondDesk& desk);

struct SeriesRow {
    int series_index = 0;
    std::string label;  // blank, loan number, " - ", series number: " 100 - 1000"
    int holder = 0;     // the seat holding it (buying tab: shown as its holding icon), 0 the bank's
    bool tickable = false;
    bool ticked = false;
};
// Rows of the series list: the 1,000 series of the chosen loan on the buying
// tab; the seat's series of the chosen loan on the selling tab.
int Bond_series_count(const Game& g, const BondDesk& desk);
std::vector<SeriesRow> Bond_series_rows(const Game& g, const BondDesk& desk);

// A click on series row `row` (its label or its tick box): the marker moves
// there and the tick toggles (a held series on the buying tab is only marked).
void Click_bond_series(const Game& g, BondDesk& desk, int row);

// Markera_serier: ticks (n > 0) or unticks (n < 0) up to |n| series, visiting
// the rows from the marked one forward and wrapping from the last row to the
// first, until |n| rows have changed or the walk is back at the marked row. On
// the buying tab only the bank's series are ticked. The marker stays. Returns
// the rows changed.
int Markera_serier(const Game& g, BondDesk& desk, int n);

// "Chosen bonds" and "Amount" (Visa_obligationsinfo).
struct ChosenBonds {
    int count = 0;
    Money amount;  // count × 1,000,000
    std::string count_text;   // "###,###,###,###,##0"
    std::string amount_text;  // "$###,###,###,###,##0"
};
ChosenBonds Chosen_bonds(const BondDesk& desk);

// The buy button. Nothing happens when nothing is ticked; refused with
// CannotAffordBondsText when the ticked series cost more than the cash (cash
// equal to the cost buys them). Köp_obligationer then gives every ticked
// series of the chosen loan to the seat, Bonds += their count, Cash −= count ×
// 1,000,000 (NetWorth does not change), refreshes the money panels and empties
// the ticks (the chosen loan and the marker stay). Returns the refusal or "".
std::string Köp_obligationer(Engine& e, BondDesk& desk);

// The sell button: when something is ticked, Sälj_obligationer walks the
// seat's series of the chosen loan in series order and gives each ticked one
// back to the bank; Bonds −= their count, Cash += count × 1,000,000, the money
// panels are refreshed and the selling tab is laid out again (the seat's first
// loan chosen). Returns the series sold.
int Sälj_obligationer(Engine& e, BondDesk& desk);

// One series bought from or sold to the bank, for the computer player's walks
// through the grid: the cell, Bonds and Cash change together. False (nothing
// changed) when the cell is not the bank's (buying) or not the seat's
// (selling), or the cash does not fit.
bool Buy_bond_series(Game& g, int seat, int loan_index, int series_index);
bool Sell_bond_series(Game& g, int seat, int loan_index, int series_index);

// The buying tab's figures: the note and the current bond interest,
// BondRate[RateSlot] to 2 decimals in "##0.00" followed by "%".
struct BondBuyingFigures {
    std::string note = SeriesPriceNote;
    std::string interest_caption = BondInterestCaption;
    std::string interest;
};
BondBuyingFigures Bond_buying_figures(const Game& g);

// The selling tab's figures under "Your bond holdings": "Loan no. " + the
// chosen loan's number with the seat's series in it and their value, and
// "Total" with Bonds and Bonds × 1,000,000.
struct BondSellingFigures {
    std::string loan_caption;  // "Loan no. 123"; empty when the seat holds no bond
    std::string loan_count, loan_value;
    std::string total_caption = "Total";
    std::string total_count, total_value;
};
BondSellingFigures Bond_selling_figures(const Game& g, const BondDesk& desk);

// The conditions window: its title and lines in order (headings included).
inline constexpr const char* BondConditionsTitle = "Vellmark City's bond loans";
std::vector<std::string> Bond_conditions_lines();

}  // namespace vm
