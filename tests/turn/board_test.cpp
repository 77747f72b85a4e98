// The board: the square table, the landing dispatch, where tokens are drawn
// and what clicks on the board select.
#include <gtest/gtest.h>

#include "turn/board.h"
#include "turn_fixture.h"

namespace vm::testing {
namespace {

// Squares 0, 46 and -1 lie off the board and, like the start square, have kind None and company 0;
// every non-site square also has company 0.
TEST(SquareTable, KindsAndSitesAlongTheBoard) {
    struct Case {
        int square;
        SquareKind kind;
        int company;
    } cases[] = {
        {0, SquareKind::None, 0},           {1, SquareKind::MayorElection, 0}, {2, SquareKind::Site, 1},
        {4, SquareKind::Site, 3},           {5, SquareKind::DiceGame, 0},      {6, SquareKind::Site, 4},
        {9, SquareKind::ChanceCard, 0},     {10, SquareKind::Prison, 0},       {11, SquareKind::InsiderTip, 0},
        {15, SquareKind::Site, 10},         {16, SquareKind::ChanceCard, 0},   {17, SquareKind::Electricity, 0},
        {18, SquareKind::Site, 11},         {22, SquareKind::ShareDividend, 0}, {23, SquareKind::Robbery, 0},
        {24, SquareKind::Vacation, 0},      {25, SquareKind::Site, 15},        {28, SquareKind::SalaryChange, 0},
        {31, SquareKind::Site, 20},         {32, SquareKind::InsiderTip, 0},   {33, SquareKind::LuckyEvent, 0},
        {34, SquareKind::ChanceCard, 0},    {35, SquareKind::Site, 21},        {39, SquareKind::CarRace, 0},
        {40, SquareKind::Water, 0},         {41, SquareKind::Site, 25},        {44, SquareKind::Site, 28},
        {45, SquareKind::BondDrawing, 0},   {46, SquareKind::None, 0},         {-1, SquareKind::None, 0},
    };
    // The square is streamed with each failure because the loop alone would not show which row
    // broke.
    for (const Case& c : cases) {
        EXPECT_EQ(Square_kind(c.square), c.kind) << "square " << c.square;
        EXPECT_EQ(Site_of_square(c.square), c.company) << "square " << c.square;
    }
}

TEST(SquareTable, EachDistrictIsOneRunOfSquares) {
    // Row d holds the first and last square of district d; row 0 is padding so the rows line up
    // with district numbers 1..Districts. For example, district 3 runs over squares 12..15, which
    // must hold companies First_company_of(3) through Last_company_of(3), here 7 through 10.
    const int runs[Districts + 1][2] = {{0, 0}, {2, 4}, {6, 8}, {12, 15}, {18, 21}, {25, 27}, {29, 31}, {35, 38}, {41, 44}};
    for (int d = 1; d <= Districts; ++d) {
        EXPECT_EQ(Site_of_square(runs[d][0]), First_company_of(d)) << "district " << d;
        EXPECT_EQ(Site_of_square(runs[d][1]), Last_company_of(d)) << "district " << d;
    }
    // Square_of_site must invert Site_of_square for every company, so a company found on a square
    // maps back to that same square.
    for (int c = 1; c <= Companies; ++c) EXPECT_EQ(Site_of_square(Square_of_site(c)), c);
}

// The expected value is rebuilt from the square table: a non-site square is never light, and a
// site is light only in districts 1 to 5.
TEST(TokenPicture, LightOnTheFirstFiveDistrictsOnly) {
    for (int q = 1; q <= Squares; ++q) {
        const int c = Site_of_square(q);
        const bool light = c != 0 && District_of(c) <= 5;
        EXPECT_EQ(Light_token(q), light) << "square " << q;
    }
}

// Square q gets the coordinates (100 + q, 200 + q), so an expected token position can be written
// as the square's point plus an offset, as in (130, 230) for square 30.
class BoardTest : public TurnTest {
protected:
    BoardTest() {
        Seat(1, Person, "Anna");
        Seat(2, Computer, "Bert");
        Seat(3, Person, "Cleo");
        Seat(4, Computer, "Dora");
        // Index 0 is filled too, so a lookup of square 0 reads a set value.
        for (int q = 0; q <= Squares; ++q) {
            g.SquareX[q] = static_cast<std::int16_t>(100 + q);
            g.SquareY[q] = static_cast<std::int16_t>(200 + q);
        }
    }
    // Seats that are not listed keep their current square.
    void Stand(std::initializer_list<int> seats, int square) {
        for (int s : seats) g.PlayerSquare[s] = static_cast<std::int16_t>(square);
    }
};

// Seat 3 stands on 29 and is left out. The three others get ranks 0, 1 and 2: upper right (+7,
// -8), upper left (-7, -8) and centred below (0, +8). Square 30 lies in district 6 (squares
// 29..31), so the tokens are not light.
TEST_F(BoardTest, ThreeTokensOnSquare30) {
    Stand({1, 2, 4}, 30);
    g.PlayerSquare[3] = 29;
    const int x = 130, y = 230;
    const std::vector<TokenPlacement> expected = {{1, x + 7, y - 8, false}, {2, x - 7, y - 8, false}, {4, x, y + 8, false}};
    EXPECT_EQ(Token_positions(g, 30), expected);
}

// One token sits on the square's point, two sit side by side, three put the third centred below,
// and four form a 2×2 grid. Up to square 23 the first rank is on the left; on 24 and 45 the x
// offsets are mirrored.
TEST_F(BoardTest, SpreadMirrorsBetweenTheTwoHalvesOfTheBoard) {
    struct Case {
        int square;
        std::vector<int> seats;
        std::vector<std::pair<int, int>> offsets;  // from (X, Y), in seat order
    } cases[] = {
        {12, {3}, {{0, 0}}},
        {12, {1, 3}, {{-7, 0}, {7, 0}}},
        {23, {1, 2, 3}, {{-7, -8}, {7, -8}, {0, 8}}},
        {23, {1, 2, 3, 4}, {{-7, -8}, {7, -8}, {-7, 8}, {7, 8}}},
        {24, {2, 4}, {{7, 0}, {-7, 0}}},
        {45, {1, 2, 3, 4}, {{7, -8}, {-7, -8}, {7, 8}, {-7, 8}}},
    };
    for (const Case& c : cases) {
        // Every seat is first parked on square 1, so tokens left by the previous case do not stay
        // on the square under test.
        for (int s = 1; s <= Seats; ++s) g.PlayerSquare[s] = 1;
        for (int s : c.seats) g.PlayerSquare[s] = static_cast<std::int16_t>(c.square);
        const auto tokens = Token_positions(g, c.square);
        // The size is asserted so the index loop below cannot run past the case's offsets.
        ASSERT_EQ(tokens.size(), c.seats.size()) << "square " << c.square;
        for (std::size_t j = 0; j < tokens.size(); ++j) {
            EXPECT_EQ(tokens[j].seat, c.seats[j]);
            EXPECT_EQ(tokens[j].x, g.SquareX[c.square] + c.offsets[j].first) << "square " << c.square << " rank " << j;
            EXPECT_EQ(tokens[j].y, g.SquareY[c.square] + c.offsets[j].second) << "square " << c.square << " rank " << j;
            // Lightness depends only on the square, so all tokens on one square share it.
            EXPECT_EQ(tokens[j].light, Light_token(c.square));
        }
    }
}

// Seat 1 alone on square 20 is drawn on the point (120, 220) and is light, because square 20 is in
// district 4 (squares 18..21).
TEST_F(BoardTest, ASeatOutOfTheGameTakesNoPlaceOnItsSquare) {
    Stand({1, 2}, 20);
    g.PlayerKind[2] = Out;
    const std::vector<TokenPlacement> alone = {{1, 120, 220, true}};
    EXPECT_EQ(Token_positions(g, 20), alone);
}

// While the moving seat has not reached TargetSquare, only its own token is drawn, on the square's
// point. On arrival every seat on the square is spread, and in prison the view is hidden with no
// tokens.
TEST_F(BoardTest, PositionTokensOnTheWayArrivedAndInPrison) {
    Stand({1, 2}, 20);
    g.TargetSquare = 25;  // seat 1 passes square 20 on its way: drawn alone, not spread
    TokenView passing = Position_tokens(g, 1);
    EXPECT_FALSE(passing.hidden);
    EXPECT_EQ(passing.tokens, (std::vector<TokenPlacement>{{1, 120, 220, true}}));

    g.TargetSquare = 20;
    EXPECT_EQ(Position_tokens(g, 1).tokens.size(), 2u);

    // Square and target are both set to the prison square, so the seat counts as arrived there.
    g.PlayerSquare[1] = g.TargetSquare = PrisonSquare;
    TokenView prison = Position_tokens(g, 1);
    EXPECT_TRUE(prison.hidden);
    EXPECT_TRUE(prison.tokens.empty());
}

// Seat 1 owns company 7, which stands on square 12. Landing there opens no offer, asks no rent,
// shows no message and leaves cash unchanged.
TEST_F(BoardTest, LandingOnOnesOwnSiteOpensNothing) {
    Give_site(7, 1);
    g.PlayerSquare[1] = 12;  // company 7
    engine.options.SoundOn = true;
    const Money cash = g.Cash[1];

    Land_on_square(engine);  // the random script is empty: a draw would throw

    // CurrentCompany is set even though nothing opens.
    EXPECT_EQ(g.CurrentCompany, 7);
    EXPECT_TRUE(table.site_offers.empty());
    EXPECT_TRUE(table.rent_visits.empty());
    EXPECT_TRUE(table.messages.empty());
    EXPECT_EQ(g.Cash[1], cash);
    EXPECT_EQ(table.waits, std::vector<int>{200});  // the last sound may finish
}

// Unlike landing on a site, squares 0 and 46 give no wait even with sound on, and draw no random
// number.
TEST_F(BoardTest, ASquareOffTheBoardLandsOnNothing) {
    engine.options.SoundOn = true;
    const std::size_t drawn = random.draws_taken();
    for (int q : {0, 46}) {
        g.PlayerSquare[1] = static_cast<std::int16_t>(q);
        Land_on_square(engine);
    }
    EXPECT_TRUE(table.waits.empty());
    EXPECT_EQ(random.draws_taken(), drawn);
}

// Seat 2 owns company 7, so seat 1 on square 12 pays a rent visit. The twenty repeated draws cover
// whatever the rent needs.
TEST_F(BoardTest, AnotherSeatsSiteAsksForRentAndAFreeSiteIsOffered) {
    Give_site(7, 2);
    g.PlayerSquare[1] = 12;
    random.repeat(0.5f, 20);  // whatever the rent draws
    Land_on_square(engine);
    EXPECT_EQ(table.rent_visits.size(), 1u);
    EXPECT_TRUE(table.site_offers.empty());

    g.CurrentPlayer = 2;  // a computer seat on a free site: the offer shows its decision
    g.PlayerSquare[2] = 13;
    Land_on_square(engine);
    EXPECT_EQ(table.site_offers.size(), 1u);
    // Square 13 holds company 8, which nobody owns.
    EXPECT_EQ(g.CurrentCompany, 8);
}

// With no window open, any company from 1 to Companies shows its info. The buildings window takes
// only the current seat's sites and is checked first. The companies window takes another seat's
// site in takeover mode and otherwise only the current seat's. Company 0 and company 29, past
// district 8's last company 28, are ignored.
TEST_F(BoardTest, ClicksOnSitesGoToTheOpenWindow) {
    Give_site(1, 1);  // the current seat's
    Give_site(2, 2);  // another seat's
    // company 3 is nobody's
    struct Case {
        BoardWindows w;
        int company;
        SiteClick target;
    } cases[] = {
        {{}, 3, SiteClick::CompanyInfo},
        {{}, 2, SiteClick::CompanyInfo},
        {{true, false, false}, 1, SiteClick::Buildings},
        {{true, false, false}, 2, SiteClick::Ignored},
        {{true, true, true}, 2, SiteClick::Ignored},  // the buildings window comes first
        {{false, true, true}, 2, SiteClick::Companies},
        {{false, true, true}, 1, SiteClick::Ignored},
        {{false, true, true}, 3, SiteClick::Ignored},
        {{false, true, false}, 1, SiteClick::Companies},
        {{false, true, false}, 2, SiteClick::Ignored},
        {{}, 0, SiteClick::Ignored},
        {{}, 29, SiteClick::Ignored},
    };
    // The three window flags are streamed so a failing row can be told apart.
    for (const Case& c : cases)
        EXPECT_EQ(Site_click_target(g, c.company, c.w), c.target)
            << "company " << c.company << " buildings " << c.w.buildings_open << " companies " << c.w.companies_open
            << " takeover " << c.w.companies_takeover_mode;
}

// An ignored click leaves ClickedCompany at its old value and plays nothing; a click that acts
// sets ClickedCompany and plays ClickSound once.
TEST_F(BoardTest, AClickThatActsSoundsAndSetsClickedCompany) {
    engine.options.SoundOn = true;
    g.ClickedCompany = 5;
    EXPECT_EQ(Click_site(engine, 2, BoardWindows{true, false, false}), SiteClick::Ignored);
    EXPECT_EQ(g.ClickedCompany, 5);
    EXPECT_TRUE(table.sounds.empty());

    EXPECT_EQ(Click_site(engine, 2, BoardWindows{}), SiteClick::CompanyInfo);
    EXPECT_EQ(g.ClickedCompany, 2);
    EXPECT_EQ(table.sounds, std::vector<int>{ClickSound});
}

// A token on square 13 selects company 8; a token on the share dividend square selects 0, meaning
// no site.
TEST_F(BoardTest, TokenClicksSelectTheSiteTheTokenStandsOn) {
    g.PlayerSquare[2] = 13;
    g.PlayerSquare[3] = 22;  // the share dividend square
    EXPECT_EQ(Company_of_token(g, 2), 8);
    EXPECT_EQ(Company_of_token(g, 3), 0);
}

// District 3 is companies 7..10. The click answers its last company, 10, only when the buildings
// window is open and the whole district belongs to one seat; once seat 2 owns company 9, it
// answers 0. District 9 is past the last district and answers 0.
TEST_F(BoardTest, ADistrictClickNeedsTheBuildingsWindowAndTheWholeDistrict) {
    for (int c = 7; c <= 10; ++c) Give_site(c, 1);
    EXPECT_EQ(District_click_company(g, 3, true), 10);
    EXPECT_EQ(District_click_company(g, 3, false), 0);
    g.CompanyOwner[9] = 2;
    EXPECT_EQ(District_click_company(g, 3, true), 0);
    EXPECT_EQ(District_click_company(g, 9, true), 0);

    // District 8 is companies 25..28, so a click on it answers 28 and plays ClickSound once.
    for (int c = 25; c <= 28; ++c) Give_site(c, 1);
    engine.options.SoundOn = true;
    EXPECT_EQ(Click_district(engine, 8, true), 28);
    EXPECT_EQ(table.sounds, std::vector<int>{ClickSound});
}

}  // namespace
}  // namespace vm::testing
