/*
 * Builds the credits and about windows on the skinned dialog, each with a centred OK button that
 * plays a click and accepts. The credits are a fixed table of roles drawn as shadowed lines on a
 * brass-edged plaque. The about window gathers its facts once in the constructor and paints them:
 * version, processor, memory read from /proc/meminfo, sound device, screen size and colour depth.
 * In both windows Escape, Return and Enter accept without the click sound; only the button plays
 * it.
 */
#include "menu/credits_window.h"

#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QScreen>
#include <QSysInfo>

#include "app/services.h"
#include "ui/art.h"
#include "ui/picture_button.h"
#include "ui/style.h"

namespace vm::gui {

namespace {

// The text is drawn twice: first a dark copy 1 px down and to the right as its shadow, then the
// light text over it.
void Shadowed(QPainter& p, const QRectF& r, int flags, const QString& text) {
    p.setPen(QColor(110, 70, 30));
    p.drawText(r.translated(1, 1), flags, text);
    p.setPen(QColor(255, 244, 190));
    p.drawText(r, flags, text);
}

void Paint_plaque(QPainter& p, const QRectF& r) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(120, 82, 44));
    g.setColorAt(1, QColor(70, 44, 22));
    p.setPen(QPen(colours::Brass, 1.5));
    p.setBrush(g);
    p.drawRoundedRect(r, 8, 8);
}

PictureButton* Ok_button(SkinnedDialog* d, Services& services) {
    auto* ok = new PictureButton(QStringLiteral("OK"), d);
    // The button is centred and its top is 56 px above the bottom edge, so the dialog's size must
    // be fixed before this is called.
    ok->setGeometry((d->width() - 100) / 2, d->height() - 56, 100, 34);
    QObject::connect(ok, &QAbstractButton::clicked, d, [d, &services] {
        services.Sound(106);
        d->accept();
    });
    ok->setFocus();
    return ok;
}

}  // namespace

// ---- credits ----

CreditsWindow::CreditsWindow(Services& services, QWidget* parent) : SkinnedDialog(parent, QStringLiteral("Credits"), 40) {
    setFixedSize(460, 470);
    Ok_button(this, services);
}

void CreditsWindow::keyPressEvent(QKeyEvent* ev) {
    if (ev->key() == Qt::Key_Escape || ev->key() == Qt::Key_Return || ev->key() == Qt::Key_Enter) accept();
    else SkinnedDialog::keyPressEvent(ev);
}

void CreditsWindow::paint_content(QPainter& p) {
    const QRectF plaque(26, 58, width() - 52, height() - 130);
    Paint_plaque(p, plaque);
    art::Emblem(p, QRectF(width() / 2.0 - 20, 68, 40, 46));
    static const std::pair<const char*, const char*> roles[] = {
        {"Game idea", "The Vellmark II team"},
        {"Gaming design", "The Vellmark II team"},
        {"Programming", "Engine, windows and tests by the team"},
        {"Illustrations", "Drawn in code, every one our own"},
        {"Graphics", "The city of Vellmark, board and tokens"},
        {"Translation", "English, by the team"},
        {"Quality check and testing", "Thousands of games played by the computer"},
    };
    // The seven roles start at y = 122 and take 37 px each, as a 17 px role line and a 16 px name
    // line. The last one ends at 344 + 33 = 377, inside the plaque, whose bottom is 58 + 340 =
    // 398, and above the OK button at 414.
    double y = 122;
    for (const auto& [role, who] : roles) {
        p.setFont(Serif(13.5, QFont::Bold));
        Shadowed(p, QRectF(plaque.left(), y, plaque.width(), 17), Qt::AlignCenter, QString::fromLatin1(role));
        p.setFont(Sans(11.5));
        Shadowed(p, QRectF(plaque.left(), y + 17, plaque.width(), 16), Qt::AlignCenter, QString::fromLatin1(who));
        y += 37;
    }
}

// ---- about ----

AboutWindow::AboutWindow(Services& services, bool sound_device, QWidget* parent)
    : SkinnedDialog(parent, QStringLiteral("About Vellmark II"), 40) {
    setFixedSize(440, 360);
    // "Version " + major + ".0" + minor.
    facts_ << QStringLiteral("Version %1.0%2").arg(VELLMARK_VERSION_MAJOR).arg(VELLMARK_VERSION_MINOR);
    facts_ << QStringLiteral("Processor: %1").arg(QSysInfo::currentCpuArchitecture());
    qint64 kb = 0;
    QFile mem(QStringLiteral("/proc/meminfo"));
    if (mem.open(QIODevice::ReadOnly)) {
        // The first line of /proc/meminfo, once simplified and split on spaces, holds the number
        // as its second word. If the file can't be read, or that line has fewer than two words,
        // the memory shows as 0 kB.
        const QList<QByteArray> parts = mem.readLine().simplified().split(' ');
        if (parts.size() >= 2) kb = parts[1].toLongLong();
    }
    // The English locale puts thousands separators into the number, so 16384000 appears as
    // "16,384,000".
    facts_ << QStringLiteral("Memory: %1 kB").arg(QLocale(QLocale::English).toString(kb));
    facts_ << QStringLiteral("Sound device: %1").arg(sound_device ? QStringLiteral("Yes") : QStringLiteral("No"));
    QScreen* screen = QGuiApplication::primaryScreen();
    const QSize size = screen ? screen->size() : QSize();
    facts_ << QStringLiteral("Screen: %1 x %2").arg(size.width()).arg(size.height());
    // With no primary screen the size is left empty and the depth is taken as 24.
    const int depth = screen ? screen->depth() : 24;
    facts_ << (depth >= 32 ? QStringLiteral("True color (32 bitar)")
                           : depth >= 16 ? QStringLiteral("High color (16 bitar)") : QString::number(1LL << depth));
    Ok_button(this, services);
}

void AboutWindow::keyPressEvent(QKeyEvent* ev) {
    if (ev->key() == Qt::Key_Escape || ev->key() == Qt::Key_Return || ev->key() == Qt::Key_Enter) accept();
    else SkinnedDialog::keyPressEvent(ev);
}

void AboutWindow::paint_content(QPainter& p) {
    art::Emblem(p, QRectF(36, 64, 64, 74));
    p.setFont(Serif(24, QFont::Bold));
    p.setPen(colours::Ink);
    p.drawText(QRectF(116, 62, width() - 140, 34), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Vellmark II"));
    p.setFont(Sans(12, QFont::Bold));
    // The first fact, the version, goes under the title; value(0) returns an empty string if there
    // are no facts.
    p.drawText(QRectF(116, 96, width() - 140, 20), Qt::AlignLeft | Qt::AlignVCenter, facts_.value(0));
    p.setFont(Sans(11.5));
    p.setPen(colours::InkSoft);
    p.drawText(QRectF(116, 116, width() - 140, 36), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               QStringLiteral("A game of economy in the city of Vellmark."));
    const QRectF box(36, 160, width() - 72, 120);
    p.setPen(QPen(QColor(170, 135, 70, 160), 1));
    p.setBrush(QColor(255, 255, 255, 90));
    p.drawRoundedRect(box, 6, 6);
    p.setPen(colours::Ink);
    p.setFont(Sans(12));
    // Each remaining fact takes a 21 px row from 8 px inside the box. The five after the version
    // fill 8 + 5 × 21 = 113 px of the box's 120.
    for (int i = 1; i < facts_.size(); ++i) p.drawText(QRectF(box.left() + 14, box.top() + 8 + (i - 1) * 21, box.width() - 28, 21), Qt::AlignLeft | Qt::AlignVCenter, facts_[i]);
}

}  // namespace vm::gui
