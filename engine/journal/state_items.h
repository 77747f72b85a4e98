// The items of a game's state, in one list: what a journal starts from (the
// exact image of the state), what the state signature hashes, and what two
// states are compared by, item by item.
//
// The list is every item of Game that a rule reads or writes during a game,
// plus the run values the rate rules read (RunState), in the order of
// Visit_state_items. Left out, because no rule's outcome depends on them:
// GamePath (where the file lives), the tables every reset rebuilds
// (CreditRatingName, CreditFactor, RecommendationText, AnalystName), the
// window's selections (SelectedCompany, ClickedCompany) and the flags of the
// dialog before a new game (CloseDialogMode, CloseDialogAnswer, read at once
// when it closes). The item numbers (0, 1, ... in this order) name the items
// in a journal's signature lines: changing the list changes the journal's
// format version.
//
// The image is text, one line per item: the item's name, for a list of
// variable length its length, then its elements in memory order (tables
// row by row), separated by single blanks. An element is a whole number, an
// amount (exact, "1500", "-12.2525"), a float (the shortest text that reads
// back to the same bits, "0.7", "1e+20"), 0 or 1 for a flag, a text in double
// quotes (backslash escapes \\ \" \n \r \t and \xHH for other control
// characters; other bytes as they stand), or for a news item its six fields.
// An element followed by "*N" stands N times in all. Unlike the saved game,
// nothing is rounded and nothing comes from the company file: reading an
// image gives back exactly the state that was written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "engine.h"

namespace vm {

// How the state signature follows an item from one turn to the next
// (journal/signature.h): as a whole, or by the rows a turn can write.
enum class ItemRows : std::uint8_t {
    Whole,      // compared with its copy (a Marked table only when marked); taken again when it changed
    History,    // NetWorthHistory: the entries from each seat's last count to its count now
    PriceCells, // PriceHistory: the slots of the moves since, and the cells of the columns a split rescales
    PriceRing,  // ExchangeIndex: the slots of the moves since, or all when it was divided
    RateRing,   // the rate and index rings: the slots from the last RateSlot to the one now
    BondGrid,   // BondOwner: the loans marked written (Game::Written)
};

struct ItemSpec {
    const char* name;
    // Whole-number elements must lie here when an image is read.
    std::int64_t lo = std::numeric_limits<std::int64_t>::min();
    std::int64_t hi = std::numeric_limits<std::int64_t>::max();
    ItemRows rows = ItemRows::Whole;
    // Changes in most turns (the market's move, the seats' money, the dice):
    // the signature takes its value every time instead of comparing it first.
    bool every_turn = false;
};

// Calls f(spec, field) for every item in order, `field` being a reference to
// the whole item (a number, a text, a table of them, or a list).
template <class GameT, class RunT, class F>
void Visit_state_items(GameT& g, RunT& run, F&& f) {
    // ---- game-wide ----
    f(ItemSpec{"GameType", 0, 4}, g.GameType);
    f(ItemSpec{"GameTarget"}, g.GameTarget);
    f(ItemSpec{"TimeLimitMinutes"}, g.TimeLimitMinutes);
    f(ItemSpec{"TimeLeftMinutes"}, g.TimeLeftMinutes);
    f(ItemSpec{"TimeLeftSeconds"}, g.TimeLeftSeconds);
    f(ItemSpec{"ContestMode"}, g.ContestMode);
    f(ItemSpec{"AgainstComputer"}, g.AgainstComputer);
    f(ItemSpec{.name = "CurrentPlayer", .lo = 0, .hi = Seats, .every_turn = true}, g.CurrentPlayer);
    f(ItemSpec{"LastSeat", 0, Seats}, g.LastSeat);
    f(ItemSpec{"PlayerCount", 0, Seats}, g.PlayerCount);
    f(ItemSpec{"SeatsAtStart", 0, Seats}, g.SeatsAtStart);
    f(ItemSpec{"Mayor", 0, Seats}, g.Mayor);
    f(ItemSpec{.name = "TurnCount", .lo = 0, .hi = 1'000'000'000, .every_turn = true}, g.TurnCount);
    f(ItemSpec{.name = "RateSlot", .lo = 0, .hi = RateSlots - 1, .every_turn = true}, g.RateSlot);
    f(ItemSpec{"PropertyTrend"}, g.PropertyTrend);
    f(ItemSpec{"InterestTrend"}, g.InterestTrend);
    f(ItemSpec{.name = "MarketBefore", .every_turn = true}, g.MarketBefore);
    f(ItemSpec{.name = "MarketAfter", .every_turn = true}, g.MarketAfter);
    f(ItemSpec{"PendingNewsTop", 0, 10'000}, g.PendingNewsTop);
    f(ItemSpec{"PendingNews"}, g.PendingNews);
    // ---- per seat ----
    f(ItemSpec{"PlayerKind", 0, Out}, g.PlayerKind);
    f(ItemSpec{"PlayerKindAtStart", 0, Out}, Table_of(g.PlayerKindAtStart));
    f(ItemSpec{"PlayerColour"}, Table_of(g.PlayerColour));
    f(ItemSpec{"PlayerToken", 0, 5}, Table_of(g.PlayerToken));
    f(ItemSpec{.name = "PlayerSquare", .lo = 0, .hi = Squares, .every_turn = true}, g.PlayerSquare);
    f(ItemSpec{"PrisonTurns"}, g.PrisonTurns);
    f(ItemSpec{"PlayerName"}, g.PlayerName);
    f(ItemSpec{.name = "Cash", .every_turn = true}, g.Cash);
    f(ItemSpec{"SitesOwned"}, Table_of(g.SitesOwned));
    f(ItemSpec{"SitesValue"}, Table_of(g.SitesValue));
    f(ItemSpec{"BuildingsOwned"}, Table_of(g.BuildingsOwned));
    f(ItemSpec{"BuildingsValue"}, Table_of(g.BuildingsValue));
    f(ItemSpec{.name = "SharesValue", .every_turn = true}, g.SharesValue);
    f(ItemSpec{"Bonds"}, Table_of(g.Bonds));
    f(ItemSpec{"CreditRating", 0, 10}, Table_of(g.CreditRating));
    f(ItemSpec{"Loans"}, g.Loans);
    f(ItemSpec{.name = "CashInterestDue", .every_turn = true}, g.CashInterestDue);
    f(ItemSpec{.name = "BondInterestDue", .every_turn = true}, g.BondInterestDue);
    f(ItemSpec{.name = "LoanInterestDue", .every_turn = true}, g.LoanInterestDue);
    f(ItemSpec{"Salary"}, Table_of(g.Salary));
    f(ItemSpec{.name = "NetWorth", .every_turn = true}, g.NetWorth);
    f(ItemSpec{.name = "NetWorthHistoryCount", .lo = 0, .hi = 100'000'000, .every_turn = true}, g.NetWorthHistoryCount);
    f(ItemSpec{"SharesHeld"}, Table_of(g.SharesHeld));
    f(ItemSpec{"ShareCost"}, Table_of(g.ShareCost));
    f(ItemSpec{.name = "NetWorthHistory", .rows = ItemRows::History}, g.NetWorthHistory);
    // ---- per company and site ----
    f(ItemSpec{"CompanyName"}, g.CompanyName);
    f(ItemSpec{"CompanyKind"}, Table_of(g.CompanyKind));
    f(ItemSpec{"CompanyOwner", 0, Seats}, Table_of(g.CompanyOwner));
    f(ItemSpec{"SitePrice"}, Table_of(g.SitePrice));
    f(ItemSpec{"CompanyFileValue"}, Table_of(g.CompanyFileValue));
    f(ItemSpec{"MainBuildingName"}, g.MainBuildingName);
    f(ItemSpec{"MainBuildingMax", 0, 4}, Table_of(g.MainBuildingMax));
    f(ItemSpec{"MainBuildings", 0, 4}, Table_of(g.MainBuildings));
    f(ItemSpec{"MainBuildingCost"}, Table_of(g.MainBuildingCost));
    f(ItemSpec{"MainBuildingFee"}, Table_of(g.MainBuildingFee));
    f(ItemSpec{"Infrastructure"}, Table_of(g.Infrastructure));
    f(ItemSpec{.name = "SharePrice", .every_turn = true}, g.SharePrice);
    f(ItemSpec{.name = "AskPrice", .every_turn = true}, g.AskPrice);
    f(ItemSpec{.name = "PriceHigh", .every_turn = true}, g.PriceHigh);
    f(ItemSpec{.name = "PriceLow", .every_turn = true}, g.PriceLow);
    f(ItemSpec{.name = "PriceChange", .every_turn = true}, g.PriceChange);
    f(ItemSpec{"Recommendation", 0, 4}, Table_of(g.Recommendation));
    f(ItemSpec{.name = "PriceHistory", .rows = ItemRows::PriceCells}, g.PriceHistory);
    // ---- per district ----
    f(ItemSpec{"InfrastructureCost"}, Table_of(g.InfrastructureCost));
    f(ItemSpec{"BuildingType", 0, 8}, Table_of(g.BuildingType));
    f(ItemSpec{"BuildingMax"}, Table_of(g.BuildingMax));
    f(ItemSpec{"BuildingCost"}, Table_of(g.BuildingCost));
    f(ItemSpec{"BuildingFee"}, Table_of(g.BuildingFee));
    f(ItemSpec{"BuildingsBuilt"}, Table_of(g.BuildingsBuilt));
    f(ItemSpec{"BuildingTypeName"}, g.BuildingTypeName);
    // ---- board ----
    f(ItemSpec{"SquareX"}, Table_of(g.SquareX));
    f(ItemSpec{"SquareY"}, Table_of(g.SquareY));
    // ---- rings of rates and indices ----
    f(ItemSpec{.name = "CashRate", .rows = ItemRows::RateRing}, g.CashRate);
    f(ItemSpec{.name = "LoanRate", .rows = ItemRows::RateRing}, g.LoanRate);
    f(ItemSpec{.name = "BondRate", .rows = ItemRows::RateRing}, g.BondRate);
    f(ItemSpec{.name = "SitePriceIndex", .rows = ItemRows::RateRing}, g.SitePriceIndex);
    f(ItemSpec{.name = "ConstructionIndex", .rows = ItemRows::RateRing}, g.ConstructionIndex);
    f(ItemSpec{.name = "ConsumerPriceIndex", .rows = ItemRows::RateRing}, g.ConsumerPriceIndex);
    f(ItemSpec{.name = "ExchangeIndex", .rows = ItemRows::PriceRing}, g.ExchangeIndex);
    // ---- bonds ----
    f(ItemSpec{.name = "BondOwner", .lo = 0, .hi = Seats, .rows = ItemRows::BondGrid}, g.BondOwner);
    // ---- turn flags ----
    f(ItemSpec{"TurnRunning"}, g.TurnRunning);
    f(ItemSpec{"AwaitingTurn"}, g.AwaitingTurn);
    f(ItemSpec{"TurnSettled"}, g.TurnSettled);
    f(ItemSpec{"TimeUp"}, g.TimeUp);
    f(ItemSpec{"QuitRequested"}, g.QuitRequested);
    f(ItemSpec{"QuitConfirmed"}, g.QuitConfirmed);
    f(ItemSpec{"ContinueAfterWin"}, g.ContinueAfterWin);
    f(ItemSpec{.name = "TargetSquare", .lo = 0, .hi = Squares, .every_turn = true}, g.TargetSquare);
    f(ItemSpec{.name = "Die1", .every_turn = true}, g.Die1);
    f(ItemSpec{.name = "Die2", .every_turn = true}, g.Die2);
    f(ItemSpec{"DiceRolled"}, g.DiceRolled);
    f(ItemSpec{.name = "CurrentCompany", .lo = 0, .hi = Companies, .every_turn = true}, g.CurrentCompany);
    f(ItemSpec{"BankruptWasCurrent"}, g.BankruptWasCurrent);
    // ---- run values the rate rules read ----
    f(ItemSpec{"LastLoanChange"}, run.LastLoanChange);
    f(ItemSpec{"LastBondChange"}, run.LastBondChange);
    f(ItemSpec{"LastCashChange"}, run.LastCashChange);
}

// The number of items, and the name of item 0..count − 1 ("" outside).
inline constexpr int StateItemCount = 96;
std::string_view State_item_name(int item);

// Texts and lists in an image are bounded: a longer one is refused.
inline constexpr std::size_t MaxImageText = 64 * 1024;
inline constexpr std::size_t MaxImageNews = 10'001;

// A text in double quotes as the image writes it.
void Append_quoted_text(std::string& out, std::string_view text);
// Reads such a text at `pos` of `line` (advancing `pos` past its closing
// quote) into `out`; false with `error` set when it is not one or is longer
// than `limit` bytes.
bool Read_quoted_text(std::string_view line, std::size_t& pos, std::string& out, std::size_t limit, std::string& error);

// The exact image of a state: one line per item, each ending in LF.
std::string Write_state_image(const Game& g, const RunState& run);

// Reads an image at `pos` of `text` (advancing `pos` past its last line) into
// `g` and `run`. On failure the message names the item and what is wrong, and
// `error_at` is the offset in `text` where reading stopped; `g` and `run` are
// then partly overwritten (read into a scratch state to keep the old one).
// Takes time linear in the text, allocates no more than the items need and
// never throws except std::bad_alloc.
struct ImageRead {
    bool ok = true;
    std::string message;
    std::size_t error_at = 0;
};
ImageRead Read_state_image(std::string_view text, std::size_t& pos, Game& g, RunState& run);
// Every item of `from` into `to`: what reading `from`'s image into `to` does.
void Copy_state_items(const Game& from, const RunState& run_from, Game& to, RunState& run_to);

// The first item in which two states differ, and the first element of it.
struct StateDifference {
    int item = -1;       // -1: the states are equal item by item
    std::string where;   // "Cash[2]", "PriceHistory[17][3]", "GameType"
    std::string first;   // the element in the first state, as the image writes it
    std::string second;  // and in the second
    explicit operator bool() const { return item >= 0; }
};
StateDifference First_difference(const Game& a, const RunState& run_a, const Game& b, const RunState& run_b);
// The first item in which two states differ, element by element (a float
// by its bits), or -1 when they are equal: what First_difference finds,
// without writing a single element as text.
int First_unequal_item(const Game& a, const RunState& run_a, const Game& b, const RunState& run_b);
// "Cash[2]: 1500 in the first, 1200 in the second" (or "" when equal).
std::string Describe(const StateDifference& d, std::string_view first = "the first",
                     std::string_view second = "the second");

}  // namespace vm
