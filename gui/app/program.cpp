#include "app/program.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <chrono>

#include "app/game_journal.h"
#include "app/qt_table.h"
#include "app/replay_watch.h"
#include "app/turn_flow.h"
#include "board/board_picture.h"
#include "board/board_window.h"
#include "board/quit_dialog.h"
#include "desks/desk_clicks.h"
#include "desks/desk_window.h"
#include "desks/desks.h"
#include "journal/session.h"
#include "help/help.h"
#include "market/warm_up.h"
#include "menu/credits_window.h"
#include "menu/game_type_dialog.h"
#include "menu/main_menu.h"
#include "menu/players_dialog.h"
#include "network/network_game.h"
#include "network/network_window.h"
#include "records/hall_of_fame.h"
#include "records/report_window.h"
#include "state/company_file.h"
#include "state/data_dir.h"
#include "state/game_files.h"
#include "state/new_game.h"
#include "state/options.h"
#include "state/reset.h"
#include "state/setup_game_type.h"
#include "turn/game_end.h"
#include "ui/picture_button.h"
#include "ui/placement.h"

namespace vm::gui {

struct Program::HeldGame {
    Game game;
    MessageLog log;
    Options options;
    RunState run;
    Display display;
    Xoshiro256::State random;
    BoardWindow::Timers timers;
    QString caption, label;
};

namespace {

// A seed from the clock (to the microsecond), for a program run without one.
std::uint64_t Clock_seed() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
}

std::filesystem::path Path_of(const QString& s) {
    const QByteArray utf8 = s.toUtf8();
    return std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(utf8.constData()), std::size_t(utf8.size())));
}

// company.txt and help/: beside the program in a build tree, in the installed
// data folder otherwise.
QString Data_folder() {
    const std::u8string dir = Find_data_dir(Path_of(QCoreApplication::applicationDirPath())).u8string();
    return QString::fromUtf8(reinterpret_cast<const char*>(dir.data()), qsizetype(dir.size()));
}

}  // namespace

Program::Program(Config config) : config_(std::move(config)) {
    data_dir_ = config_.data_dir.isEmpty() ? Data_folder() : config_.data_dir;
    settings_ = std::make_unique<QtSettingsStore>(config_.settings_file);
    facts_ = Read_facts(config_.screen, config_.sound_device);
    sounds_ = std::make_unique<SoundPlayer>(facts_.sound_device);
    seed_ = config_.seed ? *config_.seed : Clock_seed();
    random_ = std::make_unique<SeededRandom>(seed_);
    table_ = std::make_unique<QtTable>(*this);
    engine_ = std::make_unique<Engine>(*random_, *table_);
    engine_->data_dir = Path_of(data_dir_);
    engine_->settings = settings_.get();
    engine_->display.ScreenWidth = facts_.screen_width;
    engine_->display.LargeLayout = facts_.large_layout;
    services_ = std::make_unique<Services>(Services{*engine_, *sounds_});
    services_->board_area = [this]() -> QWidget* {
        if (board_ && board_->isVisible()) return board_->picture();
        return nullptr;
    };
    services_->board_controls = [this] {
        QRect around;
        if (board_ && board_->isVisible())
            for (int i = 0; i <= 5; ++i) around |= Screen_rect(board_->button(i));
        return around;
    };
    services_->make_room = [this](const QRect& column) {
        if (board_) board_->Make_room(board_->isVisible() ? column : QRect());
    };
    services_->owner = [this] { return Owner(); };
    files_ = std::make_unique<GameFiles>(*this);
    journal_ = std::make_unique<GameJournal>(*this);
    help_ = std::make_unique<Help>(QDir(data_dir_).filePath(QStringLiteral("help")), settings_.get());
    help_->Set_controls([this] { return services_->board_controls(); });
}

Program::~Program() {
    watch_.reset();
    journal_.reset();  // puts the engine's table back before the windows go
    network_.reset();  // after the journal: its session stood on the network game's table
    engine_->log.on_change = nullptr;
    menu_.reset();
    turns_.reset();
    board_.reset();
}

QWidget* Program::Owner() const {
    if (QWidget* w = QApplication::activeModalWidget()) return w;
    // The help window stands beside the game and owns none of its windows.
    if (QWidget* w = QApplication::activeWindow(); w && !(help_ && help_->Is_help_window(w))) return w;
    if (board_ && board_->isVisible()) return board_.get();
    return menu_.get();
}

void Program::Start() {
    facts_ = Start_up(*settings_, facts_, QCoreApplication::applicationDirPath(), config_.start_messages);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The menu's loading: a fresh game in the state and the board window, hidden, reads the options.
    Prepare_new_game();
    board_ = std::make_unique<BoardWindow>(*this);
    turns_ = std::make_unique<TurnFlow>(*this, *board_);
    Install_record_hooks(*this);
    Install_desk_openers(*this);
    Install_desk_click_hooks(*this);
    engine_->options = Read_options(*settings_, facts_.sound_device);
    menu_ = std::make_unique<MainMenu>(*this);
    QApplication::restoreOverrideCursor();
    menu_->show();
    menu_->raise();
    menu_->activateWindow();
}

void Program::Prepare_new_game() {
    // A game's random source is seeded once, as the game is set up (a run
    // with a seed of its own keeps its sequence, so it replays).
    if (!config_.seed) random_->seed(seed_ = Clock_seed());
    Reset_game(*engine_);
    Read_company_file(*engine_);
    Market_warm_up(*engine_);
    fresh_ = true;
}

void Program::Write_options() {
    vm::Write_options(*settings_, engine_->options);
    settings_->sync();
}

void Program::End_program() {
    if (ended_) return;
    ended_ = true;
    journal_->End();
    table_->Close_windows(true);
    if (board_) {
        board_->Stop_timers();
        board_->hide();
    }
    Write_options();  // the board window's unloading
    help_->Close();
    sounds_->Stop();
    if (menu_) menu_->hide();
    QCoreApplication::quit();
}

// ---- new game ----

bool Program::Menu_new_game() {
    services_->Sound(106);
    if (!Run_setup_dialogs()) return false;
    Show_board(false);
    return true;
}

bool Program::Run_setup_dialogs() {
    // The menu shown again after a game starts from a fresh city, as its loading does.
    if (!fresh_) Prepare_new_game();
    {
        PlayersDialog players(*services_, menu_.get());
        players.Place();
        if (players.exec() != QDialog::Accepted) return false;
    }
    Game& g = engine_->game;
    if (!Game_type_dialog_needed(g)) {
        Start_contest_game(*engine_);
    } else {
        GameTypeDialog type(*services_, menu_.get());
        type.Place();
        if (type.exec() != QDialog::Accepted) return false;
    }
    return true;
}

void Program::Network_game() {
    services_->Sound(106);
    // A window whose game is over (or never began) makes room for a new one.
    if (network_ && (!network_->game() || network_->game()->ended()) && !(engine_->session && engine_->session->busy()))
        network_.reset();
    if (!network_) {
        network_ = std::make_unique<NetworkWindow>(*this);
        Place_centred(network_.get(), Screen_rect(menu_.get()));
    }
    network_->show();
    network_->raise();
    network_->activateWindow();
}

void Program::Show_board(bool opened) {
    // Another game than the network game's own: the window's table serves it.
    if (network_ && network_->game() && !network_->game()->showing()) network_->game()->Release_table();
    const Game& g = engine_->game;
    const bool first_show = !board_->isVisible();
    if (first_show) board_->Size_to_screen();
    board_->Update_Gamefield();
    if (opened) board_->Set_captions(QString::fromStdString(Saved_game_caption(g)), QString::fromStdString(Saved_game_label(g)));
    else board_->Set_captions(QString::fromStdString(Window_caption(g)), QString::fromStdString(Game_label(g)));
    // Maximized when the player left it so last time.
    if (board_->Remembered_maximized()) board_->showMaximized();
    else board_->show();
    // The frame the system draws round the window is known now: the board fits it.
    if (first_show && !board_->isMaximized()) board_->Size_to_screen();
    board_->raise();
    board_->activateWindow();
    board_->setFocus();
    if (menu_) menu_->hide();
    fresh_ = false;
    services_->quit_asked = false;
    // The game's journal begins with the board ready for its first input.
    if (!services_->watching) journal_->Begin(seed_, opened ? QString::fromStdString(g.GamePath) : QString());
}

void Program::Back_to_menu() {
    journal_->End();
    if (board_) {
        board_->Stop_timers();
        board_->hide();
    }
    if (menu_ && !ended_) {
        menu_->show();
        menu_->raise();
        menu_->activateWindow();
    }
}

void Program::Board_new_game() {
    Game& g = engine_->game;
    if (g.TurnRunning) return;
    QuitDialog ask(*services_, CloseDialogKind::BeforeNewGame, board_.get());
    ask.Place(nullptr, 20);
    ask.exec();
    const BeforeNewGame answer = Before_new_game(g);
    if (answer == BeforeNewGame::Cancel) return;
    const BoardWindow::Timers running = board_->Stop_timers();
    if (answer == BeforeNewGame::SaveFirst && files_->Save() == GameFiles::Outcome::Failed) {
        board_->Restore_timers(running);  // the command is abandoned, the game goes on
        return;
    }
    journal_->End();
    Prepare_new_game();
    board_->hide();
    menu_->show();
    menu_->raise();
    menu_->Newgame();
}

// ---- saved games ----

void Program::Menu_open_game() {
    bool replaced = false;
    const GameFiles::Outcome result = files_->Open(&replaced);
    if (result == GameFiles::Outcome::Done) Show_board(true);
    else if (replaced) Prepare_new_game();  // a damaged file: the menu stays with a fresh game
}

void Program::Board_open_game() {
    Game& g = engine_->game;
    if (g.TurnRunning) return;
    QuitDialog ask(*services_, CloseDialogKind::BeforeNewGame, board_.get());
    ask.Place(nullptr, 20);
    ask.exec();
    const BeforeNewGame answer = Before_new_game(g);
    if (answer == BeforeNewGame::Cancel) return;
    const BoardWindow::Timers running = board_->Stop_timers();
    if (answer == BeforeNewGame::SaveFirst && files_->Save() == GameFiles::Outcome::Failed) {
        board_->Restore_timers(running);
        return;
    }
    bool replaced = false;
    const GameFiles::Outcome result = files_->Open(&replaced);
    if (result == GameFiles::Outcome::Done) {
        Show_board(true);
    } else if (replaced) {
        // The file was damaged: its game is gone and so is the running one.
        Prepare_new_game();
        Back_to_menu();
    } else {
        board_->Restore_timers(running);
    }
}

void Program::Save_game() {
    const Game& g = engine_->game;
    if (g.TurnRunning || Is_contest_game(g)) return;
    if (files_->Save() == GameFiles::Outcome::Done)
        board_->Set_captions(QString::fromStdString(Saved_game_caption(g)), QString::fromStdString(Saved_game_label(g)));
}

void Program::Save_game_as() {
    const Game& g = engine_->game;
    if (g.TurnRunning) return;
    if (Is_contest_game(g)) {
        Show_message(*engine_, "You can't save the game if you're playing for Hall of Fame on the Internet.");
        return;
    }
    if (files_->Save_as() == GameFiles::Outcome::Done)
        board_->Set_captions(QString::fromStdString(Saved_game_caption(g)), QString::fromStdString(Saved_game_label(g)));
}

bool Program::Save_for_quit() { return files_->Save() == GameFiles::Outcome::Failed; }

// ---- replays ----

void Program::Watch_replay() {
    if (watch_) return;
    Game& g = engine_->game;
    const bool playing = board_ && board_->isVisible();
    // Not while a turn is being played (a computer's turn leaves TurnRunning
    // set between turns: the door knows whether one runs).
    if (playing && engine_->session && engine_->session->busy()) return;
    // The game on the board waits, as it stands, while the replay is watched.
    BoardWindow::Timers running{};
    if (playing) running = board_->Stop_timers();
    // A saved game's journal lies beside it: the dialog opens where the game
    // open now was saved, else in the saved games' folder when it holds a
    // journal, else in the folder of the unsaved games' journals.
    QString folder = journal_->Folder();
    const auto has_journal = [](const QString& dir) {
        return !dir.isEmpty() && !QDir(dir).entryList({QStringLiteral("*.vmr")}, QDir::Files).isEmpty();
    };
    const QString game_folder = g.GamePath.empty() ? QString() : QFileInfo(QString::fromStdString(g.GamePath)).absolutePath();
    if (has_journal(game_folder)) folder = game_folder;
    else if (const QString saved = files_->Saved_folder(); has_journal(saved)) folder = saved;
    const QString chosen = files_->choose_journal(Owner(), folder);
    services_->Sound(106);
    Journal journal;
    const JournalRead read = chosen.isEmpty() ? JournalRead{false, {}, 0} : Read_journal_file(Path_of(chosen), journal);
    if (!read) {
        if (!chosen.isEmpty())
            Show_message(*engine_, "The replay cannot be watched:\n" + read.message);
        if (playing) board_->Restore_timers(running);
        return;
    }
    if (playing) {
        DeskWindow::Close_all();
        held_ = std::make_unique<HeldGame>(HeldGame{g, engine_->log, engine_->options, engine_->run, engine_->display,
                                                   random_->state(), running, board_->windowTitle(), board_->Game_label()});
        journal_->Hold();
    } else {
        journal_->End();
    }
    watch_ = std::make_unique<ReplayWatch>(*this, std::move(journal));
}

void Program::End_watch() {
    // Called from the watch's own window: it goes once that call has returned.
    QTimer::singleShot(0, this, [this] {
        if (!watch_) return;
        watch_outcome_ = watch_->outcome();
        watch_.reset();
        if (held_) {
            Take_back_held_game();
            return;
        }
        Prepare_new_game();
        Back_to_menu();
    });
}

void Program::Take_back_held_game() {
    const std::unique_ptr<HeldGame> held = std::move(held_);
    engine_->game = held->game;
    engine_->log = held->log;
    engine_->options = held->options;
    engine_->run = held->run;
    engine_->display = held->display;
    random_->set_state(held->random);
    journal_->Take_back();
    board_->Update_Gamefield();
    board_->Set_captions(held->caption, held->label);
    if (!board_->isVisible()) board_->show();
    board_->raise();
    board_->activateWindow();
    board_->setFocus();
    if (menu_) menu_->hide();
    board_->Restore_timers(held->timers);
}

// ---- the small windows ----

void Program::Show_hall_of_fame() {
    if (engine_->game.TurnRunning && board_ && board_->isVisible()) return;  // not during a turn
    table_->Show_hall_of_fame(Hall_of_fame_list(Read_hall_of_fame(*settings_)));
}

void Program::Show_help() { help_->Show(); }

void Program::Show_credits() {
    CreditsWindow w(*services_, Owner());
    w.Place(nullptr, 20);
    w.exec();
}

void Program::Show_about() {
    AboutWindow w(*services_, facts_.sound_device, Owner());
    w.Place();
    w.exec();
}

}  // namespace vm::gui
