/*
 * Draws insider news into the pending-news queue and shows it as a tip. Insider_news takes a slot,
 * draws a company and a kind, and hands off to Draw_company_news or Draw_analyst_news. These draw
 * Percent, Odds and TurnsLeft and build the rumour and telegram by filling {key} pieces from the
 * data tables. Insider_tip runs this for the current seat and shows the rumour; for a computer
 * seat the window's callback trades on that news once. All draws come from e.random and e.draw in
 * a fixed order, so moving any call shifts every later result.
 */
#include "market/insider.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>

#include "computer/share_decisions.h"
#include "core/format.h"
#include "engine.h"
#include "squares/squares.h"

namespace vm {

namespace {

int Draw_range(Random& random, NewsRange range) {
    const int v = Draw_int(random, range.lo, range.hi);
    return range.negative ? -v : v;
}

// Int(r × a + b) for a fresh draw r.
std::int64_t Noise_of(Engine& e, double a, double b) {
    const double r = e.draw();
    return static_cast<std::int64_t>(Int(r * a + b));
}

std::string Number(std::int64_t v) { return Format(v, CountFormat); }

// Replaces every piece {key} of a text by piece(key), in one pass, so a
// replacement (a company name, say) is never read as a piece itself.
template <class Piece>
std::string Fill(std::string_view text, const Piece& piece) {
    std::string out;
    std::size_t i = 0;
    // An opening brace with no closing brace is copied as plain text. Keys that no callback knows
    // come back as "{key}", so they stay visible.
    while (i < text.size()) {
        if (text[i] == '{') {
            const std::size_t close = text.find('}', i);
            if (close != std::string_view::npos) {
                out += piece(text.substr(i + 1, close - i - 1));
                i = close + 1;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

// One figure of a company news text for the drawn Percent p; x is the
// landing player's NetWorth in millions (orders).
std::string Figure(Engine& e, const NewsFigure& f, int p, double x) {
    switch (f.kind) {
        case NewsFigure::Linear: {
            // Example: mul 3, p = −4, abs Term gives 12. Then sign −1 with a noise of Int(0.5 × 4
            // + 1) = 3 gives 9. Whole instead takes the absolute value after the noise.
            std::int64_t v = static_cast<std::int64_t>(f.mul) * p;
            if (f.abs == NewsFigure::Term) v = std::llabs(v);
            if (f.sign != 0) v += f.sign * Noise_of(e, f.a, f.b);
            if (f.abs == NewsFigure::Whole) v = std::llabs(v);
            return Number(v);
        }
        case NewsFigure::Result:
            // Example: p = 10, r = 0.3 gives noise Int(3 + 2) = 5, so the figure is 25.
            return Number(2 * static_cast<std::int64_t>(p) + Noise_of(e, p, 2));
        case NewsFigure::Ratio: {
            double v = static_cast<double>(p) / f.div;
            if (f.abs == NewsFigure::Whole) v = std::fabs(v);
            return Number(static_cast<std::int64_t>(Round(v)));
        }
        case NewsFigure::Order: {
            // Example: x = 50 (NetWorth 50,000,000), p = 5 with noise 1 gives percent 6, Round(3)
            // = 3, so 3,000,000. On failure, amount keeps its default value.
            const double percent = static_cast<double>(p) + static_cast<double>(Noise_of(e, f.a, f.b));
            Money amount;
            Resume_next([&] { amount = Money::from_double(1'000'000.0 * Round(x * percent / 100)); });
            return Format_amount(amount);
        }
    }
    // Reached only by a kind value outside the enumeration.
    return {};
}

std::string Name_and_number(const Game& g, int c) { return g.CompanyName[c] + " (" + std::to_string(c) + ")"; }
std::string Possessive_and_number(const Game& g, int c) {
    return Possessive(g.CompanyName[c]) + " (" + std::to_string(c) + ")";
}

// A company news text: its figures are drawn in order, then the pieces filled.
std::string Company_text(Engine& e, const NewsText& t, int c, int p, double x) {
    std::array<std::string, 2> figures;
    // All figures are drawn before filling, so the draw order does not depend on where {0} and {1}
    // appear in the text.
    for (int i = 0; i < t.figure_count; ++i) figures[i] = Figure(e, t.figures[i], p, x);
    const Game& g = e.game;
    return Fill(t.text, [&](std::string_view key) -> std::string {
        if (key == "NC") return Name_and_number(g, c);
        if (key == "Poss") return Possessive_and_number(g, c);
        if (key == "0") return figures[0];
        if (key == "1") return figures[1];
        return "{" + std::string(key) + "}";
    });
}

// TurnsLeft of a tip, never 0 (that would mark the slot free and lose the tip).
std::int16_t Turns(int turns) { return static_cast<std::int16_t>(std::clamp(turns, 1, 32767)); }

// R rounds of all players plus Int(r × PlayerCount) turns.
// Draws: R, then r.
int Wait_in_turns(Engine& e, NewsRange rounds, bool within_a_round) {
    // Example: players 3, R = 2, r = 0.5 gives part 1; across rounds 2 × 3 + 1 = 7 turns, within a
    // round 2 + 1 = 3.
    const int players = e.game.PlayerCount;
    const int r_rounds = Draw_range(*e.random, rounds);
    const int part = static_cast<int>(Int(static_cast<double>(e.draw()) * players));
    return within_a_round ? r_rounds + part : r_rounds * players + part;
}

void Draw_company_news(Engine& e, const CompanyNewsKind& kind, NewsEvent& n) {
    const Game& g = e.game;
    const int c = n.Company;
    const int p = Draw_range(*e.random, kind.percent);
    const int turns = Wait_in_turns(e, kind.rounds, kind.within_a_round);
    const int odds = Draw_range(*e.random, kind.odds);

    const int seat = g.CurrentPlayer;
    // With no valid current seat, orders are figured on a NetWorth of 0.
    const double x = seat >= 1 && seat <= Seats ? g.NetWorth[seat].to_double() / 1'000'000 : 0.0;
    const bool service = g.CompanyKind[c] == 1;
    // The service variants replace the plain ones only when their text is non-empty.
    const NewsText& rumour = service && kind.service_rumour.text.size() ? kind.service_rumour : kind.rumour;
    const NewsText& telegram = service && kind.service_telegram.text.size() ? kind.service_telegram : kind.telegram;

    n.Percent = static_cast<std::int16_t>(p);
    n.Odds = static_cast<std::int16_t>(odds);
    n.TurnsLeft = Turns(turns);
    n.RumourText = Company_text(e, rumour, c, p, x);
    n.TelegramText = Company_text(e, telegram, c, p, x);
}

void Draw_analyst_news(Engine& e, const AnalystNewsKind& kind, NewsEvent& n) {
    Game& g = e.game;
    const int c = n.Company;
    const int a = kind.analyst;
    const AnalystTable& table = AnalystTables[a];

    // A rating outside the scale (a damaged saved game) counts as its nearest end.
    const int old = std::clamp<int>(g.Recommendation[c][a], 0, 4);
    int rating = old;
    RatingOutcome outcome = RatingOutcome::Repeat;
    if (kind.move == AnalystMove::Up) {
        if (old == 4) {
            outcome = RatingOutcome::RepeatAtTop;
        } else {
            // The step draw comes first in the condition, so it is made even at rating 3, where
            // the move is forced to one step and the rating cannot pass 4.
            const bool by_one = e.draw() > 0.3f || old == 3;
            rating = old + (by_one ? 1 : 2);
            outcome = by_one ? RatingOutcome::UpBy1 : RatingOutcome::UpBy2;
        }
    } else if (kind.move == AnalystMove::Down) {
        if (old == 0) {
            outcome = RatingOutcome::RepeatAtBottom;
        } else {
            // As for up-moves, the draw is made even at rating 1, which keeps the draw count fixed
            // and the rating at 0 or above.
            const bool by_one = e.draw() > table.down_by_one_above || old == 1;
            rating = old - (by_one ? 1 : 2);
            outcome = by_one ? RatingOutcome::DownBy1 : RatingOutcome::DownBy2;
        }
    }
    g.Recommendation[c][a] = static_cast<std::int16_t>(rating);

    // Rows follow the order of RatingOutcome and cells are indexed by the new rating; for a
    // repeat, rating equals old.
    const AnalystOutcomeRow& row = table.rows[static_cast<int>(outcome)];
    const PercentCell& cell = row.by_rating[rating];
    int p = 0;
    // When p is 1 or more, range a is used without a choice draw.
    if (cell.p >= 1)
        p = Draw_range(*e.random, cell.a);
    else
        p = Draw_range(*e.random, e.draw() < cell.p ? cell.a : cell.b);

    // The course direction is made from the drawn Percent, before any zeroing.
    std::string course;
    if (row.course_divisor != 0) {
        const double r = e.draw();
        // Example: p = 12, divisor 3, r = 0.5 gives s = 2; with a SharePrice of 100, adding s
        // gives a target of Round(100 × 1.14) = 114.
        std::int64_t s = static_cast<std::int64_t>(Int(r * p / row.course_divisor));
        if (!(e.draw() > 0.5f)) s = -s;
        const double t = Round(g.SharePrice[c].to_double() * ((static_cast<double>(p) + s) / 100 + 1));
        Money target;
        Resume_next([&] { target = Money::from_double(t); });
        course = Format_amount(target);
    }
    if (e.draw() < row.zero) p = 0;

    const int turns = Wait_in_turns(e, row.rounds, false);
    const int odds = Draw_range(*e.random, row.odds);

    n.Percent = static_cast<std::int16_t>(p);
    n.Odds = static_cast<std::int16_t>(odds);
    n.TurnsLeft = Turns(turns);
    const auto piece = [&](std::string_view key) -> std::string {
        if (key == "A") return g.AnalystName[a];
        if (key == "NC") return Name_and_number(g, c);
        if (key == "old") return g.RecommendationText[old];
        if (key == "new") return g.RecommendationText[rating];
        if (key == "T") return course;
        return "{" + std::string(key) + "}";
    };
    n.RumourText = Fill(row.rumour, piece);
    n.TelegramText = Fill(row.telegram, piece);
}

}  // namespace

int Take_news_slot(Game& g) {
    // A negative top from a damaged save is treated as an empty queue.
    if (g.PendingNewsTop < 0) g.PendingNewsTop = 0;
    const int top = g.PendingNewsTop;
    // The vector must hold indices up to top; slot 0 is never handed out.
    if (static_cast<int>(g.PendingNews.size()) < top + 1) g.PendingNews.resize(top + 1);
    for (int i = 1; i <= top; ++i)
        if (g.PendingNews[i].TurnsLeft <= 0) return i;

    // Growing by 10 must still fit in the int16 PendingNewsTop.
    if (top > std::numeric_limits<std::int16_t>::max() - 10) {
        // The queue cannot grow any further: the tip takes the place of the
        // news that would come out first.
        int soonest = 1;
        // On equal TurnsLeft the lowest slot wins.
        for (int i = 2; i <= top; ++i)
            if (g.PendingNews[i].TurnsLeft < g.PendingNews[soonest].TurnsLeft) soonest = i;
        return soonest;
    }
    g.PendingNewsTop = static_cast<std::int16_t>(top + 10);
    g.PendingNews.resize(g.PendingNewsTop + 1);
    // The new slots 1..10 past the old top start as default NewsEvents, and the first of them is
    // taken.
    return top + 1;
}

int Insider_news(Engine& e) {
    Game& g = e.game;
    const int slot = Take_news_slot(g);
    NewsEvent n;
    n.Company = static_cast<std::int16_t>(Draw_int(*e.random, 1, Companies));
    const int k = Draw_int(*e.random, 0, 77);  // Int(draw × 78)

    const auto company = std::find_if(CompanyNewsKinds.begin(), CompanyNewsKinds.end(),
                                      [k](const CompanyNewsKind& row) { return k >= row.first && k <= row.last; });
    const auto analyst = std::find_if(AnalystNewsKinds.begin(), AnalystNewsKinds.end(),
                                      [k](const AnalystNewsKind& row) { return k >= row.first && k <= row.last; });
    // Company rows are searched first. If k matched neither table, the slot gets a news with only
    // its Company set.
    if (company != CompanyNewsKinds.end())
        Draw_company_news(e, *company, n);
    else if (analyst != AnalystNewsKinds.end())
        Draw_analyst_news(e, *analyst, n);
    g.PendingNews[slot] = std::move(n);
    Mark_news_written(g, slot);
    return slot;
}

void Insider_tip(Engine& e) {
    Game& g = e.game;
    const int seat = g.CurrentPlayer;
    // With no valid current seat nothing is drawn and no slot is taken.
    if (seat < 1 || seat > Seats) return;

    Table::InsiderTip tip;
    tip.seat = seat;
    tip.computer = g.PlayerKind[seat] == Computer;
    int persons = 0;
    // Persons are counted only up to LastSeat, capped at Seats.
    for (int s = 1; s <= std::min<int>(g.LastSeat, Seats); ++s)
        if (g.PlayerKind[s] == Person) ++persons;
    // A lone person gets no notice; two or more persons get the look-away text even when the tip
    // is for a computer seat.
    if (tip.computer || persons >= 2) {
        const std::string& name = g.PlayerName[seat];
        tip.look_away = persons >= 2;
        tip.notice = tip.look_away ? "The following information is only available to " + name +
                                         ". You are asked to look away in the meantime."
                                   : "This information is only available to  " + name +
                                         " and can't be seen by other players.";
    }

    const int slot = Insider_news(e);
    // This is a copy, so the trade callback sees the news as drawn even if the queue changes while
    // the window is open.
    const NewsEvent news = g.PendingNews[slot];
    tip.company = news.Company;
    tip.rumour = Trim(news.RumourText);

    bool traded = false;  // the computer trades once per window
    e.table->Show_insider_tip(tip, [&] {
        // The callback may fire more than once; the flag limits the computer to one Handla_aktier
        // call per window.
        if (!tip.computer || traded) return;
        traded = true;
        Handla_aktier(e, news);
    });
}

}  // namespace vm
