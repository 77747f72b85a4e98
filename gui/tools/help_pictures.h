// The pictures the help pages show that the rest of the screenshot run does
// not take: the desks (stock market, share analysis, buildings, bonds, bank,
// the companies desk on its take-over and sales tabs), the company
// information and the offer of a site. Taken on a game of their own, set up
// through the engine's rules: Alice (a person, to play) with a whole business
// group built on, two companies of a second group, shares, bonds and a loan,
// against two computer players who own companies she may take over.
#pragma once

#include <QString>

namespace vm::gui {

class Program;

// Writes the pictures into `dir` and says how many on the standard output
// (the screenshot run's own count leaves them out); returns that number.
int Take_help_pictures(Program& program, const QString& dir);

}  // namespace vm::gui
