// The help of the program run: F1 anywhere in the game, and the Help menu and
// the main menu's Help button, open the one help window or bring it to the
// front.
//
// F1 is caught for the whole application (an event filter on it), so it
// works on the board, the main menu, every desk and dialog, and while a modal
// dialog is open: the help window is then made a window of that dialog, so
// the dialog does not block it and it can be read, searched and scrolled
// while the dialog waits. When that dialog closes, the help goes back to the
// modal dialog beneath it, if any, or stands on its own again.
//
// The help window first opens beside the window it was called from, wholly
// inside the screen's available area (ui/placement.h), at the size the
// player last gave it (the settings store's section "Window"), else at a
// size that suits the screen.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

namespace vm {
class SettingsStore;
}

namespace vm::gui {

class HelpWindow;

class Help : public QObject {
public:
    // `folder` holds the pages (data/help beside the program, or installed);
    // `settings` (may be null) keeps the window's size between runs.
    explicit Help(QString folder, SettingsStore* settings = nullptr);

    static constexpr const char* WindowSection = "Window";
    static constexpr const char* SizeKey = "Help size";
    ~Help() override;
    Help(const Help&) = delete;
    Help& operator=(const Help&) = delete;

    // Opens the help window, or raises the open one, on `target` (a page,
    // "page.html#anchor"); where it was when empty.
    void Show(const QString& target = {});
    // Program end: the help window closes with the game.
    void Close();

    // The help window once it has been opened, else nullptr.
    HelpWindow* window() const;
    bool Is_help_window(const QWidget* w) const;

protected:
    bool eventFilter(QObject* watched, QEvent* ev) override;

private:
    // Makes the help window a window of the modal dialog open now (none: of nobody).
    void Follow_modal();
    // The new help window's size and place.
    void Place_new_window(HelpWindow* w, const QWidget* from) const;

    QString folder_;
    SettingsStore* settings_;
    QPointer<HelpWindow> window_;
    QPointer<QWidget> owner_;  // the modal dialog the help window belongs to
};

}  // namespace vm::gui
