// The game state: every item of a running game in one structure.
//
// There are no per-player objects: tables are indexed by seat 1..4, company
// and site 1..28, district 1..8 (or district − 1 where the company file fills
// them), square 1..45, rate ring slot 0..99 and price ring slot 0..299. Index 0
// of the seat, company and square tables is kept and never used, so the
// numbers in the code are the numbers the players see.
//
// Booleans are plain bool here; the saved game writes them as -1 / 0.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "core/money.h"

namespace vm {

inline constexpr int Seats = 4;
inline constexpr int Companies = 28;
inline constexpr int Districts = 8;
inline constexpr int Squares = 45;
inline constexpr int RateSlots = 100;
inline constexpr int PriceSlots = 300;
inline constexpr int HistoryEntries = 10001;  // NetWorthHistory turn 0..10000
inline constexpr int BondLoans = 100;         // loan numbers 100..199
inline constexpr int BondSeries = 1000;       // series numbers 1000..1999

inline constexpr std::int16_t Person = 1;
inline constexpr std::int16_t Computer = 2;
inline constexpr std::int16_t Out = 3;

inline constexpr const char* Untitled = "namnl\xC3\xB6s";  // "namnlös"

template <class T, std::size_t N>
using Table1 = std::array<T, N>;
template <class T, std::size_t N, std::size_t M>
using Table2 = std::array<std::array<T, M>, N>;

// A table a turn seldom writes. Reaching it for writing sets `written`: the
// bit of a row (bit i for row i < 64; a row of a table of tables, an element
// of a table of numbers) reached through a non-const operator[], every bit
// for an iterator or the whole table through a non-const reference, or an
// assignment. Reading it through a const reference sets nothing.
// The state signature (journal/signature.h) compares the rows of such a table
// with its copy only when their bits are set, and clears them. A copy of the
// table, or a table assigned, is marked written.
template <class T>
struct Marked {
    using value_type = typename T::value_type;
    using size_type = typename T::size_type;
    static constexpr std::uint64_t AllRows = ~std::uint64_t{0};

    Marked() = default;
    Marked(const Marked& other) : table(other.table) {}
    Marked& operator=(const Marked& other) {
        table = other.table;
        written = AllRows;
        return *this;
    }

    constexpr value_type& operator[](std::size_t i) {
        written |= i < 64 ? std::uint64_t{1} << i : AllRows;
        return table[i];
    }
    constexpr const value_type& operator[](std::size_t i) const { return table[i]; }
    auto begin() {
        written = AllRows;
        return table.begin();
    }
    auto end() {
        written = AllRows;
        return table.end();
    }
    auto begin() const { return table.begin(); }
    auto end() const { return table.end(); }
    static constexpr size_type size() { return std::tuple_size_v<T>; }
    void fill(const value_type& v) {
        written = AllRows;
        table.fill(v);
    }
    T& Write() {
        written = AllRows;
        return table;
    }
    const T& Read() const { return table; }
    operator const T&() const { return table; }
    friend bool operator==(const Marked& a, const Marked& b) { return a.table == b.table; }

    T table{};
    std::uint64_t written = AllRows;  // the rows reached for writing
};

// The table of a Marked (marked written when reached through a non-const
// reference), or the item itself.
template <class T>
T& Table_of(Marked<T>& m) { return m.Write(); }
template <class T>
const T& Table_of(const Marked<T>& m) { return m.Read(); }
template <class T>
T& Table_of(T& item) { return item; }

// One pending insider news item.
struct NewsEvent {
    std::int16_t Company = 0;
    std::int16_t Percent = 0;    // effect on the price in percent, signed
    std::int16_t Odds = 0;       // chance in percent that it comes true
    std::int16_t TurnsLeft = 0;  // 0 = free slot
    std::string RumourText;
    std::string TelegramText;
};

struct Game {
    // The numbers that change in most turns lie together, and so do the small
    // ones a turn seldom writes: the state signature compares the latter in
    // one piece (journal/signature.h).

    // ---- game-wide ----
    std::int32_t TurnCount = 0;
    std::int16_t CurrentPlayer = 0;
    std::int16_t RateSlot = 0;
    Money MarketBefore, MarketAfter;
    std::string GamePath = Untitled;
    std::vector<NewsEvent> PendingNews;  // slots 0..PendingNewsTop; slot 0 unused
    Money GameTarget;
    std::int16_t GameType = 0;
    std::int16_t TimeLimitMinutes = 0;
    std::int16_t TimeLeftMinutes = 0;
    std::int16_t TimeLeftSeconds = 0;
    std::int16_t ContestMode = 0;
    std::int16_t LastSeat = 0;
    std::int16_t PlayerCount = 0;
    std::int16_t SeatsAtStart = 0;
    std::int16_t Mayor = 0;
    std::int16_t PropertyTrend = 0;  // not saved
    std::int16_t InterestTrend = 0;
    std::int16_t PendingNewsTop = 0;
    bool AgainstComputer = false;

    // ---- per seat 1..4 ----
    Table1<std::int16_t, Seats + 1> PlayerKind{};
    Table1<std::int16_t, Seats + 1> PrisonTurns{};
    Table1<Money, Seats + 1> Loans{};
    Marked<Table1<std::int16_t, Seats + 1>> PlayerKindAtStart{};
    Marked<Table1<std::int32_t, Seats + 1>> PlayerColour{};
    Marked<Table1<std::int16_t, Seats + 1>> PlayerToken{};
    Marked<Table1<std::int16_t, Seats + 1>> SitesOwned{};
    Marked<Table1<Money, Seats + 1>> SitesValue{};
    Marked<Table1<std::int16_t, Seats + 1>> BuildingsOwned{};
    Marked<Table1<Money, Seats + 1>> BuildingsValue{};
    Marked<Table1<Money, Seats + 1>> Bonds{};
    Marked<Table1<std::int16_t, Seats + 1>> CreditRating{};
    Marked<Table1<Money, Seats + 1>> Salary{};
    Table1<std::string, Seats + 1> PlayerName{};
    Table1<std::int16_t, Seats + 1> PlayerSquare{};
    Table1<Money, Seats + 1> Cash{};
    Table1<Money, Seats + 1> SharesValue{};
    Table1<Money, Seats + 1> CashInterestDue{};
    Table1<Money, Seats + 1> BondInterestDue{};
    Table1<Money, Seats + 1> LoanInterestDue{};
    Table1<Money, Seats + 1> NetWorth{};
    Table1<std::int32_t, Seats + 1> NetWorthHistoryCount{};

    // ---- per seat and company ----
    Marked<Table2<Money, Seats + 1, Companies + 1>> SharesHeld{};  // [seat][company]
    Marked<Table2<Money, Companies + 1, Seats + 1>> ShareCost{};   // [company][seat]
    // [turn 0..10000][seat − 1]
    std::vector<std::array<Money, Seats>> NetWorthHistory = std::vector<std::array<Money, Seats>>(HistoryEntries);

    // ---- per company and site 1..28 ----
    Table1<std::string, Companies + 1> CompanyName{};
    Marked<Table1<std::int16_t, Companies + 1>> CompanyKind{};
    Marked<Table1<std::int16_t, Companies + 1>> CompanyOwner{};
    Marked<Table1<Money, Companies + 1>> SitePrice{};
    Marked<Table1<Money, Companies + 1>> CompanyFileValue{};
    Table1<std::string, Companies + 1> MainBuildingName{};
    Marked<Table1<std::int16_t, Companies + 1>> MainBuildingMax{};
    Marked<Table1<std::int16_t, Companies + 1>> MainBuildings{};
    Marked<Table1<Money, Companies + 1>> MainBuildingCost{};
    Marked<Table1<Money, Companies + 1>> MainBuildingFee{};
    Marked<Table2<bool, Companies + 1, 3>> Infrastructure{};  // [company][kind]
    Table1<Money, Companies + 1> SharePrice{};
    Table1<Money, Companies + 1> AskPrice{};
    Table1<Money, Companies + 1> PriceHigh{};
    Table1<Money, Companies + 1> PriceLow{};
    Table1<Money, Companies + 1> PriceChange{};
    Marked<Table2<std::int16_t, Companies + 1, 3>> Recommendation{};  // [company][analyst]
    Table2<float, PriceSlots, Companies + 1> PriceHistory{};  // [slot][company]; column 0 = exchange ratio

    // ---- per district, index district − 1 (filled from the company file) ----
    Marked<Table2<Money, Districts, 3>> InfrastructureCost{};   // [district − 1][kind]
    Marked<Table2<std::int16_t, Districts, 4>> BuildingType{};  // [district − 1][row], type 1..8
    Marked<Table2<std::int16_t, Districts, 4>> BuildingMax{};
    Marked<Table2<Money, Districts, 4>> BuildingCost{};
    Marked<Table2<Money, Districts, 4>> BuildingFee{};
    Marked<Table2<std::int16_t, Districts + 1, 4>> BuildingsBuilt{};  // [district 1..8][row]
    Table1<std::string, 8> BuildingTypeName{};

    // ---- board ----
    Marked<Table1<std::int16_t, Squares + 1>> SquareX{};
    Marked<Table1<std::int16_t, Squares + 1>> SquareY{};

    // ---- rings of rates and indices, slot 0..99 ----
    Table1<float, RateSlots> CashRate{};
    Table1<float, RateSlots> LoanRate{};
    Table1<float, RateSlots> BondRate{};
    Table1<std::int32_t, RateSlots> SitePriceIndex{};
    Table1<std::int32_t, RateSlots> ConstructionIndex{};
    Table1<std::int32_t, RateSlots> ConsumerPriceIndex{};
    Table1<Money, PriceSlots> ExchangeIndex{};

    // ---- bonds: [loan 0..99][series 0..999], 0 = not sold, 1..4 = seat ----
    Table2<std::uint8_t, BondLoans, BondSeries> BondOwner{};

    // ---- tables rebuilt at every reset (not saved) ----
    Table1<std::string, 11> CreditRatingName{};
    Table1<double, 11> CreditFactor{};
    Table1<std::string, 5> RecommendationText{};
    Table1<std::string, 3> AnalystName{};

    // ---- turn and window flags (not saved) ----
    bool TurnRunning = false;
    bool AwaitingTurn = false;
    bool TurnSettled = false;
    bool TimeUp = false;
    bool QuitRequested = false;
    bool QuitConfirmed = false;
    bool ContinueAfterWin = false;
    bool DiceRolled = false;
    bool BankruptWasCurrent = false;
    std::int16_t TargetSquare = 0;
    std::int16_t Die1 = 0, Die2 = 0;
    std::int16_t CurrentCompany = 0;
    std::int16_t CloseDialogMode = 0;
    std::int16_t CloseDialogAnswer = 0;
    std::int16_t ClickedCompany = 0;
    std::int16_t SelectedCompany = 0;

    // ---- what the state signature must hash again (not state) ----
    // A rule that writes the bond grid, rescales a company's whole price
    // history, divides the exchange index ring or a city index ring, renames
    // a company during a game or writes a news item marks it here; the
    // signature (journal/signature.h) hashes those again and clears the
    // marks. The rows a turn writes in its course (its price and rate slots,
    // the seat's history entry) need no mark.
    struct WrittenMarks {
        std::bitset<BondLoans> bond_loans;
        std::bitset<Companies + 1> price_columns;  // columns of PriceHistory rescaled
        bool exchange_index = false;
        bool index_rings = false;  // a city index ring divided
        bool texts = false;        // the tables of names
        std::uint64_t news = 0;    // the pending news items: bit n for item n < 64, every bit for one further on
    };
    WrittenMarks Written;
};

// Calls f(table) for every Marked table of the game.
template <class GameT, class F>
void Visit_marked_tables(GameT& g, F&& f) {
    f(g.SharesHeld), f(g.ShareCost), f(g.CompanyKind), f(g.CompanyOwner), f(g.SitePrice);
    f(g.CompanyFileValue), f(g.MainBuildingMax), f(g.MainBuildings), f(g.MainBuildingCost);
    f(g.MainBuildingFee), f(g.Infrastructure), f(g.Recommendation), f(g.InfrastructureCost);
    f(g.BuildingType), f(g.BuildingMax), f(g.BuildingCost), f(g.BuildingFee), f(g.BuildingsBuilt);
    f(g.SquareX), f(g.SquareY);
    f(g.PlayerKindAtStart), f(g.PlayerColour), f(g.PlayerToken), f(g.SitesOwned), f(g.SitesValue);
    f(g.BuildingsOwned), f(g.BuildingsValue), f(g.Bonds), f(g.CreditRating), f(g.Salary);
}

// Marks loan 0..99 of the bond grid written (journal/signature.h).
inline void Mark_bond_loan_written(Game& g, int loan_index) {
    if (loan_index >= 0 && loan_index < BondLoans) g.Written.bond_loans.set(static_cast<std::size_t>(loan_index));
}

// Marks item `slot` of the pending news written (journal/signature.h).
inline void Mark_news_written(Game& g, int slot) {
    g.Written.news |= slot >= 0 && slot < 64 ? std::uint64_t{1} << slot : ~std::uint64_t{0};
}

// District 1..8 of a company, 0 for a number outside 1..28.
std::int16_t District_of(int company);
// First and last company of a district 1..8.
int First_company_of(int district);
int Last_company_of(int district);

// Slot of the rate rings before `slot` (99 before 0).
inline int Previous_rate_slot(int slot) { return slot == 0 ? RateSlots - 1 : slot - 1; }
// Slot of the price rings written by the move numbered `turn_count`, and the one before.
inline int Price_slot(std::int32_t turn_count) { return static_cast<int>(((turn_count % PriceSlots) + PriceSlots) % PriceSlots); }
inline int Previous_price_slot(std::int32_t turn_count) { return turn_count == 0 ? PriceSlots - 1 : Price_slot(turn_count - 1); }

// A seat that takes part: 1..LastSeat and not out.
inline bool Is_active(const Game& g, int seat) { return seat >= 1 && seat <= g.LastSeat && g.PlayerKind[seat] != Out; }

// The seat after CurrentPlayer in the order 1..LastSeat, 1, ... that is not out;
// CurrentPlayer itself when nobody else is left.
std::int16_t Next_seat(const Game& g);

// NetWorth from its parts for every seat 1..LastSeat not out. Skips a seat
// whose sum overflows (its NetWorth stays as it was).
void Recompute_net_worth(Game& g);
// The net-worth formula for one seat (throws MoneyOverflow).
Money Net_worth_of(const Game& g, int seat);

}  // namespace vm
