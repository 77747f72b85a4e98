#include "app/time_scale.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace vm::gui {

namespace {

double Read_scale() {
    const char* text = std::getenv("VELLMARK_TIME_SCALE");
    if (!text || !*text) return 1.0;
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    if (end == text || !std::isfinite(v) || v <= 0) return 1.0;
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
    return std::max(1, static_cast<int>(std::lround(ms * Scale())));
}

}  // namespace vm::gui
