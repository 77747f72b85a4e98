// A computer player's takeovers: choosing another seat's company, pricing the
// bid, raising the cash and putting the application to the company's board.
// The bid is priced by the companies desk's own Company_deal, the board
// decides with Board_accepts, and an accepted takeover is Överta_företag, a
// rejected one Charge_rejected_application, so a computer player pays what a
// person pays. Whether a company may be taken over at all is
// Takeover_allowed, the rule that binds a person too. Acts for CurrentPlayer
// (C below).
#pragma once

#include "core/money.h"

namespace vm {

struct Engine;

// The target: for each district n, k(n) = its companies not C's and t(n) =
// the first of them C may take over. Walking districts 1..8, t(n) with k(n) =
// 1 is taken at once in districts 1, 2, 3 and 8, and with a draw above 0.2,
// 0.4, 0.6, 0.8 in districts 4, 5, 6, 7; failing that, the first t(n) with
// k(n) = 1; failing that, the t(n) of the district with the fewest companies
// not C's (the first on ties). Returns 0 when there is no target.
// Draws: one per district 4..7 walked that has a target and k(n) = 1.
int Computer_takeover_target(Engine& e);

// The offer level in percent (AcceptChance) from one draw: below 0.05 60,
// 0.1 65, 0.15 70, 0.25 75, 0.5 80, 0.8 85, else 90.
int Computer_offer_level(float draw);

enum class TakeoverAttempt {
    NoTarget,      // no company C may take over
    NotPressed,    // the district-completion test let it be
    TooDear,       // the bid is too large a part of C's net worth
    NoCash,        // the cash could not be raised (or the target was lost meanwhile)
    Rejected,      // the board said no: C paid the compensation
    Accepted,      // the company is C's
};

struct ComputerTakeover {
    TakeoverAttempt outcome = TakeoverAttempt::NoTarget;
    int company = 0;
    int accept_chance = 0;  // the offer level f
    Money bid;              // B
};

// Computer_take_over(district completion): at most one application.
//  1. The target (Computer_takeover_target); none: nothing happens.
//  2. With the flag, pressing on only when, with b the target's district and
//     own = SitesOwned: a service company with k(b) = 1, or k(b) = 2 and (own
//     < 8 or a draw > 0.9); a trading company with k(b) = 1, or k(b) = 2 and
//     (own < 9 or a draw > 0.8), or k(b) = 3 and (own < 7 or a draw > 0.94).
//     Otherwise the call ends.
//  3. The bid at the offer level f (one draw), priced by Company_deal: B =
//     total purchase. Not pressing: B above 0.25 × NetWorth ends the call.
//     Pressing: B above 0.25 × NetWorth prices again at 70 (60 with a draw >
//     0.8); then B above 0.4 × NetWorth (k(b) = 1) or 0.25 × NetWorth (k(b) >
//     1) ends the call.
//  4. The cash. Pressing: below B, Computer_raise_cash(normal), then while
//     still below B in turn: bonds sold (with Bonds), again, shares sold (with
//     shares), again, Computer_raise_cash(takeover funding); still below B
//     ends the call. Not pressing: with Cash − 2,000,000 below B, a draw r:
//     r > 0.2 with Bonds sells bonds, else r > 0.3 with shares sells shares,
//     else r > 0.5 Computer_raise_cash(normal); then Cash − 1,000,000 below B
//     ends the call. A target no longer C's to take over (the owner or the
//     district changed while the cash was raised) ends it too.
//  5. The board (Board_accepts at f). Accepted: Överta_företag, and the log
//     name + " has bought " + company (n) + " from " + owner + " for " + B +
//     "."; with MsgTakenOver the message window shows a line feed and the
//     text. Rejected: the log name + "'s" ("'" after a final s) + "
//     application to take over " + company (n) + " has been rejected by the
//     board! " + line break + "The mediating fee of " + F + " is charged by
//     the bank, and a fee of " + (Q − F) + " will be paid by the company
//     owner."; with MsgTakenOver the message window shows the same text; then
//     the compensation is charged.
// Draws, in order: the target's; the completion test's draw (only when the
// size test needs it); the offer level; the second pricing draw (pressing
// and too dear); the cash raising's draws (not pressing: r, when short); the
// board's draw; Överta_företag's draws when accepted.
ComputerTakeover Computer_take_over(Engine& e, bool district_completion);

}  // namespace vm
