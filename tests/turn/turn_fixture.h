// A seated game for the turn engine's tests: seats taken by name and kind,
// and the draws of a turn's stages pushed in the order the turn takes them.
#pragma once

#include <string>

#include "market/market_script.h"
#include "support/fixture.h"

namespace vm::testing {

class TurnTest : public EngineTest {
protected:
    TurnTest() {
        // Without sound the throw takes no cup-sound draw and nothing waits.
        engine.options.SoundOn = false;
        g.GameType = 1;
        g.CurrentPlayer = 1;
    }

    // Takes seat `s` (1..4) for a person or a computer with `cash`; the last
    // seat taken so far is LastSeat and every seat taken counts in PlayerCount.
    void Seat(int s, std::int16_t kind, const std::string& name, int cash = 20'000'000) {
        g.PlayerKind[s] = g.PlayerKindAtStart[s] = kind;
        g.PlayerName[s] = name;
        g.PlayerToken[s] = static_cast<std::int16_t>(s);
        g.PlayerSquare[s] = 1;
        g.Cash[s] = g.NetWorth[s] = Money(cash);
        g.Salary[s] = Money(2'000'000);
        if (s > g.LastSeat) g.LastSeat = static_cast<std::int16_t>(s);
        ++g.PlayerCount;
        g.SeatsAtStart = g.LastSeat;
    }
    // Marks the seats after LastSeat as never taking part.
    void Close_table() {
        for (int s = g.LastSeat + 1; s <= Seats; ++s) g.PlayerKind[s] = g.PlayerKindAtStart[s] = Out;
    }
    // Gives company c (its site) to seat s.
    void Give_site(int c, int s) {
        g.CompanyOwner[c] = static_cast<std::int16_t>(s);
        g.SitePrice[c] = Money(1'000'000);
        ++g.SitesOwned[s];
        g.SitesValue[s] += g.SitePrice[c];
        g.NetWorth[s] += g.SitePrice[c];
    }

    // A quiet market move as the game stands now (nobody holds shares).
    void Push_quiet_market() { Push_move(random, g, {}); }
    // Six test draws that change no rate and no index.
    void Push_quiet_rates() { random.repeat(0.0f, 6); }
    // The two dice (no cup sound without sound).
    void Push_dice(int die1, int die2) {
        random.push(Draw_for(die1, 1, 6));
        random.push(Draw_for(die2, 1, 6));
    }
    // The market and rates of one turn's first stages.
    void Push_quiet_stages() {
        Push_quiet_market();
        Push_quiet_rates();
    }
};

}  // namespace vm::testing
