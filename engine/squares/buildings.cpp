/*
 * Works out and carries out a seat's building work on a company: infrastructure, the four building
 * rows of its district and the levels of its main building. The view functions read the game to
 * build a BuildingsView with fees, costs and enabled actions. Each buy or sell runs in the same
 * order: the refusal checks first, then Pay_construction or Receive_sale, which change money all
 * or nothing, then the count change, then After_change to redraw. A BuildingsTally, kept per
 * selected company in BuildingsSelection, sums what was spent and sold so the window can show the
 * net construction cost.
 */
#include "squares/buildings.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "core/format.h"
#include "engine.h"
#include "squares/squares.h"
#include "state/game.h"

namespace vm {

namespace {

inline constexpr const char* AmountTooLargeText = "The amount is too large for the bank.";

bool Valid_company(int c) { return c >= 1 && c <= Companies; }
bool Valid_seat(int s) { return s >= 1 && s <= Seats; }

// Levels that count for the fees: at most MainBuildingMax and at most 4.
int Standing_levels(const Game& g, int c) {
    // Levels above the allowed maximum earn no fee, and the clamp keeps loops to 0..4 even for
    // out-of-range stored counts.
    return std::clamp<int>(std::min<int>(g.MainBuildings[c], g.MainBuildingMax[c]), 0, 4);
}
int Allowed_levels(const Game& g, int c) { return std::clamp<int>(g.MainBuildingMax[c], 0, 4); }

// The refusal of a building operation when the seat may not build on the company at all.
const char* Building_refusal(const Game& g, int seat, int company) {
    // Ownership is checked before Can_build, so a foreign company always gets NotYourCompanyText.
    // Among the seat's own companies, owning the whole district but being unable to build means
    // infrastructure is missing.
    if (!Valid_seat(seat) || !Valid_company(company) || g.CompanyOwner[company] != seat) return NotYourCompanyText;
    if (!Can_build(g, company, seat))
        return Owns_district(g, District_of(company), seat) ? NoInfrastructureText : NotWholeGroupText;
    return nullptr;
}

// A purchase: the cost leaves Cash for BuildingsValue, all or nothing.
std::string Pay_construction(Engine& e, int seat, Money cost, bool counts_as_building, BuildingsTally* tally) {
    Game& g = e.game;
    // The cost may equal the cash exactly, leaving 0.
    if (cost > g.Cash[seat]) return CostExceedsCashText;
    try {
        // Every new value is computed before anything is stored, so a MoneyOverflow from any sum
        // leaves cash, building value and tally unchanged.
        const Money cash = g.Cash[seat] - cost;
        const Money value = g.BuildingsValue[seat] + cost;
        const Money spent = tally ? tally->spent + cost : Money();
        g.Cash[seat] = cash;
        g.BuildingsValue[seat] = value;
        if (tally) tally->spent = spent;
    } catch (const MoneyOverflow&) {
        return AmountTooLargeText;
    }
    // Infrastructure passes false, so only buildings and main-building levels raise
    // BuildingsOwned.
    if (counts_as_building) ++g.BuildingsOwned[seat];
    return {};
}

// A sale to the bank of a building worth `value`, all or nothing.
std::string Receive_sale(Engine& e, int seat, Money value, BuildingsTally* tally) {
    Game& g = e.game;
    try {
        // The bank keeps a fifth of the value: a building worth 1,000 gives a fee of 1,000/5 = 200
        // before rounding. The seat then gets 800 in cash, its building value drops by 1,000 and
        // its net worth drops only by the 200 fee.
        const Money fee = Building_sale_fee(value);
        const Money cash = g.Cash[seat] + (value - fee);
        const Money worth = g.NetWorth[seat] - fee;
        const Money buildings = g.BuildingsValue[seat] - value;
        const Money sold = tally ? tally->sold + value : Money();
        g.Cash[seat] = cash;
        g.NetWorth[seat] = worth;
        g.BuildingsValue[seat] = buildings;
        if (tally) tally->sold = sold;
    } catch (const MoneyOverflow&) {
        return AmountTooLargeText;
    }
    // Runs only after the money is stored, so an overflow leaves the count as it was.
    --g.BuildingsOwned[seat];
    return {};
}

void After_change(Engine& e, int company) {
    e.table->Redraw_site_buildings(company);
    e.table->Show_player_money();
}

}  // namespace

const char* Navigation_caption(BuildingsTab tab) {
    return tab == BuildingsTab::ApartmentsAndShops ? "Choose group" : "Choose company";
}

std::string Main_level_name(const std::string& building_name, int level) {
    return building_name + "  " + std::string(static_cast<std::size_t>(std::clamp(level, 0, 4)), 'I');
}

Money Main_level_cost(const Game& g, int company, int level) {
    // The multiplier is the odd number 2 × level − 1: levels 1 to 4 cost 1, 3, 5 and 7 times the
    // base. The product can overflow, so callers wrap it in Resume_next.
    return g.MainBuildingCost[company] * static_cast<std::int64_t>(2 * level - 1);
}

Money Main_level_fee(const Game& g, int company, int level) {
    return g.MainBuildingFee[company] * static_cast<std::int64_t>(2 * level - 1);
}

Money Building_sale_fee(Money value) { return Round(value / 5); }

Money Current_visitor_fee(const Game& g, int company) {
    Money fee;
    if (!Valid_company(company)) return fee;
    const int d = District_of(company);
    for (int row = 0; row < 4; ++row)
        Resume_next([&] { fee += g.BuildingFee[d - 1][row] * static_cast<std::int64_t>(g.BuildingsBuilt[d][row]); });
    // With two standing levels and a base fee F, the main building adds F × 1 + F × 3 = 4F.
    for (int level = 1; level <= Standing_levels(g, company); ++level)
        Resume_next([&] { fee += Main_level_fee(g, company, level); });
    return fee;
}

Money Max_visitor_fee(const Game& g, int company) {
    Money fee;
    if (!Valid_company(company)) return fee;
    const int d = District_of(company);
    // Same sum as the current fee, but every row counts at its allowed maximum and every allowed
    // level counts as standing.
    for (int row = 0; row < 4; ++row)
        Resume_next([&] { fee += g.BuildingFee[d - 1][row] * static_cast<std::int64_t>(g.BuildingMax[d - 1][row]); });
    for (int level = 1; level <= Allowed_levels(g, company); ++level)
        Resume_next([&] { fee += Main_level_fee(g, company, level); });
    return fee;
}

BuildingsView Buildings_view(const Game& g, int seat, int company, const BuildingsTally& tally) {
    BuildingsView v;
    v.seat = seat;
    v.company = company;
    // An invalid company returns a view with only seat and company set.
    if (!Valid_company(company)) return v;
    const int d = District_of(company);
    v.district = d;
    v.first_company = First_company_of(d);
    v.last_company = Last_company_of(d);
    v.owned = Valid_seat(seat) && g.CompanyOwner[company] == seat;
    v.service = g.CompanyKind[company] == 1;
    v.owns_district = Owns_district(g, d, seat);
    v.can_build = v.owned && Can_build(g, company, seat);
    v.company_line = g.CompanyName[company] + " (" + std::to_string(company) + ")";

    v.infrastructure_status = v.company_line;
    // Both status lines show this refusal even when the seat does not own the company.
    const std::string refusal = v.owns_district ? NoInfrastructureText : NotWholeGroupText;
    v.apartments_status = v.can_build ? "Business group " + std::to_string(v.first_company) + " - " +
                                            std::to_string(v.last_company)
                                      : refusal;
    v.main_status = v.can_build ? v.company_line : refusal;

    for (int kind = 0; kind < 3; ++kind) {
        InfrastructureLine& line = v.infrastructure[kind];
        line.name = InfrastructureKindName[kind];
        line.cost = g.InfrastructureCost[d - 1][kind];
        line.installed = g.Infrastructure[company][kind];
        // Infrastructure needs only ownership, not Can_build, since it is what building depends
        // on.
        line.can_buy = v.owned && !line.installed;
    }
    for (int row = 0; row < 4; ++row) {
        BuildingRowLine& line = v.rows[row];
        line.row = row;
        line.type = g.BuildingType[d - 1][row];
        // Types outside 1..8 leave the name empty.
        if (line.type >= 1 && line.type <= 8) line.name = g.BuildingTypeName[line.type - 1];
        line.built = g.BuildingsBuilt[d][row];
        line.allowed = g.BuildingMax[d - 1][row];
        line.count_text = std::to_string(line.built) + "/" + std::to_string(line.allowed);
        line.cost = g.BuildingCost[d - 1][row];
        line.fee = g.BuildingFee[d - 1][row];
        line.can_buy = v.can_build && line.built < line.allowed;
        line.can_sell = v.can_build && line.built > 0;
    }
    for (int level = 1; level <= Allowed_levels(g, company); ++level) {
        MainLevelLine line;
        line.level = level;
        line.name = Main_level_name(g.MainBuildingName[company], level);
        line.class_symbols = level;
        line.standing = level <= g.MainBuildings[company];
        Resume_next([&] { line.cost = Main_level_cost(g, company, level); });
        Resume_next([&] { line.fee = Main_level_fee(g, company, level); });
        // Levels are bought strictly in order, so only the one above the standing top is buyable.
        // Only the top standing level is sellable.
        line.can_buy = v.can_build && g.MainBuildings[company] == level - 1;
        line.can_sell = v.can_build && g.MainBuildings[company] == level;
        v.levels.push_back(line);
    }

    v.max_fee = Max_visitor_fee(g, company);
    v.current_fee = Current_visitor_fee(g, company);
    // The net cost is what the seat spent minus the full value of what it sold to the bank, fees
    // ignored.
    Resume_next([&] { v.construction_cost = tally.spent - tally.sold; });
    v.max_fee_text = Format_amount(v.max_fee);
    v.current_fee_text = Format_amount(v.current_fee);
    v.construction_cost_text = Format_amount(v.construction_cost);
    return v;
}

int First_owned_company(const Game& g, int seat) {
    if (!Valid_seat(seat)) return 0;
    // Returns the lowest-numbered owned company, or 0 when the seat owns none.
    for (int c = 1; c <= Companies; ++c)
        if (g.CompanyOwner[c] == seat) return c;
    return 0;
}

int Step_owned_company(const Game& g, int seat, int company, int step, BuildingsTab tab) {
    if (!Valid_seat(seat)) return company;
    // Any step is reduced to −1 or +1, so the walk visits companies one at a time.
    step = step < 0 ? -1 : 1;
    const bool other_group = tab == BuildingsTab::ApartmentsAndShops;
    const int district = District_of(company);
    const int start = Valid_company(company) ? company : 0;
    for (int i = 1; i <= Companies; ++i) {
        // The second modulo turns C++'s negative remainder around. From company 1 with step −1, i
        // = 1 gives (−1 % Companies + Companies) % Companies + 1 = Companies. From company
        // Companies with step +1 it gives 1. For a valid start, i = Companies comes back to the
        // start, so a seat owning only that company stays on it.
        const int k = ((start - 1 + step * i) % Companies + Companies) % Companies + 1;
        if (g.CompanyOwner[k] != seat) continue;
        // The apartments tab jumps to the next group, skipping companies in the current one.
        if (other_group && District_of(k) == district) continue;
        return k;
    }
    // The company is returned unchanged when nothing else qualifies.
    return company;
}

int District_label_company(const Game& g, int seat, int district) {
    return Owns_district(g, district, seat) ? Last_company_of(district) : 0;
}

BuildingsSelection Open_buildings_window(Engine& e, int seat) {
    BuildingsSelection w;
    w.seat = seat;
    w.company = First_owned_company(e.game, seat);
    // SelectedCompany is left alone when the seat owns nothing.
    if (w.company != 0) e.game.SelectedCompany = static_cast<std::int16_t>(w.company);
    return w;
}

void Select_buildings_company(Engine& e, BuildingsSelection& w, int company) {
    if (!Valid_company(company)) return;
    // The tally resets only on a change of company, so reselecting the same one keeps its
    // construction cost.
    if (company != w.company) w.tally = {};
    w.company = company;
    e.game.SelectedCompany = static_cast<std::int16_t>(company);
}

std::string Buy_infrastructure(Engine& e, int seat, int company, int kind, BuildingsTally* tally) {
    Game& g = e.game;
    // A bad kind is reported as NotYourCompanyText, like a foreign company.
    if (!Valid_seat(seat) || !Valid_company(company) || g.CompanyOwner[company] != seat || kind < 0 || kind > 2)
        return NotYourCompanyText;
    if (g.Infrastructure[company][kind]) return AlreadyInstalledText;
    std::string refusal =
        Pay_construction(e, seat, g.InfrastructureCost[District_of(company) - 1][kind], false, tally);
    if (!refusal.empty()) return refusal;
    // Marked installed only after payment, so a refused payment leaves it uninstalled.
    g.Infrastructure[company][kind] = true;
    After_change(e, company);
    return {};
}

std::string Buy_building(Engine& e, int seat, int company, int row, BuildingsTally* tally) {
    Game& g = e.game;
    if (const char* refusal = Building_refusal(g, seat, company)) return refusal;
    // An invalid row is refused with the same text as a full row.
    if (row < 0 || row > 3) return RowFullText;
    const int d = District_of(company);
    if (g.BuildingsBuilt[d][row] >= g.BuildingMax[d - 1][row]) return RowFullText;
    std::string refusal = Pay_construction(e, seat, g.BuildingCost[d - 1][row], true, tally);
    if (!refusal.empty()) return refusal;
    ++g.BuildingsBuilt[d][row];
    After_change(e, company);
    return {};
}

std::string Sell_building(Engine& e, int seat, int company, int row, BuildingsTally* tally) {
    Game& g = e.game;
    if (const char* refusal = Building_refusal(g, seat, company)) return refusal;
    if (row < 0 || row > 3) return NothingToSellText;
    const int d = District_of(company);
    if (g.BuildingsBuilt[d][row] <= 0) return NothingToSellText;
    // A building sells back at its row's purchase cost, less the bank's fifth.
    std::string refusal = Receive_sale(e, seat, g.BuildingCost[d - 1][row], tally);
    if (!refusal.empty()) return refusal;
    --g.BuildingsBuilt[d][row];
    After_change(e, company);
    return {};
}

std::string Buy_main_building(Engine& e, int seat, int company, int level, BuildingsTally* tally) {
    Game& g = e.game;
    if (const char* refusal = Building_refusal(g, seat, company)) return refusal;
    // Only the level right above the standing one may be bought, and never beyond Allowed_levels.
    if (level != g.MainBuildings[company] + 1 || level > Allowed_levels(g, company)) return LevelOrderText;
    Money cost;
    // A cost that cannot be computed is refused as more than the cash.
    if (!Resume_next([&] { cost = Main_level_cost(g, company, level); })) return CostExceedsCashText;
    std::string refusal = Pay_construction(e, seat, cost, true, tally);
    if (!refusal.empty()) return refusal;
    ++g.MainBuildings[company];
    After_change(e, company);
    return {};
}

std::string Sell_main_building(Engine& e, int seat, int company, int level, BuildingsTally* tally) {
    Game& g = e.game;
    if (const char* refusal = Building_refusal(g, seat, company)) return refusal;
    // Only the current top level may be sold, so levels come down in reverse order of purchase.
    if (level < 1 || level != g.MainBuildings[company]) return TopLevelOnlyText;
    Money value;
    // The value returned is the level's full purchase cost, which Receive_sale then reduces by the
    // fee.
    if (!Resume_next([&] { value = Main_level_cost(g, company, level); })) return AmountTooLargeText;
    std::string refusal = Receive_sale(e, seat, value, tally);
    if (!refusal.empty()) return refusal;
    --g.MainBuildings[company];
    After_change(e, company);
    return {};
}

}  // namespace vm
