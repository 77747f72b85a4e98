// The time scale of the windows' delays: VELLMARK_TIME_SCALE (a factor, for
// example 0.01 in tests) shortens every wait, auto-close and blink of the
// program. Unset or unreadable: 1.
#pragma once

namespace vm::gui {

// The factor, read once from the environment; clamped to 0.0001..100.
double Time_scale();
// A delay of `ms` milliseconds on the scale: at least 1 for a delay above 0.
int Scaled_ms(int ms);
// Replaces the factor (tests).
void Set_time_scale(double factor);

}  // namespace vm::gui
