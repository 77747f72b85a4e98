// Rent: the visitor's fee a seat pays when its token stops on a site that
// another seat owns.
//
// Fee per night = the district's apartments and shops (built × fee) plus the
// site's standing main-building levels (level L earns level I's fee × (2L − 1)),
// see Current_visitor_fee in squares/buildings.h. With k = main buildings + 1
// when the district has any apartment or shop, the nights are drawn from the
// row of NightOdds for k (at most 2k nights); the visitor's fee is nights × fee
// per night. With a fee per night of 0 nothing is drawn and nothing is paid.
//
// Draws of Land_on_owned_site, in order:
//  1. the nights (Draw_nights): none when the fee per night is 0; one for
//     k = 1; otherwise one draw per test of the row until a test passes, so
//     the last value (2k nights) takes 2k − 1 draws;
//  2. when the fee per night is above 0: Pay_or_borrow (1 draw), the share
//     rise (1 draw), Apply_price_change (2 draws).
#pragma once

#include <array>
#include <string>

#include "core/money.h"
#include "table.h"

namespace vm {

struct Engine;
struct Game;

using RentVisit = Table::RentVisit;

// One row of the nights table: test i passes when a fresh draw exceeds
// above[i] and gives i + 1 nights; when no test passes the night count is
// tests + 1.
struct NightOdds {
    int tests;
    std::array<float, 9> above;
};
// Rows for k = 2..5 (k = 1 is 1 or 2 nights with equal odds: Int(draw × 2 + 1)).
inline constexpr std::array<NightOdds, 6> NightTable = {{
    {0, {}},
    {0, {}},
    {3, {0.95f, 0.4f, 0.15f}},
    {5, {0.98f, 0.94f, 0.7f, 0.3f, 0.1f}},
    {7, {0.99f, 0.96f, 0.9f, 0.7f, 0.4f, 0.13f, 0.04f}},
    {9, {0.99f, 0.97f, 0.93f, 0.85f, 0.7f, 0.5f, 0.28f, 0.1f, 0.03f}},
}};

// k of a site: its main buildings plus 1 when its district has any apartment
// or shop, kept within 0..5.
int Night_class(const Game& g, int company);

// Draws the nights of a visit for k = 1..5 (see the top of this file).
int Draw_nights(Engine& e, int k);

// The share price rise after a visitor's fee V at price P with the draw r:
// Int(P / 100 × 5) + Int(r × (P / 1000 × 5 × V / D)), D growing tenfold with
// each tenfold of V from 50,000 below 1,000,000; from V = 100,000,000,000 the
// second term is Int(r × P / 1000 × 5).
Money Visit_price_change(Money share_price, Money fee, float r);

// Interval in ms before the count's tick after `counter` nights have been
// counted: counter × 100 + 800, or counter × 70 + 500 for a site with three or
// more main buildings (fast_count).
int Night_count_interval_ms(const RentVisit& visit, int counter);

// Everything the visit's window shows, with the nights already drawn.
RentVisit Rent_visit(const Game& g, int payer, int company, int nights);

// Settles a visit: the payer pays the fee by Pay_or_borrow with the visitor's
// odds and loses it from NetWorth; the owner gains it in Cash and NetWorth;
// the company's share price rises. Nothing happens for a fee of 0.
void Settle_visit(Engine& e, const RentVisit& visit);

}  // namespace vm
