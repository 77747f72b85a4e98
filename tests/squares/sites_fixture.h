// A small city for the tests of sites, buildings and rent: three seats,
// priced sites, and business groups 1 (service, companies 1-3) and 3
// (trading, companies 7-10) with their building rows.
#pragma once

#include <cstdint>
#include <string>

#include "state/game.h"
#include "support/fixture.h"

namespace vm::testing {

class SitesTest : public EngineTest {
protected:
    SitesTest() {
        engine.log.Clear();
        g.LastSeat = 3;
        g.PlayerCount = 3;
        g.CurrentPlayer = 1;
        const char* names[] = {"", "Anna", "Lukas", "Robo"};
        for (int s = 1; s <= 3; ++s) {
            g.PlayerKind[s] = Person;
            g.PlayerName[s] = names[s];
            g.CreditRating[s] = 5;
        }
        for (int c = 1; c <= Companies; ++c) {
            g.CompanyName[c] = "Company " + std::to_string(c);
            const int d = District_of(c);
            g.CompanyKind[c] = (Last_company_of(d) - First_company_of(d) + 1 == 3) ? 1 : 2;
            g.SitePrice[c] = Money(1'000'000 * (d + 1));
            g.SharePrice[c] = Money(200);
            g.AskPrice[c] = Money(210);
            g.PriceHigh[c] = Money(210);
            g.PriceLow[c] = Money(200);
            g.PriceChange[c] = Money();
            g.MainBuildingName[c] = "Hall " + std::to_string(c);
            g.MainBuildingMax[c] = 4;
            g.MainBuildingCost[c] = Money(800'000);
            g.MainBuildingFee[c] = Money(50'000);
        }
        for (int d = 0; d < Districts; ++d) {
            g.InfrastructureCost[d] = {Money(100'000), Money(200'000), Money(300'000)};
            for (int row = 0; row < 4; ++row) {
                g.BuildingType[d][row] = static_cast<std::int16_t>(row + 1);
                g.BuildingMax[d][row] = static_cast<std::int16_t>(row < 2 ? 3 : 2);
                g.BuildingCost[d][row] = Money(1'000'000 * (row + 1));
                g.BuildingFee[d][row] = Money(10'000 * (row + 1));
            }
        }
        const char* types[] = {"Terraced house", "Apartment block", "Corner shop", "Department store",
                               "Villa", "Tower", "Mall", "Arcade"};
        for (int t = 0; t < 8; ++t) g.BuildingTypeName[t] = types[t];
    }

    // Gives `company` to `seat`, as a purchase would.
    void Own(int seat, int company) {
        g.CompanyOwner[company] = static_cast<std::int16_t>(seat);
        ++g.SitesOwned[seat];
        g.SitesValue[seat] += g.SitePrice[company];
    }
    // Gives the whole business group to `seat`, with all infrastructure when asked.
    void Own_district(int seat, int district, bool infrastructure) {
        for (int c = First_company_of(district); c <= Last_company_of(district); ++c) {
            Own(seat, c);
            for (int kind = 0; kind < 3; ++kind) g.Infrastructure[c][kind] = infrastructure;
        }
    }
    // Cash and a matching net worth.
    void Give_cash(int seat, std::int64_t cash) {
        g.Cash[seat] = Money::whole(cash);
        g.NetWorth[seat] = Net_worth_of(g, seat);
    }
    std::string Log() const { return engine.log.text(); }
    // Draws taken by the rules since the fixture was set up.
    std::size_t Draws() const { return random.draws_taken() - start_draws_; }

private:
    std::size_t start_draws_ = random.draws_taken();
};

}  // namespace vm::testing
