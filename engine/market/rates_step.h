// The turn's step of interest rates and city indices.
//
// Each turn, after the stock market has moved, every rate and index ring gets
// its slot RateSlot written from the slot before: a rate gets rate[prev] + x,
// an index Round(index[prev] × (1 + x / 100)) (halves to even), where x is the
// change of its procedure when the turn called it and 0 otherwise. A loan
// change blocks the cash change, a cash change the bond change; a consumer
// price change blocks the construction and site changes, and a construction
// change the site change. Each change that is not 0 is shown on the board's
// indicator panel with the new level.
//
// Order of draws (a test draw is taken even when its other condition has
// already failed, so there are always six test draws):
//  1. loan test draw (> 0.97), then the draws of Change_loan_rate if it runs;
//  2. cash test draw (> 0.97, and no loan change), then Change_cash_rate's;
//  3. bond test draw (> 0.97, and no cash change), then Change_bond_rate's;
//  4. consumer test draw (> 0.98), then Change_rents's;
//  5. construction test draw (> 0.98, and no consumer change), then
//     Change_construction_costs's;
//  6. site test draw (> 0.98, and no consumer or construction change), then
//     Change_site_prices's.
// The procedures' own draws are listed in market/rates.h and market/indices.h.
#pragma once

#include <cstdint>

namespace vm {

struct Engine;

// Moves the rates and indices of one turn and writes slot RateSlot of all six
// rings (RateSlot must already be advanced).
void Change_rates_and_indices(Engine& e);

// The index level after a change of `percent`: Round(level × (1 + percent/100)),
// halves to even, computed exactly.
std::int32_t Index_after(std::int32_t level, int percent);

}  // namespace vm
