// The buildings window ("Buy and Sell buildings"): infrastructure,
// apartments and shops (common to a business group), and the main-building
// levels of one site, with the visitor's fees they earn.
//
// The window draws Buildings_view and calls the operations below; each
// operation checks first and returns the refusal text (the window shows it in
// the message window), or carries the change out and returns "". None of them
// borrows: a building is paid from cash or not at all. None takes a draw.
//
// Money of a purchase moves from Cash to BuildingsValue, so NetWorth does not
// change; a sale returns the construction value at today's cost less the
// bank's fee of 20 % (rounded to whole dollars) and lowers NetWorth by the fee.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/money.h"

namespace vm {

struct Engine;
struct Game;

inline constexpr const char* BuildingsHeading = "Buy and Sell buildings";
inline constexpr std::array<const char*, 3> InfrastructureKindName = {"Communication", "Plumbing and sewer",
                                                                      "Electricity"};
inline constexpr const char* InfrastructureNote =
    "You have to build a complete infrastructure on every site before any buildings can be built. Once a piece "
    "of infrastructure is built, it cannot be sold.";
inline constexpr const char* ApartmentsNote =
    "Construction is only permitted if you own a complete business group with a complete set of infrastructure "
    "elements. The buildings are common to all companies within the group and only affect the visitor's fee, not "
    "the number of nights.";
inline constexpr const char* MainBuildingsNote =
    "Construction is only permitted if you own a complete business group with a complete set of infrastructure "
    "elements. The buildings only belong to the current company and the number of nights the visitor can stay "
    "increases by two for each main building.";
inline constexpr const char* BankFeeCaption = "Bank fee";
inline constexpr const char* BankFeeText = "20%";
inline constexpr const char* MaxFeeCaption = "Max. visitor's fee/night";
inline constexpr const char* CurrentFeeCaption = "Current visitor's fee/night";
inline constexpr const char* ConstructionCostCaption = "Construction cost";

// Refusals.
inline constexpr const char* CostExceedsCashText = "The construction cost for this building exceeds your capital in cash.";
inline constexpr const char* NoInfrastructureText = "You don't have the complete infrastructure!";
inline constexpr const char* NotWholeGroupText = "You don't own all the companies within the group!";
inline constexpr const char* NotYourCompanyText = "You don't own this company.";
inline constexpr const char* AlreadyInstalledText = "This infrastructure is already installed.";
inline constexpr const char* RowFullText = "No more buildings of this kind are allowed in the group.";
inline constexpr const char* NothingToSellText = "There is no building of this kind to sell.";
inline constexpr const char* LevelOrderText = "The main buildings are built one level at a time.";
inline constexpr const char* TopLevelOnlyText = "Only the top main building can be sold.";

enum class BuildingsTab { Infrastructure, ApartmentsAndShops, MainBuildings };

// "Choose company" (infrastructure and main buildings) or "Choose group".
const char* Navigation_caption(BuildingsTab tab);

// Main-building level L (1..4): name, two blanks and L letters "I".
std::string Main_level_name(const std::string& building_name, int level);
// Cost and fee of level L: level I's figure × (2L − 1). Throw MoneyOverflow.
Money Main_level_cost(const Game& g, int company, int level);
Money Main_level_fee(const Game& g, int company, int level);

// Visitor's fee per night of a site: the district's apartments and shops
// (built × fee) plus the standing main-building levels. Max: every building
// the district and the site allow.
Money Current_visitor_fee(const Game& g, int company);
Money Max_visitor_fee(const Game& g, int company);

// What the window has spent and sold (construction value) since it was
// opened or another company was selected.
struct BuildingsTally {
    Money spent;
    Money sold;
};

struct InfrastructureLine {
    std::string name;
    Money cost;  // InfrastructureCost of the district
    bool installed = false;
    bool can_buy = false;
};

struct BuildingRowLine {
    int row = 0;   // 0, 1 apartments; 2, 3 shops
    int type = 0;  // building type 1..8; its picture is type − 1
    std::string name;
    int built = 0, allowed = 0;
    std::string count_text;  // built + "/" + allowed
    Money cost, fee;
    bool can_buy = false, can_sell = false;
};

struct MainLevelLine {
    int level = 0;  // 1..4
    std::string name;
    int class_symbols = 0;  // level stars (service) or coins (trading)
    bool standing = false;  // the symbols are filled
    Money cost, fee;
    bool can_buy = false, can_sell = false;
};

// Everything the window shows for `company` and what it enables for `seat`.
struct BuildingsView {
    int seat = 0;
    int company = 0;
    int district = 0;
    int first_company = 0, last_company = 0;  // of the district
    bool owned = false;                       // the seat owns the company
    bool service = false;                     // stars, else coins
    bool owns_district = false;
    bool can_build = false;
    std::string company_line;  // name + " (" + number + ")"
    // Status line of each tab.
    std::string infrastructure_status, apartments_status, main_status;
    std::array<InfrastructureLine, 3> infrastructure;
    std::array<BuildingRowLine, 4> rows;
    std::vector<MainLevelLine> levels;  // levels 1..MainBuildingMax
    Money max_fee, current_fee, construction_cost;
    std::string max_fee_text, current_fee_text, construction_cost_text;
};

BuildingsView Buildings_view(const Game& g, int seat, int company, const BuildingsTally& tally = {});

// The company the window starts with: the lowest-numbered one the seat owns (0 when none).
int First_owned_company(const Game& g, int seat);
// The previous (step −1) or next (+1) company the seat owns, cyclically over
// 1..28 and at most one round; on the apartments-and-shops tab the next one of
// another business group. `company` itself when there is none.
int Step_owned_company(const Game& g, int seat, int company, int step, BuildingsTab tab);
// A click on the label of business group `district` while the window is open:
// its last company when the seat owns the whole group, else 0 (no change).
int District_label_company(const Game& g, int seat, int district);

// The window's selection: sets SelectedCompany and starts the tally afresh
// when the company changes.
struct BuildingsSelection {
    int seat = 0;
    int company = 0;
    BuildingsTally tally;
};
BuildingsSelection Open_buildings_window(Engine& e, int seat);
void Select_buildings_company(Engine& e, BuildingsSelection& w, int company);

// The operations. `tally` (optional) collects the window's running figures.
// After a change the board's building pictures and the money panels are
// redrawn.
std::string Buy_infrastructure(Engine& e, int seat, int company, int kind, BuildingsTally* tally = nullptr);
std::string Buy_building(Engine& e, int seat, int company, int row, BuildingsTally* tally = nullptr);
std::string Sell_building(Engine& e, int seat, int company, int row, BuildingsTally* tally = nullptr);
std::string Buy_main_building(Engine& e, int seat, int company, int level, BuildingsTally* tally = nullptr);
std::string Sell_main_building(Engine& e, int seat, int company, int level, BuildingsTally* tally = nullptr);

// The bank's fee on a sold building: Round(value × 0.2).
Money Building_sale_fee(Money value);

}  // namespace vm
