/*
 * Checks the game state for consistency and returns a message naming the first broken rule, or an
 * empty string when every rule holds. Company, district and seat checks run in that order and stop
 * at the first failure. Seat holdings are recounted from the company and bond tables and compared
 * with the stored totals. InvariantChecker keeps a copy of the bond grid and running counts
 * between calls, so it recounts only the loan rows that changed.
 */
#include "state/invariants.h"

#include <array>
#include <cstring>

#include "core/format.h"
#include "state/game.h"

namespace vm {

namespace {

std::string Amount(Money m) { return to_plain_string(m); }

std::string Seat(int s) { return "seat " + std::to_string(s) + ": "; }

std::string Company(int c) { return "company " + std::to_string(c) + ": "; }

std::string Check_companies(const Game& g) {
    for (int c = 1; c <= Companies; ++c) {
        if (g.SharePrice[c] < Money(1)) return Company(c) + "SharePrice " + Amount(g.SharePrice[c]) + " is below 1";
        if (g.AskPrice[c] < g.SharePrice[c] + Money(1))
            return Company(c) + "AskPrice " + Amount(g.AskPrice[c]) + " is below SharePrice " + Amount(g.SharePrice[c]) +
                   " + 1";
        const int owner = g.CompanyOwner[c];
        // An owner must be a seat still in play; 0 means no owner.
        if (owner != 0 && !Is_active(g, owner))
            return Company(c) + "owned by seat " + std::to_string(owner) + ", which is not in the game";
        if (g.MainBuildings[c] < 0 || g.MainBuildings[c] > g.MainBuildingMax[c])
            return Company(c) + "MainBuildings " + std::to_string(g.MainBuildings[c]) + " outside 0.." +
                   std::to_string(g.MainBuildingMax[c]);
    }
    return {};
}

std::string Check_districts(const Game& g) {
    for (int d = 1; d <= Districts; ++d) {
        bool owned = false;
        // A district counts as owned when any of its companies has an owner; buildings in its rows
        // need one.
        for (int c = First_company_of(d); c <= Last_company_of(d); ++c) owned |= g.CompanyOwner[c] != 0;
        for (int row = 0; row < 4; ++row) {
            const int built = g.BuildingsBuilt[d][row];
            // BuildingsBuilt is indexed by district 1..8, BuildingMax by district − 1, hence the
            // two indices.
            if (built < 0 || built > g.BuildingMax[d - 1][row])
                return "district " + std::to_string(d) + ": BuildingsBuilt of row " + std::to_string(row) + " is " +
                       std::to_string(built) + ", outside 0.." + std::to_string(g.BuildingMax[d - 1][row]);
            if (built > 0 && !owned)
                return "district " + std::to_string(d) + ": " + std::to_string(built) + " buildings in row " +
                       std::to_string(row) + " but nobody owns a site of it";
        }
    }
    return {};
}

using BondCounts = std::array<std::int64_t, Seats + 1>;

// Adds the cells of one loan's row to the count of each seat (`sign` -1 takes
// them away).
void Count_bonds(const std::array<std::uint8_t, BondSeries>& loan, BondCounts& bonds, int sign = 1) {
    // Cells holding 0 (not sold) or a value above Seats are not counted.
    for (std::uint8_t owner : loan)
        if (owner >= 1 && owner <= Seats) bonds[owner] += sign;
}

// What each seat holds by recount; value_overflow marks a seat whose site prices could not be
// summed, so that sum is not compared.
struct Holdings {
    BondCounts bonds{};
    std::array<int, Seats + 1> sites{};
    std::array<Money, Seats + 1> site_value{};
    std::array<int, Seats + 1> buildings{};
    std::array<bool, Seats + 1> value_overflow{};
};

Holdings Count_holdings(const Game& g, const BondCounts& bonds) {
    Holdings h;
    h.bonds = bonds;
    int previous_district = 0;
    for (int c = 1; c <= Companies; ++c) {
        const int owner = g.CompanyOwner[c];
        if (owner < 1 || owner > Seats) continue;
        ++h.sites[owner];
        // Resume_next reports a failed addition by returning false; the seat's value sum is then
        // left out of the comparison.
        if (!Resume_next([&] { h.site_value[owner] += g.SitePrice[c]; })) h.value_overflow[owner] = true;
        const int d = District_of(c);
        // Companies of a district are consecutive, so its row buildings go once to the owner of
        // its first owned company; e.g. with companies 2 and 3 of district 1 owned, only 2's owner
        // gets them.
        if (d != previous_district)
            for (int row = 0; row < 4; ++row) h.buildings[owner] += g.BuildingsBuilt[d][row];
        previous_district = d;
        h.buildings[owner] += g.MainBuildings[c];
    }
    return h;
}

std::string Check_seat_in_game(const Game& g, const Holdings& h, int s) {
    if (g.Cash[s] < Money()) return Seat(s) + "Cash " + Amount(g.Cash[s]) + " is below 0";
    if (g.Loans[s] < Money()) return Seat(s) + "Loans " + Amount(g.Loans[s]) + " is below 0";
    Money formula;
    // The formula is compared only when it can be computed; an overflowing sum is not reported.
    if (Resume_next([&] { formula = Net_worth_of(g, s); }) && formula != g.NetWorth[s])
        return Seat(s) + "NetWorth " + Amount(g.NetWorth[s]) + " differs from Cash + SitesValue + BuildingsValue + " +
               "SharesValue + Bonds x 1,000,000 - Loans = " + Amount(formula);
    // Bonds holds a whole count, compared with the cells found for the seat in BondOwner.
    if (g.Bonds[s] != Money::whole(h.bonds[s]))
        return Seat(s) + "Bonds " + Amount(g.Bonds[s]) + " but it holds " + std::to_string(h.bonds[s]) +
               " bonds in BondOwner";
    if (g.SitesOwned[s] != h.sites[s])
        return Seat(s) + "SitesOwned " + std::to_string(g.SitesOwned[s]) + " but it owns " + std::to_string(h.sites[s]) +
               " companies";
    if (!h.value_overflow[s] && g.SitesValue[s] != h.site_value[s])
        return Seat(s) + "SitesValue " + Amount(g.SitesValue[s]) + " but the SitePrice of its sites sum to " +
               Amount(h.site_value[s]);
    if (g.BuildingsOwned[s] != h.buildings[s])
        return Seat(s) + "BuildingsOwned " + std::to_string(g.BuildingsOwned[s]) + " but " +
               std::to_string(h.buildings[s]) + " buildings stand on its sites and districts";
    return {};
}

std::string Check_seat_out(const Game& g, const Holdings& h, int s) {
    const std::string out = Seat(s) + "out of the game but ";
    // A seat out of play must hold nothing, checked in the recount and in its stored totals alike.
    if (h.sites[s] != 0 || g.SitesOwned[s] != 0) return out + "owns sites";
    if (h.bonds[s] != 0 || g.Bonds[s] != Money()) return out + "holds bonds";
    for (int c = 1; c <= Companies; ++c)
        if (g.SharesHeld[s][c] != Money()) return out + "holds shares of company " + std::to_string(c);
    if (g.Cash[s] != Money()) return out + "has Cash " + Amount(g.Cash[s]);
    if (g.Loans[s] != Money()) return out + "has Loans " + Amount(g.Loans[s]);
    if (g.BuildingsOwned[s] != 0) return out + "has BuildingsOwned " + std::to_string(g.BuildingsOwned[s]);
    return {};
}

// Every invariant, with the cells each seat holds in the bond grid counted.
std::string Check_with_bonds(const Game& g, const BondCounts& bonds) {
    // LastSeat is checked first because Is_active depends on it.
    if (g.LastSeat < 1 || g.LastSeat > Seats) return "LastSeat " + std::to_string(g.LastSeat) + " outside 1..4";
    if (std::string v = Check_companies(g); !v.empty()) return v;
    if (std::string v = Check_districts(g); !v.empty()) return v;
    const Holdings h = Count_holdings(g, bonds);
    for (int s = 1; s <= Seats; ++s) {
        // All four seats are checked; those above LastSeat or out go against the empty-holdings
        // rules.
        std::string v = Is_active(g, s) ? Check_seat_in_game(g, h, s) : Check_seat_out(g, h, s);
        if (!v.empty()) return v;
    }
    return {};
}

}  // namespace

std::string Check_invariants(const Game& g) {
    BondCounts bonds{};
    // Counts every cell of the grid, a full 100 x 1000 scan on each call.
    for (const auto& loan : g.BondOwner) Count_bonds(loan, bonds);
    return Check_with_bonds(g, bonds);
}

std::string InvariantChecker::Check(const Game& g) {
    // A turn touches a few loans at most: compare row by row (memcmp runs
    // through a row many times faster than counting it) and recount the
    // rows that differ.
    for (int loan = 0; loan < BondLoans; ++loan) {
        const auto& now = g.BondOwner[loan];
        // seen_ holds each loan row as of the previous call, and bonds_ the counts taken from
        // those rows.
        auto& seen = seen_[loan];
        if (std::memcmp(now.data(), seen.data(), now.size()) == 0) continue;
        // A changed row is subtracted as it was and added as it is; e.g. a cell changing from seat
        // 2 to seat 3 moves one bond from 2 to 3.
        Count_bonds(seen, bonds_, -1);
        Count_bonds(now, bonds_);
        seen = now;
    }
    return Check_with_bonds(g, bonds_);
}

}  // namespace vm
