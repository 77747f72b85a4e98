// The throw: the dice, the bank settlement before the cup has stopped, and the
// token's walk square by square.
#include <gtest/gtest.h>

#include <map>

#include "turn/board.h"
#include "turn/dice.h"
#include "turn_fixture.h"

namespace vm::testing {
namespace {

// The log is cleared so log searches see only the throws made in each case. The cases move seat 1
// and expect it to be the seat that throws.
class DiceTest : public TurnTest {
protected:
    DiceTest() {
        engine.log.Clear();
        Seat(1, Person, "Anna");
        Seat(2, Computer, "Bert");
        Close_table();
    }
    // The squares of the recorded token moves, in the order they were drawn.
    std::vector<int> Squares_walked() const {
        std::vector<int> squares;
        for (const TokenMove& m : table.token_moves) squares.push_back(m.square);
        return squares;
    }
};

// From 44, a throw of 1 + 1 steps to 45 and then wraps to square 1, passing the bank. The
// settlement carries the 2,000,000 paid, and the log names the seat.
TEST_F(DiceTest, From44WithTwoTheTokenPassesTheBankOntoSquare1) {
    g.PlayerSquare[1] = 44;
    Push_dice(1, 1);

    BankSettlement s = Throw_dice(engine);

    EXPECT_EQ(g.Die1 + g.Die2, 2);
    EXPECT_TRUE(s.passed);
    EXPECT_EQ(s.S, Money(2'000'000));
    EXPECT_EQ(g.PlayerSquare[1], 1);
    EXPECT_EQ(Squares_walked(), (std::vector<int>{45, 1}));
    EXPECT_TRUE(table.token_moves.back().arrived);
    EXPECT_NE(engine.log.text().find("Anna has passed Vellmark Bank:"), std::string::npos);
}

// From 40, 1 + 4 reaches 45 without passing the bank, while 1 + 5 would reach 46, which wraps to
// square 1 and passes it.
TEST_F(DiceTest, From40FiveEndsOn45AndSixPassesTheBank) {
    struct Case {
        int die2;
        int target;
        bool passed;
    } cases[] = {{4, 45, false}, {5, 1, true}};
    for (const Case& c : cases) {
        g.PlayerSquare[1] = 40;
        Push_dice(1, c.die2);
        BankSettlement s = Throw_dice(engine);
        EXPECT_EQ(g.PlayerSquare[1], c.target) << "1 + " << c.die2;
        EXPECT_EQ(g.TargetSquare, c.target);
        EXPECT_EQ(s.passed, c.passed) << "1 + " << c.die2;
    }
    const std::string log = engine.log.text();
    // After the first "has passed", a search from one character further on must fail, so exactly
    // one of the two throws passed the bank.
    const auto first = log.find("has passed");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(log.find("has passed", first + 1), std::string::npos);  // the throw onto 45 passed nothing
}

// With speed 0 there is no walk: a single move goes straight to the target with the 100 ms
// interval. 42 + 4 = 46 wraps to square 1.
TEST_F(DiceTest, SpeedOffWithATargetOf1StartsFromSquare0AndArrivesInOneStep) {
    engine.options.MoveSpeed = 0;
    g.PlayerSquare[1] = 42;
    Push_dice(2, 2);  // 46 → square 1

    Throw_dice(engine);

    ASSERT_EQ(table.token_moves.size(), 1u);
    EXPECT_EQ(table.token_moves[0].square, 1);
    EXPECT_EQ(table.token_moves[0].wait_ms, 100);
    EXPECT_TRUE(table.token_moves[0].arrived);
    EXPECT_EQ(g.PlayerSquare[1], 1);
}

// Speeds 0 to 3 give 100, 500, 260 and 190 ms between steps; a pending quit forces 100 ms at any
// speed.
TEST_F(DiceTest, StepIntervalsBySpeed) {
    struct Case {
        int speed;
        bool quit;
        int ms;
    } cases[] = {{0, false, 100}, {1, false, 500}, {2, false, 260}, {3, false, 190}, {1, true, 100}, {3, true, 100}};
    for (const Case& c : cases) {
        Options o;
        o.MoveSpeed = static_cast<std::int16_t>(c.speed);
        EXPECT_EQ(Step_interval_ms(o, c.quit), c.ms) << "speed " << c.speed << " quit " << c.quit;
    }
}

// From square 3, 1 + 2 walks to 4, 5 and 6 at speed 1's 500 ms per step. Step sounds travel with
// the moves, so table.sounds holds only the cup sound.
TEST_F(DiceTest, EachStepSoundsAndTheArrivalSoundsDifferently) {
    engine.options.SoundOn = true;
    engine.options.MoveSpeed = 1;
    g.PlayerSquare[1] = 3;
    Push_dice(1, 2);

    Throw_dice(engine);

    EXPECT_EQ(table.sounds, (std::vector<int>{111}));  // the cup sound of throw 1 and 2
    ASSERT_EQ(table.token_moves.size(), 3u);
    EXPECT_EQ(Squares_walked(), (std::vector<int>{4, 5, 6}));
    for (const TokenMove& m : table.token_moves) EXPECT_EQ(m.wait_ms, 500);
    EXPECT_EQ(table.token_moves[0].sound, StepSound);
    EXPECT_EQ(table.token_moves[1].sound, StepSound);
    EXPECT_EQ(table.token_moves[2].sound, ArrivalSound);
    EXPECT_EQ(table.token_moves[2].front_seat, 2);  // the next seat's token comes to the front
    // The waits before the throw, after the cup and after the walk.
    EXPECT_EQ(table.waits, (std::vector<int>{200, 150, 200}));
    ASSERT_EQ(table.dice_cups.size(), 1u);
    EXPECT_EQ(table.dice_cups[0].die1, 1);
    EXPECT_EQ(table.dice_cups[0].die2, 2);
    EXPECT_TRUE(table.dice_cups[0].animated);
    EXPECT_TRUE(g.DiceRolled);
}

// TokenSound is off, so each throw records only its cup sound. Over all 36 pairs, each of the four
// cup sounds must come up nine times.
TEST_F(DiceTest, EachCupSoundComesWithNineOfTheThirtySixThrows) {
    engine.options.SoundOn = true;
    engine.options.TokenSound = false;
    std::map<int, int> heard;
    for (int d1 = 1; d1 <= 6; ++d1)
        for (int d2 = 1; d2 <= 6; ++d2) {
            g.PlayerSquare[1] = 1;
            table.sounds.clear();
            Push_dice(d1, d2);
            Throw_dice(engine);
            ASSERT_EQ(table.sounds.size(), 1u);
            ++heard[table.sounds[0]];
        }
    EXPECT_EQ(heard, (std::map<int, int>{{110, 9}, {111, 9}, {112, 9}, {113, 9}}));
}

// The cup sounds only with sound on, animation on and no quit pending. The cup is animated when
// animation is on and no quit is pending.
TEST_F(DiceTest, TheCupSoundNeedsSoundAnimationAndNoQuit) {
    struct Case {
        bool sound, animation, quit;
        bool cup_sound;
    } cases[] = {
        {true, true, false, true},
        {true, false, false, false},
        {false, true, false, false},
        {true, true, true, false},
    };
    for (const Case& c : cases) {
        engine.options.SoundOn = c.sound;
        engine.options.DiceAnimation = c.animation;
        engine.options.TokenSound = false;
        g.QuitRequested = c.quit;
        g.PlayerSquare[1] = 1;
        table.sounds.clear();
        Push_dice(3, 3);  // no draw for the sound: the same draws whatever the options
        Throw_dice(engine);
        // Nothing left in the script means the throw took exactly the two dice draws, whatever the
        // options.
        EXPECT_EQ(random.remaining(), 0u);
        EXPECT_EQ(table.sounds, c.cup_sound ? std::vector<int>{112} : std::vector<int>{})
            << "sound " << c.sound << " animation " << c.animation << " quit " << c.quit;
        EXPECT_EQ(table.dice_cups.back().animated, c.animation && !c.quit);
    }
}

// From square 1, 6 + 6 targets square 13. The quit arrives at the second step, so after 2 and 3
// the token jumps straight to 13 at the 100 ms quit interval.
TEST_F(DiceTest, AQuitRequestedMidWalkCutsTheWalkShort) {
    // A table that takes the quit request at the second step, as a window
    // event handled during the step's wait would.
    struct QuittingTable : RecordingTable {
        // Set before the throw; Move_token dereferences it once the second move is recorded.
        Game* game = nullptr;
        void Move_token(const TokenMove& m) override {
            RecordingTable::Move_token(m);
            if (token_moves.size() == 2) game->QuitRequested = true;
        }
    } quitting;
    quitting.game = &g;
    // The engine reports to this table from here on, so the plain fixture table records nothing.
    engine.table = &quitting;
    g.PlayerSquare[1] = 1;
    Push_dice(6, 6);  // target 13

    Throw_dice(engine);

    std::vector<int> squares;
    for (const TokenMove& m : quitting.token_moves) squares.push_back(m.square);
    EXPECT_EQ(squares, (std::vector<int>{2, 3, 13}));
    EXPECT_EQ(quitting.token_moves.back().wait_ms, 100);
}

// 7 + 1 + 2 = 10, the prison square. The arriving move hides the token and shows the prison sign
// and marker, while square 9 on the way is drawn normally.
TEST_F(DiceTest, ArrivingOnThePrisonSquareHidesTheToken) {
    g.PlayerSquare[1] = 7;
    Push_dice(1, 2);

    Throw_dice(engine);

    const TokenMove& last = table.token_moves.back();
    EXPECT_EQ(last.square, PrisonSquare);
    EXPECT_TRUE(last.hidden);
    EXPECT_TRUE(last.tokens.empty());
    EXPECT_TRUE(last.prison_sign);
    EXPECT_TRUE(last.prison_marker);
    EXPECT_FALSE(table.token_moves[1].hidden);  // square 9 on the way
}

TEST_F(DiceTest, AThrowIsTwoToTwelve) {
    // The lowest draw gives two ones and the highest two sixes: from square 1 that ends on 3 or
    // 13.
    for (float d : {0.0f, 0.999999f}) {
        g.PlayerSquare[1] = 1;
        random.push({d, d});
        Throw_dice(engine);
        EXPECT_EQ(g.PlayerSquare[1], d == 0.0f ? 3 : 13);
    }
}

}  // namespace
}  // namespace vm::testing
