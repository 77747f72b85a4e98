/*
 * Turns a Table::MayorElection into the NoticeDialog content (title, painted picture, two text
 * lines, sound and computer delay) and hands it to NoticeDialog, which does all the showing and
 * closing. The election's strings are copied into QStrings while the content is built, and the
 * picture lambda captures nothing, so the dialog does not refer back to the election once
 * constructed.
 */
#include "squares/mayor_dialog.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "help/help.h"
#include "ui/art.h"
#include "ui/style.h"

namespace vm::gui {

namespace {

constexpr int CheerSound = 105;

// The town hall decked with bunting, the mayor's hat in front of it.
void Mayor_scene(QPainter& p, const QRectF& box) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(box.topLeft());
    // From here on the scene is drawn in a 200 × 120 unit space stretched over box. A box of 400 ×
    // 240 pixels, for example, doubles every coordinate below.
    p.scale(box.width() / 200.0, box.height() / 120.0);
    // The square in front of the hall.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(196, 180, 150));
    p.drawRect(QRectF(0, 100, 200, 20));
    p.setPen(QPen(QColor(170, 150, 120), 1));
    // Ten paving joints 22 units apart, each slanting 8 units left from top to bottom. The last
    // one starts at x = 198.
    for (int i = 0; i < 10; ++i) p.drawLine(QPointF(i * 22, 100), QPointF(i * 22 - 8, 120));
    // Bunting across the sky.
    const QColor flags[4] = {QColor(200, 60, 50), QColor(240, 200, 60), QColor(60, 120, 200), QColor(60, 160, 90)};
    p.setPen(QPen(QColor(90, 70, 50), 1));
    QPainterPath string;
    string.moveTo(0, 10);
    string.quadTo(100, 34, 200, 10);
    p.setBrush(Qt::NoBrush);
    p.drawPath(string);
    // i runs from 1 to 11, which puts eleven pennants at 1/12 … 11/12 along the string and leaves
    // its two ends bare. The colours cycle by i % 4, so the first pennant takes flags[1].
    for (int i = 1; i < 12; ++i) {
        const double t = i / 12.0;
        const QPointF at = string.pointAtPercent(t);
        p.setPen(QPen(QColor(60, 40, 20), 0.6));
        p.setBrush(flags[i % 4]);
        // A downward triangle, 10 units wide, hanging 10 units below its point on the string.
        p.drawPolygon(QPolygonF({at + QPointF(-5, 0), at + QPointF(5, 0), at + QPointF(0, 10)}));
    }
    // The hall and the hat.
    art::Event_icon(p, QRectF(22, 18, 96, 90), art::Event::MayorElection);
    art::Mayor_hat(p, QRectF(124, 40, 62, 62));
    p.restore();
}

NoticeDialog::Content Mayor_content(const Table::MayorElection& m) {
    NoticeDialog::Content c;
    c.title = QString::fromLatin1(MayorDialog::Title);
    c.picture = [](QPainter& p, const QRectF& box) {
        Paint_vignette(p, box, QColor(160, 205, 245), QColor(232, 242, 250), Mayor_scene);
    };
    // The election text in bold ink, then the bonus text in green.
    c.lines = {
        {QString::fromStdString(m.text), Sans(16, QFont::Bold), colours::Ink, 4},
        {QString::fromStdString(m.bonus_text), Sans(14), QColor(40, 110, 50), 12},
    };
    c.sound = CheerSound;
    c.computer = m.computer;
    // Passes MayorDialog::ComputerMs together with m.computer, so NoticeDialog knows both whether
    // to close by itself and after how long.
    c.computer_ms = MayorDialog::ComputerMs;
    return c;
}

}  // namespace

MayorDialog::MayorDialog(Services& services, const Table::MayorElection& election, QWidget* parent)
    : NoticeDialog(services, Mayor_content(election), parent) {
    // F1 help for this window opens the start section of the squares page.
    Set_help_page(this, "squares.html#start");
}

}  // namespace vm::gui
