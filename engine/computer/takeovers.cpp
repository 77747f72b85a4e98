/*
 * Carries out at most one takeover attempt for the computer player in CurrentPlayer's seat.
 * Computer_takeover_target picks a company another seat owns, and Presses_on decides whether a
 * district-completion attempt goes ahead. Company_deal prices the bid at the level
 * Computer_offer_level draws, and Computer_take_over then raises the cash, checks Takeover_allowed
 * again and puts the bid to Board_accepts. Every random choice comes from e.draw(), so the order
 * in which the steps take their draws decides the outcome for a given sequence.
 */
#include "computer/takeovers.h"

#include <array>
#include <string>

#include "computer/computer_common.h"
#include "computer/property_decisions.h"
#include "computer/share_decisions.h"
#include "core/format.h"
#include "desks/companies.h"
#include "engine.h"
#include "squares/squares.h"
#include "state/game.h"

namespace vm {

namespace {

bool Valid_seat(int s) { return s >= 1 && s <= Seats; }

// Gives the log's form of a company: its name followed by the number in brackets, e.g. " (7)" for
// company 7.
std::string Numbered(const Game& g, int company) { return g.CompanyName[company] + " (" + std::to_string(company) + ")"; }

// k(n): the companies of district n not owned by `seat`.
int Others_in_district(const Game& g, int district, int seat) {
    int k = 0;
    for (int c = First_company_of(district); c <= Last_company_of(district); ++c)
        if (g.CompanyOwner[c] != seat) ++k;
    return k;
}

// "Anna's", "Lukas'" (a plain apostrophe, as the log writes it).
std::string Apostrophe_s(const std::string& name) {
    // An empty name counts as not ending in s and gets "'s"; only the very last character is
    // tested, with no trimming.
    const bool final_s = !name.empty() && (name.back() == 's' || name.back() == 'S');
    return name + (final_s ? "'" : "'s");
}

// Decides whether a district-completion takeover goes ahead. A lone remaining company always does;
// for kind 1 only two remaining companies qualify, other kinds accept two or three. The draw is
// taken only when own is at or above the threshold, because || short-circuits: others 2 and own 5
// on a kind other than 1 return true with no draw.
bool Presses_on(Engine& e, int target, int others, int own) {
    const Game& g = e.game;
    if (others == 1) return true;
    if (g.CompanyKind[target] == 1) return others == 2 && (own < 8 || e.draw() > 0.9f);
    if (others == 2) return own < 9 || e.draw() > 0.8f;
    if (others == 3) return own < 7 || e.draw() > 0.94f;
    return false;
}

// A strict test in doubles: an amount exactly equal to part × worth is not above it.
bool Above_part_of(Money amount, double part, Money worth) { return amount.to_double() > part * worth.to_double(); }

}  // namespace

// Cumulative thresholds on one draw: 0.3 fails the first four tests and gives 80; draws of 0.8 or
// more give 90.
int Computer_offer_level(float draw) {
    if (draw < 0.05f) return 60;
    if (draw < 0.1f) return 65;
    if (draw < 0.15f) return 70;
    if (draw < 0.25f) return 75;
    if (draw < 0.5f) return 80;
    if (draw < 0.8f) return 85;
    return 90;
}

int Computer_takeover_target(Engine& e) {
    const Game& g = e.game;
    const int seat = g.CurrentPlayer;
    // An invalid seat has no target.
    if (!Valid_seat(seat)) return 0;
    std::array<int, Districts + 1> others{}, target{};
    for (int n = 1; n <= Districts; ++n) {
        others[n] = Others_in_district(g, n, seat);
        // The loop stops at the first company in numbering order that is not the seat's and passes
        // Takeover_allowed, so t(n) is the lowest-numbered candidate.
        for (int c = First_company_of(n); c <= Last_company_of(n) && target[n] == 0; ++c)
            if (g.CompanyOwner[c] != seat && Takeover_allowed(g, c, seat)) target[n] = c;
    }
    // Indexed by district, with index 0 unused; -1 means no draw, because the || short-circuits
    // before e.draw() is called.
    static constexpr std::array<float, Districts + 1> Odds = {0, -1, -1, -1, 0.2f, 0.4f, 0.6f, 0.8f, -1};
    for (int n = 1; n <= Districts; ++n)
        if (target[n] != 0 && others[n] == 1 && (Odds[n] < 0 || e.draw() > Odds[n])) return target[n];
    // Reached only when every k(n) = 1 target lost its draw; the first such target is then taken
    // anyway, with no further draws.
    for (int n = 1; n <= Districts; ++n)
        if (target[n] != 0 && others[n] == 1) return target[n];
    // fewest starts at 5, so only districts with 2 to 4 outside companies can win here (k = 1
    // already returned above). The strict < keeps the earliest district on ties, and 0 remains
    // when none qualifies.
    int company = 0, fewest = 5;
    for (int n = 1; n <= Districts; ++n)
        if (target[n] != 0 && others[n] > 0 && others[n] < fewest) fewest = others[n], company = target[n];
    return company;
}

ComputerTakeover Computer_take_over(Engine& e, bool district_completion) {
    const Game& g = e.game;
    ComputerTakeover result;
    const int seat = g.CurrentPlayer;
    if (!Valid_seat(seat)) return result;

    // 1. The target.
    const int company = Computer_takeover_target(e);
    if (company == 0) return result;
    result.company = company;
    const int district = District_of(company);
    const int others = Others_in_district(g, district, seat);

    // 2. The district-completion test.
    const bool pressing = district_completion && Presses_on(e, company, others, g.SitesOwned[seat]);
    if (district_completion && !pressing) {
        result.outcome = TakeoverAttempt::NotPressed;
        return result;
    }

    // 3. The bid.
    int level = Computer_offer_level(e.draw());
    CompanyDeal deal = Company_deal(g, company, level);
    if (!deal.fits) {
        result.outcome = TakeoverAttempt::TooDear;
        return result;
    }
    // Pressing with B above 0.25 × NetWorth always reprices, also when k(b) = 1 and B is still
    // under 0.4 × NetWorth. The repriced bid is then held to 0.4 for k(b) = 1 and to 0.25
    // otherwise, and the repricing takes one more draw.
    if (!pressing) {
        if (Above_part_of(deal.total_purchase, 0.25, g.NetWorth[seat])) {
            result.outcome = TakeoverAttempt::TooDear;
            return result;
        }
    } else if ((others == 1 && Above_part_of(deal.total_purchase, 0.4, g.NetWorth[seat])) ||
               Above_part_of(deal.total_purchase, 0.25, g.NetWorth[seat])) {
        level = e.draw() > 0.8f ? 60 : 70;
        deal = Company_deal(g, company, level);
        const double part = others == 1 ? 0.4 : 0.25;
        if (!deal.fits || Above_part_of(deal.total_purchase, part, g.NetWorth[seat])) {
            result.outcome = TakeoverAttempt::TooDear;
            return result;
        }
    }
    const Money bid = deal.total_purchase;
    result.accept_chance = level;
    result.bid = bid;

    // 4. The cash.
    auto short_by = [&](int margin) {
        Money room;
        if (!Resume_next([&] { room = g.Cash[seat] - Money(margin); })) return true;
        return room < bid;
    };
    if (pressing) {
        // Each source is tried only while still short: bonds and shares up to twice each, and the
        // takeover-funding mode last.
        if (short_by(0)) Computer_raise_cash(e, RaiseCashMode::Normal);
        if (short_by(0) && g.Bonds[seat] > Money()) Computer_sell_bonds(e);
        if (short_by(0) && g.Bonds[seat] > Money()) Computer_sell_bonds(e);
        if (short_by(0) && Holds_shares(g, seat)) Computer_sell_shares(e);
        if (short_by(0) && Holds_shares(g, seat)) Computer_sell_shares(e);
        if (short_by(0)) Computer_raise_cash(e, RaiseCashMode::TakeoverFunding);
        if (short_by(0)) {
            result.outcome = TakeoverAttempt::NoCash;
            return result;
        }
    } else {
        // Cash must exceed the bid by 2,000,000 for nothing to be raised, and by 1,000,000
        // afterwards. With one draw r: r = 0.25 without bonds fails the shares test (0.3) and the
        // raise test (0.5), so nothing is raised.
        if (short_by(2'000'000)) {
            const float r = e.draw();
            if (r > 0.2f && g.Bonds[seat] > Money())
                Computer_sell_bonds(e);
            else if (r > 0.3f && Holds_shares(g, seat))
                Computer_sell_shares(e);
            else if (r > 0.5f)
                Computer_raise_cash(e, RaiseCashMode::Normal);
        }
        if (short_by(1'000'000)) {
            result.outcome = TakeoverAttempt::NoCash;
            return result;
        }
    }
    // Raising the cash may have sold a site of the district: the rule of who
    // may take over what is asked again.
    const int owner = g.CompanyOwner[company];
    // An owner outside 1..Seats also ends the attempt as NoCash.
    if (!Takeover_allowed(g, company, seat) || !Valid_seat(owner)) {
        result.outcome = TakeoverAttempt::NoCash;
        return result;
    }

    // 5. The board.
    const std::string& name = g.PlayerName[seat];
    if (Board_accepts(e, level)) {
        // The owner's name is read before Överta_företag, which can change the company's owner, so
        // the log names the seller.
        const std::string owner_name = g.PlayerName[owner];
        // A failed transfer is reported as NoCash and writes no log line.
        if (!Överta_företag(e, seat, company, level)) {
            result.outcome = TakeoverAttempt::NoCash;
            return result;
        }
        result.outcome = TakeoverAttempt::Accepted;
        Report_computer_action(e,
                               name + " has bought " + Numbered(g, company) + " from " + owner_name + " for " +
                                   Format_amount(bid) + ".",
                               e.options.MsgTakenOver);
        return result;
    }
    result.outcome = TakeoverAttempt::Rejected;
    // The fees quoted come from the last pricing, the one at the final level.
    const std::string text = Apostrophe_s(name) + " application to take over " + Numbered(g, company) +
                             " has been rejected by the board! \nThe mediating fee of " +
                             Format_amount(deal.mediating_fee) + " is charged by the bank, and a fee of " +
                             Format_amount(deal.owner_denial_fee) + " will be paid by the company owner.";
    Report_computer_action(e, text, e.options.MsgTakenOver, text);
    // The compensation is charged after the report, at the level the board refused.
    Charge_rejected_application(e, seat, company, level);
    return result;
}

}  // namespace vm
