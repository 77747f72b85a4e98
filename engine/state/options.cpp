/*
 * Maps each option of Options to a key in the store's Options section and converts between the
 * stored texts and the structure. One table of member pointers drives both reading and writing, so
 * a new flag needs only a new row. MoveSpeed is handled apart, as a number.
 */
#include "state/options.h"

#include <charconv>

#include "state/settings_store.h"

namespace vm {

namespace {

constexpr const char* Section = "Options";

// Pairs a store key with the Options member it sets, so one loop covers every flag.
struct BoolKey {
    const char* key;
    bool Options::*item;
};

// Key texts of the store (they are the store's vocabulary and stay as they are).
constexpr BoolKey BoolKeys[] = {
    {"Ljud", &Options::SoundOn},
    {"Ljud vid f\xC3\xB6rflyttning av spelpj\xC3\xA4s", &Options::TokenSound},
    {"Animering av t\xC3\xA4rningskast", &Options::DiceAnimation},
    {"Spelpj\xC3\xA4s som musmark\xC3\xB6r", &Options::TokenAsPointer},
    {"Meddelande - Bygga", &Options::MsgConstructed},
    {"Meddelande - K\xC3\xB6pa aktier", &Options::MsgInvestedShares},
    {"Meddelande - K\xC3\xB6pa obligationer", &Options::MsgInvestedBonds},
    {"Meddelande - L\xC3\xA5nat och betalat av l\xC3\xA5n", &Options::MsgLoaned},
    {"Meddelande - S\xC3\xA5lt aktier", &Options::MsgSoldShares},
    {"Meddelande - S\xC3\xA5lt byggnader", &Options::MsgSoldBuildings},
    {"Meddelande - S\xC3\xA5lt tomt", &Options::MsgSoldCompany},
    {"Meddelande - S\xC3\xA5lt obligationer", &Options::MsgSoldBonds},
    {"Meddelande - \xC3\x96vertagit f\xC3\xB6retag", &Options::MsgTakenOver},
    {"Meddelande - Aktieutdelning", &Options::MsgDividend},
    {"Meddelande - Aktiesplit", &Options::MsgSplit},
    {"Meddelande - F\xC3\xB6r\xC3\xA4ndring av byggpriser", &Options::MsgConstructionPrices},
    {"Meddelande - F\xC3\xB6r\xC3\xA4ndring av tomtpriser", &Options::MsgSitePrices},
    {"Meddelande - Hyresf\xC3\xB6r\xC3\xA4ndring", &Options::MsgConsumerPrices},
};
constexpr const char* SpeedKey = "Animering av spelpj\xC3\xA4s";

}  // namespace

Options Read_options(const SettingsStore& store, bool sound_device) {
    Options o;
    for (const auto& k : BoolKeys) {
        auto v = store.get(Section, k.key);
        if (!v) continue;
        // Only the exact texts "True" and "False" change a flag; a missing key or any other text
        // leaves the default.
        if (*v == "True") o.*k.item = true;
        else if (*v == "False") o.*k.item = false;
    }
    if (auto v = store.get(Section, SpeedKey)) {
        int speed = -1;
        auto [p, ec] = std::from_chars(v->data(), v->data() + v->size(), speed);
        // The whole text must be a number in 0..3; "2x", "-1" or "4" leave the default.
        if (ec == std::errc{} && p == v->data() + v->size() && speed >= 0 && speed <= 3)
            o.MoveSpeed = static_cast<std::int16_t>(speed);
    }
    // This runs after reading, so a stored "True" cannot turn sound on without a device; writing
    // these options back then stores "False".
    if (!sound_device) o.SoundOn = false;
    return o;
}

void Write_options(SettingsStore& store, const Options& o) {
    // Every flag is written, defaults included, in the texts that Read_options accepts.
    for (const auto& k : BoolKeys) store.set(Section, k.key, o.*k.item ? "True" : "False");
    store.set(Section, SpeedKey, std::to_string(o.MoveSpeed));
}

}  // namespace vm
