// The program `vellmark`: one engine and its windows for the program run.
//
// It plays the part of the hidden start window (`frmStart`): its start-up
// checks the screen and the sound device, reads the settings, loads the main
// menu (which resets the game, reads the city and warms the market up) and
// the board window hidden; its end closes every window, writes the options
// and stops the sounds. It also carries the flows that span windows: a new
// game through the two setup dialogs, opening and saving games, and the help,
// credits, about and Hall of Fame windows.
#pragma once

#include <QObject>
#include <QSize>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "app/qt_settings_store.h"
#include "app/services.h"
#include "app/startup.h"
#include "core/random.h"
#include "engine.h"

class QUrl;
class QWidget;

namespace vm::gui {

class QtTable;
class MainMenu;
class BoardWindow;
class GameFiles;
class GameJournal;
class ReplayWatch;
class TurnFlow;
class Help;
class NetworkWindow;

// How a program run starts (tests change it).
struct ProgramConfig {
    // An INI file instead of the user's settings store (tests).
    QString settings_file;
    // Forces the answer of the sound device check (tests run without one).
    std::optional<bool> sound_device;
    // The start-up message boxes (screen, colours, no sound device).
    bool start_messages = true;
    // Folder of company.txt and help/; empty: the program's own folder.
    QString data_dir;
    // The screen size to assume instead of the real one.
    std::optional<QSize> screen;
    // A seed for the game's random source, so a run replays (tests); unset:
    // each new game seeds it from the clock.
    std::optional<std::uint64_t> seed;
    // The folder of the journals of untitled and contest games; empty: the
    // player's data folder (GameJournal).
    QString journal_folder;
    // Where network games are announced and heard on the local network
    // (tests: 127.0.0.1 and a port of their own); empty and 0: the
    // broadcast address and the usual port.
    QString lan_target;
    quint16 lan_port = 0;
};

class Program : public QObject {
public:
    using Config = ProgramConfig;
    Program() : Program(Config{}) {}
    explicit Program(Config config);
    ~Program() override;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // frmStart loading: the checks, the options, the main menu shown.
    void Start();
    // Program end: every window closed, the options written, the sounds stopped.
    void End_program();
    bool ended() const { return ended_; }

    Engine& engine() { return *engine_; }
    Services& services() { return *services_; }
    QtTable& table() { return *table_; }
    SoundPlayer& sounds() { return *sounds_; }
    QtSettingsStore& settings() { return *settings_; }
    MainMenu* menu() const { return menu_.get(); }
    BoardWindow* board() const { return board_.get(); }
    // The turns on the board (its buttons, keys and computer timer).
    TurnFlow* turns() const { return turns_.get(); }
    GameFiles& files() { return *files_; }
    // The journal of the game on the board.
    GameJournal& journal() { return *journal_; }
    // The game's random source, and what it was last seeded with.
    SeededRandom& random() { return *random_; }
    std::uint64_t seed() const { return seed_; }
    const Config& config() const { return config_; }
    // The help window and F1 (gui/help/help.h).
    Help& help() { return *help_; }
    const StartupFacts& facts() const { return facts_; }
    bool sound_device() const { return facts_.sound_device; }
    QString data_dir() const { return data_dir_; }

    // ---- the flows ----
    // The menu's loading: Reset_game, the company data file, the warm-up.
    void Prepare_new_game();
    // frmMeny_Newgame: the players dialog, the game-type dialog (not for a
    // contest game), the board brought up and shown. False when a dialog was
    // closed without OK (the menu stays).
    bool Menu_new_game();
    // The players dialog and the game-type dialog of a new game (not for a
    // contest game, which has none); false when one was closed without OK.
    bool Run_setup_dialogs();
    // The main menu's "Network game...": hosting or joining a game played
    // from several computers.
    void Network_game();
    NetworkWindow* network_window() const { return network_.get(); }
    // The menu's open game: the open dialog; the menu closes when a game was opened.
    void Menu_open_game();
    // frmSpelplan_Newgame and the board's Open command.
    void Board_new_game();
    void Board_open_game();
    // SaveGame and SaveGameAs of the board.
    void Save_game();
    void Save_game_as();
    // The quit dialog's Save: true when writing the file failed.
    bool Save_for_quit();
    // Shows the board for the game in the state (after setup or open); its
    // journal begins (not while a replay is watched).
    void Show_board(bool opened);
    // File → Watch replay...: asks as the open command does, chooses a
    // journal and plays it on the board (ReplayWatch).
    void Watch_replay();
    // Ends the watching of a replay: the game that was on the board before
    // comes back as it was, its journal going on; else the main menu with a
    // fresh game.
    void End_watch();
    ReplayWatch* watch() const { return watch_.get(); }
    // How the last watched replay ended (ReplayWatch::outcome).
    const std::string& watch_outcome() const { return watch_outcome_; }
    // The game has ended: the main menu shows and the board window closes.
    void Back_to_menu();

    void Show_hall_of_fame();
    void Show_help();
    void Show_credits();
    void Show_about();

    // Writes every option to the settings store.
    void Write_options();
    // The window that owns a modal window opened now.
    QWidget* Owner() const;

private:
    Config config_;
    QString data_dir_;
    StartupFacts facts_;
    std::unique_ptr<QtSettingsStore> settings_;
    std::unique_ptr<SeededRandom> random_;
    std::unique_ptr<SoundPlayer> sounds_;
    std::unique_ptr<QtTable> table_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<Services> services_;
    std::unique_ptr<GameFiles> files_;
    std::unique_ptr<GameJournal> journal_;
    std::unique_ptr<ReplayWatch> watch_;
    std::string watch_outcome_;
    // The game on the board while a replay is watched.
    struct HeldGame;
    std::unique_ptr<HeldGame> held_;
    void Take_back_held_game();
    std::uint64_t seed_ = 0;
    std::unique_ptr<BoardWindow> board_;
    std::unique_ptr<TurnFlow> turns_;
    std::unique_ptr<MainMenu> menu_;
    std::unique_ptr<Help> help_;
    std::unique_ptr<NetworkWindow> network_;
    bool ended_ = false;
    // The state holds a fresh city (reset, company file, warm-up) no game has used yet.
    bool fresh_ = false;
};

}  // namespace vm::gui
