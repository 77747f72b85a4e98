// A fresh engine with a scripted random source and a recording table.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "core/random.h"
#include "engine.h"
#include "state/reset.h"
#include "support/recording_table.h"

namespace vm::testing {

inline std::filesystem::path Source_dir() { return VELLMARK_SOURCE_DIR; }

// Start_market takes 3 draws per company.
inline constexpr int StartMarketDraws = 3 * Companies;

class EngineTest : public ::testing::Test {
protected:
    EngineTest() : engine(random, table) {
        engine.data_dir = Source_dir() / "data";
        random.repeat(0.5f, StartMarketDraws);
        Reset_game(engine);
    }

    ScriptedRandom random;
    RecordingTable table;
    Engine engine;
    Game& g = engine.game;
};

}  // namespace vm::testing
