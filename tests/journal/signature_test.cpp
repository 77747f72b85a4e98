// The state signature taken after every turn follows every change the rules
// make: kept up to date by comparing and by the rows a turn writes, it always
// equals the signature computed from the whole state; and a write to a big
// table or a text that its rule does not mark is caught by Stale_item.
#include <gtest/gtest.h>

#include "journal/journal_fixture.h"
#include "journal/signature.h"
#include "journal/state_items.h"

namespace vm::testing {
namespace {

int Item_named(std::string_view name) {
    for (int i = 0; i < StateItemCount; ++i)
        if (State_item_name(i) == name) return i;
    return -1;
}

// The hash is part of the journal's format: journals written by one build are
// checked by another, so a faster way of computing it must give the same
// numbers, for every length (the tails of 1..16 bytes, the 16- and 48-byte
// steps) and at any alignment.
TEST(StateHash, GivesTheNumbersTheJournalFormatDefines) {
    unsigned char bytes[200];
    for (int i = 0; i < 200; ++i) bytes[i] = static_cast<unsigned char>(i * 37 + 11);
    std::uint64_t all = 0;
    for (std::size_t n = 0; n <= 130; ++n) all += Position_key(n) * Hash64(bytes + n % 7, n);
    EXPECT_EQ(Hex64(all), "7e7668751edefe05");
    // The signature from the items' digests.
    ItemDigests digests{};
    for (std::size_t i = 0; i < digests.size(); ++i) digests[i] = i * HashK1;
    EXPECT_EQ(Hex64(Signature_of(digests)), "b5b295e942db866b");
}

// The same for a whole state: numbers of every size, a table of texts, the
// big tables by rows, and the news.
TEST(StateHash, GivesTheSignatureTheJournalFormatDefinesForAState) {
    auto g = std::make_unique<Game>();
    RunState run;
    g->TurnCount = 1234;
    g->Cash[2] = Money::from_raw(987'654'321);
    g->SharePrice[7] = Money::from_raw(1'230'000);
    g->CompanyName[3] = "Ab";
    g->NetWorthHistory[40][1] = Money::from_raw(55);
    g->CashRate[17] = 4.25f;
    g->ExchangeIndex[9] = Money::from_raw(1000);
    g->BondOwner[3][9] = 2;
    g->PriceHistory[5][7] = 2.5f;
    g->PendingNews.resize(2);
    g->PendingNews[1].TurnsLeft = 3;
    g->PendingNews[1].RumourText = "Rumour";
    g->SharesHeld[2][5] = Money::from_raw(7);
    g->Bonds[3] = Money::from_raw(-5);
    EXPECT_EQ(Hex64(Signature_of(*g, run)), "3e7e2a3d410b56e4");
}

class SignatureGame : public JournalGame {
protected:
    void SetUp() override {
        JournalGame::SetUp();
        e = std::make_unique<Engine>(random, table);
        e->options.SoundOn = false;
        sim::NewGame setup;
        for (const char* name : {"Ann", "Bo", "Cy", "Di"}) setup.seats.push_back({name, {}});
        ASSERT_EQ(sim::Set_up_new_game(*e, city, setup), "");
        signature.Reset(e->game, e->run);
    }
    SeededRandom random{31};
    sim::SimTable table;
    std::unique_ptr<Engine> e;
    StateSignature signature;
};

TEST_F(SignatureGame, KeptUpToDateItEqualsTheWholeStatesSignatureAfterEveryTurn) {
    int splits = 0, bond_deals = 0, news = 0;
    for (int t = 0; t < 700 && !table.ended(); ++t) {
        sim::Run_computer_turn(*e);
        splits += e->game.Written.price_columns.any();
        bond_deals += e->game.Written.bond_loans.any();
        news += e->game.Written.news != 0;
        signature.Update(e->game, e->run);
        const int stale = signature.Stale_item(e->game, e->run);
        ASSERT_EQ(stale, -1) << "turn " << t << ": " << State_item_name(stale);
        ASSERT_EQ(signature.value(), Signature_of(e->game, e->run));
    }
    // The game went through what the rows and marks follow.
    EXPECT_GT(splits, 0);
    EXPECT_GT(bond_deals, 0);
    EXPECT_GT(news, 0);
    EXPECT_EQ(signature.digests().size(), static_cast<std::size_t>(StateItemCount));
    EXPECT_EQ(State_item_name(StateItemCount - 1), "LastCashChange");
}

TEST_F(SignatureGame, AnUnmarkedWriteToABigTableOrATextIsCaught) {
    struct Case {
        const char* item;
        std::function<void(Game&)> write;
        std::function<void(Game&)> mark;
    };
    const std::vector<Case> cases = {
        {"BondOwner", [](Game& g) { g.BondOwner[40][500] = 2; }, [](Game& g) { Mark_bond_loan_written(g, 40); }},
        {"PriceHistory", [](Game& g) { g.PriceHistory[3][9] += 1.0f; },
         [](Game& g) { g.Written.price_columns.set(9); }},
        {"ExchangeIndex", [](Game& g) { g.ExchangeIndex[17] = g.ExchangeIndex[17] / 10; },
         [](Game& g) { g.Written.exchange_index = true; }},
        {"SitePriceIndex", [](Game& g) { g.SitePriceIndex[RateSlots - 1] = g.SitePriceIndex[RateSlots - 1] / 10; },
         [](Game& g) { g.Written.index_rings = true; }},
        {"CompanyName", [](Game& g) { g.CompanyName[4] = "Renamed"; }, [](Game& g) { g.Written.texts = true; }},
        {"PendingNews", [](Game& g) { g.PendingNews[3].TelegramText = "Extra"; }, [](Game& g) { Mark_news_written(g, 3); }},
        // The numbers of a news item with no turns left change only where a
        // rule writes the item (and marks it).
        {"PendingNews",
         [](Game& g) {
             g.PendingNews[20].TurnsLeft = 0;
             g.PendingNews[20].Odds = 40;
         },
         [](Game& g) { Mark_news_written(g, 20); }},
        // A seldom-written table reached past its mark, or with another row marked.
        {"SharesHeld", [](Game& g) { g.SharesHeld.table[2][5] += Money::whole(3); },
         [](Game& g) { g.SharesHeld.written = Marked<Table1<int, 1>>::AllRows; }},
        {"ShareCost",
         [](Game& g) {
             g.ShareCost.table[9][2] += Money::whole(3);
             (void)g.ShareCost[8];
         },
         [](Game& g) { (void)g.ShareCost[9]; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        c.write(e->game);
        signature.Update(e->game, e->run);
        EXPECT_EQ(signature.Stale_item(e->game, e->run), Item_named(c.item));
        c.mark(e->game);
        signature.Update(e->game, e->run);
        EXPECT_EQ(signature.Stale_item(e->game, e->run), -1);
        EXPECT_EQ(signature.changed(), std::vector<int>{Item_named(c.item)});
    }
}

// The net-worth history is followed by the seats' counts: on by one or a
// few (the entries between taken), back, far on, or past the table's end.
TEST_F(SignatureGame, TheHistoryFollowsEveryChangeOfTheCounts) {
    Game& g = e->game;
    auto& count = g.NetWorthHistoryCount;
    auto record = [&](int seat, std::int64_t raw) {  // as a turn records a seat's net worth
        if (count[seat] >= 0 && count[seat] < HistoryEntries) g.NetWorthHistory[count[seat]][seat - 1] = Money::from_raw(raw);
        ++count[seat];
        if (count[seat] < HistoryEntries) g.NetWorthHistory[count[seat]][seat - 1] = Money::from_raw(raw + 1);
    };
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"one seat on by one", [&] { record(2, 7001); }},
        {"two seats on by three", [&] { for (int i = 0; i < 3; ++i) record(1, 7100 + i), record(3, 7200 + i); }},
        {"a seat back", [&] { count[3] -= 2, g.NetWorthHistory[count[3]][2] = Money::from_raw(7300); }},
        {"a seat far on", [&] { count[4] += 500, g.NetWorthHistory[count[4]][3] = Money::from_raw(7400); }},
        {"a seat past the end", [&] { count[1] = HistoryEntries + 5, g.NetWorthHistory[HistoryEntries - 1][0] = Money::from_raw(7500); }},
        {"then on by one past it", [&] { record(1, 7600); }},
        {"and back into the table", [&] { count[1] = 20, g.NetWorthHistory[21][0] = Money::from_raw(7700); }},
    };
    for (const auto& [name, write] : cases) {
        SCOPED_TRACE(name);
        write();
        signature.Update(g, e->run);
        EXPECT_EQ(signature.Stale_item(g, e->run), -1);
        EXPECT_EQ(signature.value(), Signature_of(g, e->run));
    }
}

// A seldom-written table is compared only when it was reached for writing:
// through an element, through its rows, or by assigning the whole game.
TEST_F(SignatureGame, ASeldomWrittenTableReachedForWritingIsFollowed) {
    Game& g = e->game;
    g.SitePrice[4] += Money::whole(10);
    signature.Update(g, e->run);
    EXPECT_EQ(signature.changed(), std::vector<int>{Item_named("SitePrice")});
    for (auto& district : g.BuildingCost) district[1] += Money::whole(1);
    signature.Update(g, e->run);
    EXPECT_EQ(signature.changed(), std::vector<int>{Item_named("BuildingCost")});
    // Rows written next to each other (sharing words), rows far apart, and
    // the last row, which ends in a part of a word.
    g.Infrastructure[5][2] = !g.Infrastructure[5][2];
    g.Infrastructure[6][0] = !g.Infrastructure[6][0];
    g.Infrastructure[Companies][2] = !g.Infrastructure[Companies][2];
    g.Recommendation[11][2] += 1;
    g.Recommendation[12][0] -= 1;
    g.SharesHeld[Seats][Companies] += Money::whole(7);
    (void)g.SharesHeld[1];  // reached, not changed
    signature.Update(g, e->run);
    EXPECT_EQ(signature.Stale_item(g, e->run), -1);
    EXPECT_EQ(signature.changed(),
              (std::vector<int>{Item_named("SharesHeld"), Item_named("Infrastructure"), Item_named("Recommendation")}));
    EXPECT_EQ(signature.value(), Signature_of(g, e->run));
    // The bytes behind a table's last row belong to the next table (its copy
    // lies there too): they are left as they were.
    g.Infrastructure[Companies][2] = !g.Infrastructure[Companies][2];
    signature.Update(g, e->run);
    g.Recommendation[0][0] += 1;
    signature.Update(g, e->run);
    EXPECT_EQ(signature.Stale_item(g, e->run), -1);
    EXPECT_EQ(signature.changed(), std::vector<int>{Item_named("Recommendation")});
    // The pending news growing at its end (a new item written) and shrinking.
    auto& news = g.PendingNews;
    news.resize(news.size() + 10);
    news.back() = NewsEvent{3, 12, 80, 4, "A rumour", "A telegram"};
    Mark_news_written(g, static_cast<int>(news.size()) - 1);
    signature.Update(g, e->run);
    EXPECT_EQ(signature.Stale_item(g, e->run), -1);
    EXPECT_EQ(signature.changed(), std::vector<int>{Item_named("PendingNews")});
    news.resize(news.size() - 15);
    signature.Update(g, e->run);
    EXPECT_EQ(signature.Stale_item(g, e->run), -1);
    EXPECT_EQ(signature.value(), Signature_of(g, e->run));
    // Read through a const reference, nothing is marked.
    const Game& read = g;
    EXPECT_GT(read.SitePrice[4] + read.BuildingCost[0][1], Money());
    EXPECT_FALSE(g.SitePrice.written || g.BuildingCost.written);
    // A game assigned marks every such table.
    auto other = std::make_unique<Game>(g);
    other->CompanyOwner.table[6] = 3;
    Visit_marked_tables(*other, [](auto& table) { table.written = false; });
    g = *other;
    signature.Update(g, e->run);
    EXPECT_EQ(signature.Stale_item(g, e->run), -1);
    EXPECT_EQ(signature.changed(), std::vector<int>{Item_named("CompanyOwner")});
    EXPECT_EQ(signature.value(), Signature_of(g, e->run));
}

}  // namespace
}  // namespace vm::testing
