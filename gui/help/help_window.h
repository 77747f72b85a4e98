// The game's help window: our own pages in a text browser, with the contents
// on the left, a search field over every page with its list of pages found,
// and the words searched for marked on the page opened from that list.
//
// One help window serves the whole program run (gui/help/help.h opens or
// raises it); it is not modal, so the game goes on beside it, and it can be
// used while a modal dialog of the game is open. Closing it hides it; the
// next F1 shows it again where it was.
#pragma once

#include <QStringList>
#include <QTextBrowser>
#include <QUrl>
#include <QWidget>

#include "help/help_pages.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QTimer;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace vm::gui {

class PictureButton;

// The page view: reads our pages through HelpPages (a note in place of a
// missing picture) and draws each picture smoothly at the width the page
// asks for, sharp on a high-density screen.
class HelpBrowser : public QTextBrowser {
public:
    HelpBrowser(const HelpPages& pages, QWidget* parent = nullptr);
    QVariant loadResource(int type, const QUrl& name) override;
    // Marks every word of the page that begins with one of `terms` and shows
    // the first place where they stand together (or the first word found).
    // Returns the number of words marked. An empty list removes the marks.
    int Mark(const QStringList& terms);
    int marked() const { return marked_; }
    // The width a picture may take on the page now.
    int Room() const;

protected:
    void doSetSource(const QUrl& name, QTextDocument::ResourceType type) override;
    void resizeEvent(QResizeEvent*) override;

private:
    // Shows every picture at the width its page asks for, or narrower when
    // the page has less room (then drawn anew at that width, never blurred).
    void Fit_pictures();

    const HelpPages& pages_;
    int marked_ = 0;
    QTimer* fit_timer_ = nullptr;
};

class HelpWindow : public QWidget {
public:
    static constexpr const char* Title = "Vellmark II - Help";
    static constexpr const char* SearchPlaceholder = "Search the help";

    explicit HelpWindow(const QString& folder, QWidget* parent = nullptr);

    // Shows `target` ("takeover.html", "squares.html#court"); the contents'
    // first page when empty.
    void Open(const QString& target = {});
    // The page shown (its file name, e.g. "takeover.html").
    QString current_page() const;
    // The page shown with the place on it opened last ("squares.html#court").
    QString current_target() const;

    const HelpPages& pages() const { return pages_; }
    QLineEdit* search_field() const { return search_; }
    QTreeWidget* contents() const { return contents_; }
    QListWidget* results() const { return results_; }
    HelpBrowser* browser() const { return browser_; }
    bool showing_results() const;
    PictureButton* back_button() const { return back_; }
    PictureButton* forward_button() const { return forward_; }
    PictureButton* contents_button() const { return home_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    void Search(const QString& text);
    void Open_result(QListWidgetItem* item);
    void Open_entry(QTreeWidgetItem* item);
    void Page_changed(const QUrl& url);
    QUrl Url_of(const QString& target) const;

    HelpPages pages_;
    QLineEdit* search_ = nullptr;
    QStackedWidget* left_ = nullptr;
    QTreeWidget* contents_ = nullptr;
    QWidget* found_ = nullptr;
    QLabel* found_label_ = nullptr;
    QListWidget* results_ = nullptr;
    HelpBrowser* browser_ = nullptr;
    PictureButton* back_ = nullptr;
    PictureButton* forward_ = nullptr;
    PictureButton* home_ = nullptr;
    QStringList marking_;  // the terms to mark on the page being opened from the results
};

}  // namespace vm::gui
