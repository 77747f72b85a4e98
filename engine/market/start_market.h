#pragma once

namespace vm {
struct Engine;

// The market start-up run by every reset: start prices of the 28 companies,
// the start values of the rate and index rings, an empty news queue of 30
// slots, the analysts' and credit-rating vocabularies, 'Hold' for every
// company and "BB" for every seat.
void Start_market(Engine& e);
}  // namespace vm
