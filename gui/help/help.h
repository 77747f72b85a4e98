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
// F1 opens the page of the window it is pressed in (Set_help_page), else of
// the window that window belongs to; the help window itself stays on its page.
//
// The help window first opens beside the window it was called from, off the
// board's buttons, wholly inside the screen's available area
// (ui/placement.h), at the size the player last gave it (the settings
// store's section "Window"), else at a size that suits the screen.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;

namespace vm {
class SettingsStore;
}

namespace vm::gui {

class HelpWindow;

// The page F1 opens in window `w` and the windows it owns ("page.html" or
// "page.html#anchor").
void Set_help_page(QWidget* w, const char* page);
// The page of the window `w` lies in: its own, else its owner's; "" when none has one.
QString Help_page_of(const QWidget* w);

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
    // The rectangle on the screen of the buttons the help window should not
    // cover (the board's), empty when none.
    void Set_controls(std::function<QRect()> controls) { controls_ = std::move(controls); }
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
    std::function<QRect()> controls_;
};

}  // namespace vm::gui
