// What the simulator reports about its games: one result per game, as a JSON
// line or as readable lines, and the summary of a series of games.
#pragma once

#include <algorithm>
#include <array>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "core/format.h"
#include "core/money.h"

namespace vm::sim {

// How a game ended.
enum class GameEnd {
    Winner,      // a seat reached the fortune of the game type (the winner window)
    Bankruptcy,  // a seat went bankrupt and the game ended (with or without a winner)
    Time,        // the time of a type-3 game ran out (the winner window)
    Unfinished,  // stopped at --max-turns
};

inline const char* End_name(GameEnd end) {
    switch (end) {
        case GameEnd::Winner: return "winner";
        case GameEnd::Bankruptcy: return "bankruptcy";
        case GameEnd::Time: return "time";
        case GameEnd::Unfinished: return "unfinished";
    }
    return "unfinished";
}

struct SeatResult {
    int seat = 0;
    std::string name;
    Money net_worth;
    bool out = false;  // bankrupt (or never in the game)
};

struct GameResult {
    std::uint64_t seed = 0;
    std::int64_t turns = 0;
    GameEnd end = GameEnd::Unfinished;
    int winner_seat = 0;  // 0: the game named no winner
    std::string winner_name;
    int bankrupt_seat = 0;  // the seat whose bankruptcy ended the game, 0 for none
    std::vector<SeatResult> seats;
    double ms = 0;
    std::uint64_t signature = 0;  // FNV-1a of the final state (see Game_signature)
};

// ---- JSON ----

// A JSON string literal: quotes, backslashes and control characters escaped;
// UTF-8 passes through.
inline std::string Json_string(std::string_view text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

// An amount as a JSON number: whole dollars, with up to four decimals when it
// has a fraction ("1500", "-12.25"). Exact: made from the ten-thousandths.
inline std::string Json_amount(Money m) {
    const std::int64_t raw = m.raw();
    const bool negative = raw < 0;
    // The magnitude in unsigned arithmetic, so the most negative amount is safe.
    const std::uint64_t mag = negative ? 0 - static_cast<std::uint64_t>(raw) : static_cast<std::uint64_t>(raw);
    std::string out = (negative ? "-" : "") + std::to_string(mag / Money::Scale);
    std::uint64_t frac = mag % Money::Scale;
    if (frac != 0) {
        std::string digits = std::to_string(frac);
        digits.insert(0, 4 - digits.size(), '0');
        while (digits.back() == '0') digits.pop_back();
        out += "." + digits;
    }
    return out;
}

inline std::string Hex64(std::uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016" PRIx64, v);
    return buf;
}

// One line of --json (without line end):
// {"seed":7,"turns":412,"end":"winner","winner_seat":2,"winner_name":"Mr Vellmark",
//  "bankrupt_seat":null,"seats":[{"seat":1,"name":"...","net_worth":123,"out":false},...],
//  "ms":3.250,"signature":"0123456789abcdef"}
inline std::string Json_line(const GameResult& r) {
    std::string s = "{\"seed\":" + std::to_string(r.seed) + ",\"turns\":" + std::to_string(r.turns) + ",\"end\":\"" +
                    End_name(r.end) + "\",\"winner_seat\":";
    s += r.winner_seat ? std::to_string(r.winner_seat) : "null";
    s += ",\"winner_name\":";
    s += r.winner_seat ? Json_string(r.winner_name) : "null";
    s += ",\"bankrupt_seat\":";
    s += r.bankrupt_seat ? std::to_string(r.bankrupt_seat) : "null";
    s += ",\"seats\":[";
    for (std::size_t i = 0; i < r.seats.size(); ++i) {
        const SeatResult& seat = r.seats[i];
        if (i) s += ",";
        s += "{\"seat\":" + std::to_string(seat.seat) + ",\"name\":" + Json_string(seat.name) +
             ",\"net_worth\":" + Json_amount(seat.net_worth) + ",\"out\":" + (seat.out ? "true" : "false") + "}";
    }
    char ms[32];
    std::snprintf(ms, sizeof ms, "%.3f", r.ms);
    s += "],\"ms\":";
    s += ms;
    s += ",\"signature\":\"" + Hex64(r.signature) + "\"}";
    return s;
}

// ---- readable ----

// The readable report of one game: a headline and one line per seat.
inline std::string Readable(const GameResult& r) {
    std::string s = "seed " + std::to_string(r.seed) + ": ";
    const std::string turns = std::to_string(r.turns) + (r.turns == 1 ? " turn" : " turns");
    const std::string winner = r.winner_name + " (seat " + std::to_string(r.winner_seat) + ")";
    const std::string bankrupt = "seat " + std::to_string(r.bankrupt_seat);
    switch (r.end) {
        case GameEnd::Winner: s += winner + " won after " + turns; break;
        case GameEnd::Time: s += winner + " was the richest when the time ran out after " + turns; break;
        case GameEnd::Bankruptcy:
            s += (r.winner_seat ? winner + " won when " + bankrupt + " went bankrupt"
                                : bankrupt + " went bankrupt and the game ended") +
                 " after " + turns;
            break;
        case GameEnd::Unfinished: s += "unfinished after " + turns; break;
    }
    char ms[48];
    std::snprintf(ms, sizeof ms, " (%.1f ms)\n", r.ms);
    s += ms;
    for (const SeatResult& seat : r.seats) {
        char line[160];
        std::snprintf(line, sizeof line, "  seat %d  %-14s  %s\n", seat.seat, seat.name.c_str(),
                      seat.out ? "bankrupt" : Format_amount(seat.net_worth).c_str());
        s += line;
    }
    return s;
}

// ---- a series of games ----

// The median of a list of counts (the mean of the two middle ones for an even
// count); 0 for an empty list.
inline double Median(std::vector<std::int64_t> values) {
    if (values.empty()) return 0;
    const std::size_t mid = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid), values.end());
    const double upper = static_cast<double>(values[mid]);
    if (values.size() % 2) return upper;
    const double lower = static_cast<double>(*std::max_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(mid)));
    return (lower + upper) / 2;
}

// What a series of games adds up to.
struct Summary {
    std::int64_t games = 0;
    std::uint64_t first_seed = 0, last_seed = 0;
    std::array<std::int64_t, 4> ends{};  // by GameEnd
    std::array<std::int64_t, 5> wins{};  // by seat 1..4
    std::array<std::int64_t, 5> bankrupt{};
    std::vector<std::int64_t> turns;
    double ms = 0;

    void Add(const GameResult& r) {
        if (games == 0) first_seed = r.seed;
        last_seed = r.seed;
        ++games;
        ++ends[static_cast<std::size_t>(r.end)];
        if (r.winner_seat >= 1 && r.winner_seat <= 4) ++wins[static_cast<std::size_t>(r.winner_seat)];
        if (r.bankrupt_seat >= 1 && r.bankrupt_seat <= 4) ++bankrupt[static_cast<std::size_t>(r.bankrupt_seat)];
        turns.push_back(r.turns);
        ms += r.ms;
    }
    std::int64_t Total_turns() const {
        std::int64_t n = 0;
        for (std::int64_t t : turns) n += t;
        return n;
    }
};

inline std::string Number_text(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, v == static_cast<double>(static_cast<std::int64_t>(v)) ? "%.0f" : "%.1f", v);
    return buf;
}

// The summary's JSON line: {"summary":{"games":..,"ends":{...},"wins":{"1":..},...}}.
inline std::string Summary_json(const Summary& s) {
    std::string out = "{\"summary\":{\"games\":" + std::to_string(s.games) + ",\"seeds\":[" +
                      std::to_string(s.first_seed) + "," + std::to_string(s.last_seed) + "],\"ends\":{";
    for (int k = 0; k < 4; ++k)
        out += std::string(k ? "," : "") + "\"" + End_name(static_cast<GameEnd>(k)) + "\":" + std::to_string(s.ends[static_cast<std::size_t>(k)]);
    out += "},\"wins\":{";
    for (int seat = 1; seat <= 4; ++seat)
        out += std::string(seat > 1 ? "," : "") + "\"" + std::to_string(seat) + "\":" + std::to_string(s.wins[static_cast<std::size_t>(seat)]);
    out += "},\"bankrupt\":{";
    for (int seat = 1; seat <= 4; ++seat)
        out += std::string(seat > 1 ? "," : "") + "\"" + std::to_string(seat) + "\":" + std::to_string(s.bankrupt[static_cast<std::size_t>(seat)]);
    char tail[96];
    std::snprintf(tail, sizeof tail, "},\"median_turns\":%s,\"turns\":%lld,\"ms\":%.3f}}", Number_text(Median(s.turns)).c_str(),
                  static_cast<long long>(s.Total_turns()), s.ms);
    return out + tail;
}

// The readable summary of a series of games.
inline std::string Summary_text(const Summary& s) {
    std::string out = std::to_string(s.games) + " games, seeds " + std::to_string(s.first_seed) + ".." +
                      std::to_string(s.last_seed) + ":";
    for (int k = 0; k < 4; ++k)
        out += std::string(k ? "," : "") + " " + std::to_string(s.ends[static_cast<std::size_t>(k)]) + " " + End_name(static_cast<GameEnd>(k));
    out += "\n  wins per seat:      ";
    for (int seat = 1; seat <= 4; ++seat)
        out += " " + std::to_string(seat) + ": " + std::to_string(s.wins[static_cast<std::size_t>(seat)]) + (seat < 4 ? "  " : "");
    out += "\n  bankrupt per seat:  ";
    for (int seat = 1; seat <= 4; ++seat)
        out += " " + std::to_string(seat) + ": " + std::to_string(s.bankrupt[static_cast<std::size_t>(seat)]) + (seat < 4 ? "  " : "");
    const double seconds = s.ms / 1000;
    char tail[160];
    std::snprintf(tail, sizeof tail, "\n  median turns: %s   turns: %lld   time: %.1f ms (%.0f turns per second)\n",
                  Number_text(Median(s.turns)).c_str(), static_cast<long long>(s.Total_turns()), s.ms,
                  seconds > 0 ? static_cast<double>(s.Total_turns()) / seconds : 0.0);
    return out + tail;
}

}  // namespace vm::sim
