// Saved games: the ".sav" file of a game and the log file beside it.
//
// A saved game is a text file holding the game state item by item, one item a
// line, in a fixed order, read back with the item syntax of the company data
// file (state/item_reader.h). The message log is saved beside it as a rich-text
// file of the same name ending in ".rtf" (records/log_file.h).
//
// Text form
//   - Every line ends with CR LF.
//   - Whole numbers: decimal digits, "-" when negative. A number that is not
//     negative is preceded by one blank, and every number is followed by one
//     blank: " 5 ", "-5 ".
//   - Amounts: the same, with "." and up to four decimals only when the amount
//     has a fraction: " 1500 ", " 12.25 ", "-0.0001 ".
//   - Booleans: "-1 " (true) or " 0 " (false). On reading, -1 is true and any
//     other number false.
//   - Texts, so that every text reads back exactly (except for double quotes):
//       * a double quote cannot be stored; it is written as the closing
//         typographic quote U+201D "”" (so a name typed with quotes reads back
//         with typographic ones: Saved_text gives the text as it reads back);
//       * a line break cannot stand inside an item: LF is written as the two
//         characters "\n" and CR as "\r"; so that this reads back exactly, a
//         backslash is written doubled, "\\". A text without backslash, CR or
//         LF is written unchanged. On reading "\\", "\n" and "\r" are decoded;
//         a backslash before any other character (or at the end) stays as it
//         stands;
//       * a text is enclosed in double quotes when it holds a comma, or starts
//         or ends with a blank or a tab (the reader would otherwise skip the
//         leading ones and drop the trailing ones of an unquoted item).
//
// Layout (seat 1..4, company 1..28, district index 0..7 = district − 1,
// row 0..3, kind 0..2; "integer" = a value rounded to a whole number, halves to
// even):
//   1. GameType, GameTarget, TimeLeftSeconds, TimeLeftMinutes,
//      TimeLimitMinutes, CurrentPlayer, Mayor, LastSeat, PlayerCount,
//      SeatsAtStart, AgainstComputer.
//   2. For each seat: PlayerKind, PlayerKindAtStart, PlayerColour, PlayerToken,
//      PlayerSquare, PrisonTurns, PlayerName, Cash, SitesOwned, SitesValue,
//      BuildingsOwned, BuildingsValue, SharesValue, Bonds, CreditRating,
//      LoanInterestDue, CashInterestDue, BondInterestDue, Loans, NetWorth,
//      Salary, NetWorthHistoryCount; then for each company SharesHeld[seat][c],
//      ShareCost[c][seat] and for each kind Infrastructure[c][kind],
//      Recommendation[c][kind] (the same in every seat block; the last read
//      is kept).
//   3. For each company: MainBuildings, CompanyOwner, CompanyName, CompanyKind,
//      SitePrice, CompanyFileValue, MainBuildingName, MainBuildingMax,
//      MainBuildingCost, MainBuildingFee, PriceHigh, PriceLow, SharePrice,
//      AskPrice, PriceChange.
//   4. For each district index: BuildingTypeName, then for each row
//      BuildingCost, BuildingFee, InfrastructureCost (rows 0..2 only),
//      BuildingType, BuildingMax, BuildingsBuilt[district][row].
//   5. Four check values, one per seat (see Check_value).
//   6. MarketBefore, MarketAfter (integers).
//   7. TurnCount.
//   8. For slot 0..299: PriceHistory[slot][0] x 1,000,000 (integer), then
//      ExchangeIndex[slot] (integer).
//   9. For company 1..28, for slot 0..299: PriceHistory[slot][c] (integer).
//  10. BondOwner[loan][series] for loan 0..99, series 0..999 (series fastest).
//  11. For each seat, the net-worth history entries 0..min(count, 10000)
//      (count = NetWorthHistoryCount, which may exceed 10,000 when a seat has
//      played more turns than the history holds): NetWorthHistory / 100,000
//      (integer). The reader reads exactly as many.
//  12. RateSlot, InterestTrend.
//  13. For slot 0..RateSlot: CashRate, LoanRate, BondRate each x 1,000,000
//      (integer), then SitePriceIndex, ConstructionIndex, ConsumerPriceIndex.
//  14. PendingNewsTop, then for slot 1..PendingNewsTop: Company, Percent, Odds,
//      TurnsLeft, RumourText, TelegramText.
// Items after section 14 are not read. A float that is not a number is written
// as 0; one beyond 64 bits as the nearest 64-bit value.
//
// Not saved: ContestMode, PropertyTrend, slot 0 of PendingNews, the ring slots
// above RateSlot, the square positions (they come from the company data file
// read when a game is opened), the tables rebuilt at every reset and the turn
// and window flags.
//
// Opening a damaged file: the reading stops at the first item that is missing,
// is not a number where a number belongs, or lies outside its field's range:
// 16-bit and 32-bit fields must fit, and so must every amount (a rounded one or
// a history entry once multiplied back) into Money; besides, every number that
// later code uses as an index must lie in its table: GameType 0..4,
// CurrentPlayer and LastSeat 1..4, Mayor, PlayerCount, SeatsAtStart,
// CompanyOwner 0..4, PlayerKind and PlayerKindAtStart 1..3, PlayerToken 0..5,
// PlayerSquare 0..45, CreditRating 0..10, Recommendation 0..4, MainBuildingMax
// and MainBuildings 0..4, BuildingType 0..8, BondOwner 0..4,
// NetWorthHistoryCount 0..100,000,000, TurnCount 0..1,000,000,000, RateSlot
// 0..99, PendingNewsTop 0..10,000 and the company of a news item 0..28. The
// game is then left exactly as the open's preparation left it (never half
// read), and the result carries a message for the message window naming the
// line and the item, e.g. "The saved game is damaged and cannot be opened (line
// 33: the number of turns in the net-worth history of player 1 is 2000000000;
// it must be 0 to 100,000,000)." Reading takes time linear in the file and
// memory bounded by it, and never throws.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/money.h"

namespace vm {

struct Engine;
struct Game;

// The largest file Open_game_file reads (a full game is about 0.6 MB).
inline constexpr std::uintmax_t MaxSavedGameSize = 64u * 1024u * 1024u;

// The check value of a seat: Round(Round(Cash / CheckValueDivisor) x
// CheckValueMultiplier), halves to even, exact in integers.
inline constexpr std::int64_t CheckValueDivisor = 1000;
inline constexpr std::int64_t CheckValueMultiplier = 7919;
std::int64_t Check_value(Money cash);

// Bounds a saved game must keep (see "Opening a damaged file").
inline constexpr std::int32_t MaxSavedHistoryCount = 100'000'000;
inline constexpr std::int32_t MaxSavedTurnCount = 1'000'000'000;
inline constexpr std::int16_t MaxSavedNewsTop = 10'000;

// What an open gave: ok, or the message for the message window and the line of
// the file where the reading stopped (0 when the file could not be read).
struct OpenResult {
    bool ok = true;
    std::string message;
    int line = 0;
    explicit operator bool() const { return ok; }
};

// What a save gave: ok, or the message of the error box.
struct SaveResult {
    bool ok = true;
    std::string message;
    explicit operator bool() const { return ok; }
};

// The closing typographic quote that stands for a double quote in saved texts.
inline constexpr std::string_view SavedQuote = "\xE2\x80\x9D";

// A text as an opened game reads it back: double quotes become "”".
std::string Saved_text(std::string_view text);

// Appends a text item as the file holds it (see Text form), without line end.
void Append_saved_text(std::string& out, std::string_view text);

// The text of a text item as read by the item reader (quotes already removed):
// "\\", "\n" and "\r" decoded.
std::string Decode_saved_text(std::string_view item);

// The saved-game text of a game (the whole file, see Layout). Never fails
// except for lack of memory (std::bad_alloc).
std::string Write_saved_game(const Game& g);

// The start of an open: Reset_game, the company data file (e.data_dir) and the
// market warm-up. Draws: those of Reset_game (Start_market), then those of
// Market_warm_up; nothing else.
void Prepare_open(Engine& e);

// Reads a saved game over `prepared`, the state Prepare_open leaves: `g`
// becomes a copy of `prepared` and then takes every item of the file. A
// GameType of 0 becomes 4. When the game is a type-3 game of 60 minutes against
// a computer, a seat whose stored check value differs from Check_value of the
// cash read gets Cash 0, and AgainstComputer is cleared (the game is no longer
// eligible for the Hall of Fame); other games read the check values and ignore
// them. On failure `g` is a copy of `prepared` again. GamePath stays as in
// `prepared`. No draws. `g` and `prepared` must be different objects.
OpenResult Read_saved_game(Game& g, const Game& prepared, std::string_view text);

// Prepare_open, then Read_saved_game over the state it left. On failure the
// game is that prepared state (GameType 0, GamePath "namnlös").
// Draws: those of Prepare_open.
OpenResult Read_saved_game(Engine& e, std::string_view text);

// The name of a saved game chosen in the open or save dialog: ".sav" appended
// unless it already ends in ".sav" in any letter case ("game1" → "game1.sav",
// "game1.SAV" stays). UTF-8.
std::string Saved_game_path(std::string_view chosen);

// Saves the game to Saved_game_path(chosen), crash-safe: the text is written to
// a temporary file beside the target (the name with ".tmp" appended), flushed
// to the disk, and renamed over the target, so a failed or interrupted save
// leaves the earlier file whole. On success GamePath becomes the path and the
// log is saved beside it (Log_file_name; a failure there is ignored). On
// failure the result holds "Cannot save file: " + path and nothing changes.
// The caller refuses a save while a turn runs and for a contest game.
SaveResult Save_game(Engine& e, const std::filesystem::path& chosen);

// Opens the saved game Saved_game_path(chosen). A file that cannot be read
// gives "Cannot open file: " + path, one larger than MaxSavedGameSize a message
// that it is too large; both leave the running game as it was. Otherwise
// Read_saved_game(e, text): on success GamePath becomes the path; a damaged
// file leaves the prepared state and the reader's message. The board loads the
// log file when it is brought up to date for the opened game.
// Draws: those of Prepare_open when the file was read.
OpenResult Open_game_file(Engine& e, const std::filesystem::path& chosen);

}  // namespace vm
