#include "game_run.h"

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>

#include "computer/driver.h"
#include "core/format.h"
#include "engine.h"
#include "journal/session.h"
#include "market/warm_up.h"
#include "records/log_file.h"
#include "state/company_file.h"
#include "state/invariants.h"
#include "state/reset.h"
#include "state/saved_game.h"
#include "state/setup_game_type.h"
#include "state/setup_players.h"
#include "turn/game_end.h"
#include "turn/turn.h"

namespace vm::sim {

namespace {

using Clock = std::chrono::steady_clock;

double Ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The whole of a file, or false when it cannot be read or is larger than `limit`.
enum class Slurp { Ok, CannotOpen, TooLarge };
Slurp Read_whole_file(const std::filesystem::path& file, std::uintmax_t limit, std::string& text) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) return Slurp::CannotOpen;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (!ec && size > limit) return Slurp::TooLarge;
    std::ifstream in(file, std::ios::binary);
    if (!in) return Slurp::CannotOpen;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) return Slurp::CannotOpen;
    text = std::move(buffer).str();
    if (text.size() > limit) return Slurp::TooLarge;
    return Slurp::Ok;
}

// The engine reads company.txt from e.data_dir when a game is set up or
// opened. The simulator's city may be any file, so it reads the city itself at
// those points, and data_dir names the city file itself: "<file>/company.txt"
// never opens (a file is no folder), so the engine's own reads change nothing.
void Use_city(Engine& e, const City& city) { e.data_dir = city.path; }

void Read_city(Engine& e, const City& city) { Read_company_text(e.game, city.text, e.display.LargeLayout); }

// A dialog's message for the terminal: without its trailing line breaks.
std::string Message_line(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

// The text the message log has gained since the last call (the log merges a
// run into the last one when the colour stays, so the tail of that run counts).
struct LogTail {
    std::size_t runs = 0;
    std::size_t chars = 0;

    std::string Take(const MessageLog& log) {
        const auto& r = log.runs();
        if (r.size() < runs || (runs > 0 && r[runs - 1].text.size() < chars)) runs = chars = 0;  // cleared
        std::string out;
        if (runs > 0) out = r[runs - 1].text.substr(chars);
        for (std::size_t i = runs; i < r.size(); ++i) out += r[i].text;
        runs = r.size();
        chars = runs ? r.back().text.size() : 0;
        return out;
    }
};

// The seat that went bankrupt in the last turn: the first seat that was in the
// game before it and is out now, else (the last seat standing: the bankrupt
// one is not cleared) the first seat still in with a NetWorth below 0.
int Bankrupt_seat(const Game& g, const std::array<std::int16_t, Seats + 1>& kind_before) {
    for (int s = 1; s <= Seats; ++s)
        if (kind_before[static_cast<std::size_t>(s)] != Out && g.PlayerKind[s] == Out) return s;
    for (int s = 1; s <= Seats; ++s)
        if (g.PlayerKind[s] != Out && g.NetWorth[s] < Money()) return s;
    return 0;
}

}  // namespace

std::string Load_city(const std::filesystem::path& file, City& city) {
    city.path = file;
    switch (Read_whole_file(file, 16u * 1024u * 1024u, city.text)) {
        case Slurp::Ok: break;
        case Slurp::CannotOpen: return "cannot read the company data file " + file.string();
        case Slurp::TooLarge: return "the company data file " + file.string() + " is too large (over 16 MB)";
    }
    Game probe;
    const CompanyFileResult read = Read_company_text(probe, city.text, true);
    if (!read.complete())
        return file.string() + " is not a complete company data file (it stops in section " +
               std::to_string(read.sections_read + 1) + " of 5, at byte " + std::to_string(read.stop_offset) + ")";
    return {};
}

void Prepare_board(Engine& e) {
    Game& g = e.game;
    const std::string path = Trim(g.GamePath);
    if (path != Untitled && path.size() > 5) {
        Load_log_file(e.log, std::filesystem::path(Log_file_name(g.GamePath)));
    } else {
        e.log.Clear();
        Log_message(e, "Welcome to the Vellmark game!");
    }
    if (g.GameType == 3) {
        g.TimeUp = false;
        g.AwaitingTurn = true;
    }
    if (Hand_over_to(e, g.CurrentPlayer) == HandOver::Person) g.TurnSettled = true;
}

std::string Set_up_new_game(Engine& e, const City& city, const NewGame& setup) {
    Use_city(e, city);
    // The main menu's loading (and the board's new game): reset, city, warm-up.
    Reset_game(e);
    Read_city(e, city);
    Market_warm_up(e);

    // The players dialog: loaded with its default values, each row set as a player would.
    PlayersSetup players;
    Set_default_values(players, *e.random);
    if (setup.seats.empty()) {
        Set_computer(players, 0, true);
    } else {
        for (int row = 0; row < SetupRows; ++row) {
            if (row >= static_cast<int>(setup.seats.size())) {
                Set_participate(players, row, false);
                continue;
            }
            const SeatSpec& seat = setup.seats[static_cast<std::size_t>(row)];
            Set_participate(players, row, true);
            Set_computer(players, row, !seat.person);
            Edit_name(players, row, seat.name);
            if (!seat.capital.empty()) Edit_capital(players, row, seat.capital, 0);
            // A row the dialog opens empty (the fourth) gets what a person fills
            // in there: the usual capital and the first free token.
            SeatRow& filled = players.rows[static_cast<std::size_t>(row)];
            if (Trim(filled.capital_text).empty()) Edit_capital(players, row, "20000000", 0);
            if (filled.token == 0) Choose_token(players, row, Lowest_free_token(players));
        }
    }
    const SetupCheck seats = Accept_players(e, players);
    if (!seats.ok) return Message_line(seats.message);
    Read_city(e, city);  // the players dialog's OK reads the company data file once more

    // The game-type dialog.
    GameTypeSetup type;
    Select_game_type(type, setup.type);
    if (setup.type == 2) Edit_amount(type, setup.target, 0);
    if (setup.type == 3) Edit_minutes(type, setup.minutes);
    const SetupCheck chosen = Accept_game_type(e, type);
    if (!chosen.ok) return Message_line(chosen.message);

    Prepare_board(e);
    return {};
}

std::string Open_saved_game(Engine& e, const City& city, const std::filesystem::path& file) {
    Use_city(e, city);
    // As the open dialog names it: the whole path (a board takes a GamePath of
    // five characters or fewer, "a.sav", for an untitled game).
    std::error_code ec;
    std::filesystem::path whole = std::filesystem::absolute(file, ec);
    if (ec) whole = file;
    const std::string path = Saved_game_path(whole.lexically_normal().string());
    std::string text;
    switch (Read_whole_file(std::filesystem::path(path), MaxSavedGameSize, text)) {
        case Slurp::Ok: break;
        case Slurp::CannotOpen: return "Cannot open file: " + path;
        case Slurp::TooLarge: return "Cannot open file: " + path + " (the file is larger than 64 MB and is not a saved game)";
    }
    // The open's preparation (Prepare_open) with the simulator's city.
    Reset_game(e);
    Read_city(e, city);
    Market_warm_up(e);
    const auto prepared = std::make_unique<Game>(e.game);
    const OpenResult opened = Read_saved_game(e.game, *prepared, text);
    if (!opened.ok) return Message_line(opened.message) + " (" + path + ")";
    e.game.GamePath = path;
    Prepare_board(e);
    return {};
}

std::string Person_at_table(const Game& g) {
    for (int s = 1; s <= g.LastSeat && s <= Seats; ++s)
        if (g.PlayerKind[s] == Person)
            return "seat " + std::to_string(s) + " (" + g.PlayerName[s] +
                   ") is a person: vellmark-sim plays computer seats only";
    return {};
}

// ======== the computer turn: the one place where the simulator plays a seat ========
// The board's Datorspelare timer, through the door: the seat's deals, then the turn button.
std::string Run_computer_turn(Engine& e) {
    const InputResult r = Apply_input(e, Input{e.game.CurrentPlayer, InputKind::Computer_turn, {}, {}});
    return r.accepted ? std::string() : r.text;
}

std::vector<SeatResult> Seat_results(const Game& g, int bankrupt_seat) {
    std::vector<SeatResult> seats;
    for (int s = 1; s <= Seats; ++s) {
        if (g.PlayerKindAtStart[s] == Out || g.PlayerKindAtStart[s] == 0) continue;
        seats.push_back({s, g.PlayerName[s], g.NetWorth[s], g.PlayerKind[s] == Out || s == bankrupt_seat});
    }
    return seats;
}

PlayOutcome Play_game(Engine& e, SimTable& table, const PlayLimits& limits) {
    PlayOutcome out;
    GameResult& r = out.result;
    Game& g = e.game;
    LogTail tail;
    if (table.verbose()) tail.Take(e.log);

    const Clock::time_point start = Clock::now();
    std::unique_ptr<InvariantChecker> checker;
    if (limits.check && !limits.full_check) checker = std::make_unique<InvariantChecker>();
    auto check = [&] { return checker ? checker->Check(g) : Check_invariants(g); };
    if (limits.check) {
        const std::string broken = check();
        if (!broken.empty()) out.violation = "before the first turn: " + broken;
    }
    while (out.violation.empty() && !table.ended() && r.turns < limits.max_turns) {
        const int seat = g.CurrentPlayer;
        if (!Is_active(g, seat)) {
            out.error = "the seat to play (" + std::to_string(seat) + ") is out of the game: the game has ended";
            break;
        }
        if (g.PlayerKind[seat] != Computer) {
            out.error = "the seat to play (" + std::to_string(seat) + ") is not a computer";
            break;
        }
        std::array<std::int16_t, Seats + 1> kind_before = g.PlayerKind;
        const int players_before = g.PlayerCount;
        if (table.verbose()) table.Trace("turn " + std::to_string(r.turns + 1) + ": seat " + std::to_string(seat) + " " + g.PlayerName[seat]);

        if (std::string refused = Run_computer_turn(e); !refused.empty()) {
            out.error = "the computer turn of seat " + std::to_string(seat) + " was refused: " + refused;
            break;
        }
        ++r.turns;

        if (table.verbose()) {
            std::string news = tail.Take(e.log);
            while (!news.empty() && news.back() == '\n') news.pop_back();
            for (std::size_t at = news.find('\n'); at != std::string::npos; at = news.find('\n', at + 3))
                news.replace(at, 1, "\n  ");
            if (!news.empty()) table.Trace("  " + news);
        }
        if (limits.check) {
            const std::string broken = check();
            if (!broken.empty()) {
                out.violation = "after turn " + std::to_string(r.turns) + " (seat " + std::to_string(seat) + "): " + broken;
                break;
            }
        }
        if (table.ended()) {
            if (g.PlayerCount < players_before) {
                r.end = GameEnd::Bankruptcy;
                r.bankrupt_seat = Bankrupt_seat(g, kind_before);
            } else {
                r.end = GameEnd::Winner;
            }
            break;
        }
        // Between two turns the clock of a timed game runs on simulated time.
        if (g.GameType == 3) {
            for (int tick = 0; tick < limits.seconds_per_turn && !table.ended(); ++tick)
                Apply_input(e, Input{0, InputKind::Clock, {1}, {}});
            if (table.ended()) r.end = GameEnd::Time;
        }
    }
    out.play_ms = Ms_since(start);
    if (table.ended() && table.winner_shown() && table.winner().seat != 0) {
        r.winner_seat = table.winner().seat;
        r.winner_name = table.winner().name;
    }
    r.seats = Seat_results(g, r.bankrupt_seat);
    return out;
}

std::uint64_t Game_signature(const Engine& e) {
    std::uint64_t h = Fnv1a(Write_saved_game(e.game));
    return Fnv1a(e.log.text(), h);
}

}  // namespace vm::sim
