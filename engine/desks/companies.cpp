/*
 * Works out what a company deal costs from its site price and its installed infrastructure, and
 * builds on those figures the views and the state changes of the companies desk, the company info
 * window and the rename dialog. Company_deal is the one place the figures come from: the panel,
 * the takeover, the rejection charge and the sale each compute it again from the current Game. The
 * code that changes state computes every new money value first and writes afterwards, and only
 * then redraws the table. Apply_for_takeover takes the board's draw before Överta_företag takes
 * its market draw r, and that order fixes the sequence of draws.
 */
#include "desks/companies.h"

#include <algorithm>
#include <cmath>

#include "core/format.h"
#include "desks/whole_dollars.h"
#include "engine.h"
#include "market/stock_market.h"
#include "squares/buildings.h"
#include "squares/rent.h"
#include "squares/sites.h"
#include "squares/squares.h"

namespace vm {

namespace {

// Company numbers run 1..Companies and seats 1..Seats; an owner of 0 is the city, so it fails
// Valid_seat.
bool Valid_company(int c) { return c >= 1 && c <= Companies; }
bool Valid_seat(int s) { return s >= 1 && s <= Seats; }

// Gives "Name (7)", as used in the rejection, congratulation and sale messages.
std::string Numbered(const Game& g, int company) {
    return g.CompanyName[company] + " (" + std::to_string(company) + ")";
}

// Int(x) of a double as whole dollars (throws MoneyOverflow when out of range).
Money Int_dollars(double x) { return Money::from_double(std::floor(x)); }

}  // namespace

// Out-of-range positions are clamped: position 3 gives 60 + 15 = 75, −1 gives 60 and 9 gives the
// last position's value, 90.
int Accept_chance_at(int position) {
    return FirstAcceptChance + 5 * std::clamp(position, 0, SliderPositions - 1);
}

// Returns zero for an invalid company. District_of is 1-based, so the cost table is read at d − 1;
// only the kinds flagged on the site are added.
Money Infrastructure_value(const Game& g, int company) {
    Money value;
    if (!Valid_company(company)) return value;
    const int d = District_of(company);
    for (int kind = 0; kind < 3; ++kind)
        if (g.Infrastructure[company][kind]) Resume_next([&] { value += g.InfrastructureCost[d - 1][kind]; });
    return value;
}

// Works on the copy f and assigns it to d only after every figure is done, so on MoneyOverflow d
// keeps its company and clamped chance, all money stays zero and fits is false. Example v =
// 10,000,000, a = 75: premium 15,000,000, to owner 25,000,000, fee 5,000,000, total 30,000,000,
// denial cost (300,000,000 + 500,000,000) / 100 = 8,000,000, owner's share 3,000,000, selling fee
// 1,000,000, revenue 9,000,000.
CompanyDeal Company_deal(const Game& g, int company, int accept_chance) {
    CompanyDeal d;
    if (!Valid_company(company)) return d;
    const int a = std::clamp(accept_chance, FirstAcceptChance, LastAcceptChance);
    d.company = company;
    d.accept_chance = a;
    try {
        CompanyDeal f = d;
        f.site_value = g.SitePrice[company];
        f.infra_value = Infrastructure_value(g, company);
        const Money v = f.site_value + f.infra_value;
        f.company_value = v;
        f.bid_premium = Round_whole(v, 2 * a, 100);
        f.amount_to_owner = v + f.bid_premium;
        f.mediating_fee = Round_whole(f.amount_to_owner, 2, 10);
        f.total_purchase = Round(f.amount_to_owner + f.mediating_fee);
        // The mediating fee is scaled by 100 so that it and (180 − 2a)% of v are divided and
        // rounded together, once.
        f.denial_cost = Round_whole(v * (180 - 2 * a) + f.mediating_fee * 100, 1, 100);
        f.owner_denial_fee = f.denial_cost - f.mediating_fee;
        f.selling_fee = Round_whole(v, 1, 10);
        f.sales_revenue = Round_whole(v, 9, 10);
        d = f;
    } catch (const MoneyOverflow&) {
        d.fits = false;
    }
    return d;
}

bool Qualifies_for_tab(const Game& g, int seat, int company, CompaniesTab tab) {
    if (!Valid_company(company) || !Valid_seat(seat)) return false;
    const int owner = g.CompanyOwner[company];
    // A takeover needs a seat other than the asker as owner (a city-owned company never
    // qualifies); a sale needs the asker as owner.
    return tab == CompaniesTab::TakeOver ? owner != 0 && owner != seat : owner == seat;
}

int First_company_for_tab(const Game& g, int seat, CompaniesTab tab) {
    for (int c = 1; c <= Companies; ++c)
        if (Qualifies_for_tab(g, seat, c, tab)) return c;
    return 0;
}

// The step is reduced to ±1. An invalid start becomes 0 or Companies + 1, so the first step lands
// on 1 or on Companies. With 28 companies, 28 stepping +1 gives ((27 + 1) % 28 + 28) % 28 + 1 = 1,
// and 1 stepping −1 gives 28. The last pass reaches the start itself.
int Step_company(const Game& g, int seat, int company, int step, CompaniesTab tab) {
    step = step < 0 ? -1 : 1;
    const int start = Valid_company(company) ? company : (step > 0 ? 0 : Companies + 1);
    for (int i = 1; i <= Companies; ++i) {
        const int c = ((start - 1 + step * i) % Companies + Companies) % Companies + 1;
        if (Qualifies_for_tab(g, seat, c, tab)) return c;
    }
    return company;
}

CompaniesOpening Companies_desk_opening(const Game& g, int seat) {
    // The takeover tab comes first; the sales tab is taken only when no other seat owns a company.
    if (const int c = First_company_for_tab(g, seat, CompaniesTab::TakeOver)) return {CompaniesTab::TakeOver, c};
    return {CompaniesTab::Sales, First_company_for_tab(g, seat, CompaniesTab::Sales)};
}

TabChoice Take_companies_tab(const Game& g, int seat, CompaniesTab tab) {
    TabChoice choice;
    choice.company = First_company_for_tab(g, seat, tab);
    // A zero company means nothing qualifies, so the refusal text for that tab is set.
    if (choice.company == 0)
        choice.refusal = tab == CompaniesTab::TakeOver ? NoCompetitorCompaniesText : NoOwnCompaniesText;
    return choice;
}

CompaniesPanel Companies_panel(const Game& g, int seat, int company, CompaniesTab tab, int accept_chance) {
    CompaniesPanel p;
    // Any company number outside 1..Companies gives an empty panel. A deal that does not fit still
    // fills the panel, with its money figures all zero.
    if (!Valid_company(company)) return p;
    p.deal = Company_deal(g, company, accept_chance);
    const CompanyDeal& d = p.deal;
    p.company_name = g.CompanyName[company];
    p.site_value = Format_amount(d.site_value);
    p.infra_value = Format_amount(d.infra_value);
    p.company_value = Format_amount(d.company_value);
    if (tab == CompaniesTab::TakeOver) {
        p.takeover_allowed = Takeover_allowed(g, company, seat);
        p.premium_caption =
            "(2 x " + std::to_string(d.accept_chance) + "% = " + std::to_string(2 * d.accept_chance) + "%)";
        p.bid_premium = Format_amount(d.bid_premium);
        p.amount_to_owner = Format_amount(d.amount_to_owner);
        p.mediating_fee = Format_amount(d.mediating_fee);
        p.total_purchase = Format_amount(d.total_purchase);
        p.denial_line = DenialCostCaption + Format_amount(d.denial_cost);
        if (!p.takeover_allowed) p.panel_text = TakeoverRuleText;
    } else {
        p.sellable = Site_sellable(g, company, seat);
        p.selling_fee = Format_amount(d.selling_fee);
        p.sales_revenue = Format_amount(d.sales_revenue);
        if (!p.sellable) p.panel_text = CompanyHasBuildingsText;
    }
    return p;
}

// ---- the takeover ----

bool Board_accepts(Engine& e, int accept_chance) {
    // The draw is scaled to Round(100 × draw + 1); for example a draw of 0.70 gives 71, accepted
    // at any chance from 75 up and rejected at 70.
    const double x = Round(100.0 * static_cast<double>(e.draw()) + 1.0);
    return x <= accept_chance;
}

// Cash is not checked here; Apply_for_takeover checks it first. The owner must be another seat,
// and a deal that does not fit stops the takeover before any draw.
bool Överta_företag(Engine& e, int seat, int company, int accept_chance) {
    Game& g = e.game;
    if (!Valid_seat(seat) || !Valid_company(company)) return false;
    const int owner = g.CompanyOwner[company];
    if (!Valid_seat(owner) || owner == seat) return false;
    const CompanyDeal d = Company_deal(g, company, accept_chance);
    if (!d.fits) return false;

    // Every new figure is worked out first and written only when all fit.
    try {
        // Every sum is formed before the first write. An overflow in any of them returns false
        // with the Game untouched, including the SitesOwned counts.
        const Money buyer_cash = g.Cash[seat] - d.total_purchase;
        const Money buyer_sites = g.SitesValue[seat] + d.site_value;
        const Money buyer_buildings = g.BuildingsValue[seat] + d.infra_value;
        const Money buyer_worth = g.NetWorth[seat] - (d.bid_premium + d.mediating_fee);
        const Money owner_cash = g.Cash[owner] + d.amount_to_owner;
        const Money owner_sites = g.SitesValue[owner] - d.site_value;
        const Money owner_buildings = g.BuildingsValue[owner] - d.infra_value;
        const Money owner_worth = g.NetWorth[owner] + d.bid_premium;
        g.Cash[seat] = buyer_cash;
        ++g.SitesOwned[seat];
        g.SitesValue[seat] = buyer_sites;
        g.BuildingsValue[seat] = buyer_buildings;
        g.NetWorth[seat] = buyer_worth;
        g.Cash[owner] = owner_cash;
        --g.SitesOwned[owner];
        g.SitesValue[owner] = owner_sites;
        g.BuildingsValue[owner] = owner_buildings;
        g.NetWorth[owner] = owner_worth;
    } catch (const MoneyOverflow&) {
        return false;
    }

    // The market's reaction: up about 5 % to 13 % when a richer seat takes
    // over, down as much otherwise.
    const float r = e.draw();
    const Money p = g.SharePrice[company];
    const bool change_known = Resume_next([&] {
        // Example P = $200, r = 0.5: Int(200 × 5 / 100) = 10 plus Int(0.5 × 2 × 8 + 1) = 9 gives
        // 19. The comparison uses the NetWorth values just written.
        Money change = Int(p * 5 / 100) + Int_dollars(static_cast<double>(r) * (p.to_double() / 100.0) * 8.0 + 1.0);
        if (g.NetWorth[seat] < g.NetWorth[owner]) change = -change;
        g.PriceChange[company] = change;
    });
    // The owner is written before the redraw so the site plate shows the buyer; the price is
    // applied only when the change was computed.
    g.CompanyOwner[company] = static_cast<std::int16_t>(seat);
    e.table->Redraw_site_owner(company);
    if (change_known) Apply_price_change(e, company);
    e.table->Show_player_money();
    return true;
}

// Checks the same seat, owner and fit conditions as Överta_företag but takes no draw. The
// applicant loses the denial cost from both Cash and NetWorth, while the owner gains the denial
// cost less the mediating fee, so the fee leaves both seats.
void Charge_rejected_application(Engine& e, int seat, int company, int accept_chance) {
    Game& g = e.game;
    if (!Valid_seat(seat) || !Valid_company(company)) return;
    const int owner = g.CompanyOwner[company];
    if (!Valid_seat(owner) || owner == seat) return;
    const CompanyDeal d = Company_deal(g, company, accept_chance);
    if (!d.fits) return;
    Resume_next([&] {
        const Money cash = g.Cash[seat] - d.denial_cost;
        const Money worth = g.NetWorth[seat] - d.denial_cost;
        const Money owner_cash = g.Cash[owner] + d.owner_denial_fee;
        const Money owner_worth = g.NetWorth[owner] + d.owner_denial_fee;
        g.Cash[seat] = cash;
        g.NetWorth[seat] = worth;
        g.Cash[owner] = owner_cash;
        g.NetWorth[owner] = owner_worth;
    });
    e.table->Show_player_money();
}

// Checks run in order: the takeover rule, then whether the deal fits and the cash covers the total
// (cash equal to the total passes). Both refusals return before any draw.
TakeoverResult Apply_for_takeover(Engine& e, int seat, int company, int accept_chance) {
    TakeoverResult result;
    Game& g = e.game;
    if (!Valid_seat(seat) || !Valid_company(company) || !Takeover_allowed(g, company, seat)) {
        result.text = TakeoverRuleText;
        return result;
    }
    result.deal = Company_deal(g, company, accept_chance);
    const CompanyDeal& d = result.deal;
    if (!d.fits || d.total_purchase > g.Cash[seat]) {
        result.text = CannotAffordCompanyText;
        return result;
    }
    if (!Board_accepts(e, d.accept_chance)) {
        result.outcome = TakeoverOutcome::Rejected;
        result.text = "Your application regarding " + Numbered(g, company) + " has been rejected by the board!\n" +
                      "The mediating fee of " + Format_amount(d.mediating_fee) +
                      " is charged by the bank, and a fee of " + Format_amount(d.owner_denial_fee) +
                      " will be paid by the company owner.";
        // Passes the clamped chance kept in the deal, so the charge matches the figures shown in
        // the message.
        Charge_rejected_application(e, seat, company, d.accept_chance);
        return result;
    }
    if (!Överta_företag(e, seat, company, d.accept_chance)) {
        result.text = CannotAffordCompanyText;  // beyond what money can hold: nothing changed
        return result;
    }
    result.outcome = TakeoverOutcome::Accepted;
    result.text = "Congratulations on a successful buy!\n\nYour application to take over " + Numbered(g, company) +
                  " has been accepted by the company board!\n\nTotal purchasing amount:  " +
                  Format_amount(d.total_purchase);
    return result;
}

// ---- the sale ----

Money Company_sale_price_change(Money share_price, Money company_value, float r) {
    const double v = company_value.to_double();
    double m = 500'000'000.0;
    if (v < 1'000'000.0)
        m = 50'000.0;
    else if (v < 10'000'000.0)
        m = 500'000.0;
    else if (v < 100'000'000.0)
        m = 5'000'000.0;
    else if (v < 1'000'000'000.0)
        m = 50'000'000.0;
    const double p = share_price.to_double();
    return -(Int(share_price * 3 / 100) + Int_dollars(static_cast<double>(r) * (p / 1000.0) * 2.0 * (v / m)));
}

bool Sälja_företag(Engine& e, int seat, int company) {
    Game& g = e.game;
    if (!Valid_seat(seat) || !Valid_company(company) || g.CompanyOwner[company] != seat) return false;
    // The sale figures do not depend on the acceptance chance; OpeningAcceptChance only fills that
    // field of the deal.
    const CompanyDeal d = Company_deal(g, company, OpeningAcceptChance);
    if (!d.fits) return false;
    try {
        const Money cash = g.Cash[seat] + d.sales_revenue;
        const Money sites = g.SitesValue[seat] - d.site_value;
        const Money buildings = g.BuildingsValue[seat] - d.infra_value;
        // Only the selling fee leaves NetWorth; the remaining 90 % of v moves from the site and
        // buildings values into cash.
        const Money worth = g.NetWorth[seat] - d.selling_fee;
        g.Cash[seat] = cash;
        --g.SitesOwned[seat];
        g.SitesValue[seat] = sites;
        g.BuildingsValue[seat] = buildings;
        g.NetWorth[seat] = worth;
    } catch (const MoneyOverflow&) {
        return false;
    }
    // The city takes the site back bare.
    g.CompanyOwner[company] = 0;
    for (bool& kind : g.Infrastructure[company]) kind = false;

    const float r = e.draw();
    const bool change_known = Resume_next(
        [&] { g.PriceChange[company] = Company_sale_price_change(g.SharePrice[company], d.company_value, r); });
    e.table->Redraw_site_owner(company);
    e.table->Redraw_site_buildings(company);
    if (change_known) Apply_price_change(e, company);
    e.table->Show_player_money();
    return true;
}

SaleResult Sell_company(Engine& e, int seat, int company) {
    SaleResult result;
    Game& g = e.game;
    if (!Valid_seat(seat) || !Valid_company(company) || g.CompanyOwner[company] != seat) {
        result.text = NotOwnCompanyText;
        return result;
    }
    // Site_sellable is checked here because Sälja_företag does not check it.
    if (!Site_sellable(g, company, seat)) {
        result.text = CompanyHasBuildingsText;
        return result;
    }
    result.deal = Company_deal(g, company, OpeningAcceptChance);
    // When the sale fails, the result keeps the deal but has empty text and done stays false.
    if (!Sälja_företag(e, seat, company)) return result;
    result.done = true;
    result.text = "You have sold the company " + Numbered(g, company) + " for " +
                  Format_amount(result.deal.sales_revenue) + " in total.";
    return result;
}

// ---- the company info window ----

CompanyInfo Company_info(const Game& g, int company) {
    CompanyInfo info;
    if (!Valid_company(company)) return info;
    const int d = District_of(company);
    const bool service = g.CompanyKind[company] == 1;
    info.company = company;
    info.title = g.CompanyName[company] + "  (" + std::to_string(company) + ")";
    info.company_name = g.CompanyName[company];
    info.company_type = service ? "Service company" : "Trading companies";
    info.main_building = g.MainBuildingName[company];
    info.owner = g.CompanyOwner[company];
    // Any owner that is not a seat, including 0, shows as the city with the for-sale picture.
    info.for_sale = !Valid_seat(info.owner);
    info.owner_name = info.for_sale ? CityOwnerName : g.PlayerName[info.owner];
    info.site_value = g.SitePrice[company];

    for (int kind = 0; kind < 3; ++kind) {
        InfoInfrastructure& k = info.infrastructure[kind];
        k.name = InfrastructureKindName[kind];
        k.installed = g.Infrastructure[company][kind];
        // Cost is filled only for installed kinds, so the other rows show $0 and add nothing.
        if (k.installed) k.cost = g.InfrastructureCost[d - 1][kind];
        k.cost_text = Format_amount(k.cost);
        Resume_next([&] { info.infra_value += k.cost; });
    }

    // Common buildings count for 1/3 (service) or 1/4 (trading) of their
    // construction value, in whole thousands.
    const int share = service ? 3 : 4;
    info.share_note = service ? "1/3 of construction value for all common buildings."
                              : "1/4 of construction value for all common buildings.";
    for (int row = 0; row < 4; ++row) {
        InfoBuildingRow& r = info.rows[row];
        r.type = g.BuildingType[d - 1][row];
        // The name stays empty when the type is outside the name table.
        if (r.type >= 1 && r.type <= static_cast<int>(g.BuildingTypeName.size()))
            r.name = g.BuildingTypeName[r.type - 1];
        r.built = g.BuildingsBuilt[d][row];
        r.allowed = g.BuildingMax[d - 1][row];
        r.count_text = std::to_string(r.built) + "/" + std::to_string(r.allowed);
        // Example: BuildingCost 300,000 with 2 built, service company: 600,000 / 3,000 rounds to
        // 200, times 1000 gives 200,000.
        Resume_next([&] { r.value = Round_whole(g.BuildingCost[d - 1][row] * r.built, 1, 1000L * share) * 1000; });
        Resume_next([&] { r.fee = g.BuildingFee[d - 1][row] * r.built; });
        r.value_text = Format_amount(r.value);
        r.fee_text = Format_amount(r.fee);
        Resume_next([&] { info.real_estate_value += r.value; });
    }

    // Levels shown are MainBuildingMax kept within 0..4; a level counts as built when it is at or
    // below MainBuildings.
    const int allowed_levels = std::clamp<int>(g.MainBuildingMax[company], 0, 4);
    for (int level = 1; level <= allowed_levels; ++level) {
        InfoMainLevel l;
        l.level = level;
        l.name = Main_level_name(g.MainBuildingName[company], level);
        l.built = level <= g.MainBuildings[company];
        if (l.built) {
            Resume_next([&] { l.value = Main_level_cost(g, company, level); });
            Resume_next([&] { l.fee = Main_level_fee(g, company, level); });
            Resume_next([&] { info.real_estate_value += l.value; });
        }
        l.value_text = Format_amount(l.value);
        l.fee_text = Format_amount(l.fee);
        info.levels.push_back(std::move(l));
    }
    Resume_next([&] { info.total_value = info.site_value + info.infra_value + info.real_estate_value; });
    info.site_value_text = Format_amount(info.site_value);
    info.infra_value_text = Format_amount(info.infra_value);
    info.real_estate_value_text = Format_amount(info.real_estate_value);
    info.total_value_text = Format_amount(info.total_value);

    info.max_fee = Max_visitor_fee(g, company);
    info.current_fee = Current_visitor_fee(g, company);
    info.max_fee_text = Format_amount(info.max_fee);
    info.current_fee_text = Format_amount(info.current_fee);
    // The nights table has 2k rows only when the current fee is positive; otherwise
    // NoBuildingsText replaces it.
    if (info.current_fee > Money()) {
        const int k = Night_class(g, company);
        for (int n = 1; n <= 2 * k; ++n) {
            InfoNight night;
            night.nights = n;
            Resume_next([&] { night.fee = info.current_fee * n; });
            night.fee_text = Format_amount(night.fee);
            info.nights.push_back(std::move(night));
        }
    } else {
        info.no_fee_text = NoBuildingsText;
    }

    for (int s = 1; s <= Seats; ++s) {
        // Seats out of the game and seats with no positive holding are left out.
        if (!Is_active(g, s) || g.SharesHeld[s][company] <= Money()) continue;
        InfoShareholder h;
        h.seat = s;
        h.name = g.PlayerName[s];
        Resume_next([&] { h.market_value = g.SharesHeld[s][company] * g.SharePrice[company]; });
        Resume_next([&] { h.profit = h.market_value - g.ShareCost[company][s]; });
        h.market_value_text = Format_amount(h.market_value);
        h.profit_text = Format_amount(h.profit);
        info.shareholders.push_back(std::move(h));
    }
    if (info.shareholders.empty()) info.no_shareholders_text = OnlyExternalInvestorsText;
    info.can_rename = Can_rename_company(g, company);
    return info;
}

// Unlike Step_company, any company qualifies; an invalid start is treated as company 1.
int Step_info_company(int company, int step) {
    const int start = Valid_company(company) ? company : 1;
    return ((start - 1 + (step < 0 ? -1 : 1)) % Companies + Companies) % Companies + 1;
}

// ---- the name ----

bool Can_rename_company(const Game& g, int company) {
    if (!Valid_company(company)) return false;
    const int owner = g.CompanyOwner[company];
    // Renaming requires an owner seat whose PlayerKind is Person; the city and computer players
    // cannot rename.
    return Valid_seat(owner) && g.PlayerKind[owner] == Person;
}

bool Can_confirm_company_name(const Game& g, int company, std::string_view text) {
    return Valid_company(company) && !Company_name_entry(text, g.CompanyName[company]).empty();
}

bool Rename_company(Engine& e, int company, std::string_view text) {
    Game& g = e.game;
    if (!Valid_company(company)) return false;
    // Company_name_entry returns empty for an unusable entry, and then nothing changes.
    std::string name = Company_name_entry(text, g.CompanyName[company]);
    if (name.empty()) return false;
    g.CompanyName[company] = std::move(name);
    // Written.texts is set so the changed name is recorded among the game's changed texts.
    g.Written.texts = true;
    e.table->Redraw_site_owner(company);  // the site's plate shows the new name
    return true;
}

}  // namespace vm
