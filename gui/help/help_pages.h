// The game's help pages: the folder of our own HTML pages (data/help, laid
// out beside the program or installed in share/vellmark/help), its contents
// list and a search over every page.
//
// contents.txt lists the contents, one entry a line: the page (with an
// optional #anchor), a tab, the title; two leading blanks per level of depth.
// Lines starting with '#' are remarks. The pictures of the real windows lie in
// pictures/ beside the pages; they are taken by the program's own screenshot
// run when the game is built, so a page may name a picture that a build could
// not take: the page then shows a note in its place.
#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <vector>

namespace vm::gui {

struct HelpEntry {
    QString target;  // "takeover.html" or "squares.html#court"
    QString title;
    int depth = 0;   // 0 a section, 1 an entry under the section before it
};

// One page that a search found.
struct HelpHit {
    QString page;     // file name, e.g. "takeover.html"
    QString title;    // the page's <title>
    QString snippet;  // the text around the first hit, plain
    double score = 0;
};

// Two terms side by side (at most two words between them), or written as one
// word ("take over" and "takeover").
QRegularExpression Help_pair_pattern(const QString& a, const QString& b);

class HelpPages {
public:
    explicit HelpPages(QString folder);

    const QString& folder() const { return folder_; }
    // False when the folder holds no pages at all.
    bool ok() const { return !pages_.empty(); }
    const std::vector<HelpEntry>& contents() const { return contents_; }
    // The file names of every page, in contents order first, then the rest.
    QStringList page_files() const;
    QString Title_of(const QString& page) const;

    // The pages that answer `query`, best first. The query's words are found
    // at the start of words of the page ("take" finds "takes" and "takeover"),
    // without regard to case; the little words ("how", "do", "a", ...) count
    // only when the query has nothing else. When some pages hold the words
    // side by side (or written as one word: "take over" and "takeover"), those
    // are listed with the pages holding every word and one in their title;
    // else the pages holding every word, else those holding any. Pages with
    // the words side by side and pages whose title holds them come first.
    std::vector<HelpHit> Search(const QString& query) const;

    // The words of a query that a search looks for (lower case, little words
    // dropped unless nothing else is left).
    static QStringList Query_terms(const QString& query);
    // What a search finds for one of those words: a word beginning with it,
    // and, for a word the pages write as two ("takeover": "take over"), the
    // two words.
    QRegularExpression Word_pattern(const QString& term) const;

    // The page's HTML as the help window shows it: every picture that is
    // missing from the folder is replaced by a note saying so, and every
    // picture with a width asks for itself at that width (so the window can
    // draw it smoothly scaled).
    QString Page_html(const QString& page) const;

private:
    struct Page {
        QString file;
        QString title;
        QString text;          // the plain text, for the search
        qsizetype body = 0;    // where the text after the page's heading starts
    };

    QString folder_;
    std::vector<HelpEntry> contents_;
    std::vector<Page> pages_;
};

}  // namespace vm::gui
