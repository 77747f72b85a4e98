// vellmark: the game of fortunes in the city of Vellmark, with its windows.
//
//   vellmark                  starts the game
//   vellmark --screenshot DIR grabs the windows to PNG files in DIR and ends
//   vellmark --quiet          starts without the start-up message boxes
//   vellmark --show-board     opens the board of a default game at once (measurements)
//   vellmark --help, --version
#include <QApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QTemporaryDir>
#include <QTimer>
#include <QIcon>
#include <clocale>
#include <cstdio>
#include <cstring>

#include "app/program.h"
#include "app/ui_scale.h"
#include "tools/screenshots.h"

namespace {

const char* const Usage =
    "usage: vellmark [--quiet] [--show-board] [--screenshot DIR]\n"
    "       vellmark --help | --version\n"
    "\n"
    "Vellmark II, a board game of economy: throw the dice round the city, buy\n"
    "sites and companies, build, and trade on the stock exchange.\n"
    "\n"
    "  --quiet            start without the start-up messages\n"
    "  --show-board       open the board of a default game at once\n"
    "  --screenshot DIR   play a short seeded game by itself, write pictures of\n"
    "                     the windows to DIR as PNG files, and end\n"
    "  --help             this text\n"
    "  --version          the version\n"
    "\n"
    "Press F1 in the game for its help.\n";

}  // namespace

int main(int argc, char** argv) {
    QElapsedTimer started;
    started.start();
    // Answered before any window system is needed, so they work on a console.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(Usage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Vellmark II %d.%d\n", VELLMARK_VERSION_MAJOR, VELLMARK_VERSION_MINOR);
            return 0;
        }
    }
    // On a screen larger than the game's 1024 × 768 every window is drawn larger.
    vm::gui::ScaledApplication app(argc, argv);
    // Qt takes the locale of the environment; numbers are read and written
    // with a point whatever it is (the game never depends on it).
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("Vellmark II"));
    QApplication::setOrganizationName(QStringLiteral("Vellmark II"));
    QApplication::setApplicationVersion(QStringLiteral("%1.%2").arg(VELLMARK_VERSION_MAJOR).arg(VELLMARK_VERSION_MINOR));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.vellmark.VellmarkII"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/ui/vellmark.svg")));
    QApplication::setFont(QFont(QStringLiteral("Liberation Sans"), 10));

    QString screenshot_dir;
    bool quiet = false, show_board = false;
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QStringLiteral("--screenshot") && i + 1 < args.size()) screenshot_dir = args[++i];
        else if (args[i] == QStringLiteral("--quiet")) quiet = true;
        else if (args[i] == QStringLiteral("--show-board")) show_board = true;
        else {
            std::fprintf(stderr, "vellmark: unknown argument %s\n%s", qPrintable(args[i]), Usage);
            return 2;
        }
    }

    vm::gui::Program::Config config;
    config.start_messages = screenshot_dir.isEmpty() && !quiet;
    // The pictures are taken on settings of their own, leaving the player's alone.
    QTemporaryDir scratch;
    if (!screenshot_dir.isEmpty()) {
        config.settings_file = scratch.filePath(QStringLiteral("settings.ini"));
        config.seed = vm::gui::ScreenshotSeed;  // the same pictures every run
    }
    vm::gui::Program program(config);
    program.Start();
    if (qEnvironmentVariableIsSet("VELLMARK_STARTUP_TIME"))
        std::fprintf(stderr, "vellmark: main menu after %lld ms\n", static_cast<long long>(started.elapsed()));

    if (!screenshot_dir.isEmpty()) {
        int written = 0;
        QTimer::singleShot(0, [&] {
            written = vm::gui::Take_screenshots(program, screenshot_dir);
            std::printf("vellmark: %d pictures written to %s\n", written, qPrintable(screenshot_dir));
            program.End_program();
        });
        app->exec();
        return written > 0 ? 0 : 1;
    }
    if (show_board) vm::gui::Show_default_board(program);
    return app->exec();
}
