#include <gtest/gtest.h>

#include "core/random.h"

namespace vm {
namespace {

TEST(Random, ScriptedSourceReturnsItsDrawsAndFailsWhenDry) {
    ScriptedRandom r{0.25f, 0.75f};
    EXPECT_EQ(r.draw(), 0.25f);
    EXPECT_EQ(Draw_int(r, 1, 100), 76);
    EXPECT_THROW(r.draw(), RandomScriptExhausted);
    for (int v : {1, 37, 100}) {
        r.push(Draw_for(v, 1, 100));
        EXPECT_EQ(Draw_int(r, 1, 100), v);
    }
}

TEST(Random, SeededSourceReplaysAndStaysInRange) {
    SeededRandom a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100000; ++i) {
        float x = a.draw();
        ASSERT_GE(x, 0.0f);
        ASSERT_LT(x, 1.0f);
        ASSERT_EQ(x, b.draw());
        differs |= x != c.draw();
    }
    EXPECT_TRUE(differs);
    a.reseed_from_clock();  // the simulator's source keeps its own sequence
    b.reseed_from_clock();
    EXPECT_EQ(a.draw(), b.draw());
}

TEST(Random, StateTakenMidSequenceContinuesItExactly) {
    // A journal starts a replay from the state the game's source had then.
    SeededRandom a(7), b(99);
    for (int i = 0; i < 1000; ++i) a.draw();
    b.set_state(a.state());
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(a.draw(), b.draw());
    b.seed(7);  // a fresh seed starts its sequence from the beginning
    SeededRandom c(7);
    EXPECT_EQ(b.draw(), c.draw());
}

}  // namespace
}  // namespace vm
