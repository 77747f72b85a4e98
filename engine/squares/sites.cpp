/*
 * Holds the site rules shared by the board squares: payment with automatic borrowing and
 * credit-rating moves, district ownership and building checks, the takeover rule, and the purchase
 * of a free site. Land_on_free_site builds a SiteOffer with Site_offer, lets a computer seat
 * decide in advance with Dator_köpa_tomt, shows the offer through the table and, on a purchase,
 * calls Buy_site. Buy_site pays through Pay_or_borrow, records ownership and raises the share
 * price. A name typed by a person is cleaned by Company_name_entry, whose length limit never falls
 * below that of the company's current name.
 */
#include "squares/sites.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "core/format.h"
#include "engine.h"
#include "market/stock_market.h"
#include "state/game.h"

namespace vm {

namespace {

bool Valid_company(int c) { return c >= 1 && c <= Companies; }
bool Valid_seat(int s) { return s >= 1 && s <= Seats; }

// Companies of the district of `company` owned by `seat`.
int Owned_in_district(const Game& g, int district, int seat) {
    int n = 0;
    // Counts the district's companies owned by seat; Takeover_allowed uses it both for the seat
    // itself and for its rivals.
    for (int c = First_company_of(district); c >= 1 && c <= Last_company_of(district); ++c)
        if (g.CompanyOwner[c] == seat) ++n;
    return n;
}

// Loans / (NetWorth + Loans) < x, tested as x × (NetWorth + Loans) > Loans.
bool Debt_ratio_below(const Game& g, int seat, double x) {
    const double loans = g.Loans[seat].to_double();
    // Multiplying instead of dividing avoids a zero total: with no net worth and no loans the test
    // fails. Example: loans 30, net worth 70, x = 0.4 gives 40 > 30, true.
    return x * (g.NetWorth[seat].to_double() + loans) > loans;
}

// Number of characters (code points) of a UTF-8 text.
std::size_t Characters(std::string_view s) {
    return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char ch) {
        // UTF-8 continuation bytes have the form 10xxxxxx; counting all other bytes counts
        // characters.
        return (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
    }));
}

// The first `n` characters of a UTF-8 text.
std::string First_characters(std::string_view s, std::size_t n) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            // Cuts at the lead byte of character n + 1, so a multi-byte character is never split.
            // A shorter text comes back whole, and n = 0 gives an empty text.
            if (seen == n) return std::string(s.substr(0, i));
            ++seen;
        }
    }
    return std::string(s);
}

}  // namespace

// ---- payments ----

std::string Credit_rating_line(std::string_view name, bool increased, std::string_view rating) {
    return Possessive(name) + (increased ? " credit ratio has increased to:  " : " credit ratio has decreased to:  ") +
           std::string(rating);
}

void Pay_or_borrow(Engine& e, int seat, Money amount, double p_down, double p_up) {
    Game& g = e.game;
    if (!Valid_seat(seat)) return;
    if (g.Cash[seat] < amount) {
        // Loans and cash change together or not at all.
        Resume_next([&] {
            // Example: cash 300 and an amount of 1,000 add 700 to Loans and leave cash at 0.
            const Money loans = g.Loans[seat] + (amount - g.Cash[seat]);
            g.Loans[seat] = loans;
            g.Cash[seat] = Money();
        });
        // Each payment takes exactly one draw, whether it borrows or not, so the draw count does
        // not depend on the cash.
        const float r = e.draw();
        // Borrowing lowers the rating with probability p_down. Only ratings 1..10 can drop, so the
        // rating never goes below 0; the logged line names the new rating.
        if (r > static_cast<float>(1.0 - p_down) && g.CreditRating[seat] >= 1 && g.CreditRating[seat] <= 10) {
            --g.CreditRating[seat];
            Log_message(e, Credit_rating_line(g.PlayerName[seat], false, g.CreditRatingName[g.CreditRating[seat]]));
        }
    } else {
        Resume_next([&] { g.Cash[seat] -= amount; });
        const float r = e.draw();
        // Paying from cash raises the rating with probability p_up. Only ratings 0..9 can rise, so
        // the rating never exceeds 10.
        if (r > static_cast<float>(1.0 - p_up) && g.CreditRating[seat] >= 0 && g.CreditRating[seat] <= 9) {
            ++g.CreditRating[seat];
            Log_message(e, Credit_rating_line(g.PlayerName[seat], true, g.CreditRatingName[g.CreditRating[seat]]));
        }
    }
}

// ---- business groups ----

bool Owns_district(const Game& g, int district, int seat) {
    if (district < 1 || district > Districts || !Valid_seat(seat)) return false;
    // A single company of the district that is unowned or owned by another seat makes this false.
    for (int c = First_company_of(district); c <= Last_company_of(district); ++c)
        if (g.CompanyOwner[c] != seat) return false;
    return true;
}

bool Can_build(const Game& g, int company, int seat) {
    const int d = District_of(company);
    if (!Owns_district(g, d, seat)) return false;
    // Every company of the district needs all three infrastructure kinds, not just the one built
    // on.
    for (int c = First_company_of(d); c <= Last_company_of(d); ++c)
        for (int kind = 0; kind < 3; ++kind)
            if (!g.Infrastructure[c][kind]) return false;
    return true;
}

bool Site_sellable(const Game& g, int company, int seat) {
    if (!Valid_company(company) || !Valid_seat(seat) || g.CompanyOwner[company] != seat) return false;
    const int d = District_of(company);
    // Any apartment or shop row in the district, or a main building on any of its companies,
    // blocks the sale.
    for (int row = 0; row < 4; ++row)
        if (g.BuildingsBuilt[d][row] != 0) return false;
    for (int c = First_company_of(d); c <= Last_company_of(d); ++c)
        if (g.MainBuildings[c] != 0) return false;
    return true;
}

int Buildings_in_district(const Game& g, int company) {
    if (!Valid_company(company)) return 0;
    const int d = District_of(company);
    int n = g.MainBuildings[company];
    for (int row = 0; row < 4; ++row) n += g.BuildingsBuilt[d][row];
    return n;
}

bool Takeover_allowed(const Game& g, int company, int seat) {
    if (!Valid_company(company) || !Valid_seat(seat)) return false;
    const int owner = g.CompanyOwner[company];
    // Neither a free site nor the seat's own site can be taken over.
    if (owner == 0 || owner == seat) return false;
    const int d = District_of(company);
    for (int s = 1; s <= Seats; ++s)
        if (Is_active(g, s) && Owns_district(g, d, s)) return false;
    // Owning two or more companies of the district is enough. Otherwise the seat must hold the
    // district's last company, and no other active seat may hold two or more.
    if (Owned_in_district(g, d, seat) >= 2) return true;
    if (g.CompanyOwner[Last_company_of(d)] != seat) return false;
    for (int s = 1; s <= Seats; ++s)
        if (s != seat && Is_active(g, s) && Owned_in_district(g, d, s) >= 2) return false;
    return true;
}

// ---- the purchase ----

Money Deposit_needed(Money site_price) { return Int(site_price / 10 * 8); }

// Both take 80 percent of the price, but the checked deposit uses Int while the shown one uses
// Round, so the displayed figure can be higher than the one checked.
Money Deposit_shown(Money site_price) { return Round(site_price / 10 * 8); }

int Company_name_limit(std::string_view current_name) {
    // The limit is CompanyNameLimit unless the current trimmed name is longer, so keeping a long
    // existing name never forces a cut.
    return std::max<int>(CompanyNameLimit, static_cast<int>(Characters(Trim(current_name))));
}

std::string Company_name_entry(std::string_view text, std::string_view current_name) {
    std::string clean;
    clean.reserve(text.size());
    for (char ch : text) {
        // Quotes are dropped, and carriage returns, line feeds and tabs become spaces, before the
        // text is trimmed.
        if (ch == '"') continue;
        clean += (ch == '\r' || ch == '\n' || ch == '\t') ? ' ' : ch;
    }
    clean = Trim(clean);
    const auto limit = static_cast<std::size_t>(Company_name_limit(current_name));
    // The limit counts characters, not bytes; cutting can leave a trailing space, hence the second
    // Trim.
    if (Characters(clean) > limit) clean = Trim(First_characters(clean, limit));
    return clean;
}

SiteOffer Site_offer(const Game& g, int seat, int company) {
    SiteOffer o;
    if (!Valid_company(company) || !Valid_seat(seat)) return o;
    const std::string& name = g.CompanyName[company];
    const std::string& player = g.PlayerName[seat];
    o.seat = seat;
    o.company = company;
    o.computer = g.PlayerKind[seat] == Computer;
    o.service = g.CompanyKind[company] == 1;
    o.price = g.SitePrice[company];
    // If the needed deposit cannot be computed, known is false and can_pay_deposit stays false.
    Resume_next([&] { o.deposit = Deposit_shown(o.price); });
    Money needed;
    const bool known = Resume_next([&] { needed = Deposit_needed(o.price); });
    // Cash exactly equal to the deposit is enough for the offer.
    o.can_pay_deposit = known && !(needed > g.Cash[seat]);
    o.offer_text = "The site with its company\n" + name + "  (" + std::to_string(company) + ")\ncosts " +
                   Format_amount(o.price) + ".";
    o.condition_text = "Buying condition: 80% of purchase\n(" + Format_amount(o.deposit) + ") in deposit.";
    o.refusal_text = player + " doesn't have enough cash for the deposit and can't buy the site and its company!";
    o.question_text = "Would " + player + " like to\nbuy the site and its company?";
    o.business_text = std::string(o.service ? "The stock market listed service company "
                                            : "The stock market listed trading company ") +
                      name +
                      " is conducting its business on your recently purchased site. As the new owner you may "
                      "change the company name if you like.";
    o.company_name = Trim(name);
    o.name_limit = Company_name_limit(name);
    o.computer_delay_ms = o.can_pay_deposit ? 4000 : 3000;
    return o;
}

std::string Computer_purchase_text(std::string_view name, bool buys) {
    return std::string(name) +
           (buys ? " has bought the site with its company!" : " chose not to buy the company with its company.");
}

bool Dator_köpa_tomt(Engine& e) {
    const Game& g = e.game;
    const int seat = g.CurrentPlayer;
    const int c = g.CurrentCompany;
    if (!Valid_seat(seat) || !Valid_company(c)) return false;

    const Money cash = g.Cash[seat];
    const Money worth = g.NetWorth[seat];
    Money deposit;
    if (!Resume_next([&] { deposit = Deposit_needed(g.SitePrice[c]); })) return false;
    // Unlike the offer, cash equal to the deposit makes the computer decline. It also declines
    // when NetWorth is at or below Money(3'000'000).
    if (deposit >= cash || worth <= Money(3'000'000)) return false;

    int all_sites = 0;
    for (int s = 1; s <= Seats; ++s) all_sites += g.SitesOwned[s];
    const int own = g.SitesOwned[seat];

    bool yes = false;
    // The tiers are tried in order, and only the first one whose conditions hold takes a draw, so
    // this stage takes at most one draw.
    if (cash > Money(6'000'000) && worth > Money(20'000'000) && Debt_ratio_below(g, seat, 0.5)) {
        const float r = e.draw();
        yes = all_sites > 16 || r > 0.3f || own < 13;
    } else if (cash > Money(3'000'000) && worth > Money(10'000'000) && Debt_ratio_below(g, seat, 0.4)) {
        const float r = e.draw();
        yes = all_sites > 18 || r > 0.5f || own < 9;
    } else if (cash > Money(2'000'000) && worth > Money(20'000'000) && Debt_ratio_below(g, seat, 0.4)) {
        const float r = e.draw();
        // In this tier the draw must pass and the site-count condition must also hold.
        yes = r > 0.6f && (all_sites > 14 || own < 7);
    } else if (Debt_ratio_below(g, seat, 0.4)) {
        const float r = e.draw();
        // Lower company numbers pass with lower draws: c < 7 needs r > 0.2, companies 18..20 need
        // r > 0.8, and from company 21 on this tier never says yes.
        if ((c < 7 && r > 0.2f) || (c < 11 && r > 0.3f) || (c < 15 && r > 0.4f) || (c < 18 && r > 0.7f) ||
            (c < 21 && r > 0.8f))
            yes = all_sites > 16 || own < 7;
    }

    // Dear sites are bought only by a rich seat late in the game.
    if (c >= 25) {
        // Example: company 22 needs at least 15 sites owned across all seats and NetWorth of at
        // least Money(60'000'000), otherwise any earlier yes is withdrawn.
        if (!(all_sites >= 17 && worth >= Money(100'000'000))) yes = false;
    } else if (c >= 21) {
        if (!(all_sites >= 15 && worth >= Money(60'000'000))) yes = false;
    } else if (c >= 18) {
        if (!(all_sites >= 10 && worth >= Money(30'000'000))) yes = false;
    }

    // Completing a business group.
    if (!yes && Debt_ratio_below(g, seat, 0.6)) {
        // A refusal can still become yes when the purchase would complete or nearly complete the
        // district, provided debt stays below 60 percent; this step may take a second draw.
        const int d = District_of(c);
        const int size = Last_company_of(d) - First_company_of(d) + 1;
        const int missing = size - Owned_in_district(g, d, seat);
        // One missing company gives a sure yes with no draw; two need a draw above 0.05; three
        // need a draw above 0.1 and never apply to a service company.
        if (missing == 1)
            yes = true;
        else if (missing == 2)
            yes = e.draw() > 0.05f;
        else if (missing == 3 && g.CompanyKind[c] != 1)
            yes = e.draw() > 0.1f;
    }
    return yes;
}

Money Site_purchase_price_change(Money share_price, float r) {
    const Money base = Int(share_price / 100 * 3);
    // Example: price 200 and r = 0.5 give a base of Int(6) = 6 and an extra of floor(0.5 × 4 + 1)
    // = 3, a rise of 9; the + 1 makes the extra at least 1.
    const double extra = std::floor(static_cast<double>(r) * (share_price.to_double() / 100 * 2) + 1);
    return base + Money::whole(static_cast<std::int64_t>(extra));
}

void Buy_site(Engine& e, int seat, int company, const std::string& new_name) {
    Game& g = e.game;
    if (!Valid_seat(seat) || !Valid_company(company)) return;
    if (!new_name.empty()) {
        g.CompanyName[company] = new_name;
        g.Written.texts = true;
    }
    // The full site price is paid here, not just the deposit, so Pay_or_borrow borrows whatever
    // cash does not cover.
    Pay_or_borrow(e, seat, g.SitePrice[company], SitePurchaseOdds);
    ++g.SitesOwned[seat];
    Resume_next([&] { g.SitesValue[seat] += g.SitePrice[company]; });
    // Ownership is recorded before the table redraws the owner mark and before the share draw.
    g.CompanyOwner[company] = static_cast<std::int16_t>(seat);
    e.table->Redraw_site_owner(company);

    const float r = e.draw();
    // A rise that cannot be computed leaves the price alone (the old
    // PriceChange is not applied a second time).
    if (Resume_next([&] { g.PriceChange[company] = Site_purchase_price_change(g.SharePrice[company], r); }))
        Apply_price_change(e, company);
}

void Land_on_free_site(Engine& e) {
    Game& g = e.game;
    const int seat = g.CurrentPlayer;
    const int c = g.CurrentCompany;
    if (!Valid_seat(seat) || !Valid_company(c) || g.CompanyOwner[c] != 0) return;

    SiteOffer offer = Site_offer(g, seat, c);
    if (offer.computer && offer.can_pay_deposit) {
        // The computer decides before the dialog, so its draws precede anything the table does,
        // and the dialog shows the decision through computer_text.
        offer.computer_buys = Dator_köpa_tomt(e);
        offer.computer_text = Computer_purchase_text(g.PlayerName[seat], offer.computer_buys);
    }
    const SiteOfferAnswer answer = e.table->Offer_site(offer);
    // Without cash for the deposit nobody buys, whatever the answer says.
    if (!offer.can_pay_deposit) return;

    if (offer.computer) {
        if (offer.computer_buys) Buy_site(e, seat, c, {});  // a computer seat keeps the company's name
        return;
    }
    if (!answer.buy) return;
    // An empty name cannot be confirmed in the window; should one arrive,
    // the company keeps its name.
    Buy_site(e, seat, c, Company_name_entry(answer.company_name, g.CompanyName[c]));
}

}  // namespace vm
