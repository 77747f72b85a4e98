// The file side of saved games (`frmFiles`): the open and save dialogs
// ("Vellmark II - Open game", "Vellmark II - Save game", "Saved games
// (*.sav)", starting in the folder "saved" beside the program) and the error
// boxes. Reading and writing the files is the engine's (state/saved_game.h).
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace vm::gui {

class Program;

class GameFiles {
public:
    explicit GameFiles(Program& program);

    // The file dialogs; tests put their own choosers here. An empty answer is a cancel.
    std::function<QString(QWidget* parent, const QString& folder)> choose_open;
    std::function<QString(QWidget* parent, const QString& folder)> choose_save;
    // The dialog choosing a journal to watch (Watch replay...).
    std::function<QString(QWidget* parent, const QString& folder)> choose_journal;
    // The error boxes ("Cannot save file: ..."); tests record them here.
    std::function<void(const QString& text)> show_error;

    enum class Outcome { Done, Cancelled, Failed };
    // Writes a titled game to GamePath; an untitled one goes through the save dialog.
    Outcome Save();
    // The save dialog, then the file.
    Outcome Save_as();
    // The open dialog, then the file. Done: the state holds the opened game.
    // Failed after the file was read: the state is a fresh reset (the message
    // has been shown). Failed before: the running game is untouched.
    Outcome Open(bool* state_replaced = nullptr);

    // The folder of saved games: "Vellmark II" in the player's documents
    // folder (made when missing).
    QString Saved_folder() const;

private:
    Outcome Write(const QString& path);
    Program& program_;
};

}  // namespace vm::gui
