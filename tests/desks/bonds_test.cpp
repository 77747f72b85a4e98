// The bonds desk: ticking series (one by one and several at once), buying and
// selling, the lists of both tabs and their figures.
#include <gtest/gtest.h>

#include <string>

#include "desks/bonds.h"
#include "support/fixture.h"

namespace vm::testing {
namespace {

class BondsDesk : public EngineTest {
protected:
    BondsDesk() {
        g.LastSeat = 2;
        g.PlayerKind = {0, Person, Computer, Out, Out};
        g.PlayerName = {"", "Anna", "Bert", "", ""};
    }
    // Hands series series_index of loan loan_index to a seat and raises that seat's Bonds count by
    // one, so the count and the grid stay in step.
    void Give(int seat, int loan_index, int series_index) {
        g.BondOwner[loan_index][series_index] = static_cast<std::uint8_t>(seat);
        g.Bonds[seat] += Money(1);
    }
    // Turns the desk's zero-based series_chosen flags into one-based row numbers, the numbering
    // Click_bond_series and the row list use.
    std::vector<int> Ticked(const BondDesk& desk) const {
        std::vector<int> rows;
        for (int i = 0; i < BondSeries; ++i)
            if (desk.series_chosen[i]) rows.push_back(i + 1);
        return rows;
    }
    // Every seat's Bonds count must equal the number of its cells in BondOwner. Each trade test
    // checks this after changing ownership.
    void Expect_bonds_match_grid() const {
        for (int s = 1; s <= Seats; ++s) EXPECT_EQ(g.Bonds[s], Money(Bond_cells_of(g, s))) << "seat " << s;
    }
};

TEST_F(BondsDesk, TickingNearTheEndWrapsAndSkipsHeldSeries) {
    for (int s = 960; s < 970; ++s) Give(2, 0, s);  // series 1960..1969 are Bert's
    Give(1, 0, 5);                                    // and 1005 Anna's
    BondDesk desk = Open_bond_desk(g, 1);
    // Row 951 is index 950. A click on a series the bank still holds both marks it and ticks it.
    Click_bond_series(g, desk, 951);  // marks and ticks series 1950
    ASSERT_EQ(desk.chosen_count, 1);
    // Markera_serier ticks onward from the marker and returns how many it ticked. That is 9 rows
    // up to 960, then 30 from 971 to 1000, then 61 of rows 1..62 after wrapping: 100 in all.
    EXPECT_EQ(Markera_serier(g, desk, 100), 100);
    EXPECT_EQ(desk.marked_series, 951);
    EXPECT_EQ(desk.chosen_count, 101);
    const std::vector<int> rows = Ticked(desk);
    // Rows 951..960 and 971..1000 (the held ones skipped), then from row 1 on,
    // past Anna's own series at row 6, up to row 62.
    EXPECT_EQ(rows.front(), 1);
    EXPECT_EQ(rows.back(), 1000);
    EXPECT_EQ(std::count(rows.begin(), rows.end(), 6), 0);
    EXPECT_EQ(std::count(rows.begin(), rows.end(), 961), 0);
    EXPECT_EQ(std::count(rows.begin(), rows.end(), 62), 1);
    EXPECT_EQ(std::count(rows.begin(), rows.end(), 63), 0);
    const ChosenBonds chosen = Chosen_bonds(desk);
    EXPECT_EQ(chosen.count_text, "101");
    // Each series is worth $1,000,000, so 101 ticked series show $101,000,000.
    EXPECT_EQ(chosen.amount_text, "$101,000,000");

    // Unticking walks the same way from the marker.
    EXPECT_EQ(Markera_serier(g, desk, -10), 10);
    // The negative count unticks rows 951..960 starting at the marker, so row 971 (index 970)
    // stays ticked.
    EXPECT_EQ(desk.chosen_count, 91);
    EXPECT_FALSE(desk.series_chosen[950]);
    EXPECT_FALSE(desk.series_chosen[959]);
    EXPECT_TRUE(desk.series_chosen[970]);
    EXPECT_EQ(Markera_serier(g, desk, -100), 91);  // stops back at the marker
    EXPECT_EQ(desk.chosen_count, 0);
}

TEST_F(BondsDesk, ALoanHeldWholeTicksNothing) {
    for (int s = 0; s < BondSeries; ++s) Give(2, 3, s);
    BondDesk desk = Open_bond_desk(g, 1);
    // Choose_bond_loan takes the loan's one-based place in the list, so place 4 is loan index 3,
    // loan 103.
    Choose_bond_loan(g, desk, 4);
    EXPECT_EQ(desk.chosen_loan_index, 3);
    EXPECT_EQ(Markera_serier(g, desk, 10), 0);
    EXPECT_EQ(desk.chosen_count, 0);
    Click_bond_series(g, desk, 7);  // a held series is only marked
    EXPECT_EQ(desk.marked_series, 7);
    EXPECT_EQ(desk.chosen_count, 0);
    const std::vector<SeriesRow> rows = Bond_series_rows(g, desk);
    ASSERT_EQ(rows.size(), 1000u);
    // A label joins the loan number, 100 + index, with the series number, 1000 + index.
    EXPECT_EQ(rows[6].label, " 103 - 1006");
    EXPECT_EQ(rows[6].holder, 2);
    EXPECT_FALSE(rows[6].tickable);
}

TEST_F(BondsDesk, CashBuysAsManySeriesAsItCovers) {
    g.Cash[1] = Money(3'000'000);
    BondDesk desk = Open_bond_desk(g, 1);
    Markera_serier(g, desk, 10);
    Markera_serier(g, desk, -6);  // four ticked: rows 7..10
    ASSERT_EQ(desk.chosen_count, 4);
    // Four series cost 4,000,000 against 3,000,000 of cash, and the purchase is all or nothing.
    EXPECT_EQ(Köp_obligationer(engine, desk), "You can't afford that many bonds!");
    EXPECT_EQ(g.Bonds[1], Money(0));
    EXPECT_EQ(g.Cash[1], Money(3'000'000));
    EXPECT_EQ(desk.chosen_count, 4);  // the ticks stay after a refusal

    Click_bond_series(g, desk, 10);  // untick one
    EXPECT_EQ(Köp_obligationer(engine, desk), "");
    // Three series were bought. Bonds counts series, and cash falls by 1,000,000 for each; rows
    // 7..9 are series indices 6..8.
    EXPECT_EQ(g.Bonds[1], Money(3));
    EXPECT_EQ(g.Cash[1], Money(0));
    EXPECT_EQ(g.BondOwner[0][6], 1);
    EXPECT_EQ(g.BondOwner[0][8], 1);
    EXPECT_EQ(g.BondOwner[0][9], 0);
    EXPECT_EQ(desk.chosen_count, 0);
    EXPECT_EQ(table.money_refreshes, 1);
    Expect_bonds_match_grid();

    EXPECT_EQ(Köp_obligationer(engine, desk), "");  // nothing ticked: nothing happens
    EXPECT_EQ(table.money_refreshes, 1);
}

TEST_F(BondsDesk, SellingTabListsOwnLoansAndSeries) {
    Give(1, 2, 10);
    Give(1, 2, 500);
    Give(1, 7, 999);
    Give(2, 4, 0);
    BondDesk desk = Open_bond_desk(g, 1);
    Take_bond_tab(g, desk, BondTab::Sell);
    // The selling list holds only loans in which the seat owns a series, in order. Bert's loan 104
    // is left out, and the first entry is chosen.
    EXPECT_EQ(Bond_loan_list(g, desk), (std::vector<int>{102, 107}));
    EXPECT_EQ(desk.chosen_loan_index, 2);
    const std::vector<SeriesRow> rows = Bond_series_rows(g, desk);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].label, " 102 - 1010");
    EXPECT_EQ(rows[1].label, " 102 - 1500");
    // Loan figures count the chosen loan's own series; the totals count the seat's series over all
    // loans, each at 1,000,000.
    const BondSellingFigures f = Bond_selling_figures(g, desk);
    EXPECT_EQ(f.loan_caption, "Loan no. 102");
    EXPECT_EQ(f.loan_count, "2");
    EXPECT_EQ(f.loan_value, "$2,000,000");
    EXPECT_EQ(f.total_count, "3");
    EXPECT_EQ(f.total_value, "$3,000,000");
}

TEST_F(BondsDesk, SellingEmptiesLoansAndKeepsBondsEqualToTheGrid) {
    g.Cash[1] = Money(10'000'000);
    BondDesk desk = Open_bond_desk(g, 1);
    Choose_bond_loan(g, desk, 6);  // loan 105
    Click_bond_series(g, desk, 999);
    Markera_serier(g, desk, 2);  // rows 999, 1000 and 1 (wrapped)
    ASSERT_EQ(Köp_obligationer(engine, desk), "");
    Choose_bond_loan(g, desk, 9);  // loan 108
    // Place 9 in the buying list is loan 108.
    Markera_serier(g, desk, 1);
    ASSERT_EQ(Köp_obligationer(engine, desk), "");
    EXPECT_EQ(g.Bonds[1], Money(4));
    EXPECT_EQ(g.BondOwner[5][0], 1);
    EXPECT_EQ(g.BondOwner[5][998], 1);
    EXPECT_EQ(g.BondOwner[5][999], 1);
    Expect_bonds_match_grid();

    Take_bond_tab(g, desk, BondTab::Sell);
    EXPECT_EQ(Bond_loan_list(g, desk), (std::vector<int>{105, 108}));
    // Sell the second of loan 105's three series (series 1998).
    Click_bond_series(g, desk, 2);
    // In the selling tab a clicked row counts within the seat's own series of the loan, not the
    // full thousand. Sälj_obligationer returns the number sold and credits 1,000,000 each, taking
    // cash from 6,000,000 to 7,000,000.
    EXPECT_EQ(Sälj_obligationer(engine, desk), 1);
    EXPECT_EQ(g.BondOwner[5][998], 0);
    EXPECT_EQ(g.Cash[1], Money(7'000'000));
    EXPECT_EQ(desk.chosen_count, 0);
    Expect_bonds_match_grid();

    // Sell all of loan 105: the loan leaves the list.
    Markera_serier(g, desk, 100);
    // Asking for 100 ticks only the two series the seat still holds in loan 105.
    EXPECT_EQ(Sälj_obligationer(engine, desk), 2);
    EXPECT_EQ(Bond_loan_list(g, desk), (std::vector<int>{108}));
    // With loan 105 gone, the remaining loan, index 8, becomes the chosen one.
    EXPECT_EQ(desk.chosen_loan_index, 8);
    Expect_bonds_match_grid();

    Markera_serier(g, desk, 10);
    EXPECT_EQ(Sälj_obligationer(engine, desk), 1);
    EXPECT_TRUE(Bond_loan_list(g, desk).empty());
    EXPECT_TRUE(Bond_series_rows(g, desk).empty());
    const BondSellingFigures f = Bond_selling_figures(g, desk);
    EXPECT_EQ(f.loan_caption, "");
    EXPECT_EQ(f.total_count, "0");
    EXPECT_EQ(f.total_value, "$0");
    // With all four sold back, cash returns to the starting 10,000,000.
    EXPECT_EQ(g.Cash[1], Money(10'000'000));
    // With nothing ticked and no loans left, nothing is sold.
    EXPECT_EQ(Sälj_obligationer(engine, desk), 0);
    Expect_bonds_match_grid();
}

TEST_F(BondsDesk, SingleSeriesTradesKeepBondsEqualToTheGrid) {
    g.Cash[2] = Money(2'000'000);
    // Buy_bond_series works on zero-based loan and series indices without a desk; loan 99, series
    // 999 is the last cell.
    EXPECT_TRUE(Buy_bond_series(g, 2, 99, 999));
    EXPECT_FALSE(Buy_bond_series(g, 1, 99, 999));  // no longer the bank's
    EXPECT_FALSE(Sell_bond_series(g, 1, 99, 999));  // not Anna's
    EXPECT_FALSE(Buy_bond_series(g, 2, 100, 0));    // no such loan
    EXPECT_EQ(g.Cash[2], Money(1'000'000));
    Expect_bonds_match_grid();
    EXPECT_TRUE(Sell_bond_series(g, 2, 99, 999));
    EXPECT_EQ(g.Cash[2], Money(2'000'000));
    EXPECT_EQ(g.Bonds[2], Money(0));
    Expect_bonds_match_grid();
}

TEST_F(BondsDesk, BuyingTabShowsTheBondInterest) {
    g.RateSlot = 7;
    g.BondRate[7] = 3.456f;
    const BondBuyingFigures f = Bond_buying_figures(g);
    EXPECT_EQ(f.note, "One serial of bonds costs $1,000,000.");
    // The bond rate of the current slot is shown to two decimals, so 3.456 appears as 3.46.
    EXPECT_EQ(f.interest, "3.46%");
    const std::vector<int> loans = Bond_loan_list(g, Open_bond_desk(g, 1));
    ASSERT_EQ(loans.size(), 100u);
    EXPECT_EQ(loans.front(), 100);
    // The buying list offers all 100 loans, numbered 100 to 199.
    EXPECT_EQ(loans.back(), 199);
}

}  // namespace
}  // namespace vm::testing
