/*
 * Reads, ranks and writes the three places of the local Hall of Fame in the settings store.
 * Read_hall_of_fame lays whatever the store yields over the defaults. Hall_of_fame_place ranks a
 * fortune, With_winner builds the shifted list, and Write_hall_of_fame stores from the winner's
 * place down. Enter_hall_of_fame runs these in that order, then shows the list as read back from
 * the store.
 */
#include "records/hall_of_fame.h"

#include <algorithm>
#include <charconv>
#include <exception>
#include <optional>

#include "core/format.h"
#include "engine.h"
#include "state/settings_store.h"

namespace vm {

namespace {

struct PlaceKeys {
    const char* name;
    const char* fortune;
};
constexpr PlaceKeys Keys[3] = {
    {"First place", "First place fortune"},
    {"Second place", "Second place fortune"},
    {"Third place", "Third place fortune"},
};
constexpr const char* PlaceWords[3] = {"first", "second", "third"};

// Any exception from the store becomes nothing, so an unreadable key leaves just that field at its
// default.
std::optional<std::string> Guarded_get(const SettingsStore& store, const char* key) {
    try {
        return store.get(HallOfFameSection, key);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// A whole number of dollars as decimal text (blanks around it allowed).
std::optional<Money> Parse_fortune(const std::string& text) {
    const std::string t = Trim(text);
    std::int64_t v = 0;
    const char* end = t.data() + t.size();
    auto [ptr, ec] = std::from_chars(t.data(), end, v);
    // The parse must use every character: "12x", an empty text or an int64 overflow all give
    // nothing.
    if (ec != std::errc() || ptr != end || t.empty()) return std::nullopt;
    // Out-of-range values are rejected rather than clamped, so the default stays.
    if (v > Money::MaxWhole || v < -Money::MaxWhole) return std::nullopt;
    return Money::whole(v);
}

}  // namespace

HallOfFame Default_hall_of_fame() {
    return {HallOfFamePlace{"Barry Broker", Money(100000000)}, HallOfFamePlace{"Mr Clubs", Money(80000000)},
            HallOfFamePlace{"Mr Vellmark", Money(50000000)}};
}

HallOfFame Read_hall_of_fame(const SettingsStore& store) {
    HallOfFame places = Default_hall_of_fame();
    for (int i = 0; i < 3; ++i) {
        // Name and fortune are read separately: a stored name with a garbled fortune keeps the
        // default fortune.
        if (auto name = Guarded_get(store, Keys[i].name)) places[i].name = *name;
        if (auto text = Guarded_get(store, Keys[i].fortune))
            if (auto fortune = Parse_fortune(*text)) places[i].fortune = *fortune;
    }
    return places;
}

bool Write_hall_of_fame(SettingsStore& store, const HallOfFame& places, int from_place) {
    bool ok = true;
    // Places before from_place stay as stored: from_place 2 rewrites second and third only, a
    // value below 1 writes all three, and one above 3 writes none. Each key has its own try, so
    // one failed write does not stop the rest.
    for (int i = std::max(from_place, 1) - 1; i < 3; ++i) {
        try {
            store.set(HallOfFameSection, Keys[i].name, places[i].name);
        } catch (const std::exception&) {
            ok = false;
        }
        try {
            store.set(HallOfFameSection, Keys[i].fortune, std::to_string(Int(places[i].fortune).whole_part()));
        } catch (const std::exception&) {
            ok = false;
        }
    }
    return ok;
}

int Hall_of_fame_place(const HallOfFame& places, Money fortune) {
    for (int i = 0; i < 3; ++i)
        if (fortune > places[i].fortune) return i + 1;
    return 0;
}

HallOfFame With_winner(const HallOfFame& places, int place, const std::string& name, Money fortune) {
    if (place < 1 || place > 3) return places;
    HallOfFame out = places;
    // Walking up from the bottom moves each place down one and drops the old third; for place 2,
    // the old second moves into third, then the winner takes second.
    for (int i = 2; i >= place; --i) out[i] = places[i - 1];
    out[place - 1] = HallOfFamePlace{name, Int(fortune)};
    return out;
}

std::string Hall_of_fame_message(const std::string& name, Money fortune, int place) {
    if (place < 1 || place > 3) return {};
    return "\nWith a total fortune of " + Format_amount(fortune) + ", " + name + " has taken " + PlaceWords[place - 1] +
           " place in the Hall of Fame!\n\n(Hall of Fame on this computer.)";
}

HallOfFameList Hall_of_fame_list(const HallOfFame& places) {
    HallOfFameList list;
    for (int i = 0; i < 3; ++i) {
        list.names[i] = std::to_string(i + 1) + ". " + places[i].name;
        list.fortunes[i] = Format_amount(places[i].fortune);
    }
    return list;
}

int Enter_hall_of_fame(Engine& e, const std::string& name, Money fortune) {
    if (!e.settings) return 0;
    const HallOfFame places = Read_hall_of_fame(*e.settings);
    const int place = Hall_of_fame_place(places, fortune);
    if (place == 0) return 0;
    Show_message(e, Hall_of_fame_message(name, fortune, place));
    Write_hall_of_fame(*e.settings, With_winner(places, place, name, fortune), place);
    // Because the list is read back, a place whose write failed is shown as the store still holds
    // it.
    e.table->Show_hall_of_fame(Hall_of_fame_list(Read_hall_of_fame(*e.settings)));
    return place;
}

}  // namespace vm
