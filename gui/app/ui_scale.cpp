#include "app/ui_scale.h"

#include <QScreen>
#include <algorithm>
#include <cmath>

namespace vm::gui {

namespace {

constexpr int LayoutWidth = 1024;
constexpr int LayoutHeight = 768;
constexpr double MaxScale = 3.0;
constexpr const char* ScaleVariable = "QT_SCALE_FACTOR";

double chosen_scale = 1.0;

}  // namespace

double Ui_scale_for(QSize area) {
    if (area.width() <= 0 || area.height() <= 0) return 1.0;
    const double fits = std::min(double(area.width()) / LayoutWidth, double(area.height()) / LayoutHeight);
    // A quarter below what fits is taken when it fits only just (rounding of the division).
    const double quarters = std::floor(fits * 4 + 1e-9) / 4;
    return std::clamp(quarters, 1.0, MaxScale);
}

double Ui_scale() { return chosen_scale; }

ScaledApplication::ScaledApplication(int& argc, char** argv)
    : argc_first_(argc), argc_(argc), argv_first_(argv, argv + argc), argv_(argv, argv + argc) {
    argv_first_.push_back(nullptr);
    argv_.push_back(nullptr);
    if (qEnvironmentVariableIsSet(ScaleVariable)) {
        bool ok = false;
        const double set = qEnvironmentVariable(ScaleVariable).toDouble(&ok);
        chosen_scale = ok && set > 0 ? set : 1.0;
        app_ = std::make_unique<QApplication>(argc_, argv_.data());
        return;
    }
    // A first application looks at the screen; the windows are made by the second.
    app_ = std::make_unique<QApplication>(argc_first_, argv_first_.data());
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double scale = screen ? Ui_scale_for(screen->availableGeometry().size()) : 1.0;
    if (scale == 1.0) return;
    app_.reset();
    qputenv(ScaleVariable, QByteArray::number(scale));
    chosen_scale = scale;
    app_ = std::make_unique<QApplication>(argc_, argv_.data());
}

ScaledApplication::~ScaledApplication() = default;

}  // namespace vm::gui
