// Draws the application icon from its SVG at the usual sizes, at build time:
//   vellmark_icongen ICON.svg OUTDIR SIZE...   writes OUTDIR/SIZE/<name>.png
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    // Needs the SVG, the output folder and at least one size; usage errors exit with 2, read and
    // write errors with 1.
    if (argc < 4) {
        std::fprintf(stderr, "usage: vellmark_icongen ICON.svg OUTDIR SIZE...\n");
        return 2;
    }
    QSvgRenderer svg(QString::fromLocal8Bit(argv[1]));
    if (!svg.isValid()) {
        std::fprintf(stderr, "vellmark_icongen: cannot read %s\n", argv[1]);
        return 1;
    }
    // completeBaseName drops only the last suffix: app.icon.svg gives app.icon.png.
    const QString name = QFileInfo(QString::fromLocal8Bit(argv[1])).completeBaseName() + QStringLiteral(".png");
    for (int i = 3; i < argc; ++i) {
        bool ok = false;
        const int size = QString::fromLocal8Bit(argv[i]).toInt(&ok);
        // Each size must be a whole number from 8 to 1024; a bad one stops the run, and the sizes
        // before it stay written.
        if (!ok || size < 8 || size > 1024) {
            std::fprintf(stderr, "vellmark_icongen: bad size %s\n", argv[i]);
            return 2;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            svg.render(&p, QRectF(0, 0, size, size));
        }
        // For size 48 the picture goes to OUTDIR/48/<name>.png.
        const QString dir = QString::fromLocal8Bit(argv[2]) + QLatin1Char('/') + QString::number(size);
        if (!QDir().mkpath(dir) || !image.save(dir + QLatin1Char('/') + name)) {
            std::fprintf(stderr, "vellmark_icongen: cannot write %s\n", qPrintable(dir + QLatin1Char('/') + name));
            return 1;
        }
    }
    return 0;
}
