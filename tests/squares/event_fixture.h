// A table of three persons (Anna, Bertil, Cecilia; seat 4 out) for the event
// squares, with Anna to play.
#pragma once

#include <cstdint>

#include "support/fixture.h"

namespace vm::testing {

// Pay_or_borrow's draw that leaves the credit rating alone at the usual odds.
inline constexpr float KeepRating = 0.5f;

class EventSquareTest : public EngineTest {
protected:
    EventSquareTest() {
        g.LastSeat = 3;
        g.PlayerCount = 3;
        g.CurrentPlayer = 1;
        const char* names[] = {"", "Anna", "Bertil", "Cecilia"};
        for (int s = 1; s <= 3; ++s) {
            g.PlayerKind[s] = Person;
            g.PlayerName[s] = names[s];
            g.PlayerToken[s] = static_cast<std::int16_t>(s);
            g.CreditRating[s] = 5;
            g.Cash[s] = Money(10'000'000);
            g.NetWorth[s] = Money(10'000'000);
            g.Salary[s] = Money(2'000'000);
        }
        g.PlayerKind[4] = Out;
    }

    // Every seat still playing gets the net worth `w`, so the wealth level is w.
    void Set_wealth(std::int64_t w) {
        for (int s = 1; s <= g.LastSeat; ++s)
            if (Is_active(g, s)) g.NetWorth[s] = Money::whole(w);
    }
};

}  // namespace vm::testing
