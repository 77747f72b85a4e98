// The local Hall of Fame: its places in the settings store, the move-down
// rule, and the winner's entry at the end of a game.
#include <gtest/gtest.h>

#include "records/hall_of_fame.h"
#include "records/winner.h"
#include "state/settings_store.h"
#include "support/fixture.h"

namespace vm::testing {
namespace {

// A store with no keys gives the three default places, highest fortune first.
TEST(HallOfFame, AnEmptyStoreHoldsTheDefaults) {
    MapSettingsStore store;
    const HallOfFame h = Read_hall_of_fame(store);
    EXPECT_EQ(h[0], (HallOfFamePlace{"Barry Broker", Money(100'000'000)}));
    EXPECT_EQ(h[1], (HallOfFamePlace{"Mr Clubs", Money(80'000'000)}));
    EXPECT_EQ(h[2], (HallOfFamePlace{"Mr Vellmark", Money(50'000'000)}));
}

// Hall_of_fame_place returns the 1-based place a fortune would take, or 0 for none. A fortune must
// be strictly above a place to take it. So 100,000,000 ties with first and gets second, 50,000,000
// ties with third and gets nothing, and a debt gets nothing.
TEST(HallOfFame, EqualDoesNotBeat) {
    const HallOfFame h = Default_hall_of_fame();
    struct Case {
        std::int64_t fortune;
        int place;
    } cases[] = {{100'000'001, 1}, {100'000'000, 2}, {90'000'000, 2}, {80'000'000, 3},
                 {50'000'001, 3},  {50'000'000, 0},  {-5, 0}};
    for (const Case& c : cases) EXPECT_EQ(Hall_of_fame_place(h, Money::whole(c.fortune)), c.place) << c.fortune;
}

// With_winner puts the entry at the given 1-based place, moves each place below it down one and
// drops the old third. The fortune is cut to whole dollars without rounding: 123,456,789.5678 is
// stored as 123,456,789.
TEST(HallOfFame, ThePlacesBelowMoveDown) {
    const HallOfFame h = Default_hall_of_fame();
    const Money w = Money::from_double(123'456'789.5678);
    const HallOfFame first = With_winner(h, 1, "Anna", w);
    EXPECT_EQ(first[0], (HallOfFamePlace{"Anna", Money(123'456'789)}));
    EXPECT_EQ(first[1], h[0]);
    EXPECT_EQ(first[2], h[1]);
    const HallOfFame third = With_winner(h, 3, "Anna", w);
    EXPECT_EQ(third[0], h[0]);
    EXPECT_EQ(third[1], h[1]);
    EXPECT_EQ(third[2].name, "Anna");
}

// Each fortune is parsed on its own. Text that is not a number and a value too large both fall
// back to that place's default, surrounding spaces are accepted, and a stored name is kept even
// when its fortune is garbled.
TEST(HallOfFame, GarbledFortunesReadAsTheDefault) {
    MapSettingsStore store;
    store.set("Hall of Fame", "First place", "Anna");
    store.set("Hall of Fame", "First place fortune", "12x");
    store.set("Hall of Fame", "Second place fortune", "99999999999999999999");
    store.set("Hall of Fame", "Third place fortune", " 70000000 ");
    const HallOfFame h = Read_hall_of_fame(store);
    EXPECT_EQ(h[0], (HallOfFamePlace{"Anna", Money(100'000'000)}));
    EXPECT_EQ(h[1].fortune, Money(80'000'000));
    EXPECT_EQ(h[2].fortune, Money(70'000'000));
}

// The message opens with a newline and names the place in words; the list numbers the names and
// writes the fortunes with a dollar sign and commas.
TEST(HallOfFame, TheMessageAndTheList) {
    EXPECT_EQ(Hall_of_fame_message("Anna", Money(90'000'000), 2),
              "\nWith a total fortune of $90,000,000, Anna has taken second place in the Hall of Fame!\n\n"
              "(Hall of Fame on this computer.)");
    const HallOfFameList list = Hall_of_fame_list(Default_hall_of_fame());
    EXPECT_EQ(list.names, (std::array<std::string, 3>{"1. Barry Broker", "2. Mr Clubs", "3. Mr Vellmark"}));
    EXPECT_EQ(list.fortunes, (std::array<std::string, 3>{"$100,000,000", "$80,000,000", "$50,000,000"}));
}

// The engine reads and writes this in-memory store; the person Anna sits in seat 1 and the
// computer Bert in seat 2.
class HallOfFameEntry : public EngineTest {
protected:
    HallOfFameEntry() {
        engine.settings = &store;
        g.PlayerKind[1] = Person;
        g.PlayerKind[2] = Computer;
        g.PlayerName[1] = "Anna";
        g.PlayerName[2] = "Bert";
        g.LastSeat = 2;
        g.GameType = 1;
    }
    MapSettingsStore store;
};

// 90,000,000 beats the default second place, so the second and third keys are rewritten and moved
// down, while the first-place key is never written. The table records one message and one list.
TEST_F(HallOfFameEntry, AWinnerWithNinetyMillionTakesSecondPlaceInAnEmptyStore) {
    g.NetWorth[1] = Money(90'000'000);  // the last one standing
    g.NetWorth[2] = Money(-1);
    // winner_answers queues the answers that the winner dialog takes, one per showing.
    table.winner_answers.push_back(WinnerAnswer::End);

    Show_winner_dialog(engine, 2);

    ASSERT_EQ(table.messages.size(), 1u);
    EXPECT_NE(table.messages[0].text.find("Anna has taken second place"), std::string::npos);
    ASSERT_EQ(table.halls_of_fame.size(), 1u);
    EXPECT_EQ(table.halls_of_fame[0].names,
              (std::array<std::string, 3>{"1. Barry Broker", "2. Anna", "3. Mr Clubs"}));
    EXPECT_EQ(table.halls_of_fame[0].fortunes, (std::array<std::string, 3>{"$100,000,000", "$90,000,000", "$80,000,000"}));
    EXPECT_EQ(store.get("Hall of Fame", "Second place"), "Anna");
    EXPECT_EQ(store.get("Hall of Fame", "Second place fortune"), "90000000");
    EXPECT_EQ(store.get("Hall of Fame", "Third place"), "Mr Clubs");
    EXPECT_EQ(store.get("Hall of Fame", "Third place fortune"), "80000000");
    EXPECT_FALSE(store.get("Hall of Fame", "First place"));  // untouched
}

// Continuing enters nothing, while Save enters the winner just as End does; 1,500,000,000 takes
// first and moves the default first place to second.
TEST_F(HallOfFameEntry, SavingEntersToo_ContinuingAndSmallFortunesDoNot) {
    g.NetWorth[1] = Money(1'500'000'000);
    table.winner_answers = {WinnerAnswer::Continue, WinnerAnswer::Save};
    Show_winner_dialog(engine);
    EXPECT_TRUE(table.halls_of_fame.empty());
    Show_winner_dialog(engine);
    ASSERT_EQ(table.halls_of_fame.size(), 1u);
    EXPECT_EQ(table.halls_of_fame[0].names[0], "1. Anna");
    EXPECT_EQ(table.halls_of_fame[0].names[1], "2. Barry Broker");

    // After the saved entry, third place holds 80,000,000, so 50,000,000 earns nothing and neither
    // a list nor a message appears.
    g.GameType = 4;  // a last one standing with less than the third place
    g.NetWorth[1] = Money(50'000'000);
    table.winner_answers = {WinnerAnswer::End};
    Show_winner_dialog(engine);
    EXPECT_EQ(table.halls_of_fame.size(), 1u);
    EXPECT_EQ(table.messages.size(), 1u);
}

// Store errors do not escape Enter_hall_of_fame. The place is still worked out from the defaults
// and the list is still shown, but it shows the defaults because nothing could be stored.
TEST_F(HallOfFameEntry, AStoreThatFailsKeepsTheGameGoing) {
    struct FailingStore : SettingsStore {
        std::optional<std::string> get(const std::string&, const std::string&) const override {
            throw std::runtime_error("store unreadable");
        }
        void set(const std::string&, const std::string&, const std::string&) override {
            throw std::runtime_error("store read-only");
        }
    } failing;
    engine.settings = &failing;
    EXPECT_EQ(Enter_hall_of_fame(engine, "Anna", Money(200'000'000)), 1);
    ASSERT_EQ(table.halls_of_fame.size(), 1u);
    EXPECT_EQ(table.halls_of_fame[0].names[0], "1. Barry Broker");  // nothing could be written
}

}  // namespace
}  // namespace vm::testing
