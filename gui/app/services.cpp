/*
 * Lets window events keep running for a scaled delay by spinning a local event loop until a
 * precise single-shot timer quits it.
 */
#include "app/services.h"

#include <QEventLoop>
#include <QTimer>

#include "app/time_scale.h"

namespace vm::gui {

void Wait_ms(int ms) {
    const int scaled = Scaled_ms(ms);
    if (scaled <= 0) return;
    QEventLoop loop;
    QTimer::singleShot(scaled, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace vm::gui
