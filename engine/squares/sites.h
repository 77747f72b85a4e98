// Sites: the money rule of payments that may borrow, the business-group
// predicates, the purchase of a free site with its company, and the computer
// seat's purchase decision.
//
// Pay_or_borrow and the predicates are declared in squares/squares.h; this
// header adds the pieces the purchase window and the tests use.
//
// Draws, in order:
//  - Pay_or_borrow: exactly one draw, whichever branch is taken and also when
//    the rating is already at its bound (0 or 10).
//  - Dator_köpa_tomt: none when the deposit is not below the cash or the net
//    worth is 3,000,000 or less; else one draw when one of the four cases of
//    its table applies (taken whatever the other conditions of the case), and
//    one more draw when the answer is still no, the debt ratio is below 0.6
//    and 2 (or, for a trading company, 3) companies of the district are not
//    the seat's.
//  - Buy_site: Pay_or_borrow (1), the share rise r (1), Apply_price_change (2).
//  - Land_on_free_site: for a computer seat Dator_köpa_tomt first (only when
//    the deposit can be paid); then, when the site is bought, Buy_site.
#pragma once

#include <string>
#include <string_view>

#include "core/money.h"
#include "squares/squares.h"
#include "table.h"

namespace vm {

using SiteOffer = Table::SiteOffer;
using SiteOfferAnswer = Table::SiteOfferAnswer;

// The odds of a payment by Pay_or_borrow: p_down that the rating falls after
// borrowing, p_up that it rises after paying in cash.
struct PaymentOdds {
    double p_down;
    double p_up;
};
inline constexpr PaymentOdds SitePurchaseOdds{0.35, 0.05};  // down when draw > 0.65, up when > 0.95
inline constexpr PaymentOdds VisitorFeeOdds{0.5, 0.1};      // down when draw > 0.5, up when > 0.9

inline void Pay_or_borrow(Engine& e, int seat, Money amount, PaymentOdds odds) {
    Pay_or_borrow(e, seat, amount, odds.p_down, odds.p_up);
}

// The log line of a changed credit rating: "Anna´s credit ratio has
// increased to:  A" ("Lukas´ credit ...": no extra s after a final s or S).
std::string Credit_rating_line(std::string_view name, bool increased, std::string_view rating);

// Cash needed for the deposit: Int(8 × SitePrice / 10).
Money Deposit_needed(Money site_price);
// The deposit as the offer shows it: SitePrice × 0.8 rounded to whole dollars.
Money Deposit_shown(Money site_price);

// Characters a company name may have: 20; a longer name from the company
// file may be kept at its own length (the box takes what it was given).
inline constexpr int CompanyNameLimit = 20;
int Company_name_limit(std::string_view current_name);
// The company name the name box's text gives: line breaks and tabs become
// blanks, double quotes are dropped (a saved game cannot hold them), the text
// is trimmed and cut to Company_name_limit(current_name) characters. Empty
// means the name cannot be confirmed (OK stays disabled).
std::string Company_name_entry(std::string_view text, std::string_view current_name);

// Everything the purchase offer shows to `seat` for `company` (no draws, no
// computer decision: computer_buys false, computer_text empty).
SiteOffer Site_offer(const Game& g, int seat, int company);

// The computer seat's answer shown on lblDator.
std::string Computer_purchase_text(std::string_view name, bool buys);

// The computer seat's decision whether CurrentPlayer buys CurrentCompany's
// site: the purchase mark (true = buy). Draws: see the top of this file.
bool Dator_köpa_tomt(Engine& e);

// Carries out an accepted purchase: `new_name` (when not empty) becomes the
// company's name; the price is paid by Pay_or_borrow with the purchase odds
// (a shortfall after the deposit becomes a loan); SitesOwned, SitesValue and
// CompanyOwner; the board's owner label; the share price rises by
// Int(P / 100 × 3) + Int(r × (P / 100 × 2) + 1).
void Buy_site(Engine& e, int seat, int company, const std::string& new_name);

// The share price rise of a purchase at price P with the draw r.
Money Site_purchase_price_change(Money share_price, float r);

}  // namespace vm
