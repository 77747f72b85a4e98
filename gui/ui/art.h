// The game's pictures, drawn as vectors into a box of the painter's
// coordinates, so they are crisp at any size: the five tokens, the markers,
// the event squares' icons, the building types, stars and coins, the buttons'
// icons and the city's emblem.
#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>

class QPainter;

namespace vm::gui::art {

// Token 1..5: "Hat", "Gold ring", "Cuff link", "Gold bar", "Stock portfolio".
// `base` is the seat's colour (the disc it stands on); `light` gives the
// light picture (a pale rim), else the dark one.
void Token(QPainter& p, const QRectF& box, int token, const QColor& base, bool light = false);
// The token alone, without its base (setup dialog, pointer).
void Token_figure(QPainter& p, const QRectF& box, int token);

// Markers beside a seat: whose turn (a die), in prison (bars), the mayor (a
// ceremonial hat), a person or a computer player.
void Die(QPainter& p, const QRectF& box, int value, const QColor& face = QColor(252, 250, 244));
void Prison_bars(QPainter& p, const QRectF& box);
void Mayor_hat(QPainter& p, const QRectF& box);
void Person(QPainter& p, const QRectF& box, const QColor& colour);
void Computer(QPainter& p, const QRectF& box, const QColor& colour);

// The icon of an event square (kinds as in turn/board.h's SquareKind).
enum class Event {
    MayorElection, DiceGame, ChanceCard, Prison, InsiderTip, Electricity, ShareDividend,
    Robbery, Vacation, SalaryChange, LuckyEvent, CarRace, Water, BondDrawing, Bank
};
void Event_icon(QPainter& p, const QRectF& box, Event kind);

// Building type 1..8 (cottages .. shopping arcades); `built` false draws the
// empty lot's outline.
void Building(QPainter& p, const QRectF& box, int type, bool built, const QColor& accent);
// A main-building level mark: a star (service company) or a coin (trading).
void Star(QPainter& p, QPointF centre, double radius, bool filled);
void Coin(QPainter& p, QPointF centre, double radius, bool filled);

// Icons of the picture buttons.
enum class Icon {
    Turn, StockMarket, Buildings, Bonds, Bank, Companies,     // the board's six buttons
    NewGame, OpenGame, HallOfFame, Help, Credits, Leave,       // the main menu
    Certificate, Trophy,
    Network                                                    // the main menu's network game
};
void Button_icon(QPainter& p, const QRectF& box, Icon icon, const QColor& ink);

// The city's emblem: a shield with a tower and a key.
void Emblem(QPainter& p, const QRectF& box);
// A small tree (parks) and a fountain.
void Tree(QPainter& p, QPointF foot, double height, int variant = 0);
void Fountain(QPainter& p, const QRectF& box);

}  // namespace vm::gui::art
