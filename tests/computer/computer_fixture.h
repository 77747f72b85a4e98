// The small city of the sites tests with Robo (seat 3), a computer player,
// to play; Anna (seat 1) and Lukas (seat 2) are persons.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "squares/sites_fixture.h"

namespace vm::testing {

class ComputerTest : public SitesTest {
protected:
    static constexpr int Robo = 3;
    static constexpr std::int64_t M = 1'000'000;

    ComputerTest() {
        g.PlayerKind[Robo] = Computer;
        g.CurrentPlayer = Robo;
        for (int s = 1; s <= 3; ++s) g.Salary[s] = Money(2'000'000);
    }

    // Cash, Loans and the NetWorth the rules read (set as given, not summed).
    void Money_of(int seat, std::int64_t cash, std::int64_t loans, std::int64_t net_worth) {
        g.Cash[seat] = Money::whole(cash);
        g.Loans[seat] = Money::whole(loans);
        g.NetWorth[seat] = Money::whole(net_worth);
    }
    // Bond series `from`..`to` of loan index `loan` to `seat`.
    void Give_bonds(int seat, int loan, int from, int to) {
        for (int i = from; i <= to; ++i) {
            g.BondOwner[loan][i] = static_cast<std::uint8_t>(seat);
            g.Bonds[seat] += Money(1);
        }
    }
    // Shares of `company` held by `seat`, bought for `cost` in all.
    void Give_shares(int seat, int company, std::int64_t shares, std::int64_t cost) {
        g.SharesHeld[seat][company] = Money::whole(shares);
        g.ShareCost[company][seat] = Money::whole(cost);
        g.SharesValue[seat] += Money::whole(shares) * g.SharePrice[company];
    }
    void Own_all(int seat, std::initializer_list<int> companies) {
        for (int c : companies) Own(seat, c);
    }
    void Infrastructure_on(int company) {
        for (int kind = 0; kind < 3; ++kind) g.Infrastructure[company][kind] = true;
    }
    void Draws(std::initializer_list<float> draws) { random.push(draws); }
    // The log's lines, without the final line break.
    std::string Log_lines() const {
        std::string text = engine.log.text();
        if (!text.empty() && text.back() == '\n') text.pop_back();
        return text;
    }
};

}  // namespace vm::testing
