// vellmark: the game of fortunes in the city of Vellmark, with its windows.
//
//   vellmark                  starts the game
//   vellmark --screenshot DIR grabs the windows to PNG files in DIR and ends
//   vellmark --quiet          starts without the start-up message boxes
//   vellmark --show-board     opens the board of a default game at once (measurements)
#include <QApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "app/program.h"
#include "tools/screenshots.h"

int main(int argc, char** argv) {
    QElapsedTimer started;
    started.start();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vellmark II"));
    QApplication::setOrganizationName(QStringLiteral("Vellmark II"));
    QApplication::setFont(QFont(QStringLiteral("Liberation Sans"), 10));

    QString screenshot_dir;
    bool quiet = false, show_board = false;
    const QStringList args = QCoreApplication::arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QStringLiteral("--screenshot") && i + 1 < args.size()) screenshot_dir = args[++i];
        else if (args[i] == QStringLiteral("--quiet")) quiet = true;
        else if (args[i] == QStringLiteral("--show-board")) show_board = true;
        else if (args[i] == QStringLiteral("--help") || args[i] == QStringLiteral("-h")) {
            std::printf("usage: vellmark [--screenshot DIR] [--quiet] [--show-board]\n");
            return 0;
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
        app.exec();
        return written > 0 ? 0 : 1;
    }
    if (show_board) vm::gui::Show_default_board(program);
    return app.exec();
}
