// A computer player's share and bond decisions: buying and selling shares,
// buying and selling bonds, how many shares to sell, and the trade on an
// insider tip. Every trade goes through the desks' own rules (Genomför_affär,
// Buy_bond_series, Sell_bond_series), so a computer player pays what a person
// pays. Each action acts for CurrentPlayer and logs what it did; with its
// message option on (MsgInvestedShares, MsgSoldShares, MsgInvestedBonds,
// MsgSoldBonds) the money panels are refreshed and the message window shows a
// line feed followed by the log line.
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

// Computer_buy_shares: buys one block of one company's shares, or nothing.
// Returns the shares bought (0 when nothing was bought).
//  1. The rival: seats 1..LastSeat other than C and still playing, each with a
//     draw above 0.75 and holding shares, becomes the rival; then a second
//     draw ends the walk when above 0.4 (a person) or 0.6 (a computer).
//  2. Momentum: with TurnCount > 10 and a draw above 0.3 (with a rival) or
//     0.2, each company whose price rose by more than 10 % over the last ten
//     moves is a candidate when the rival holds it, or else with a draw above
//     0.1; failing that, a rise above 7 % makes it one with a draw above 0.5.
//  3. No momentum candidate: one draw r picks the list: r > 0.3 with a rival
//     worth more than 1.2 × C: the rival's companies not C's own; r > 0.2:
//     C's own companies; else the companies nobody owns (always a random
//     pick). With a rival, only companies the rival holds shares of.
//  4. The company: a random candidate (last list of step 3, or a draw above
//     0.9, or with the momentum comparison made another draw above 0.4), else
//     the favourite, the candidate with the most buildings in its district
//     (the later one on ties).
//  5. The stake: the leading digit of Cash (whole dollars; cash with cents
//     buys nothing) times its place times 0.2..0.6 (one draw, to one decimal);
//     the shares Int(stake / AskPrice) cut to their three leading digits.
// Draws, in order: the rival walk (one per seat walked, and a second for the
// seat chosen); the momentum draw; during the comparison, per company that
// rose above 1.1 without being the rival's, a draw against 0.1, and when that
// fails or the rise is only above 1.07, a draw against 0.5; without momentum
// candidates the list draw r; then (unless the list is the nobody's list) the
// draw against 0.9 and, when it fails and the comparison was made, the draw
// against 0.4; the random pick (only for a random choice); the stake draw.
Money Computer_buy_shares(Engine& e);

// Computer_sell_shares: sells part or all of one holding, or nothing.
// Returns the shares sold. Over the companies C holds: the best is the one
// whose value / cost rises above a whole-number mark (starting at 0, then the
// ratio rounded); the least built starts as a random company 1..28 with the
// buildings of company 1's district as baseline and is replaced by any held
// company with fewer buildings in its district. One draw r: above 0.85 a
// random held company, above 0.5 the least built, else the best. The count is
// Computer_shares_to_sell(company, 0), sold at SharePrice.
// Draws, in order: the random company of the least built (always); when C
// holds shares: r; the random pick when r > 0.85; Computer_shares_to_sell's.
Money Computer_sell_shares(Engine& e);

// Computer_buy_bonds: buys a run of bond series next to the ones C holds.
// Returns the series bought.
//  1. Holding no bond and with Cash above 2,000,000: up to 10,001 tries of a
//     random loan Int(draw × 99) and series Int(draw × 999); the first free one
//     is bought.
//  2. The walk: in every loan 0..99 with a series of C's, from its first such
//     series on to the end of the loan and then from the start, each free
//     series is bought while (Cash > 10,000,000 and a draw > 0.1) or (Cash >
//     5,000,000 and it is > 0.2) or (Cash > 2,000,000 and it is > 0.4); the
//     first free series not bought ends the whole walk.
//  3. When the walk bought nothing, never ended early and free series are
//     left: one random series as in step 1 (whatever C holds), and the walk
//     once more.
// Draws, in order: step 1's two draws per try; one per free series the walk
// meets (up to and including the one that ends it); step 3 likewise.
int Computer_buy_bonds(Engine& e);

// Computer_sell_bonds: sells a run of C's bond series. Returns the series sold.
// From a random loan Int(draw × 99), upwards to loan 99 with a draw above 0.5,
// else downwards to loan 0: in each loan with a series of C's, each of C's
// series from the first on is sold with (Cash > 10,000,000 and a draw > 0.6)
// or (Cash > 5,000,000 and > 0.4) or (Cash > 2,000,000 and > 0.2); a kept
// series lets the rest of that loan still be tried and then ends the walk.
// When the walk met none of C's series, it runs once more from a new start.
// With Cash of 2,000,000 or less nothing is ever sold.
// Draws, in order: the start and the direction; one per series of C's the
// walk meets; when it met none, the second walk's likewise.
int Computer_sell_bonds(Engine& e);

}  // namespace vm
