// Engine: the game state together with what the rules need around it.
//
// Every rule is a free function taking Engine&: it reads and writes the game
// state, draws from `random`, writes the message log and shows or asks through
// `table`. One Engine is one program run; Reset_game starts a new game in it.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "core/random.h"
#include "records/message_log.h"
#include "state/game.h"
#include "state/options.h"
#include "table.h"

namespace vm {

class SettingsStore;
class Session;

// Values that live for the program run: not saved, not reset by a new game.
struct RunState {
    float LastLoanChange = 0;
    float LastBondChange = 0;
    float LastCashChange = 0;
};

// The screen the board is shown on (chosen at start-up).
struct Display {
    int ScreenWidth = 1024;
    bool LargeLayout = true;  // screen at least 1024 × 768
};

struct Engine {
    Engine(Random& random_source, Table& table_) : random(&random_source), table(&table_) {}
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Game game;
    MessageLog log;
    Options options;
    RunState run;
    Display display;
    // Folder of the program's data files (company.txt).
    std::filesystem::path data_dir = ".";

    Random* random;
    Table* table;
    // The per-user settings store (the local Hall of Fame); none: nothing is kept.
    SettingsStore* settings = nullptr;
    // The game's door and journal (journal/session.h); none: inputs apply at once.
    Session* session = nullptr;

    float draw() { return random->draw(); }
};

// Appends one line to the message log, letting window events run before and after.
void Log_message(Engine& e, std::string_view text);
// The modal message window.
void Show_message(Engine& e, const std::string& text, const std::string& title = {});

}  // namespace vm
