/*
 * Plays one seeded contest game without a window and fills a ContestGame from it. The engine is
 * loaded as the main menu does, then the players dialog is accepted with the Hall of Fame ticked.
 * A fixed loop then drives each seat through Apply_input: seat 1 by simple buying rules, the other
 * seat as a computer turn. ContestTable answers site offers and, at the first winner window,
 * copies the session's journal, seat 1's fortune and the game state into the caller's ContestGame
 * through pointers set before the journal starts.
 */
#include "contest_game.h"

#include <memory>

#include "journal/session.h"
#include "online/submission.h"
#include "sim_table.h"
#include "state/company_file.h"
#include "state/setup_game_type.h"
#include "state/setup_players.h"
#include "state/reset.h"
#include "market/warm_up.h"

namespace vm::sim {

namespace {

class ContestTable : public SimTable {
public:
    Session* session = nullptr;
    ContestGame* out = nullptr;
    const Engine* engine = nullptr;

    SiteOfferAnswer Offer_site(const SiteOffer& offer) override {
        // Computer offers, and those the person cannot pay the deposit for, get the base table's
        // answer.
        if (offer.computer || !offer.can_pay_deposit) return SimTable::Offer_site(offer);
        return {true, offer.company_name};
    }
    WinnerAnswer Show_winner(const WinnerNotice& notice) override {
        SimTable::Show_winner(notice);
        // The empty-journal test keeps the first winner window's capture; engine must be set, as
        // it is dereferenced here.
        if (out && session && out->journal.empty()) {
            out->journal = session->journal_text();
            out->offered = notice.offer_online;
            out->fortune = Fortune_dollars(engine->game.NetWorth[1]);
            out->game = std::make_shared<const Game>(engine->game);
        }
        return WinnerAnswer::End;
    }
};

}  // namespace

ContestGame Play_contest_game(const City& city, std::uint64_t seed, const std::string& name, std::int64_t max_turns) {
    ContestGame out;
    SeededRandom random(seed);
    ContestTable table;
    auto engine = std::make_unique<Engine>(random, table);
    Engine& e = *engine;
    e.options.SoundOn = false;
    e.data_dir = city.path;
    Game& g = e.game;

    // The main menu's loading, then the players dialog with the Hall of Fame box ticked.
    Reset_game(e);
    // Read again at 200 after the players dialog's OK, as the dialog does.
    Read_company_text(g, city.text, e.display.LargeLayout);
    Market_warm_up(e);
    PlayersSetup players;
    Set_default_values(players, random);
    Set_hall_of_fame(players, true, random);
    Edit_name(players, 0, name);
    // A refused players dialog leaves an empty journal, zero turns and no game.
    if (!Accept_players(e, players).ok) return out;
    Read_company_text(g, city.text, e.display.LargeLayout);
    Start_contest_game(e);
    Prepare_board(e);
    out.name = g.PlayerName[1];

    Session session(e, random);
    table.session = &session;
    table.out = &out;
    table.engine = &e;
    session.Start_journal(seed);
    const Money reserve = Money(5'000'000);
    while (!session.ended() && out.turns < max_turns) {
        const int seat = g.CurrentPlayer;
        if (g.PlayerKind[seat] == Person) {
            for (int c = 1; c <= Companies; ++c) {
                if (g.CompanyOwner[c] != seat) continue;
                // All three kinds are tried every turn; results are discarded, so a refused
                // purchase simply has no effect.
                for (int kind = 0; kind < 3; ++kind) Apply_input(e, {seat, InputKind::Buy_infrastructure, {c, kind}, {}});
                if (g.Cash[seat] > reserve)
                    Apply_input(e, {seat, InputKind::Buy_main_building, {c, g.MainBuildings[c] + 1}, {}});
                for (int row = 0; row < 4; ++row)
                    if (g.Cash[seat] > reserve) Apply_input(e, {seat, InputKind::Buy_building, {c, row}, {}});
            }
            Apply_input(e, {seat, InputKind::Turn, {}, {}});
        } else {
            Apply_input(e, {seat, InputKind::Computer_turn, {}, {}});
        }
        // Counts the turns of both seats.
        ++out.turns;
        // Sent as seat 0, only while the session goes on.
        if (!session.ended()) Apply_input(e, {0, InputKind::Clock, {1}, {}});
    }
    return out;
}

}  // namespace vm::sim
