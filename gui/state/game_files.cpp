/*
 * Connects the game's file dialogs and error boxes to the engine's saving and opening. The
 * constructor fills the replaceable choosers and the error box with Qt dialogs. Save, Save_as and
 * Open call those, run the engine's Save_game or Open_game_file on the chosen path, and tell the
 * game journal what happened. Write is shared by Save and Save_as. Every failure goes through
 * show_error and returns Failed; an empty choice returns Cancelled.
 */
#include "state/game_files.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QStandardPaths>
#include <QUrl>

#include "app/game_journal.h"
#include "app/program.h"
#include "app/services.h"
#include "state/new_game.h"
#include "state/saved_game.h"

namespace vm::gui {

namespace {
// Passes the name as UTF-8 in a char8_t string, so names outside the local 8-bit encoding reach
// the file system unchanged.
std::filesystem::path Path_of(const QString& s) {
    const QByteArray utf8 = s.toUtf8();
    return std::filesystem::path(std::u8string(reinterpret_cast<const char8_t*>(utf8.constData()), std::size_t(utf8.size())));
}
}  // namespace

GameFiles::GameFiles(Program& program) : program_(program) {
    const QString filter = QStringLiteral("Saved games (*.sav *.SAV)");
    choose_open = [filter](QWidget* parent, const QString& folder) {
        return QFileDialog::getOpenFileName(parent, QStringLiteral("Vellmark II - Open game"), folder, filter);
    };
    choose_save = [filter](QWidget* parent, const QString& folder) {
        return QFileDialog::getSaveFileName(parent, QStringLiteral("Vellmark II - Save game"), folder, filter);
    };
    choose_journal = [this](QWidget* parent, const QString& folder) {
        // The saved games' journals lie beside them, the unsaved games' in the
        // journals folder: the dialog's side lists both folders.
        QFileDialog dialog(parent, QStringLiteral("Vellmark II - Watch replay"), folder, QStringLiteral("Journals (*.vmr)"));
        dialog.setFileMode(QFileDialog::ExistingFile);
        // Qt's own dialog is used so that the sidebar places added below take effect.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        QList<QUrl> places = dialog.sidebarUrls();
        for (const QString& place : {Saved_folder(), program_.journal().Folder()})
            if (const QUrl url = QUrl::fromLocalFile(place); !places.contains(url)) places.append(url);
        dialog.setSidebarUrls(places);
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().front()
                                                                                       : QString();
    };
    show_error = [this](const QString& text) { QMessageBox::critical(program_.Owner(), QStringLiteral("Vellmark II"), text); };
}

QString GameFiles::Saved_folder() const {
    // The player's documents folder, never the program's own (an installed
    // program's folder is not the player's to write in).
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // With no documents location the home folder takes its place; when the subfolder cannot be
    // made, that folder itself is returned.
    if (documents.isEmpty()) documents = QDir::homePath();
    QDir dir(documents);
    const QString name = QStringLiteral("Vellmark II");
    if (!dir.mkpath(name)) return documents;
    return dir.filePath(name);
}

GameFiles::Outcome GameFiles::Write(const QString& path) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const SaveResult result = Save_game(program_.engine(), Path_of(path));
    // The cursor is restored before any error box shows.
    QApplication::restoreOverrideCursor();
    if (!result) {
        show_error(QString::fromStdString(result.message));
        return Outcome::Failed;
    }
    // The game's journal follows it (NAME.vmr beside NAME.sav).
    program_.journal().Saved(QString::fromStdString(program_.engine().game.GamePath));
    return Outcome::Done;
}

GameFiles::Outcome GameFiles::Save() {
    const Game& g = program_.engine().game;
    if (g.GamePath == Untitled) return Save_as();
    return Write(QString::fromStdString(g.GamePath));
}

GameFiles::Outcome GameFiles::Save_as() {
    const QString chosen = choose_save(program_.Owner(), Saved_folder());
    // The sound plays after the dialog closes, on a cancel too.
    program_.services().Sound(106);
    if (chosen.isEmpty()) return Outcome::Cancelled;
    return Write(chosen);
}

GameFiles::Outcome GameFiles::Open(bool* state_replaced) {
    // Cleared first, so a cancel or a failure before reading reports false; a null pointer is
    // allowed.
    if (state_replaced) *state_replaced = false;
    const QString chosen = choose_open(program_.Owner(), Saved_folder());
    program_.services().Sound(106);
    if (chosen.isEmpty()) return Outcome::Cancelled;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const OpenResult result = Open_game_file(program_.engine(), Path_of(chosen));
    QApplication::restoreOverrideCursor();
    // A file that was read replaced the game, even when it proved damaged;
    // the journal of the game it replaced is written as it stood.
    const bool replaced = result.ok || program_.engine().game.GameType == 0;
    if (replaced) program_.journal().Abandon();
    if (state_replaced) *state_replaced = replaced;
    if (!result) {
        show_error(QString::fromStdString(result.message));
        return Outcome::Failed;
    }
    return Outcome::Done;
}

}  // namespace vm::gui
