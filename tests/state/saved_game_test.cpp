// Saved games: the text form, the layout, the reader's checks, the file names
// and the crash-safe save.
#include "state/saved_game.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/random.h"
#include "engine.h"
#include "market/rates_step.h"
#include "market/stock_market.h"
#include "records/log_file.h"
#include "state/item_reader.h"
#include "state/setup_game_type.h"
#include "state/setup_players.h"
#include "support/fixture.h"

namespace vm {
namespace {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------
// Where the sections of a saved game begin (line numbers from 1).

constexpr int SeatBlockLines = 22 + Companies * 8;
constexpr int SeatsLine = 12;
constexpr int CompaniesLine = SeatsLine + Seats * SeatBlockLines;
// Each company takes 15 lines, the 15 per-company items that File_items lists from MainBuildings
// to PriceChange.
constexpr int DistrictsLine = CompaniesLine + Companies * 15;
// Each district takes 24 lines: its type name, then 4 rows of cost, fee, type, maximum and count
// built, plus 3 infrastructure costs.
constexpr int ChecksLine = DistrictsLine + Districts * 24;
// One check value per seat, each derived from that seat's cash (see Check_value below).
constexpr int MarketLine = ChecksLine + Seats;
constexpr int TurnCountLine = MarketLine + 2;
constexpr int ExchangeLine = TurnCountLine + 1;
constexpr int PricesLine = ExchangeLine + 2 * PriceSlots;
// Prices run company by company, PriceSlots per company, so an offset of PriceSlots·9 + 7 reaches
// company 10, slot 7.
constexpr int BondsLine = PricesLine + Companies * PriceSlots;
// At setup each seat has one history entry, on one line.
constexpr int HistoryLine = BondsLine + BondLoans * BondSeries;
// After setup: one history entry per seat and RateSlot 0.
constexpr int RateSlotLine = HistoryLine + Seats;
// The rate slot and the interest trend come before the ring rows.
constexpr int RingsLine = RateSlotLine + 2;
// With RateSlot 0 only slot 0's six ring items are written: cash, loan and bond rate, then site
// price, construction and consumer price index.
constexpr int NewsTopLine = RingsLine + 6;
// The number of lines in a saved game right after setup: the news-top line plus 30 queue entries
// of six items each.
constexpr int SetupGameLines = NewsTopLine + 6 * 30;

// Line of item 1..22 of a seat's block.
constexpr int Seat_line(int seat, int item) { return SeatsLine + (seat - 1) * SeatBlockLines + item - 1; }

// The lines of a saved game; every line must end with CR LF.
std::vector<std::string> Lines(const std::string& text) {
    // Splits only on CR LF, so a lone LF stays inside a line. Text after the last CR LF fails the
    // test and is not returned, and an empty text gives no lines.
    std::vector<std::string> lines;
    std::size_t p = 0;
    while (p < text.size()) {
        const std::size_t e = text.find("\r\n", p);
        if (e == std::string::npos) {
            ADD_FAILURE() << "the text does not end with CR LF";
            break;
        }
        lines.push_back(text.substr(p, e - p));
        p = e + 2;
    }
    return lines;
}

// The first `count` lines of a text with their line ends.
std::string First_lines(const std::string& text, int count) {
    std::size_t p = 0;
    // Each pass moves past the next CR LF. A count of 0 gives the empty string, which the damage
    // cases use to make an empty file.
    for (int i = 0; i < count; ++i) p = text.find("\r\n", p) + 2;
    return text.substr(0, p);
}

// The text with line `line` replaced.
std::string Replace_line(const std::string& text, int line, const std::string& replacement) {
    // Line numbers start at 1. The head keeps its CR LF and the tail starts at the replaced line's
    // CR LF, so the line ends stay in place.
    const std::string head = First_lines(text, line - 1);
    const std::size_t end = text.find("\r\n", head.size());
    return head + replacement + text.substr(end);
}

std::string Read_bytes(const fs::path& p) {
    // Binary mode keeps the CR LF bytes, so two files compare byte for byte.
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// ---------------------------------------------------------------------------
// Every item the file holds, as the file holds it, named for the first
// difference a comparison finds. Scaled items are compared after their
// rounding; texts as they read back.

using ItemList = std::vector<std::pair<std::string, std::string>>;

// Rounds a / b to the nearest integer with ties going to even, for b > 0. For 25/10: q = 2, twice
// the remainder equals b, and q is even, so the result is 2; 35/10 gives 4. Negative ties move
// toward −∞ only when q is odd. The 128-bit type keeps 2·|r| from overflowing.
std::int64_t Half_even(std::int64_t a, std::int64_t b) {
    const __int128 q = a / b, r = a % b;
    __int128 result = q;
    const __int128 twice = (r < 0 ? -r : r) * 2;
    if (twice > b || (twice == b && q % 2 != 0)) result += a < 0 ? -1 : 1;
    return static_cast<std::int64_t>(result);
}

// Lists every item the file holds, in file-like groups, each with a name for error reports. Money
// is compared through to_plain_string, floats after scaling and rounding, and texts through
// Saved_text, so a quote that the file makes typographic compares equal.
ItemList File_items(const Game& g) {
    ItemList l;
    // Builds names such as "SharesHeld[2][5]"; a negative index is left out.
    auto name = [](const char* n, int i = -1, int j = -1) {
        std::string s = n;
        for (int k : {i, j}) {
            if (k < 0) continue;
            s.push_back('[');
            s.append(std::to_string(k));
            s.push_back(']');
        }
        return s;
    };
    // Picks the text form by type at compile time: Money as a plain decimal, bool as a word,
    // std::string as it reads back, and anything else through std::to_string.
    auto add = [&](std::string n, auto v) {
        using T = decltype(v);
        if constexpr (std::is_same_v<T, Money>)
            l.emplace_back(std::move(n), to_plain_string(v));
        else if constexpr (std::is_same_v<T, bool>)
            l.emplace_back(std::move(n), v ? "true" : "false");
        else if constexpr (std::is_same_v<T, std::string>)
            l.emplace_back(std::move(n), Saved_text(v));
        else
            l.emplace_back(std::move(n), std::to_string(v));
    };
    // Gives the integer the file holds for a float. A cash rate of 1.5 scaled by 1e6 gives
    // 1500000, the value the setup test finds on the first ring line.
    auto scaled = [](float f, double scale) { return static_cast<long long>(std::nearbyint(static_cast<double>(f) * scale)); };
    // Converts Money to whole units of `dollars` with ties to even. A net worth of 20,000,000 in
    // units of 100,000 gives the 200 that the setup test expects.
    auto units = [](Money m, std::int64_t dollars) { return Half_even(m.raw(), dollars * Money::Scale); };

    add("GameType", g.GameType);
    add("GameTarget", g.GameTarget);
    add("TimeLeftSeconds", g.TimeLeftSeconds);
    add("TimeLeftMinutes", g.TimeLeftMinutes);
    add("TimeLimitMinutes", g.TimeLimitMinutes);
    add("CurrentPlayer", g.CurrentPlayer);
    add("Mayor", g.Mayor);
    add("LastSeat", g.LastSeat);
    add("PlayerCount", g.PlayerCount);
    add("SeatsAtStart", g.SeatsAtStart);
    add("AgainstComputer", g.AgainstComputer);
    for (int s = 1; s <= Seats; ++s) {
        add(name("PlayerKind", s), g.PlayerKind[s]);
        add(name("PlayerKindAtStart", s), g.PlayerKindAtStart[s]);
        add(name("PlayerColour", s), g.PlayerColour[s]);
        add(name("PlayerToken", s), g.PlayerToken[s]);
        add(name("PlayerSquare", s), g.PlayerSquare[s]);
        add(name("PrisonTurns", s), g.PrisonTurns[s]);
        add(name("PlayerName", s), g.PlayerName[s]);
        add(name("Cash", s), g.Cash[s]);
        add(name("SitesOwned", s), g.SitesOwned[s]);
        add(name("SitesValue", s), g.SitesValue[s]);
        add(name("BuildingsOwned", s), g.BuildingsOwned[s]);
        add(name("BuildingsValue", s), g.BuildingsValue[s]);
        add(name("SharesValue", s), g.SharesValue[s]);
        add(name("Bonds", s), g.Bonds[s]);
        add(name("CreditRating", s), g.CreditRating[s]);
        add(name("LoanInterestDue", s), g.LoanInterestDue[s]);
        add(name("CashInterestDue", s), g.CashInterestDue[s]);
        add(name("BondInterestDue", s), g.BondInterestDue[s]);
        add(name("Loans", s), g.Loans[s]);
        add(name("NetWorth", s), g.NetWorth[s]);
        add(name("Salary", s), g.Salary[s]);
        add(name("NetWorthHistoryCount", s), g.NetWorthHistoryCount[s]);
        for (int c = 1; c <= Companies; ++c) {
            add(name("SharesHeld", s, c), g.SharesHeld[s][c]);
            add(name("ShareCost", c, s), g.ShareCost[c][s]);
        }
        // Entries 0 to the count are held, but never past the array's end. A count of 0 after
        // setup gives one entry, and a count of 12345 gives HistoryEntries entries.
        const int last = std::min(g.NetWorthHistoryCount[s], HistoryEntries - 1);
        for (int entry = 0; entry <= last; ++entry)
            add(name("NetWorthHistory", entry, s - 1), units(g.NetWorthHistory[entry][s - 1], 100000));
    }
    for (int c = 1; c <= Companies; ++c) {
        for (int k = 0; k < 3; ++k) {
            add(name("Infrastructure", c, k), g.Infrastructure[c][k]);
            add(name("Recommendation", c, k), g.Recommendation[c][k]);
        }
        add(name("MainBuildings", c), g.MainBuildings[c]);
        add(name("CompanyOwner", c), g.CompanyOwner[c]);
        add(name("CompanyName", c), g.CompanyName[c]);
        add(name("CompanyKind", c), g.CompanyKind[c]);
        add(name("SitePrice", c), g.SitePrice[c]);
        add(name("CompanyFileValue", c), g.CompanyFileValue[c]);
        add(name("MainBuildingName", c), g.MainBuildingName[c]);
        add(name("MainBuildingMax", c), g.MainBuildingMax[c]);
        add(name("MainBuildingCost", c), g.MainBuildingCost[c]);
        add(name("MainBuildingFee", c), g.MainBuildingFee[c]);
        add(name("PriceHigh", c), g.PriceHigh[c]);
        add(name("PriceLow", c), g.PriceLow[c]);
        add(name("SharePrice", c), g.SharePrice[c]);
        add(name("AskPrice", c), g.AskPrice[c]);
        add(name("PriceChange", c), g.PriceChange[c]);
    }
    // Districts are 0-based here, while BuildingsBuilt is indexed from 1, hence d + 1.
    for (int d = 0; d < Districts; ++d) {
        add(name("BuildingTypeName", d), g.BuildingTypeName[d]);
        for (int row = 0; row < 4; ++row) {
            add(name("BuildingCost", d, row), g.BuildingCost[d][row]);
            add(name("BuildingFee", d, row), g.BuildingFee[d][row]);
            // There are only three infrastructure costs per district, so row 3 has none.
            if (row < 3) add(name("InfrastructureCost", d, row), g.InfrastructureCost[d][row]);
            add(name("BuildingType", d, row), g.BuildingType[d][row]);
            add(name("BuildingMax", d, row), g.BuildingMax[d][row]);
            add(name("BuildingsBuilt", d + 1, row), g.BuildingsBuilt[d + 1][row]);
        }
    }
    add("MarketBefore", units(g.MarketBefore, 1));
    add("MarketAfter", units(g.MarketAfter, 1));
    add("TurnCount", g.TurnCount);
    for (int slot = 0; slot < PriceSlots; ++slot) {
        add(name("ExchangeIndex", slot), units(g.ExchangeIndex[slot], 1));
        // Column 0 of the price history is scaled by 1e6 and the company columns are compared as
        // whole numbers.
        for (int c = 0; c <= Companies; ++c)
            add(name("PriceHistory", slot, c), scaled(g.PriceHistory[slot][c], c == 0 ? 1e6 : 1.0));
    }
    for (int loan = 0; loan < BondLoans; ++loan)
        for (int series = 0; series < BondSeries; ++series) add(name("BondOwner", loan, series), int(g.BondOwner[loan][series]));
    add("RateSlot", g.RateSlot);
    add("InterestTrend", g.InterestTrend);
    // Only slots 0 to RateSlot are in the file; Expect_unsaved_items_as_prepared checks the rest.
    for (int slot = 0; slot <= g.RateSlot; ++slot) {
        add(name("CashRate", slot), scaled(g.CashRate[slot], 1e6));
        add(name("LoanRate", slot), scaled(g.LoanRate[slot], 1e6));
        add(name("BondRate", slot), scaled(g.BondRate[slot], 1e6));
        add(name("SitePriceIndex", slot), g.SitePriceIndex[slot]);
        add(name("ConstructionIndex", slot), g.ConstructionIndex[slot]);
        add(name("ConsumerPriceIndex", slot), g.ConsumerPriceIndex[slot]);
    }
    add("PendingNewsTop", g.PendingNewsTop);
    // The queue starts at slot 1; slot 0 is never saved. `.at` throws if the vector is shorter
    // than the top says.
    for (int slot = 1; slot <= g.PendingNewsTop; ++slot) {
        const NewsEvent& n = g.PendingNews.at(slot);
        add(name("PendingNews.Company", slot), n.Company);
        add(name("PendingNews.Percent", slot), n.Percent);
        add(name("PendingNews.Odds", slot), n.Odds);
        add(name("PendingNews.TurnsLeft", slot), n.TurnsLeft);
        add(name("PendingNews.RumourText", slot), n.RumourText);
        add(name("PendingNews.TelegramText", slot), n.TelegramText);
    }
    return l;
}

// Every item the file holds is the same in both games; reports the first difference.
void Expect_same_file_items(const Game& saved, const Game& opened) {
    // Equal sizes and equal names at each position show that both lists are in the same order.
    // Only the first differing value is reported.
    const ItemList a = File_items(saved), b = File_items(opened);
    ASSERT_EQ(a.size(), b.size()) << "the games hold different numbers of items";
    for (std::size_t i = 0; i < a.size(); ++i) {
        ASSERT_EQ(a[i].first, b[i].first);
        if (a[i].second != b[i].second) {
            ADD_FAILURE() << "first difference: " << a[i].first << " saved " << a[i].second << ", opened " << b[i].second;
            return;
        }
    }
}

// What the file does not hold is as the open's preparation left it.
void Expect_unsaved_items_as_prepared(const Game& opened, const Game& prepared) {
    // ContestMode and PropertyTrend are not in the file, so an opened game has them at 0.
    EXPECT_EQ(opened.ContestMode, 0);
    EXPECT_EQ(opened.PropertyTrend, 0);
    EXPECT_EQ(opened.GamePath, prepared.GamePath);
    EXPECT_EQ(opened.SquareX, prepared.SquareX);
    EXPECT_EQ(opened.SquareY, prepared.SquareY);
    EXPECT_EQ(opened.CreditRatingName, prepared.CreditRatingName);
    EXPECT_EQ(opened.RecommendationText, prepared.RecommendationText);
    EXPECT_EQ(opened.AnalystName, prepared.AnalystName);
    // The queue is sized to exactly top + 1, with an empty, unsaved slot 0.
    ASSERT_EQ(opened.PendingNews.size(), static_cast<std::size_t>(opened.PendingNewsTop) + 1);
    EXPECT_EQ(opened.PendingNews[0].TurnsLeft, 0);
    EXPECT_TRUE(opened.PendingNews[0].TelegramText.empty());
    // Ring slots after RateSlot are not in the file and must match the prepared game. The
    // RateSlotFive test shows these are 0, except slot 99, which holds the reset values.
    for (int slot = opened.RateSlot + 1; slot < RateSlots; ++slot) {
        EXPECT_EQ(opened.CashRate[slot], prepared.CashRate[slot]) << "slot " << slot;
        EXPECT_EQ(opened.LoanRate[slot], prepared.LoanRate[slot]) << "slot " << slot;
        EXPECT_EQ(opened.BondRate[slot], prepared.BondRate[slot]) << "slot " << slot;
        EXPECT_EQ(opened.SitePriceIndex[slot], prepared.SitePriceIndex[slot]) << "slot " << slot;
        EXPECT_EQ(opened.ConstructionIndex[slot], prepared.ConstructionIndex[slot]) << "slot " << slot;
        EXPECT_EQ(opened.ConsumerPriceIndex[slot], prepared.ConsumerPriceIndex[slot]) << "slot " << slot;
    }
}

// The game is exactly the prepared one: what a failed open leaves.
void Expect_prepared_state(const Game& g, const Game& prepared) {
    // Comparing the written bytes covers every saved item at once; the checks after it cover
    // fields that the file does not hold.
    EXPECT_EQ(Write_saved_game(g), Write_saved_game(prepared));
    EXPECT_EQ(g.GameType, 0);
    EXPECT_EQ(g.GamePath, Untitled);
    EXPECT_EQ(g.PendingNews.size(), prepared.PendingNews.size());
    for (int slot = 0; slot < RateSlots; ++slot) EXPECT_EQ(g.CashRate[slot], prepared.CashRate[slot]);
    EXPECT_EQ(g.NetWorthHistory, prepared.NetWorthHistory);
}

// ---------------------------------------------------------------------------

class SavedGame : public ::testing::Test {
protected:
    // The data folder is taken from the source tree so that Prepare_open finds its files. The
    // snapshot taken after it is the base that every Open in these tests reads over.
    SavedGame() : engine(random, table) {
        engine.data_dir = testing::Source_dir() / "data";
        Prepare_open(engine);
        prepared = engine.game;
    }

    // A new game as the setup dialogs leave it: a person and two computer
    // players, seat 4 out, the given game type.
    void Set_up(int type = 1) {
        // Default players are drawn from `random`, then seat 1 is named "Anna" (index 0 of the
        // dialog). Check_players must accept the setup before it is written into the engine,
        // followed by the chosen game type.
        PlayersSetup s;
        Set_default_values(s, random);
        Edit_name(s, 0, "Anna");
        ASSERT_TRUE(Check_players(s).ok);
        Write_players(engine, s);
        GameTypeSetup t;
        Select_game_type(t, type);
        Write_game_type(engine, t);
    }

    // A game after many turns: holdings, sites, buildings, bonds, loans,
    // fractions of a dollar, the market and the rates moved turn by turn, the
    // net-worth history, and a grown news queue whose texts hold line breaks,
    // commas, quotes, backslashes and blanks at their ends.
    void Play_many_turns(int turns) {
        Set_up(2);
        // A comma forces quoting, and a double quote becomes the typographic one in the file.
        g.PlayerName[2] = "Smith, John";
        g.PlayerName[3] = "Mr \"Clubs\"";
        for (int c = 1; c <= Companies; c += 3) {
            const int s = 1 + c % 3;
            g.SharesHeld[s][c] = Money(100 * c);
            // Raw amounts that are not whole dollars, such as 1234567 raw = 123.4567, test the
            // decimal form.
            g.ShareCost[c][s] = Money::from_raw(1234567 * c);
        }
        for (int c : {2, 5, 9}) {
            g.CompanyOwner[c] = 1;
            g.SitesValue[1] += g.SitePrice[c];
            ++g.SitesOwned[1];
        }
        g.MainBuildings[5] = 2;
        g.Infrastructure[5][1] = true;
        g.Infrastructure[9][2] = true;
        g.BuildingsBuilt[2][0] = 3;
        g.BuildingsBuilt[8][3] = 1;
        g.BuildingsOwned[1] = 6;
        g.BuildingsValue[1] = Money(4500000);
        g.BondOwner[0][0] = 1;
        g.BondOwner[42][17] = 2;
        g.BondOwner[99][999] = 3;
        g.Bonds[2] = Money(7);
        g.Loans[3] = Money(5000000);
        g.LoanInterestDue[3] = Money::from_raw(123456789);
        g.CashInterestDue[1] = Money::from_raw(5);
        g.CreditRating[2] = 8;
        g.Recommendation[4][1] = 4;
        g.Mayor = 2;
        g.PrisonTurns[3] = 2;
        g.CompanyName[7] = "Rivers, Lakes & Co";
        g.MainBuildingName[8] = "The \"Tower\"";
        g.Cash[2] += Money::from_raw(2500);
        g.InterestTrend = 2;

        // One simulated turn: the current seat's history count grows, the entry is stored only
        // while it fits, and the rate slot steps around its ring of RateSlots. Then the market and
        // rates move, net worth is recomputed and play passes on. From slot 0, 437 turns leave
        // RateSlot at 437 % 100 = 37.
        for (int t = 0; t < turns; ++t) {
            const int s = g.CurrentPlayer;
            ++g.NetWorthHistoryCount[s];
            if (g.NetWorthHistoryCount[s] < HistoryEntries) g.NetWorthHistory[g.NetWorthHistoryCount[s]][s - 1] = g.NetWorth[s];
            g.RateSlot = static_cast<std::int16_t>((g.RateSlot + 1) % RateSlots);
            Update_stock_market(engine);
            Change_rates_and_indices(engine);
            Recompute_net_worth(g);
            g.CurrentPlayer = Next_seat(g);
        }

        // The queue grows past the 30 entries of a reset; 41 elements are slot 0 plus slots 1 to
        // 40.
        g.PendingNewsTop = 40;
        g.PendingNews.resize(41);
        const char* texts[] = {"Rumour: \"Acme, Inc.\" may merge\nwith its rival", "STOCK TELEGRAM\r\nsecond line",
                               " a leading blank", "a trailing blank ", "\ttab first", "back\\slash\\n not a break",
                               "", "plain"};
        // Every third slot, starting at 1, is filled, and the slots between stay default. Odd
        // slots get negative percentages, and both texts cycle through the eight awkward strings.
        for (int slot = 1; slot <= 40; slot += 3) {
            NewsEvent& n = g.PendingNews[slot];
            n.Company = static_cast<std::int16_t>(slot % Companies + 1);
            n.Percent = static_cast<std::int16_t>(slot % 2 ? -slot : slot);
            n.Odds = static_cast<std::int16_t>(50 + slot);
            n.TurnsLeft = static_cast<std::int16_t>(slot % 7 + 1);
            n.RumourText = texts[slot % 8];
            n.TelegramText = texts[(slot + 3) % 8];
        }
    }

    // Opens a text over the prepared state.
    OpenResult Open(const std::string& text, Game& into) { return Read_saved_game(into, prepared, text); }

    // Saves, opens and saves again: the same bytes, the same items.
    void Expect_round_trip() {
        // The test passes only if the file is a fixed point: its items read back equal, the
        // unsaved fields are as prepared, and saving the opened game gives the same bytes.
        const std::string first = Write_saved_game(g);
        Game opened;
        const OpenResult r = Open(first, opened);
        ASSERT_TRUE(r.ok) << r.message;
        Expect_same_file_items(g, opened);
        Expect_unsaved_items_as_prepared(opened, prepared);
        const std::string second = Write_saved_game(opened);
        EXPECT_TRUE(first == second) << "the second save differs from the first";
    }

    SeededRandom random{20240601};
    NullTable table;
    Engine engine;
    Game& g = engine.game;
    Game prepared;
};

// ---------------------------------------------------------------------------
// Round trips.

TEST_F(SavedGame, RoundTripAfterSetup) {
    Set_up();
    Expect_round_trip();
}

TEST_F(SavedGame, RoundTripAfterManyTurns) {
    Play_many_turns(437);
    // These asserts show the turns really wrapped the rate ring and pushed the history past 100
    // entries before the round trip.
    ASSERT_EQ(g.RateSlot, 37);
    ASSERT_GT(g.NetWorthHistoryCount[1], 100);
    Expect_round_trip();
}

TEST_F(SavedGame, RoundTripThroughFilesGivesTheSameBytes) {
    Play_many_turns(120);
    const fs::path dir = fs::path(::testing::TempDir()) / "vellmark_round_trip";
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Save_game adds ".sav" to "first", so the open then finds "first.sav" and records that path.
    ASSERT_TRUE(Save_game(engine, dir / "first").ok);
    const Game saved = g;
    const OpenResult r = Open_game_file(engine, dir / "first");
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(g.GamePath, (dir / "first.sav").string());
    Expect_same_file_items(saved, g);
    ASSERT_TRUE(Save_game(engine, dir / "second.sav").ok);
    // Both saves must write identical bytes, line ends included.
    EXPECT_TRUE(Read_bytes(dir / "first.sav") == Read_bytes(dir / "second.sav"));
    fs::remove_all(dir);
}

// A seat that played more turns than the history holds: the count is kept,
// the entries that exist are written and read back.
TEST_F(SavedGame, HistoryBeyondItsBoundWritesTheEntriesThatExist) {
    Set_up();
    // The count is far above HistoryEntries; the rest of the test shows that only stored entries
    // are written.
    g.NetWorthHistoryCount[2] = 12345;
    for (int entry = 0; entry < HistoryEntries; ++entry) g.NetWorthHistory[entry][1] = Money(100000 * (entry % 977));
    const std::string text = Write_saved_game(g);
    // Setup already writes one entry for seat 2, so the extra lines number HistoryEntries − 1.
    EXPECT_EQ(Lines(text).size(), static_cast<std::size_t>(SetupGameLines + HistoryEntries - 1));
    Expect_round_trip();
}

// ---------------------------------------------------------------------------
// The text form.

TEST_F(SavedGame, NumbersTakeTheirTextForm) {
    Set_up();
    // Money is written with trailing zeros dropped: raw 1234500 becomes 123.45, raw 1 becomes
    // 0.0001, and raw −25000 becomes −2.5.
    g.GameTarget = Money::from_raw(1234500);   // 123.45
    g.TimeLeftSeconds = -7;
    g.Cash[1] = Money::from_raw(1);            // 0.0001
    g.Loans[1] = Money::from_raw(-25000);      // -2.5
    g.AgainstComputer = true;
    g.PlayerColour[1] = 16711680;
    const std::vector<std::string> lines = Lines(Write_saved_game(g));
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(SetupGameLines));
    // Numbers are written with a leading blank when not negative (a minus sign otherwise) and a
    // trailing blank.
    EXPECT_EQ(lines[0], " 1 ");
    EXPECT_EQ(lines[1], " 123.45 ");
    EXPECT_EQ(lines[2], "-7 ");
    EXPECT_EQ(lines[10], "-1 ");
    EXPECT_EQ(lines[Seat_line(1, 3) - 1], " 16711680 ");
    EXPECT_EQ(lines[Seat_line(1, 7) - 1], "Anna");
    EXPECT_EQ(lines[Seat_line(1, 8) - 1], " 0.0001 ");
    EXPECT_EQ(lines[Seat_line(1, 19) - 1], "-2.5 ");
    EXPECT_EQ(lines[Seat_line(1, 21) - 1], " 2000000 ");
    // 3 is the kind written for seat 4, which does not take part in this setup.
    EXPECT_EQ(lines[Seat_line(4, 1) - 1], " 3 ");  // seat 4 does not take part
    EXPECT_EQ(lines[TurnCountLine - 1], " 300 ");
    // The first bond line is 0: the bond is owned by nobody.
    EXPECT_EQ(lines[BondsLine - 1], " 0 ");
}

// After setup every seat's history count is 0, yet entry 0 exists and is written.
TEST_F(SavedGame, AfterSetupHoldsCountZeroAndOneHistoryEntryPerSeat) {
    Set_up();
    const std::vector<std::string> lines = Lines(Write_saved_game(g));
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(SetupGameLines));
    for (int s = 1; s <= Seats; ++s) EXPECT_EQ(lines[Seat_line(s, 22) - 1], " 0 ") << "seat " << s;
    // 20,000,000 in units of 100,000 for the three seats that take part.
    EXPECT_EQ(lines[HistoryLine - 1], " 200 ");
    EXPECT_EQ(lines[HistoryLine], " 200 ");
    EXPECT_EQ(lines[HistoryLine + 1], " 200 ");
    EXPECT_EQ(lines[HistoryLine + 2], " 0 ");
    EXPECT_EQ(lines[RateSlotLine - 1], " 0 ");
    EXPECT_EQ(lines[RingsLine - 1], " 1500000 ");  // the cash rate 1.5 of slot 0
    EXPECT_EQ(lines[NewsTopLine - 1], " 30 ");
}

// Texts: what the file holds and what reads back.
struct TextCase {
    const char* name;
    const char* text;
    // The form that Append_saved_text writes into the file.
    const char* written;
    // What Saved_text and the reader give back. It differs from `text` where double quotes were
    // made typographic.
    const char* read_back;
};

// A text is quoted whole when it has a comma or a leading or trailing blank or tab; inner blanks
// alone need no quotes. Double quotes become the three-byte typographic quote, backslash becomes
// "\\", and CR and LF become "\r" and "\n". In "all_at_once", the leading blank quotes the whole
// text and the newline is escaped inside the quotes.
const TextCase TextCases[] = {
    {"plain", "Barry Broker", "Barry Broker", "Barry Broker"},
    {"empty", "", "", ""},
    {"comma_is_quoted", "Smith, John", "\"Smith, John\"", "Smith, John"},
    {"leading_blank_is_quoted", " Anna", "\" Anna\"", " Anna"},
    {"trailing_blank_is_quoted", "Anna ", "\"Anna \"", "Anna "},
    {"leading_tab_is_quoted", "\tAnna", "\"\tAnna\"", "\tAnna"},
    {"inner_blanks_unquoted", "Mr  Vellmark", "Mr  Vellmark", "Mr  Vellmark"},
    {"quotes_become_typographic", "Mr \"Clubs\"", "Mr \xE2\x80\x9D" "Clubs\xE2\x80\x9D", "Mr \xE2\x80\x9D" "Clubs\xE2\x80\x9D"},
    {"starting_quote", "\"Hi", "\xE2\x80\x9DHi", "\xE2\x80\x9DHi"},
    {"line_feed", "one\ntwo", "one\\ntwo", "one\ntwo"},
    {"cr_lf", "one\r\ntwo\n", "one\\r\\ntwo\\n", "one\r\ntwo\n"},
    {"backslash_doubled", "C:\\games\\n", "C:\\\\games\\\\n", "C:\\games\\n"},
    {"all_at_once", " \"A, B\"\n", "\" \xE2\x80\x9D" "A, B\xE2\x80\x9D\\n\"", " \xE2\x80\x9D" "A, B\xE2\x80\x9D\n"},
    {"utf8_kept", "namnl\xC3\xB6s", "namnl\xC3\xB6s", "namnl\xC3\xB6s"},
};

class SavedGameText : public ::testing::TestWithParam<TextCase> {};

TEST_P(SavedGameText, IsWrittenAndReadBack) {
    const TextCase& c = GetParam();
    std::string out;
    Append_saved_text(out, c.text);
    EXPECT_EQ(out, c.written);
    EXPECT_EQ(Saved_text(c.text), c.read_back);
    // Read back as the reader does: the item between two line ends.
    const std::string file = " 1 \r\n" + out + "\r\n 2 \r\n";
    ItemStream items(file);
    std::string_view item;
    std::size_t start = 0;
    // The first Next yields "1", the second the text, and the third must yield "2" trimmed of
    // blanks, so nothing has spilled over.
    ASSERT_TRUE(items.Next(item, start));
    ASSERT_TRUE(items.Next(item, start));
    EXPECT_EQ(Decode_saved_text(item), c.read_back);
    ASSERT_TRUE(items.Next(item, start));
    EXPECT_EQ(std::string(item), "2");
}

INSTANTIATE_TEST_SUITE_P(SavedGame, SavedGameText, ::testing::ValuesIn(TextCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SavedGameTextDecoding, UnknownEscapesStayAsTheyStand) {
    // Only known escapes are decoded: "\t" stays as written and a lone final backslash is kept. In
    // "\\\\n" the doubled backslash decodes to one backslash and the n stays.
    EXPECT_EQ(Decode_saved_text("a\\tb\\"), "a\\tb\\");
    EXPECT_EQ(Decode_saved_text("\\\\n"), "\\n");
}

TEST_F(SavedGame, NameWithCommaReadsBackWhole) {
    Set_up();
    g.PlayerName[2] = "Smith, John";
    const std::string text = Write_saved_game(g);
    EXPECT_EQ(Lines(text)[Seat_line(2, 7) - 1], "\"Smith, John\"");
    Game opened;
    ASSERT_TRUE(Open(text, opened).ok);
    EXPECT_EQ(opened.PlayerName[2], "Smith, John");
    // Unquoted, the comma would split the name into two items and shift every later item. Equal
    // cash shows the items after the name are in their places.
    EXPECT_EQ(opened.Cash[2], g.Cash[2]);  // the items after it are in their places
}

// ---------------------------------------------------------------------------
// The rings, the game type, the check values.

TEST_F(SavedGame, RateSlotFiveWritesSixRingRowsAndTheOtherSlotsReadBackAsReset) {
    Set_up();
    for (int slot = 0; slot < RateSlots; ++slot) {
        // Slot values differ per slot so that a misplaced row would show: slot 5's cash rate is
        // 6.25, written as 6250000.
        g.CashRate[slot] = 1.25f + slot;
        g.LoanRate[slot] = 6.5f;
        g.BondRate[slot] = 3.125f;
        g.SitePriceIndex[slot] = 101 + slot;
        g.ConstructionIndex[slot] = 102;
        g.ConsumerPriceIndex[slot] = 103;
    }
    g.RateSlot = 5;
    const std::vector<std::string> lines = Lines(Write_saved_game(g));
    // Slots 0 to 5 take six rows of six items, 5·6 lines more than at setup, and the news top then
    // follows at once.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(SetupGameLines + 5 * 6));
    EXPECT_EQ(lines[RateSlotLine - 1], " 5 ");
    EXPECT_EQ(lines[RingsLine - 1 + 5 * 6], " 6250000 ");  // slot 5's cash rate
    EXPECT_EQ(lines[RingsLine - 1 + 6 * 6], " 30 ");       // then the news queue

    Game opened;
    ASSERT_TRUE(Open(Write_saved_game(g), opened).ok);
    for (int slot = 0; slot <= 5; ++slot) {
        EXPECT_EQ(opened.CashRate[slot], g.CashRate[slot]);
        EXPECT_EQ(opened.SitePriceIndex[slot], g.SitePriceIndex[slot]);
    }
    // The slots after 5 are not in the file and come from the prepared game, which has 0 in slots
    // 6 to 98 and the reset values in slot 99.
    for (int slot = 6; slot <= 98; ++slot) {
        EXPECT_EQ(opened.CashRate[slot], 0.0f) << slot;
        EXPECT_EQ(opened.LoanRate[slot], 0.0f) << slot;
        EXPECT_EQ(opened.BondRate[slot], 0.0f) << slot;
        EXPECT_EQ(opened.SitePriceIndex[slot], 0) << slot;
        EXPECT_EQ(opened.ConstructionIndex[slot], 0) << slot;
        EXPECT_EQ(opened.ConsumerPriceIndex[slot], 0) << slot;
    }
    EXPECT_EQ(opened.CashRate[99], 1.5f);
    EXPECT_EQ(opened.LoanRate[99], 5.0f);
    EXPECT_EQ(opened.BondRate[99], 3.0f);
    EXPECT_EQ(opened.SitePriceIndex[99], 100);
    EXPECT_EQ(opened.ConstructionIndex[99], 100);
    EXPECT_EQ(opened.ConsumerPriceIndex[99], 100);
}

TEST_F(SavedGame, FirstItemZeroOpensAsTypeFour) {
    Set_up(2);
    Game opened;
    // Game type 0 in a file is opened as type 4, while the target amount is kept as read.
    ASSERT_TRUE(Open(Replace_line(Write_saved_game(g), 1, " 0 "), opened).ok);
    EXPECT_EQ(opened.GameType, 4);
    EXPECT_EQ(opened.GameTarget, g.GameTarget);
}

// The cash is divided by 1000, rounded half to even, and multiplied by CheckValueMultiplier. 1500
// gives 1.5, which rounds to 2; 2500 gives 2.5, which rounds to 2; 2500.0001 dollars is just past
// the tie and rounds to 3. INT64_MAX raw is 922,337,203,685,477.5807 dollars, which gives
// 922,337,203,685.
TEST(SavedGameCheckValue, IsTheCashScaledDownRoundedAndMultiplied) {
    EXPECT_EQ(Check_value(Money(0)), 0);
    EXPECT_EQ(Check_value(Money(20000000)), 20000 * CheckValueMultiplier);
    EXPECT_EQ(Check_value(Money(1500)), 2 * CheckValueMultiplier);  // 1.5 → 2
    EXPECT_EQ(Check_value(Money(2500)), 2 * CheckValueMultiplier);  // 2.5 → 2, halves to even
    EXPECT_EQ(Check_value(Money::from_raw(25000001)), 3 * CheckValueMultiplier);  // 2500.0001 dollars → 3
    EXPECT_EQ(Check_value(Money(-1500)), -2 * CheckValueMultiplier);
    EXPECT_EQ(Check_value(Money::from_raw(INT64_MAX)), 922337203685477 / 1000 * CheckValueMultiplier);
}

// The cash line of seat 2 edited in the file, in games of each kind.
struct TamperCase {
    const char* name;
    int type;
    int minutes;
    bool against_computer;
    bool edited;
    // True only when the file was edited and the game meets the conditions the reader checks, so
    // the seat's cash is set to 0 on open.
    bool cash_zeroed;
};

// The cases show that the reader checks only in type 3, with a 60-minute limit, against the
// computer. Changing any one of these leaves the edited cash as read.
const TamperCase TamperCases[] = {
    {"contest_game_edited", 3, 60, true, true, true},
    {"contest_game_untouched", 3, 60, true, false, false},
    {"timed_game_of_other_length", 3, 61, true, true, false},
    {"persons_only", 3, 60, false, true, false},
    {"other_type", 1, 0, true, true, false},
};

class SavedGameTamper : public SavedGame, public ::testing::WithParamInterface<TamperCase> {};

TEST_P(SavedGameTamper, ZeroesTheCashOfAnEditedContestGame) {
    const TamperCase& c = GetParam();
    Set_up(c.type);
    g.TimeLimitMinutes = static_cast<std::int16_t>(c.minutes);
    g.AgainstComputer = c.against_computer;
    std::string text = Write_saved_game(g);
    // The edited cash no longer matches seat 2's check value, which is left as written.
    if (c.edited) text = Replace_line(text, Seat_line(2, 8), " 90000000 ");
    Game opened;
    ASSERT_TRUE(Open(text, opened).ok);
    const Money read = c.edited ? Money(90000000) : g.Cash[2];
    EXPECT_EQ(opened.Cash[2], c.cash_zeroed ? Money() : read);
    EXPECT_EQ(opened.Cash[1], g.Cash[1]);
    EXPECT_EQ(opened.Cash[3], g.Cash[3]);
    // Zeroing the cash also clears AgainstComputer in the opened game.
    EXPECT_EQ(opened.AgainstComputer, c.against_computer && !c.cash_zeroed);
}

INSTANTIATE_TEST_SUITE_P(SavedGame, SavedGameTamper, ::testing::ValuesIn(TamperCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Damaged files: the reading stops with a message naming the line, and the
// game is the prepared one.

struct DamageCase {
    const char* name;
    int line;                 // the line that is cut off (with all after it) or replaced
    const char* replacement;  // nullptr: the file is cut before `line`
    const char* detail;       // the message after "(line N: "
};

// Each cut leaves `line` as the first missing line. Messages count players, companies and slots
// from their own numbers: loans are numbered from 100 and series from 1000, so index 42, 5 becomes
// loan 142, series 1005. The history limit ±9,223,372,036 is INT64_MAX raw in units of 100,000
// dollars.
const DamageCase DamageCases[] = {
    // Files that end early, cut in each section.
    {"empty_file", 1, nullptr, "the file ends early, before the game type"},
    {"cut_in_header", 5, nullptr, "the file ends early, before the time limit"},
    {"cut_in_seats", Seat_line(2, 8), nullptr, "the file ends early, before the cash of player 2"},
    {"cut_in_company_groups", Seat_line(3, 22) + 8 * 4 + 3, nullptr,
     "the file ends early, before the infrastructure of company 5 (kind 0)"},
    {"cut_in_companies", CompaniesLine + 15 * 4 + 2, nullptr, "the file ends early, before the name of company 5"},
    {"cut_in_districts", DistrictsLine + 24 * 3, nullptr, "the file ends early, before the name of building type 4"},
    {"cut_in_check_values", ChecksLine + 1, nullptr, "the file ends early, before the check value of player 2"},
    {"cut_in_market", MarketLine + 1, nullptr, "the file ends early, before the market after the last move"},
    {"cut_before_turn_count", TurnCountLine, nullptr, "the file ends early, before the number of market moves"},
    {"cut_in_exchange", ExchangeLine + 2 * 150 + 1, nullptr, "the file ends early, before the exchange index of slot 150"},
    {"cut_in_prices", PricesLine + 300 * 9 + 7, nullptr, "the file ends early, before the price of company 10 in slot 7"},
    {"cut_in_bonds", BondsLine + 1000 * 42 + 5, nullptr,
     "the file ends early, before the owner of bond series 1005 of loan 142"},
    {"cut_in_history", HistoryLine + 2, nullptr,
     "the file ends early, before entry 0 of the net-worth history of player 3"},
    {"cut_before_rate_slot", RateSlotLine, nullptr, "the file ends early, before the slot of the rates"},
    {"cut_in_rings", RingsLine + 4, nullptr, "the file ends early, before the construction index of slot 0"},
    {"cut_before_news", NewsTopLine, nullptr, "the file ends early, before the size of the news queue"},
    {"cut_in_news", NewsTopLine + 6 * 29 + 6, nullptr, "the file ends early, before the telegram of news item 30"},

    // Items that are not numbers.
    {"game_type_letters", 1, "x", "the game type is not a number: \"x\""},
    {"cash_with_letter", Seat_line(1, 8), "12a", "the cash of player 1 is not a number: \"12a\""},
    {"cash_two_points", Seat_line(1, 8), "1.2.3", "the cash of player 1 is not a number: \"1.2.3\""},
    {"empty_history_count", Seat_line(1, 22), "", "the number of turns in the net-worth history of player 1 is empty"},
    {"bond_owner_word", BondsLine + 3, "one", "the owner of bond series 1003 of loan 100 is not a number: \"one\""},
    {"rate_exponent", RingsLine, "1e6", "the cash rate of slot 0 is not a number: \"1e6\""},
    {"news_percent_sign", NewsTopLine + 2, "5%", "the percentage of news item 1 is not a number: \"5%\""},
    {"history_entry_dashes", HistoryLine, "--5",
     "entry 0 of the net-worth history of player 1 is not a number: \"--5\""},

    // Numbers out of range.
    {"game_type_5", 1, " 5 ", "the game type is 5; it must be 0 to 4"},
    {"seconds_beyond_16_bits", 3, " 32768 ", "the time left in seconds is 32768; it must be -32,768 to 32,767"},
    {"current_player_0", 6, " 0 ", "the current player is 0; it must be 1 to 4"},
    {"mayor_5", 7, " 5 ", "the mayor is 5; it must be 0 to 4"},
    {"last_seat_5", 8, " 5 ", "the last seat is 5; it must be 1 to 4"},
    {"player_kind_0", Seat_line(2, 1), " 0 ", "the kind of player 2 is 0; it must be 1 to 3"},
    {"player_kind_4", Seat_line(2, 1), " 4 ", "the kind of player 2 is 4; it must be 1 to 3"},
    {"colour_beyond_32_bits", Seat_line(1, 3), " 2147483648 ",
     "the colour of player 1 is 2147483648; it must be -2,147,483,648 to 2,147,483,647"},
    {"token_6", Seat_line(1, 4), " 6 ", "the token of player 1 is 6; it must be 0 to 5"},
    {"square_46", Seat_line(3, 5), " 46 ", "the square of player 3 is 46; it must be 0 to 45"},
    {"cash_beyond_money", Seat_line(1, 8), " 99999999999999999999 ",
     "the cash of player 1 is too large: \"99999999999999999999\""},
    {"credit_rating_11", Seat_line(1, 15), " 11 ", "the credit rating of player 1 is 11; it must be 0 to 10"},
    {"history_count_negative", Seat_line(1, 22), "-1 ",
     "the number of turns in the net-worth history of player 1 is -1; it must be 0 to 100,000,000"},
    {"history_count_two_thousand_million", Seat_line(1, 22), " 2000000000 ",
     "the number of turns in the net-worth history of player 1 is 2000000000; it must be 0 to 100,000,000"},
    {"recommendation_5", Seat_line(1, 22) + 4, " 5 ", "the recommendation for company 1 (analyst 0) is 5; it must be 0 to 4"},
    {"main_buildings_5", CompaniesLine, " 5 ", "the main-building level of company 1 is 5; it must be 0 to 4"},
    {"company_owner_5", CompaniesLine + 1, " 5 ", "the owner of company 1 is 5; it must be 0 to 4"},
    {"building_type_9", DistrictsLine + 4, " 9 ", "the building type of district 1, row 0 is 9; it must be 0 to 8"},
    {"turn_count_negative", TurnCountLine, "-1 ", "the number of market moves is -1; it must be 0 to 1,000,000,000"},
    {"bond_owner_5", BondsLine, " 5 ", "the owner of bond series 1000 of loan 100 is 5; it must be 0 to 4"},
    {"history_entry_beyond_money", HistoryLine, " 9223372037 ",
     "entry 0 of the net-worth history of player 1 is 9223372037; it must be -9,223,372,036 to 9,223,372,036"},
    {"rate_slot_100", RateSlotLine, " 100 ", "the slot of the rates is 100; it must be 0 to 99"},
    {"rate_slot_negative", RateSlotLine, "-1 ", "the slot of the rates is -1; it must be 0 to 99"},
    {"news_top_10001", NewsTopLine, " 10001 ", "the size of the news queue is 10001; it must be 0 to 10,000"},
    {"news_top_negative", NewsTopLine, "-1 ", "the size of the news queue is -1; it must be 0 to 10,000"},
    {"news_company_29", NewsTopLine + 1, " 29 ", "the company of news item 1 is 29; it must be 0 to 28"},
};

class SavedGameDamaged : public SavedGame, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(SavedGameDamaged, StopsWithAMessageAndLeavesThePreparedState) {
    const DamageCase& c = GetParam();
    Set_up();
    const std::string good = Write_saved_game(g);
    // A replacement swaps one line; otherwise the text is cut just before `line`.
    const std::string text = c.replacement ? Replace_line(good, c.line, c.replacement) : First_lines(good, c.line - 1);
    // Starts from a copy of the running game, so the checks show that a failed open replaces it
    // with the prepared state.
    Game opened = g;  // a running game, to be replaced
    const OpenResult r = Open(text, opened);
    EXPECT_FALSE(r.ok);
    // The reported line is 1-based and is the one named in the message.
    EXPECT_EQ(r.line, c.line);
    EXPECT_EQ(r.message, "The saved game is damaged and cannot be opened (line " + std::to_string(c.line) + ": " +
                             c.detail + ").");
    Expect_prepared_state(opened, prepared);
}

INSTANTIATE_TEST_SUITE_P(SavedGame, SavedGameDamaged, ::testing::ValuesIn(DamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SavedGame, FileCutInsideAQuotedTextEndsEarly) {
    Set_up();
    g.PlayerName[2] = "Smith, John";
    const std::string good = Write_saved_game(g);
    // The name's opening quote is never closed, so the cut text holds no further line. The error
    // names the next item, the cash of player 2, not the name.
    const std::string text = First_lines(good, Seat_line(2, 7) - 1) + "\"Smith, Jo";
    Game opened;
    const OpenResult r = Open(text, opened);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.find("the file ends early, before the cash of player 2"), std::string::npos) << r.message;
    Expect_prepared_state(opened, prepared);
}

// Opening through the engine prepares the game itself; a damaged file then
// leaves exactly what a fresh preparation with the same draws gives.
TEST_F(SavedGame, DamagedFileThroughTheEngineLeavesTheFreshlyPreparedGame) {
    Set_up();
    const std::string text = Replace_line(Write_saved_game(g), Seat_line(1, 22), " 2000000000 ");

    // Both engines use the same seed. Engine a prepares itself inside Read_saved_game and b
    // prepares directly, so their prepared games match only if the open adds no draws of its own.
    SeededRandom random_a(77), random_b(77);
    Engine a(random_a, table), b(random_b, table);
    a.data_dir = b.data_dir = engine.data_dir;
    a.game = g;
    const OpenResult r = Read_saved_game(a, text);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.line, Seat_line(1, 22));
    Prepare_open(b);
    Expect_prepared_state(a.game, b.game);
    // SquareX is not in the file and is not compared through the written bytes, so it is checked
    // on its own.
    EXPECT_EQ(a.game.SquareX, b.game.SquareX);
}

TEST_F(SavedGame, OpenThroughTheEngineTakesNoDrawsBeyondThePreparation) {
    Set_up();
    const std::string text = Write_saved_game(g);
    SeededRandom random_a(5), random_b(5);
    Engine a(random_a, table), b(random_b, table);
    a.data_dir = b.data_dir = engine.data_dir;
    ASSERT_TRUE(Read_saved_game(a, text).ok);
    Prepare_open(b);
    // After a successful open the next draws match those after a bare Prepare_open, so the reading
    // itself takes no draws.
    EXPECT_EQ(random_a.draw(), random_b.draw());
    Expect_same_file_items(g, a.game);
}

// ---------------------------------------------------------------------------
// The item reader: the fast paths give what the full decimal reader gives.

constexpr std::string_view NumberItems[] = {
    "0", " 12 ", "-5 ", "+7", "1.5", "2.5", "-2.5", "0.5", ".5", "5.", "-0", "\t3\t",
    "123456789012345678", "-123456789012345678", "1234567890123456789", "9223372036854775807",
    "9223372036854775808", "-9223372036854775807", "000000000000000000000000001", "99999999999999999999",
    "-88888888888888888888.5",
    "12.25", "0.0001", "0.00005", "0.00015", "-0.00015", "99999999999999.9999", "922337203685477.5807",
    "922337203685477.5808", "100000000000000", "1000000000000000",
    "", " ", "-", "+", ".", "-.", "1e5", "1.2.3", "1,5", "--5", "5-", "0x10", "1 2", std::string_view("1\0", 2),
};

// The full decimal reader is the reference: Parse_decimal decides whether the item is a number,
// and Scale_decimal with 0 or 4 places decides whether it fits and what it rounds to. Both fast
// readers must agree on each item.
TEST(SavedGameItemReader, FastPathsAgreeWithTheDecimalReader) {
    for (const std::string_view item : NumberItems) {
        Decimal d;
        const bool parses = Parse_decimal(item, d);
        std::int64_t whole = 0, amount = 0, expected = 0;

        const NumberRead w = Read_whole_number(item, whole);
        if (!parses) {
            EXPECT_EQ(w, NumberRead::NotANumber) << "'" << item << "'";
        } else if (!Scale_decimal(d, 0, 1, expected)) {
            EXPECT_EQ(w, NumberRead::OutOfRange) << "'" << item << "'";
        } else {
            EXPECT_EQ(w, NumberRead::Ok) << "'" << item << "'";
            EXPECT_EQ(whole, expected) << "'" << item << "'";
        }

        const NumberRead a = Read_amount_number(item, amount);
        if (!parses) {
            EXPECT_EQ(a, NumberRead::NotANumber) << "'" << item << "'";
        } else if (!Scale_decimal(d, 4, 1, expected)) {
            EXPECT_EQ(a, NumberRead::OutOfRange) << "'" << item << "'";
        } else {
            EXPECT_EQ(a, NumberRead::Ok) << "'" << item << "'";
            EXPECT_EQ(amount, expected) << "'" << item << "'";
        }
    }
    std::int64_t v = 0;
    // Halves round to even: "2.5" as a whole number gives 2, and "0.00015" in units of 0.0001 is
    // 1.5 units, which gives 2.
    ASSERT_EQ(Read_whole_number("2.5", v), NumberRead::Ok);
    EXPECT_EQ(v, 2);
    ASSERT_EQ(Read_amount_number("0.00015", v), NumberRead::Ok);
    EXPECT_EQ(v, 2);
    EXPECT_EQ(Read_whole_number("9223372036854775808", v), NumberRead::OutOfRange);
}

// ---------------------------------------------------------------------------
// Files: names, the save and its failures, the open and its failures.

struct NameCase {
    const char* chosen;
    const char* path;
};

// A ".sav" ending in any letter case is kept; anything else gets ".sav" added. A folder named
// "saved.sav" does not count, and ".sav" alone is kept.
const NameCase NameCases[] = {
    {"game1", "game1.sav"},          {"game1.SAV", "game1.SAV"},     {"game1.Sav", "game1.Sav"},
    {"game1.sav", "game1.sav"},      {"game1.sa", "game1.sa.sav"},   {"game1.sav.txt", "game1.sav.txt.sav"},
    {"saved.sav/game", "saved.sav/game.sav"}, {"spel\xC3\xB6", "spel\xC3\xB6.sav"}, {".sav", ".sav"},
};

TEST(SavedGamePath, AppendsSavUnlessTheNameEndsInIt) {
    for (const NameCase& c : NameCases) EXPECT_EQ(Saved_game_path(c.chosen), c.path) << c.chosen;
}

class SavedGameFiles : public SavedGame {
protected:
    SavedGameFiles() {
        // Each test gets its own folder named after it, removed before and after, so no files
        // carry over between tests.
        dir = fs::path(::testing::TempDir()) /
              ("vellmark_saved_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        Set_up();
        // Puts a message in the log, which Save_game writes beside the saved file.
        engine.log.Log_message("Welcome to the Vellmark game!");
    }
    ~SavedGameFiles() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
};

// The log is named after the saved file with ".rtf" in place of ".sav" (game2.SAV gives
// game2.rtf). No ".tmp" file is left after a good save.
TEST_F(SavedGameFiles, Game1SavesGame1SavAndItsLogBesideIt) {
    const SaveResult r = Save_game(engine, dir / "game1");
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(g.GamePath, (dir / "game1.sav").string());
    EXPECT_EQ(Read_bytes(dir / "game1.sav"), Write_saved_game(g));
    EXPECT_TRUE(fs::exists(dir / "game1.rtf"));
    EXPECT_FALSE(fs::exists(dir / "game1.sav.tmp"));

    ASSERT_TRUE(Save_game(engine, dir / "game2.SAV").ok);
    EXPECT_EQ(g.GamePath, (dir / "game2.SAV").string());
    EXPECT_TRUE(fs::exists(dir / "game2.SAV"));
    EXPECT_TRUE(fs::exists(dir / "game2.rtf"));
    EXPECT_FALSE(fs::exists(dir / "game2.SAV.sav"));
}

// The second save must leave exactly the new bytes and no temporary file.
TEST_F(SavedGameFiles, SavingAgainReplacesTheFileWhole) {
    ASSERT_TRUE(Save_game(engine, dir / "game1.sav").ok);
    g.Cash[1] = Money(12345);
    ASSERT_TRUE(Save_game(engine, dir / "game1.sav").ok);
    EXPECT_EQ(Read_bytes(dir / "game1.sav"), Write_saved_game(g));
    EXPECT_FALSE(fs::exists(dir / "game1.sav.tmp"));
}

TEST_F(SavedGameFiles, LogThatCannotBeWrittenDoesNotUndoTheSave) {
    // A folder takes the log's name, so the log cannot be written, yet the save still counts as
    // done and GamePath moves.
    fs::create_directories(dir / "game1.rtf" / "occupied");  // the log's name is taken by a folder
    const SaveResult r = Save_game(engine, dir / "game1");
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(g.GamePath, (dir / "game1.sav").string());
    EXPECT_EQ(Read_bytes(dir / "game1.sav"), Write_saved_game(g));
}

// Saves that cannot be made: the error box's text, GamePath unchanged, and an
// earlier file of that name whole.
TEST_F(SavedGameFiles, FailedSaveReportsAndLeavesTheEarlierFileWhole) {
    ASSERT_TRUE(Save_game(engine, dir / "game1.sav").ok);
    const std::string earlier = Read_bytes(dir / "game1.sav");
    const std::string path_before = g.GamePath;
    g.Cash[1] = Money(999);

    // The temporary file cannot be made (its name is taken by a folder).
    fs::create_directories(dir / "game1.sav.tmp" / "occupied");
    SaveResult r = Save_game(engine, dir / "game1.sav");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "Cannot save file: " + (dir / "game1.sav").string());
    EXPECT_EQ(Read_bytes(dir / "game1.sav"), earlier);
    EXPECT_EQ(g.GamePath, path_before);

    // A folder that has vanished.
    r = Save_game(engine, dir / "gone" / "game1");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "Cannot save file: " + (dir / "gone" / "game1.sav").string());
    EXPECT_EQ(g.GamePath, path_before);

    // A "folder" that is a file.
    std::ofstream(dir / "plain.txt") << "x";
    r = Save_game(engine, dir / "plain.txt" / "game1.sav");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "Cannot save file: " + (dir / "plain.txt" / "game1.sav").string());
    EXPECT_EQ(g.GamePath, path_before);
    EXPECT_EQ(Read_bytes(dir / "game1.sav"), earlier);
}

TEST_F(SavedGameFiles, OpenFindsTheFileWithSavAppended) {
    ASSERT_TRUE(Save_game(engine, dir / "game1").ok);
    const Game saved = g;
    const OpenResult r = Open_game_file(engine, dir / "game1");
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_EQ(g.GamePath, (dir / "game1.sav").string());
    Expect_same_file_items(saved, g);
}

// Files that cannot be read leave the running game as it was.
TEST_F(SavedGameFiles, OpenOfAFileThatCannotBeReadKeepsTheRunningGame) {
    const std::string running = Write_saved_game(g);

    OpenResult r = Open_game_file(engine, dir / "missing.sav");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "Cannot open file: " + (dir / "missing.sav").string());

    fs::create_directories(dir / "folder.sav");
    r = Open_game_file(engine, dir / "folder.sav");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "Cannot open file: " + (dir / "folder.sav").string());

    {
        std::ofstream(dir / "huge.sav") << " 1 \r\n";
    }
    // The size is checked before reading: MaxSavedGameSize + 1 bytes fails, and the message names
    // the 64 MB limit.
    fs::resize_file(dir / "huge.sav", MaxSavedGameSize + 1);  // sparse: never read
    r = Open_game_file(engine, dir / "huge.sav");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "Cannot open file: " + (dir / "huge.sav").string() +
                             "\nThe file is larger than 64 MB and is not a saved game.");

    EXPECT_EQ(Write_saved_game(g), running);
    EXPECT_EQ(g.GamePath, Untitled);
}

// A damaged file read through Open_game_file fails after preparation, so the game is the fresh
// one: type 0, Untitled, with empty names.
TEST_F(SavedGameFiles, OpenOfADamagedFileLeavesTheFreshGame) {
    const std::string text = Replace_line(Write_saved_game(g), 6, " 9 ");
    std::ofstream(dir / "bad.sav", std::ios::binary) << text;
    const OpenResult r = Open_game_file(engine, dir / "bad.sav");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "The saved game is damaged and cannot be opened (line 6: the current player is 9; it must be 1 to 4).");
    EXPECT_EQ(g.GameType, 0);
    EXPECT_EQ(g.GamePath, Untitled);
    EXPECT_EQ(g.PlayerName[1], "");
}

}  // namespace
}  // namespace vm
