// The share-dividend square.
#include <gtest/gtest.h>

#include <string>

#include "market/dividend.h"
#include "squares/squares.h"
#include "support/fixture.h"

namespace vm::testing {
namespace {

// The draw that makes Draw_for choose company c out of 1 to Companies.
float Company(int c) { return Draw_for(c, 1, Companies); }

// Three seats: Anna and Carl persons, Bert a computer; company 7 "Harbour
// Bank" costs 60.
class ShareDividendSquare : public EngineTest {
protected:
    // Index 0 of the per-seat arrays is unused and seat 4 is Out; every company gets a name so a
    // notice can name whichever one is drawn.
    ShareDividendSquare() {
        g.LastSeat = 3;
        g.PlayerCount = 3;
        g.PlayerKind = {0, Person, Computer, Person, Out};
        g.PlayerName = {"", "Anna", "Bert", "Carl", ""};
        g.CurrentPlayer = 2;
        for (int c = 1; c <= Companies; ++c) g.CompanyName[c] = "Co" + std::to_string(c);
        g.CompanyName[7] = "Harbour Bank";
        g.SharePrice[7] = Money(60);
        for (int s = 1; s <= 3; ++s) g.Cash[s] = g.NetWorth[s] = Money(1000);
    }
};

// With nobody holding shares, all six tries are drawn and miss; the notice's lines stay empty and
// no cash moves.
TEST_F(ShareDividendSquare, WithoutHoldersThereIsNoDividend) {
    for (int c : {1, 2, 3, 4, 5, 6}) random.push(Company(c));
    Share_dividend_square(engine);
    EXPECT_EQ(random.remaining(), 0u);
    ASSERT_EQ(table.dividends.size(), 1u);
    const DividendNotice& n = table.dividends[0];
    EXPECT_EQ(n.title, "No dividend!");
    EXPECT_EQ(n.heading, "\nThis time, there will be\nno share dividend.");
    for (const std::string& line : n.lines) EXPECT_EQ(line, "");
    for (int s = 1; s <= 3; ++s) EXPECT_EQ(g.Cash[s], Money(1000)) << s;
}

// Holding company 7 does not help when none of the six tries draws it.
TEST_F(ShareDividendSquare, SixTriesMissingTheHeldCompanyPayNothing) {
    g.SharesHeld[1][7] = Money(3);
    for (int c : {1, 2, 3, 4, 5, 6}) random.push(Company(c));
    Share_dividend_square(engine);
    EXPECT_EQ(random.remaining(), 0u);
    EXPECT_EQ(table.dividends.at(0).title, "No dividend!");
    EXPECT_EQ(g.Cash[1], Money(1000));
}

// Company 4 is drawn but held by nobody, so the next try picks 7; the 0.5 is the draw for the
// dividend's variable part.
TEST_F(ShareDividendSquare, TheHeldCompanyPaysEveryHolderWholeDollars) {
    g.SharesHeld[1][7] = Money(3);
    g.SharesHeld[3][7] = Money(1000);
    g.SharesHeld[2][9] = Money(50);  // another company's holders get nothing
    // Company 4 is held by nobody; 7 is found on the second try.
    random.push({Company(4), Company(7), 0.5f});
    Share_dividend_square(engine);
    EXPECT_EQ(random.remaining(), 0u);

    // D = Int(60 × 5/100) + Int(0.5 × 60 × 10/100 + 1) = 3 + 4 = 7 per share.
    ASSERT_EQ(table.dividends.size(), 1u);
    const DividendNotice& n = table.dividends[0];
    EXPECT_EQ(n.title, "Share dividend!");
    EXPECT_EQ(n.heading,
              "Harbour Bank (7) has decided to offer a share dividend! Each shareholder is offered $7 per share.");
    // The lines list only holders of the paying company, in seat order from index 1: Anna's 3
    // shares get $21, Carl's 1,000 get $7,000, and Bert is left out.
    EXPECT_EQ(n.lines[1], "Anna is offered: $21");
    EXPECT_EQ(n.lines[2], "Carl is offered: $7,000");
    EXPECT_EQ(n.lines[3], "");
    EXPECT_EQ(n.lines[4], "");
    EXPECT_EQ(g.Cash[1], Money(1021));
    EXPECT_EQ(g.NetWorth[1], Money(1021));
    EXPECT_EQ(g.Cash[2], Money(1000));
    EXPECT_EQ(g.Cash[3], Money(8000));
    EXPECT_EQ(g.NetWorth[3], Money(8000));
}

// 2.3 shares at $4 is $9.20, and only the whole $9 is paid.
TEST_F(ShareDividendSquare, FractionsOfADollarAreNotPaid) {
    g.SharesHeld[1][7] = Money::from_raw(23'000);  // 2.3 shares
    random.push({Company(7), 0.0f});              // D = 3 + 1 = 4
    Share_dividend_square(engine);
    EXPECT_EQ(table.dividends.at(0).lines[1], "Anna is offered: $9");
    EXPECT_EQ(g.Cash[1], Money(1009));
}

}  // namespace
}  // namespace vm::testing
