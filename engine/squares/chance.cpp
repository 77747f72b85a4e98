/*
 * Chance cards are drawn, formatted and settled for the current seat. Draw_card scales each amount
 * by Chance_scale and repeats Try_card until it yields a card that can be settled.
 * Draw_chance_card shows that card and then settles it. Settle_chance_card moves the money by the
 * card's kind, using amount for each single transfer and total for the current seat's side of
 * birthday and generous cards.
 */
#include "squares/chance.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/format.h"
#include "engine.h"
#include "squares/events.h"
#include "squares/squares.h"

namespace vm {

namespace {

using Kind = Table::ChanceKind;

// One attempt at a card: false when the card must be drawn again.
bool Try_card(Engine& e, int m, Table::ChanceCard& card) {
    const Game& g = e.game;
    const int c = g.CurrentPlayer;
    // Clamped at 0 so that a negative count yields an amount of 0, which makes cards 10 and 11 be
    // redrawn, rather than a negative charge.
    const std::int64_t buildings = std::max<std::int64_t>(g.BuildingsOwned[c], 0);
    auto n = [&](int lo, int hi) { return std::int64_t{Draw_int(*e.random, lo, hi)}; };
    auto amount = [](std::int64_t dollars) { return Money::whole(dollars); };

    // Every attempt starts with this draw, including those that follow a refused card.
    card.card = Draw_int(*e.random, 1, 13);
    switch (card.card) {
        case 1:
            card.kind = Kind::Receive;
            card.amount = amount(m * n(1, 5) * 150'000);
            card.text = "You have bought yourself an old mattress, which turned out to contain " +
                        Format_amount(card.amount) + ".";
            break;
        case 2:
            card.kind = Kind::Receive;
            card.amount = amount(m * n(1, 5) * 100'000);
            card.text = "You have won " + Format_amount(card.amount) + " in an entertainment show!";
            break;
        case 3:
            card.kind = Kind::Receive;
            card.amount = amount(m * n(1, 3) * 150'000);
            card.text = "The bank has found errors in\nthe interest calculations,\nso now you get back\n" +
                        Format_amount(card.amount) + ".";
            break;
        case 4:
            card.kind = Kind::Receive;
            card.amount = amount(m * n(5, 14) * 100'000);
            card.text = "You have found an\nantique wallet, which you sell for " + Format_amount(card.amount) + ".";
            break;
        case 5:
            card.kind = Kind::Receive;
            card.amount = amount(m * n(5, 14) * 100'000);
            card.text = "Your new book about\nsmall and large businesses\nhas become a huge success!\n\nYou cash in\n" +
                        Format_amount(card.amount) + ".";
            break;
        case 6:
            card.kind = Kind::Birthday;
            card.amount = amount(m * n(1, 5) * 100'000);
            card.text = "Happy Birthday!\n\nYour competitors and the bank each give you\n" + Format_amount(card.amount) + ".";
            break;
        case 7: {
            card.kind = Kind::Receive;
            // This draw comes before n, so for card 7 the order is card, inheritance, n.
            const bool grandmother = e.draw() > 0.6f;
            card.amount = amount(m * n(5, 19) * (grandmother ? 200'000 : 100'000));
            card.text = "You have inherited " + Format_amount(card.amount) +
                        (grandmother ? "\nfrom your great great great\ngrandmother." : "\nfrom your great great\ngrandfather.");
            break;
        }
        case 8: {
            card.kind = Kind::Generous;
            card.amount = amount(m * n(5, 9) * 100'000);
            // The total is checked before any text is built. With m = 1, n = 5 and four players,
            // the total is 1,500,000, so a seat holding 1,000,000 gets a fresh card.
            const Money total = card.amount * (g.PlayerCount - 1);
            if (total > g.Cash[c]) return false;
            card.text = "You are feeling generous and give away " + Format_amount(card.amount) +
                        "\nto each one of your competitors.";
            // The cost line appears only with three or more players. The gap before it is one line
            // break for amounts above 1,000,000,000 and two otherwise.
            if (g.PlayerCount >= 3)
                card.text += (card.amount > Money::whole(1'000'000'000) ? "\nThis costs you\n" : "\n\nThis costs you\n") +
                             Format_amount(total) + ".";
            break;
        }
        case 9:
            card.kind = Kind::Pay;
            // Card 9 takes no n draw and is not multiplied by m.
            card.amount = Percent_of_cash(g.Cash[c], 5);
            card.text = "Raised fortune tax!\nYou must pay 5%\nof your cash capital.\n\nThis costs you\n" +
                        Format_amount(card.amount) + ".";
            break;
        case 10:
            card.kind = Kind::Pay;
            // For example, with m = 1, 3 buildings and n = 3, this gives 3 × 3 × 5,000 / 2 =
            // 22,500. No buildings give 0, and the card is redrawn.
            card.amount = amount(m * buildings * n(3, 5) * 5'000 / 2);
            if (card.amount == Money()) return false;
            card.text = "Some of your buildings\nare very old and need repairs,\nrepareras, which costs you \n" +
                        Format_amount(card.amount) + ".";
            break;
        case 11: {
            card.kind = Kind::Pay;
            const double nn = static_cast<double>(n(5, 9));
            // This is computed in doubles and floored. For example, 3 buildings with n = 5 and m =
            // 1 give 0.3 × 125,000 = 37,500.
            const double fire = std::floor(static_cast<double>(buildings) * 0.1 * (nn * 50'000 * m / 2));
            card.amount = amount(static_cast<std::int64_t>(fire));
            if (card.amount == Money()) return false;
            card.text = "Fire in some\nof your buildings!\n\nRe-building them costs you " + Format_amount(card.amount) + ".";
            break;
        }
        case 12:
            card.kind = Kind::Pay;
            card.amount = amount(m * n(1, 3) * 100'000);
            card.text = "You have been in a fight!\n\nHospital bill ends up as\n" + Format_amount(card.amount) + ".";
            break;
        default:  // 13
            card.kind = Kind::Pay;
            card.amount = amount(m * n(1, 5) * 150'000);
            card.text = "You have done some \"bad\" parking lately\n\nPay " + Format_amount(card.amount) +
                        " in parking fines.";
            break;
    }
    switch (card.kind) {
        // The birthday total counts every competitor plus the bank. For example, four players and
        // A = 100,000 give 400,000 to the current seat.
        case Kind::Birthday: card.total = card.amount * g.PlayerCount; break;
        case Kind::Generous: card.total = card.amount * (g.PlayerCount - 1); break;
        default: card.total = card.amount; break;
    }
    return true;
}

}  // namespace

int Chance_scale(const Game& g) {
    // The thresholds are tested from the highest down, so the first match gives the largest scale
    // that applies.
    if (Wealth_above(g, 1'000'000'000'000)) return 4000;
    if (Wealth_above(g, 100'000'000'000)) return 1000;
    if (Wealth_above(g, 10'000'000'000)) return 250;
    if (Wealth_above(g, 1'000'000'000)) return 50;
    if (Wealth_above(g, 100'000'000)) return 10;
    return 1;
}

Table::ChanceCard Draw_card(Engine& e) {
    const int m = Chance_scale(e.game);
    Table::ChanceCard card;
    while (!Try_card(e, m, card)) card = {};
    card.computer = e.game.PlayerKind[e.game.CurrentPlayer] == Computer;
    return card;
}

void Settle_chance_card(Engine& e, const Table::ChanceCard& card) {
    Game& g = e.game;
    const int c = g.CurrentPlayer;
    switch (card.kind) {
        case Kind::Receive: Credit_seat(g, c, card.amount); break;
        case Kind::Pay: Charge_seat(e, c, card.amount, 0.35, 0.05); break;
        case Kind::Birthday:
            Credit_seat(g, c, card.total);
            // Bounded by both LastSeat and Seats, so a seat index beyond the arrays is never
            // charged.
            for (int s = 1; s <= g.LastSeat && s <= Seats; ++s)
                if (s != c && Is_active(g, s)) Charge_seat(e, s, card.amount, 0.35, 0.05);
            break;
        case Kind::Generous:
            // The generous seat pays the full total in one charge. Try_card has already ensured
            // this total does not exceed its cash.
            Charge_seat(e, c, card.total, 0.35, 0.05);
            for (int s = 1; s <= g.LastSeat && s <= Seats; ++s)
                if (s != c && Is_active(g, s)) Credit_seat(g, s, card.amount);
            break;
    }
}

// The chance card: drawn, shown, and settled when the dialog is closed.
void Draw_chance_card(Engine& e) {
    const Game& g = e.game;
    // With no valid current seat, no card is drawn and no draw is taken.
    if (g.CurrentPlayer < 1 || g.CurrentPlayer > Seats) return;
    const Table::ChanceCard card = Draw_card(e);
    e.table->Show_chance_card(card);
    // Settlement waits until Show_chance_card returns, so the money moves only after the dialog is
    // closed.
    Settle_chance_card(e, card);
}

}  // namespace vm
