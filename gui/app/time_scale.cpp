/*
 * Keeps one delay factor, read from VELLMARK_TIME_SCALE on first use and replaceable later, which
 * Scaled_ms applies to delays.
 */
#include "app/time_scale.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace vm::gui {

namespace {

double Read_scale() {
    const char* text = std::getenv("VELLMARK_TIME_SCALE");
    if (!text || !*text) return 1.0;
    // Read with a point in any locale.
    double v = 0;
    const char* end = text + std::strlen(text);
    // Text with no leading number, or a non-finite or non-positive value, gives 1.
    if (std::from_chars(text, end, v).ptr == text || !std::isfinite(v) || v <= 0) return 1.0;
    return std::clamp(v, 0.0001, 100.0);
}

double& Scale() {
    static double scale = Read_scale();
    return scale;
}

}  // namespace

double Time_scale() { return Scale(); }

void Set_time_scale(double factor) { Scale() = std::clamp(factor, 0.0001, 100.0); }

int Scaled_ms(int ms) {
    if (ms <= 0) return 0;
    // At 0.01, 400 ms gives 4, while 10 ms rounds to 0 and is raised to 1.
    return std::max(1, static_cast<int>(std::lround(ms * Scale())));
}

}  // namespace vm::gui
