// The companies desk (frmCompanies): applying to take over another seat's
// company, and selling one's own company back to the city; the company info
// window (frmInfoomföretag) with its figures; and the change of a company's
// name (frmChange_Company_name).
//
// Owning a company means owning its site with the infrastructure on it; a
// takeover or a sale moves no shares. A computer player's takeover prices its
// bid with the same Company_deal and carries an accepted one out with the same
// Överta_företag.
//
// Draws, in order:
//  - Board_accepts: one draw, x = Round(100 × draw + 1) (1..101); accepted
//    when x ≤ AcceptChance.
//  - Överta_företag: the market reaction r (1), then Apply_price_change (2
//    when the change is applied).
//  - Sälja_företag: the market reaction r (1), then Apply_price_change (2
//    when the change is applied).
//  - Apply_for_takeover: nothing when refused; else Board_accepts (1), and
//    when accepted Överta_företag's draws.
//  - Sell_company: nothing when refused; else Sälja_företag's draws.
// Everything else here is a pure view and takes no draw.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/money.h"

namespace vm {

struct Engine;
struct Game;

// ---- texts ----
inline constexpr const char* CannotAffordCompanyText = "You can't afford to buy this company!";
inline constexpr const char* NoCompetitorCompaniesText = "Your competitors do not own any companies you can buy.";
inline constexpr const char* NoOwnCompaniesText = "You don't own any companies you can sell.";
// The information panel over the take-over figures when Takeover_allowed is false.
inline constexpr const char* TakeoverRuleText =
    "You can only take over a company if:\n* You own at least two other companies within the business.\nor\n"
    "* You own the company with the highest company number within the group and no other player owns two or "
    "more companies within the group.\n\nThis is why you can't take over this company.";
// The panel over the sales figures when the company is not Site_sellable.
inline constexpr const char* CompanyHasBuildingsText =
    "This company has buildings and can't be sold that way.\n\nTo be able to sell this company, you first need to "
    "sell all buildings belonging to the group.";
// A sale of a company the seat does not own (the window offers none).
inline constexpr const char* NotOwnCompanyText = "You don't own this company.";
inline constexpr const char* SliderCaption = "The probability that the deal will be accepted contra the bid premium.";
inline constexpr const char* DenialCostCaption = "Total cost if the application is denied: ";

// ---- the acceptance slider ----
inline constexpr int FirstAcceptChance = 60;
inline constexpr int LastAcceptChance = 90;
inline constexpr int OpeningAcceptChance = 75;
inline constexpr int SliderPositions = 7;  // 60, 65, ..., 90, 22 pixels apart
// AcceptChance of slider position 0..6 (kept within the slider).
int Accept_chance_at(int position);

// ---- figures ----

// The figures of company c at AcceptChance a, with v = SitePrice + InfraValue
// (the company value) and every rounding to whole dollars, halves to even.
struct CompanyDeal {
    int company = 0;
    int accept_chance = 0;
    Money site_value;      // SitePrice
    Money infra_value;     // InfrastructureCost of the district for each kind installed on the site
    Money company_value;   // "Total company value" = v
    Money bid_premium;     // Round(2a / 100 × v)
    Money amount_to_owner; // "Total amount to owner" = v + bid premium
    Money mediating_fee;   // take-over: Round(0.2 × (v + bid premium)), "Mediating fee (20% to bank)"
    Money total_purchase;  // Round(v + bid premium + mediating fee)
    Money denial_cost;     // Round((180 − 2a) / 100 × v + mediating fee)
    Money owner_denial_fee;  // denial cost − mediating fee: what the owner receives on a rejection
    Money selling_fee;     // sales tab: Round(0.1 × v), "Selling fee (10% to the bank)"
    Money sales_revenue;   // Round(0.9 × v)
    bool fits = true;      // false when a figure does not fit in money (all figures then 0)
};
// `accept_chance` is kept within 60..90.
CompanyDeal Company_deal(const Game& g, int company, int accept_chance);

// The sum of InfrastructureCost of the company's district over the kinds installed on its site.
Money Infrastructure_value(const Game& g, int company);

enum class CompaniesTab { TakeOver, Sales };

// A company qualifies for a tab: owned by another seat (take-over) or by `seat` (sales).
bool Qualifies_for_tab(const Game& g, int seat, int company, CompaniesTab tab);
// The lowest-numbered company that qualifies, 0 when none.
int First_company_for_tab(const Game& g, int seat, CompaniesTab tab);
// The previous (step −1) or next (+1) qualifying company from `company`,
// wrapping between 1 and 28, at most 28 steps; `company` itself when none.
int Step_company(const Game& g, int seat, int company, int step, CompaniesTab tab);

// Where the desk opens: the take-over tab on the lowest-numbered company of
// another seat, else the sales tab on the seat's own lowest-numbered company.
// `company` is 0 when nobody owns anything (the board refuses to open it).
struct CompaniesOpening {
    CompaniesTab tab = CompaniesTab::TakeOver;
    int company = 0;
};
CompaniesOpening Companies_desk_opening(const Game& g, int seat);
// Taking a tab: "" and the company to show, or the refusal text (the tab does
// not change) when no company qualifies.
struct TabChoice {
    std::string refusal;
    int company = 0;
};
TabChoice Take_companies_tab(const Game& g, int seat, CompaniesTab tab);

// Everything the desk shows for the chosen company (Visa_info_om_företag).
struct CompaniesPanel {
    CompanyDeal deal;
    std::string company_name;
    std::string site_value, infra_value, company_value;  // "$###,###,###,###,##0"
    // Take-over tab.
    bool takeover_allowed = false;  // else `panel_text` covers the figures and the apply button
    std::string premium_caption;    // "(2 x 75% = 150%)"
    std::string bid_premium, amount_to_owner, mediating_fee, total_purchase;
    std::string denial_line;  // "Total cost if the application is denied: $8,000,000"
    // Sales tab.
    bool sellable = false;  // else `panel_text` covers the figures
    std::string selling_fee, sales_revenue;
    std::string panel_text;  // TakeoverRuleText or CompanyHasBuildingsText; empty when the figures show
};
CompaniesPanel Companies_panel(const Game& g, int seat, int company, CompaniesTab tab, int accept_chance);

// ---- the takeover ----

// The company board's decision on an application at `accept_chance`: one draw.
bool Board_accepts(Engine& e, int accept_chance);

// Överta_företag: carries out an accepted takeover of `company` by `seat` at
// `accept_chance`, in this order:
//  1. the buyer: Cash −= total purchase; SitesOwned + 1; SitesValue += SitePrice;
//     BuildingsValue += InfraValue; NetWorth −= bid premium + mediating fee;
//  2. the previous owner: Cash += v + bid premium; SitesOwned − 1; SitesValue
//     −= SitePrice; BuildingsValue −= InfraValue; NetWorth += bid premium;
//  3. PriceChange = Int(P / 100 × 5) + Int(r × P / 100 × 8 + 1), negated when
//     the buyer's NetWorth is now below the previous owner's;
//  4. CompanyOwner = the buyer (the infrastructure stays with the site), the
//     board's owner label, Apply_price_change, the money panels.
// The caller has checked the cash. Returns false, with nothing changed and no
// draw, when the company has no other owner or a figure does not fit.
bool Överta_företag(Engine& e, int seat, int company, int accept_chance);

// A rejected application: the applicant pays the denial cost (Cash and
// NetWorth); the owner receives it less the mediating fee, which goes to the
// bank. No draws.
void Charge_rejected_application(Engine& e, int seat, int company, int accept_chance);

enum class TakeoverOutcome { Refused, Rejected, Accepted };
struct TakeoverResult {
    TakeoverOutcome outcome = TakeoverOutcome::Refused;
    CompanyDeal deal;
    // For the message window: the refusal, the rejection or the congratulations.
    std::string text;
};
// The apply button: refused with TakeoverRuleText when Takeover_allowed is
// false and with CannotAffordCompanyText when the total purchase exceeds the
// cash (a total equal to the cash is accepted); else the board decides.
// Rejected: "Your application regarding <name> (<c>) has been rejected by the
// board!" ... and the denial cost is charged (the desk stays open). Accepted:
// Överta_företag and "Congratulations on a successful buy!" ... (the desk
// closes).
TakeoverResult Apply_for_takeover(Engine& e, int seat, int company, int accept_chance);

// ---- the sale to the city ----

// The share price fall of a sale of a company worth v at share price P with
// the draw r: −(Int(P / 100 × 3) + Int(r × P / 1000 × 2 × v / m)), the scale m
// 50,000 below v = 1,000,000, then tenfold for each tenfold of v up to
// 500,000,000 from v = 1,000,000,000.
Money Company_sale_price_change(Money share_price, Money company_value, float r);

// Sälja_företag: sells `company` of `seat` to the city, in this order:
//  1. Cash += sales revenue; SitesOwned − 1; SitesValue −= SitePrice;
//     BuildingsValue −= InfraValue; NetWorth −= the selling fee;
//  2. CompanyOwner = 0 and the three infrastructure kinds removed;
//  3. PriceChange = Company_sale_price_change (v before the removal);
//  4. the board's owner label and the district's buildings, Apply_price_change,
//     the money panels.
// The caller has checked Site_sellable. Returns false, with nothing changed
// and no draw, when the seat does not own the company or a figure does not fit.
bool Sälja_företag(Engine& e, int seat, int company);

struct SaleResult {
    bool done = false;
    CompanyDeal deal;
    // The refusal, or "You have sold the company <name> (<c>) for $... in total."
    std::string text;
};
// The sell button: refused when the seat does not own the company
// (NotOwnCompanyText) or when it is not Site_sellable (CompanyHasBuildingsText).
SaleResult Sell_company(Engine& e, int seat, int company);

// ---- the company info window ----

inline constexpr const char* CityOwnerName = "Vellmark City";
inline constexpr const char* NoBuildingsText = "No buildings -\nno visitor's fee!";
inline constexpr const char* OnlyExternalInvestorsText = "This company has only external investors as shareholders.";

struct InfoInfrastructure {
    std::string name;  // "Communication", "Plumbing and sewer", "Electricity"
    bool installed = false;
    Money cost;  // InfrastructureCost when installed, else 0
    std::string cost_text;
};
struct InfoBuildingRow {
    int type = 0;  // building type 1..8 (its picture is type − 1)
    std::string name;  // BuildingTypeName
    int built = 0, allowed = 0;
    std::string count_text;  // built + "/" + allowed
    Money value;  // 1000 × Round(built × BuildingCost / 1000 / x), x 3 (service) or 4 (trading)
    Money fee;    // built × BuildingFee
    std::string value_text, fee_text;
};
struct InfoMainLevel {
    int level = 0;  // 1..4
    std::string name;  // MainBuildingName, two blanks, L letters "I"
    bool built = false;
    Money value, fee;  // (2L − 1) × level I's cost and fee when built, else 0
    std::string value_text, fee_text;
};
struct InfoShareholder {
    int seat = 0;
    std::string name;
    Money market_value;  // holding × SharePrice
    Money profit;        // market value − ShareCost
    std::string market_value_text, profit_text;
};
struct InfoNight {
    int nights = 0;
    Money fee;  // nights × the current fee per night
    std::string fee_text;
};

// Everything frmInfoomföretag shows for a company (Visa_info_om_företag). Its
// price chart is Price_chart of desks/stock_trade.h (periods 10, 30, 100).
struct CompanyInfo {
    int company = 0;
    std::string title;  // CompanyName + "  (" + number + ")"
    // About the company.
    std::string company_name;
    std::string company_type;  // "Service company" or "Trading companies"
    std::string main_building;
    int owner = 0;
    std::string owner_name;  // the owner's PlayerName, or "Vellmark City" (with the for-sale picture)
    bool for_sale = false;
    Money site_value, infra_value, real_estate_value, total_value;
    std::string site_value_text, infra_value_text, real_estate_value_text, total_value_text;
    // Assets.
    std::array<InfoInfrastructure, 3> infrastructure;
    std::array<InfoBuildingRow, 4> rows;
    std::string share_note;  // "1/3 of construction value ..." or "1/4 of ..."
    std::vector<InfoMainLevel> levels;  // 1..MainBuildingMax
    Money max_fee, current_fee;  // "Max. visitor's fee/night", "Current visitor's fee/night"
    std::string max_fee_text, current_fee_text;
    // The nights table: n × the current fee for n = 1 .. 2k (k = main buildings,
    // + 1 when the district has any apartment or shop); empty with no fee,
    // when `no_fee_text` shows instead.
    std::vector<InfoNight> nights;
    std::string no_fee_text;
    // Shareholders: every seat still in the game holding shares, in seat order.
    std::vector<InfoShareholder> shareholders;
    std::string no_shareholders_text;  // OnlyExternalInvestorsText when there are none
    // The change-name button: the owner is a person.
    bool can_rename = false;
};
CompanyInfo Company_info(const Game& g, int company);

// The previous (step −1) or next (+1) company of the info window, cyclically over 1..28.
int Step_info_company(int company, int step);

// ---- changing a company's name ----

inline constexpr const char* RenameTitle = "Changing the company's name";
inline constexpr const char* RenameCurrentCaption = "Name of company";
inline constexpr const char* RenameNewCaption = "New company name";

// The change-name button is enabled: the company's owner is a person.
bool Can_rename_company(const Game& g, int company);
// OK is enabled: the name the text gives is not empty (see Company_name_entry:
// trimmed, no double quotes, no line breaks, at most 20 characters or the
// current name's length when that is longer).
bool Can_confirm_company_name(const Game& g, int company, std::string_view text);
// OK: CompanyName = the name the text gives. Returns false, changing nothing,
// when that name is empty or the company number is not 1..28.
bool Rename_company(Engine& e, int company, std::string_view text);

}  // namespace vm
