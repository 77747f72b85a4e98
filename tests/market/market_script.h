// Scripts the draws of a market move (Update_stock_market, Warm_up_move) in
// the order the move takes them, so a test only writes the draws it cares
// about and every other company stays quiet.
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "core/random.h"
#include "state/game.h"

namespace vm::testing {

// B draw of 51: no reversed-split or split row matches.
inline constexpr float QuietB = 0.5f;
// Above every probability of moving (0.92..0.95): the momentum makes no move.
inline constexpr float NoMove = 0.99f;
// Mood override draws of a company under mood 0 that the override leaves alone.
inline const std::vector<float> NoOverride = {0.0f, 0.0f};

// The draws of one company, in the order the move takes them. The defaults
// make a quiet company: no dividend, no split, no move, size draw 0.5 and a
// spread of 1.
struct CompanyDraws {
    float dividend = 0.0f;                  // taken only when a seat holds the shares
    std::optional<float> dividend_amount{};   // only when the dividend pays
    float b = QuietB;
    std::optional<float> split_ratio{};       // only when a split row matches
    float move = NoMove;
    std::optional<float> up{};                // only on a move: below the chance of up goes up
    float g = 0.5f;                         // G = 51
    std::optional<std::vector<float>> mood_override{};  // default: the move's
    float r = 0.5f;
    float spread = 0.0f;                    // spread 1
};

struct MoveScript {
    std::vector<float> black_monday{};         // Update_stock_market only
    std::optional<std::vector<float>> mood{};  // default: quiet for the TurnCount
    std::vector<float> news{};                 // one per item maturing
    std::vector<float> mood_override = NoOverride;  // every company's, unless its own
    std::map<int, CompanyDraws> companies{};   // the others are quiet
};

// Draws of a quiet mood 0 at this TurnCount.
inline std::vector<float> Quiet_mood(std::int32_t turn_count) {
    return std::vector<float>(turn_count > 100 ? 4 : turn_count > 30 ? 3 : 2, 0.0f);
}

// Pushes the draws of one move. `dividends` false for a warm-up move, which
// takes no dividend draws; otherwise a company held by a seat (as the game
// stands now) takes its dividend draw.
inline void Push_move(ScriptedRandom& random, const Game& g, const MoveScript& m, bool dividends = true) {
    for (float d : m.black_monday) random.push(d);
    for (float d : m.mood ? *m.mood : Quiet_mood(g.TurnCount)) random.push(d);
    for (float d : m.news) random.push(d);
    for (int c = 1; c <= Companies; ++c) {
        auto it = m.companies.find(c);
        const CompanyDraws d = it == m.companies.end() ? CompanyDraws{} : it->second;
        bool held = false;
        for (int s = 1; s <= Seats; ++s) held |= g.SharesHeld[s][c] > Money();
        if (dividends && held) {
            random.push(d.dividend);
            if (d.dividend_amount) random.push(*d.dividend_amount);
        }
        random.push(d.b);
        if (d.split_ratio) random.push(*d.split_ratio);
        random.push(d.move);
        if (d.up) random.push(*d.up);
        random.push(d.g);
        for (float x : d.mood_override ? *d.mood_override : m.mood_override) random.push(x);
        random.push(d.r);
        random.push(d.spread);
    }
}

}  // namespace vm::testing
