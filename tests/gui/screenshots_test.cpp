// `vellmark --screenshot DIR` run as a program, the way it is used: it must
// end by itself (nobody answers its windows), write every picture, and draw
// the same game each time (the game in play is played on a seeded source).
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The pictures a run writes.
const QStringList Pictures = {
    QStringLiteral("menu.png"),           QStringLiteral("players-dialog.png"),  QStringLiteral("game-type-dialog.png"),
    QStringLiteral("board-new-game.png"), QStringLiteral("board-in-play.png"),   QStringLiteral("board-large.png"),
    QStringLiteral("detail-bottom-left.png"), QStringLiteral("detail-top-right.png"), QStringLiteral("message-window.png"),
    QStringLiteral("dividend-dialog.png"), QStringLiteral("hall-of-fame.png"),   QStringLiteral("credits.png"),
    QStringLiteral("about.png"),          QStringLiteral("quit-dialog.png"),     QStringLiteral("menu-preferences.png"),
    QStringLiteral("screen-board.png"),   QStringLiteral("screen.png"),
};

// Longer than a run takes on a loaded machine; a run that waits for a person never ends.
constexpr int RunLimitMs = 90'000;

}  // namespace

class ScreenshotsTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;

    // Runs the screenshot mode into `folder`; empty when it ended well, else what went wrong.
    QString Run(const QString& folder) {
        QProcess run;
        run.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        run.setProcessEnvironment(env);
        run.start(QStringLiteral(VELLMARK_PROGRAM), {QStringLiteral("--screenshot"), folder});
        if (!run.waitForStarted()) return QStringLiteral("the program did not start");
        if (!run.waitForFinished(RunLimitMs)) {
            run.kill();
            run.waitForFinished();
            return QStringLiteral("the run did not end within %1 s (a window waited): %2")
                .arg(RunLimitMs / 1000)
                .arg(QString::fromLocal8Bit(run.readAll()));
        }
        const QString output = QString::fromLocal8Bit(run.readAll());
        if (run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0)
            return QStringLiteral("the run failed (exit %1): %2").arg(run.exitCode()).arg(output);
        if (!output.contains(QStringLiteral("%1 pictures written").arg(Pictures.size())))
            return QStringLiteral("unexpected report: ") + output;
        return {};
    }

private Q_SLOTS:
    void two_runs_end_by_themselves_and_draw_the_same_game() {
        const QString first = dir_.filePath(QStringLiteral("first")), second = dir_.filePath(QStringLiteral("second"));
        const QString failed_first = Run(first);
        QVERIFY2(failed_first.isEmpty(), qPrintable(failed_first));
        for (const QString& name : Pictures) {
            const QImage picture(QDir(first).filePath(name));
            QVERIFY2(!picture.isNull() && picture.width() > 50 && picture.height() > 20, qPrintable(name));
        }
        const QString failed_second = Run(second);
        QVERIFY2(failed_second.isEmpty(), qPrintable(failed_second));
        // The game in play, its panels, chart, log and ticker, is the same game.
        const QString in_play = QStringLiteral("board-in-play.png");
        QVERIFY(QImage(QDir(first).filePath(in_play)) == QImage(QDir(second).filePath(in_play)));
    }
};

QTEST_MAIN(ScreenshotsTest)
#include "screenshots_test.moc"
