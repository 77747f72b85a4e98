// The share-dividend square: one randomly chosen company pays its holders at
// once. (The market move's own random dividends are in market/stock_market.cpp.)
#pragma once

#include <string>

#include "core/money.h"

namespace vm {

struct Engine;
struct Game;

// The dividend dialog's announcement and holder line of company c paying D per share.
std::string Dividend_heading(const Game& g, int company, Money per_share);
std::string Dividend_line(const Game& g, int seat, Money paid);

// The share-dividend square (declared in squares/squares.h as
// Share_dividend_square): up to six tries find a company some seat 1..4 holds
// shares of; it pays D = Int(p × 5/100) + Int(r × p × 10/100 + 1) per share, p
// its SharePrice (about 5% to 15% of the price). The dialog lists each holder
// in seat order with Int(SharesHeld × D); after it is closed every seat still
// playing gets that amount in Cash and NetWorth. When six tries find no held
// company the dialog says "No dividend!" and nobody is paid.
// Draws, in this order: the company of each try, 1..28 (at most six, up to
// the first held one); then, only when one was found, r.
}  // namespace vm
