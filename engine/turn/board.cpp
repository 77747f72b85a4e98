/*
 * Classifies the 45 squares and numbers the site squares along the board as companies. It then
 * uses that table to dispatch a landing to the square's handler, to place tokens that share a
 * square, and to decide what clicks on sites and district labels select. The Kinds table yields
 * Sites at compile time. Square_kind and Site_of_square bound every lookup, so numbers outside
 * 1..45 give None or 0. Each click decision is a pure function on Game, wrapped by an Engine
 * function that plays the click sound and, for sites, records ClickedCompany.
 */
#include "turn/board.h"

#include <array>
#include <utility>

#include "engine.h"
#include "squares/squares.h"
#include "state/game.h"

namespace vm {

namespace {

using K = SquareKind;

// The square table, index 0 unused.
constexpr std::array<SquareKind, Squares + 1> Kinds = {
    K::None,
    K::MayorElection,                                            // 1
    K::Site, K::Site, K::Site,                                   // 2-4: companies 1-3
    K::DiceGame,                                                 // 5
    K::Site, K::Site, K::Site,                                   // 6-8: 4-6
    K::ChanceCard, K::Prison, K::InsiderTip,                     // 9, 10, 11
    K::Site, K::Site, K::Site, K::Site,                          // 12-15: 7-10
    K::ChanceCard, K::Electricity,                               // 16, 17
    K::Site, K::Site, K::Site, K::Site,                          // 18-21: 11-14
    K::ShareDividend, K::Robbery, K::Vacation,                   // 22, 23, 24
    K::Site, K::Site, K::Site,                                   // 25-27: 15-17
    K::SalaryChange,                                             // 28
    K::Site, K::Site, K::Site,                                   // 29-31: 18-20
    K::InsiderTip, K::LuckyEvent, K::ChanceCard,                 // 32, 33, 34
    K::Site, K::Site, K::Site, K::Site,                          // 35-38: 21-24
    K::CarRace, K::Water,                                        // 39, 40
    K::Site, K::Site, K::Site, K::Site,                          // 41-44: 25-28
    K::BondDrawing,                                              // 45
};

// Company of each square, numbered along the board.
constexpr std::array<std::int16_t, Squares + 1> Make_sites() {
    // Value-initialised, so index 0 and every event square keep company 0.
    std::array<std::int16_t, Squares + 1> sites{};
    std::int16_t next = 1;
    for (int q = 1; q <= Squares; ++q)
        if (Kinds[q] == K::Site) sites[q] = next++;
    return sites;
}
constexpr std::array<std::int16_t, Squares + 1> Sites = Make_sites();
// Checks the numbering at compile time: square 4 is the third Site (2, 3, 4), and square 12
// follows the six sites on 2-4 and 6-8, so it is company 7.
static_assert(Sites[4] == 3 && Sites[12] == 7 && Sites[21] == 14 && Sites[25] == 15 && Sites[44] == 28);

bool Owns_whole_district(const Game& g, int district, int seat) {
    const int first = First_company_of(district), last = Last_company_of(district);
    // Rejects a district whose first company is below 1, and a seat below 1, so an unowned
    // district (owner 0) is never a whole district of seat 0.
    if (first < 1 || seat < 1) return false;
    for (int c = first; c <= last; ++c)
        if (g.CompanyOwner[c] != seat) return false;
    return true;
}

void Click_sound(Engine& e) {
    // The sound only plays with sound on; the click still acts without it.
    if (e.options.SoundOn) e.table->Play_sound(ClickSound);
}

}  // namespace

SquareKind Square_kind(int square) { return square >= 1 && square <= Squares ? Kinds[square] : K::None; }

std::int16_t Site_of_square(int square) { return square >= 1 && square <= Squares ? Sites[square] : 0; }

int Square_of_site(int company) {
    for (int q = 1; q <= Squares; ++q)
        if (Sites[q] == company && company != 0) return q;
    return 0;
}

void Land_on_square(Engine& e) {
    Game& g = e.game;
    const int seat = g.CurrentPlayer;
    // An out-of-range seat returns before any dispatch and without the closing wait.
    if (seat < 1 || seat > Seats) return;
    const int q = g.PlayerSquare[seat];
    switch (Square_kind(q)) {
        // Returns rather than breaks, so a square outside 1..45 also skips the sound wait.
        case K::None: return;
        case K::Site: {
            const int c = Site_of_square(q);
            g.CurrentCompany = static_cast<std::int16_t>(c);
            const int owner = std::as_const(g).CompanyOwner[c];
            // Owner 0 means nobody owns the site. A site owned by the current seat matches neither
            // branch and does nothing.
            if (owner == 0)
                Land_on_free_site(e);
            else if (owner != seat)
                Land_on_owned_site(e);
            break;
        }
        case K::MayorElection: Mayor_election(e); break;
        case K::DiceGame: Play_dice_21(e); break;
        case K::ChanceCard: Draw_chance_card(e); break;
        case K::Prison: Land_in_prison(e); break;
        case K::InsiderTip: Insider_tip(e); break;
        case K::Electricity: Electricity_charge(e); break;
        case K::ShareDividend: Share_dividend_square(e); break;
        case K::Robbery: Robbery(e); break;
        case K::Vacation: Vacation(e); break;
        case K::SalaryChange: Salary_change(e); break;
        case K::LuckyEvent: Lucky_event(e); break;
        case K::CarRace: Car_race(e); break;
        case K::Water: Water_charge(e); break;
        case K::BondDrawing: Bond_drawing(e); break;
    }
    // Gives the last sound 200 ms to finish before the turn goes on.
    if (e.options.SoundOn) e.table->Wait(200);
}

bool Light_token(int square) {
    // These ranges are the sites of the first five districts.
    return (square >= 2 && square <= 4) || (square >= 6 && square <= 8) || (square >= 12 && square <= 15) ||
           (square >= 18 && square <= 21) || (square >= 25 && square <= 27);
}

std::vector<TokenPlacement> Token_positions(const Game& g, int square) {
    std::vector<TokenPlacement> tokens;
    // Square 0 passes this check and is looked up in SquareX/SquareY like any other square.
    if (square < 0 || square > Squares) return tokens;
    for (int s = 1; s <= Seats; ++s)
        if (Is_active(g, s) && g.PlayerSquare[s] == square) tokens.push_back({s, 0, 0, Light_token(square)});

    const int x = g.SquareX[square], y = g.SquareY[square];
    // Offsets (across, down) of rank j for 2, 3 and 4 tokens on squares 1..23;
    // squares 24..45 mirror the offsets across.
    static constexpr int Across[5][4] = {{0}, {0}, {-7, 7}, {-7, 7, 0}, {-7, 7, -7, 7}};
    // Row n holds the offsets for n tokens. For three tokens on square 30, mirror is -1, so the
    // tokens sit at (x+7, y-8), (x-7, y-8) and (x, y+8).
    static constexpr int Down[5][4] = {{0}, {0}, {0, 0}, {-8, -8, 8}, {-8, -8, 8, 8}};
    const int n = static_cast<int>(tokens.size());
    // Squares 24..45 flip the across offsets, so the first token lies on the other side.
    const int mirror = square >= 24 ? -1 : 1;
    for (int j = 0; j < n; ++j) {
        tokens[j].x = x + mirror * Across[n][j];
        tokens[j].y = y + Down[n][j];
    }
    return tokens;
}

TokenView Position_tokens(const Game& g, int seat) {
    TokenView view;
    if (seat < 1 || seat > Seats) return view;
    const int q = g.PlayerSquare[seat];
    // A token that has arrived on the prison square is hidden rather than drawn.
    if (q == PrisonSquare && q == g.TargetSquare) {
        view.hidden = true;
        return view;
    }
    // While still walking, only this seat's token is placed, unspread, at the square's centre.
    if (q != g.TargetSquare) {
        if (q >= 0 && q <= Squares) view.tokens.push_back({seat, g.SquareX[q], g.SquareY[q], Light_token(q)});
        return view;
    }
    view.tokens = Token_positions(g, q);
    return view;
}

int Company_of_token(const Game& g, int seat) {
    if (seat < 1 || seat > Seats) return 0;
    return Site_of_square(g.PlayerSquare[seat]);
}

SiteClick Site_click_target(const Game& g, int company, const BoardWindows& w) {
    if (company < 1 || company > Companies) return SiteClick::Ignored;
    const int owner = g.CompanyOwner[company];
    // The buildings window takes precedence over the companies desk, whether or not the desk is
    // open.
    if (w.buildings_open) return owner == g.CurrentPlayer ? SiteClick::Buildings : SiteClick::Ignored;
    if (w.companies_open) {
        // Take-over mode needs a site owned by some other seat, so unowned sites are ignored. Sell
        // mode needs one owned by CurrentPlayer.
        const bool fits = w.companies_takeover_mode ? owner != 0 && owner != g.CurrentPlayer : owner == g.CurrentPlayer;
        return fits ? SiteClick::Companies : SiteClick::Ignored;
    }
    return SiteClick::CompanyInfo;
}

SiteClick Click_site(Engine& e, int company, const BoardWindows& w) {
    const SiteClick target = Site_click_target(e.game, company, w);
    if (target == SiteClick::Ignored) return target;
    Click_sound(e);
    // Only a click that acts records the company.
    e.game.ClickedCompany = static_cast<std::int16_t>(company);
    return target;
}

int District_click_company(const Game& g, int district, bool buildings_open) {
    // Both conditions must hold. Otherwise the result is 0 and Click_district plays no sound.
    if (!buildings_open || !Owns_whole_district(g, district, g.CurrentPlayer)) return 0;
    return Last_company_of(district);
}

int Click_district(Engine& e, int district, bool buildings_open) {
    const int company = District_click_company(e.game, district, buildings_open);
    if (company != 0) Click_sound(e);
    return company;
}

}  // namespace vm
