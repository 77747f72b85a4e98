// A computer player's share decisions: how many shares to sell, and the trade
// on an insider tip.
#pragma once

#include <string>

#include "core/money.h"
#include "desks/stock_trade.h"

namespace vm {

struct Engine;
struct NewsEvent;

// Computer_shares_to_sell: the number of shares of `company` that
// CurrentPlayer should sell, given a percentage q (0..100). With H the holding
// and W = Int(H × SharePrice): the whole holding, or 30 % to 50 % of it (when W
// is above 10,000,000 or the first draw falls below q) or 40 % to 60 % (W above
// 5,000,000 or 2,500,000) rounded down to whole thousands of shares.
// Draws, in this order: a = Int(draw × 100); when a tier applies: b = Int(draw ×
// 100) and the draw against the tier's g (both always); and only when a part
// is sold, the draw for its size.
Money Computer_shares_to_sell(Engine& e, int company, int q);

// What a computer player did on an insider tip.
struct InsiderTrade {
    bool done = false;
    OrderType type = OrderType::Buy;
    Money shares;
    Money amount;  // proceeds of a sale, cost of a purchase (fee not included)
    Money profit;  // a sale's proceeds − cost of the shares sold − fee
    std::string text;  // the log line
};

// Handla_aktier: CurrentPlayer's trade on the tip, when it is a computer
// player (nothing happens for a person). With P and O the tip's Percent and
// Odds, B a first draw and n(w) = Int(draw × w − w/2) a fresh noise draw:
//  - bad news (P < 0) on a company the player holds: the first sale test that
//    holds gives the percentage for Computer_shares_to_sell, and the shares
//    are sold at SharePrice through Genomför_affär;
//  - good news (P ≥ 0): a stake of the leading digit of Cash × its place × g
//    (g 0.2..0.6), halved when the news is strong, taken whole when a buy test
//    holds, else 0; halved while above Cash; above 500,000 it buys
//    Int(stake / AskPrice) shares cut to three significant digits at AskPrice.
// The trade is logged; with the message option for it (MsgSoldShares,
// MsgInvestedShares) the money panels are refreshed and the line, followed by
// a line feed, goes to the message window.
// Draws, in this order:
//  - bad news, only when the player holds the company's shares: B; then the
//    sale tests in order until one holds, each taking the noise draws of its
//    terms (the Odds noise, then the Percent noise; both even when the first
//    settles it); then Computer_shares_to_sell's draws;
//  - good news: B; the draw for g; the halving test's two noise draws; when
//    it fails, the whole-stake tests in order until one holds, each taking the
//    noise draws of its terms.
InsiderTrade Handla_aktier(Engine& e, const NewsEvent& tip);

}  // namespace vm
