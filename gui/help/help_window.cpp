/*
 * The help window: a band of Back, Forward and Contents buttons above a splitter with a search
 * field and a stack on the left and a text browser on the right. The stack shows either the
 * contents tree or the search results. Typing in the field runs HelpPages::Search and fills the
 * result list. Opening a result loads its page and then highlights the query's words; any other
 * change of page clears the highlights, selects the matching contents entry and retitles the
 * window. HelpBrowser serves our own pages through HelpPages::Page_html and scales every picture
 * that carries a "w" query to the room the view has, rewriting an "at" query after each page load
 * and each pause in resizing.
 */
#include "help/help_window.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QListWidget>
#include <QPainter>
#include <QScreen>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTextBlock>
#include <QTreeWidget>
#include <QUrlQuery>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/art.h"
#include "ui/picture_button.h"
#include "ui/style.h"

namespace vm::gui {

namespace {

// Height of the band painted at the top. The title label is made 16 px shorter to fit inside it,
// and paintEvent draws the band's gradient and its brass bottom line from this value.
constexpr int BandHeight = 58;
// Item data roles shared by the contents tree and the result list: PageRole holds a target such as
// "squares.html#court", and SnippetRole holds the text that HitDelegate draws under the title.
constexpr int PageRole = Qt::UserRole;
constexpr int SnippetRole = Qt::UserRole + 1;

// Only red, green and blue go into the CSS colour; any alpha in the colour is dropped.
QString Rgb(const QColor& c) { return QStringLiteral("rgb(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue()); }

// The multi-argument arg fills %1 to %7 in order: Ink, Brass, Brass again for the selection,
// BrassDark for the focus border, Parchment, BrassLight for the "found" label, and ParchmentDark
// for the scroll-bar track. The focused field's border grows to 2 px while its padding shrinks by
// 1 px, so the text does not shift.
QString Style_sheet() {
    return QStringLiteral(
               "QLineEdit { background: rgb(255,251,240); color: %1; border: 1px solid %2; border-radius: 5px;"
               "  padding: 4px 8px; font-family: 'Liberation Sans'; font-size: 14px;"
               "  selection-background-color: %3; selection-color: rgb(40,24,10); }"
               "QLineEdit:focus { border: 2px solid %4; padding: 3px 7px; }"
               "QTreeWidget, QListWidget { background: %5; color: %1; border: 1px solid %2; border-radius: 5px;"
               "  font-family: 'Liberation Sans'; font-size: 13px; outline: 0; }"
               "QTreeWidget::item { padding: 3px 2px; }"
               "QTreeWidget::item:selected, QListWidget::item:selected { background: %3; color: rgb(30,18,8); }"
               "QTreeWidget::item:hover, QListWidget::item:hover { background: rgb(240,224,180); }"
               "QTextBrowser { background: %5; border: 1px solid %2; border-radius: 5px; }"
               "QLabel#found { color: %6; font-family: 'Liberation Sans'; font-size: 12px; }"
               "QSplitter::handle { background: transparent; }"
               "QScrollBar:vertical { background: %7; width: 12px; margin: 0; border-radius: 6px; }"
               "QScrollBar::handle:vertical { background: %2; min-height: 30px; border-radius: 6px; }"
               "QScrollBar::add-line, QScrollBar::sub-line { height: 0; }"
               "QScrollBar:horizontal { background: %7; height: 12px; margin: 0; border-radius: 6px; }"
               "QScrollBar::handle:horizontal { background: %2; min-width: 30px; border-radius: 6px; }"
               "QToolTip { color: rgb(40,24,10); background: rgb(255,248,225); border: 1px solid %4; }")
        .arg(Rgb(colours::Ink), Rgb(colours::Brass), Rgb(colours::Brass), Rgb(colours::BrassDark), Rgb(colours::Parchment),
             Rgb(colours::BrassLight), Rgb(colours::ParchmentDark));
}

// A page found by the search: its title in bold and the text around the hit.
class HitDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The style draws the item panel with the text cleared, so selection and hover follow the
    // widget's style. The bold title (elided) and the wrapped snippet are then drawn by hand
    // inside an inset rectangle.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem o = option;
        initStyleOption(&o, index);
        o.text.clear();
        // The selection and hover background only; the texts are ours.
        QStyle* style = o.widget ? o.widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &o, p, o.widget);
        // The 8 px side insets and 5 px top and bottom insets match the 16 and 10 that sizeHint
        // adds.
        const QRect r = option.rect.adjusted(8, 5, -8, -5);
        p->save();
        p->setPen(colours::Mahogany);
        p->setFont(Title_font());
        const int title_h = QFontMetrics(Title_font()).height();
        p->drawText(QRect(r.left(), r.top(), r.width(), title_h), Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetrics(Title_font()).elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, r.width()));
        p->setPen(colours::InkSoft);
        p->setFont(Snippet_font());
        // The snippet starts 2 px below the title and is clipped to the rest of the rectangle,
        // which sizeHint caps at four lines.
        p->drawText(QRect(r.left(), r.top() + title_h + 2, r.width(), r.height() - title_h - 2),
                    Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, index.data(SnippetRole).toString());
        p->restore();
    }

    // The width is the row's width less 16 px, at least 80, or 240 before the view has given a
    // width. The height is 10 + title height + 2 + the wrapped snippet height, capped at four line
    // spacings. For example, a title of 17 px and a snippet of six 15 px lines give 10 + 17 + 2 +
    // 60 = 89.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const int w = std::max(80, option.rect.width() > 0 ? option.rect.width() - 16 : 240);
        const QRect text = QFontMetrics(Snippet_font())
                               .boundingRect(QRect(0, 0, w, 2000), Qt::TextWordWrap, index.data(SnippetRole).toString());
        return QSize(w + 16, 10 + QFontMetrics(Title_font()).height() + 2 + std::min(text.height(), 4 * QFontMetrics(Snippet_font()).lineSpacing()));
    }

private:
    static QFont Title_font() { return Sans(14, QFont::Bold); }
    static QFont Snippet_font() { return Sans(12); }
};

}  // namespace

// ---- the page view ----

HelpBrowser::HelpBrowser(const HelpPages& pages, QWidget* parent) : QTextBrowser(parent), pages_(pages) {
    // Links are followed inside the browser rather than handed to an outside program.
    setOpenExternalLinks(false);
    setOpenLinks(true);
    // Room subtracts this 18 px margin twice.
    document()->setDocumentMargin(18);
    // The pages' own style sheet (the text browser does not follow their <link>).
    QFile css(QDir(pages_.folder()).filePath(QStringLiteral("help.css")));
    // When help.css cannot be opened, the pages are shown with the browser's default look.
    if (css.open(QIODevice::ReadOnly)) document()->setDefaultStyleSheet(QString::fromUtf8(css.readAll()));
    // The single-shot timer is restarted by every resize, so Fit_pictures runs only once, 80 ms
    // after resizing pauses.
    fit_timer_ = new QTimer(this);
    fit_timer_->setSingleShot(true);
    fit_timer_->setInterval(80);
    QObject::connect(fit_timer_, &QTimer::timeout, this, [this] { Fit_pictures(); });
}

// Pictures are fitted right after each page loads, so the first drawing already uses the current
// width.
void HelpBrowser::doSetSource(const QUrl& name, QTextDocument::ResourceType type) {
    QTextBrowser::doSetSource(name, type);
    Fit_pictures();
}

void HelpBrowser::resizeEvent(QResizeEvent* ev) {
    QTextBrowser::resizeEvent(ev);
    fit_timer_->start();
}

// For a 700 px viewport the room is 700 − 36 − 42 = 622; it never goes below 160.
int HelpBrowser::Room() const {
    // The viewport less the document's margins and the pages' own side margins (help.css: 18 px each).
    constexpr int PageMargins = 2 * 18 + 6;
    return std::max(160, viewport()->width() - 2 * int(document()->documentMargin()) - PageMargins);
}

// Changes are collected first and applied afterwards, so the walk over the blocks and fragments is
// not disturbed by edits to the document.
void HelpBrowser::Fit_pictures() {
    // Each picture asks for its width ("w"); it is shown ("at") no wider than the page has room for.
    const int room = Room();
    struct Change {
        int position;
        QTextImageFormat format;
    };
    std::vector<Change> changes;
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.charFormat().isImageFormat()) continue;
            QTextImageFormat image = f.charFormat().toImageFormat();
            QUrl url(image.name());
            QUrlQuery query(url);
            const int asked = query.queryItemValue(QStringLiteral("w")).toInt();
            // A picture without a positive "w" keeps its own size and is never rewritten.
            if (asked <= 0) continue;
            // For example, w=900 with 622 px of room gives 622. A picture with w=400 stays at 400
            // however wide the window gets.
            const int shown = std::min(asked, room);
            const int at = query.hasQueryItem(QStringLiteral("at")) ? query.queryItemValue(QStringLiteral("at")).toInt() : asked;
            // When "at" is missing it counts as the asked width. A picture already at the shown
            // width is skipped, so repeated calls at the same room make no edits.
            if (at == shown && qRound(image.width()) == shown) continue;
            query.removeAllQueryItems(QStringLiteral("at"));
            query.addQueryItem(QStringLiteral("at"), QString::number(shown));
            url.setQuery(query);
            // The new "at" changes the picture's resource name, so the browser asks loadResource
            // for it again at the new width.
            image.setName(url.toString());
            image.setWidth(shown);
            image.clearProperty(QTextFormat::ImageHeight);  // the height follows the picture's shape
            changes.push_back({f.position(), image});
        }
    for (const Change& c : changes) {
        QTextCursor cursor(document());
        cursor.setPosition(c.position);
        // An image is a single character in the document, so this one-character selection covers
        // exactly that picture.
        cursor.setPosition(c.position + 1, QTextCursor::KeepAnchor);
        cursor.setCharFormat(c.format);
    }
}

// HTML files that lie in the pages' folder come from Page_html. Pictures are scaled to "at", or
// else to "w", and everything else goes to the base loader.
QVariant HelpBrowser::loadResource(int type, const QUrl& name) {
    if (!name.isLocalFile()) return QTextBrowser::loadResource(type, name);
    const QFileInfo file(name.toLocalFile());
    // The folders are compared rather than the paths, so an HTML file elsewhere is loaded as it
    // stands.
    const bool ours = QDir(file.absolutePath()) == QDir(pages_.folder());
    if (type == QTextDocument::HtmlResource && ours) return pages_.Page_html(file.fileName());
    if (type == QTextDocument::ImageResource) {
        QImage picture(file.absoluteFilePath());
        // A picture that cannot be read is left to the base loader.
        if (picture.isNull()) return QTextBrowser::loadResource(type, name);
        const QUrlQuery query(name);
        int width = query.queryItemValue(QStringLiteral("at")).toInt();
        if (width <= 0) width = query.queryItemValue(QStringLiteral("w")).toInt();
        if (width > 0) {
            // Drawn at the page's width in the screen's own pixels: smooth, and sharp at 200 %.
            const qreal ratio = devicePixelRatioF();
            // For example, at=622 on a screen with ratio 2 gives a 1244 px image that reports a
            // ratio of 2, so it still takes 622 px on the page.
            const int pixels = qRound(width * ratio);
            if (pixels != picture.width()) picture = picture.scaledToWidth(pixels, Qt::SmoothTransformation);
            picture.setDevicePixelRatio(ratio);
        }
        return picture;
    }
    return QTextBrowser::loadResource(type, name);
}

// Each term's words are highlighted and the count of highlights is returned. The view scrolls to
// the earliest neighbouring pair if one exists, otherwise to the earliest single word. An empty
// list clears all highlights and does not move the view.
int HelpBrowser::Mark(const QStringList& terms) {
    QList<QTextEdit::ExtraSelection> marks;
    QTextCharFormat look;
    look.setBackground(QColor(255, 208, 90));
    look.setForeground(QColor(40, 20, 0));
    QTextCursor first_word, first_pair;
    for (const QString& term : terms) {
        const QRegularExpression found = pages_.Word_pattern(term);
        // Word_pattern matches only the start of a word; the added \w* stretches the highlight
        // over the whole word, so "take" marks all of "takeover".
        const QRegularExpression word(found.pattern() + QStringLiteral("\\w*"), found.patternOptions());
        for (QTextCursor c = document()->find(word); !c.isNull(); c = document()->find(word, c)) {
            // An empty match would make find return the same place again, so the loop stops there.
            if (!c.hasSelection()) break;
            marks.append({c, look});
            if (first_word.isNull() || c.selectionStart() < first_word.selectionStart()) first_word = c;
        }
    }
    // Only neighbouring terms, in the order the query gives them, are tried as pairs, and only the
    // first place each pair occurs is considered.
    for (qsizetype i = 0; i + 1 < terms.size(); ++i) {
        const QTextCursor c = document()->find(Help_pair_pattern(terms[i], terms[i + 1]));
        if (!c.isNull() && (first_pair.isNull() || c.selectionStart() < first_pair.selectionStart())) first_pair = c;
    }
    setExtraSelections(marks);
    marked_ = int(marks.size());
    const QTextCursor& target = !first_pair.isNull() ? first_pair : first_word;
    if (!target.isNull()) {
        // Showing first the end and then the start of the match brings the whole match into view
        // with its start visible. This moves the text cursor.
        QTextCursor at(document());
        at.setPosition(target.selectionEnd());
        setTextCursor(at);
        ensureCursorVisible();
        at.setPosition(target.selectionStart());
        setTextCursor(at);
        ensureCursorVisible();
    }
    return marked_;
}

// ---- the window ----

HelpWindow::HelpWindow(const QString& folder, QWidget* parent) : QWidget(parent, Qt::Window), pages_(folder) {
    setWindowTitle(QString::fromLatin1(Title));
    setStyleSheet(Style_sheet());
    setMinimumSize(640, 420);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(12, 8, 12, 12);
    root->setSpacing(10);

    // The band: the title and the three picture buttons.
    auto* band = new QHBoxLayout;
    band->setSpacing(8);
    // The emblem is painted at x 14 and is 34 px wide, which this gap keeps clear of the title.
    band->addSpacing(44);  // the city's shield, painted in the band
    auto* title = new QLabel(QStringLiteral("Vellmark II  \u2014  Help"), this);
    title->setFont(Serif(24, QFont::Bold));
    title->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(Rgb(colours::BrassLight)));
    title->setFixedHeight(BandHeight - 16);
    band->addWidget(title);
    band->addStretch(1);
    // Every button is 34 px tall and is added after the stretch, so the three sit at the band's
    // right end in the order made.
    auto make_button = [this, band](const QString& caption, int width) {
        auto* b = new PictureButton(caption, this);
        b->set_font_px(14);
        b->setFixedSize(width, 34);
        band->addWidget(b);
        return b;
    };
    back_ = make_button(QStringLiteral("< Back"), 92);
    forward_ = make_button(QStringLiteral("Forward >"), 104);
    home_ = make_button(QStringLiteral("Contents"), 104);
    root->addLayout(band);

    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setChildrenCollapsible(false);
    split->setHandleWidth(10);

    auto* left = new QWidget(split);
    auto* left_box = new QVBoxLayout(left);
    left_box->setContentsMargins(0, 0, 0, 0);
    left_box->setSpacing(8);
    search_ = new QLineEdit(left);
    search_->setPlaceholderText(QString::fromLatin1(SearchPlaceholder));
    search_->setClearButtonEnabled(true);
    left_box->addWidget(search_);

    // Search switches this stack between the contents tree and the results page.
    left_ = new QStackedWidget(left);
    contents_ = new QTreeWidget(left_);
    contents_->setHeaderHidden(true);
    contents_->setColumnCount(1);
    contents_->setRootIsDecorated(true);
    contents_->setIndentation(16);
    QTreeWidgetItem* section = nullptr;
    for (const HelpEntry& entry : pages_.contents()) {
        // An entry deeper than 0 goes under the last section. One with no section before it
        // becomes a top-level item, and depths above 1 are treated as 1.
        auto* item = entry.depth > 0 && section ? new QTreeWidgetItem(section) : new QTreeWidgetItem(contents_);
        item->setText(0, entry.title);
        item->setData(0, PageRole, entry.target);
        if (entry.depth == 0) {
            section = item;
            item->setFont(0, Sans(13, QFont::DemiBold));
        }
    }
    contents_->expandAll();
    left_->addWidget(contents_);

    found_ = new QWidget(left_);
    auto* found_box = new QVBoxLayout(found_);
    found_box->setContentsMargins(0, 0, 0, 0);
    found_box->setSpacing(4);
    found_label_ = new QLabel(found_);
    found_label_->setObjectName(QStringLiteral("found"));
    found_box->addWidget(found_label_);
    results_ = new QListWidget(found_);
    results_->setItemDelegate(new HitDelegate(results_));
    results_->setWordWrap(true);
    // Rows take their differing heights from HitDelegate::sizeHint.
    results_->setUniformItemSizes(false);
    results_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    results_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    found_box->addWidget(results_, 1);
    left_->addWidget(found_);
    left_box->addWidget(left_, 1);

    browser_ = new HelpBrowser(pages_, split);
    split->addWidget(left);
    split->addWidget(browser_);
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    // The splitter starts at 280 and 700 px, and any extra width goes to the browser.
    split->setSizes({280, 700});
    root->addWidget(split, 1);

    // The search runs again on every change of the text, including clearing it.
    QObject::connect(search_, &QLineEdit::textChanged, this, [this](const QString& text) { Search(text); });
    QObject::connect(search_, &QLineEdit::returnPressed, this, [this] {
        // Enter opens the top result, but only while the results are shown and there are some.
        if (showing_results() && results_->count() > 0) Open_result(results_->item(0));
    });
    QObject::connect(results_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { Open_result(item); });
    QObject::connect(results_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { Open_result(item); });
    QObject::connect(contents_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { Open_entry(item); });
    QObject::connect(contents_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) { Open_entry(item); });
    QObject::connect(browser_, &QTextBrowser::sourceChanged, this, [this](const QUrl& url) { Page_changed(url); });
    // The buttons follow the browser's history, which is why both start disabled until there is
    // history.
    QObject::connect(browser_, &QTextBrowser::backwardAvailable, back_, &QWidget::setEnabled);
    QObject::connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QWidget::setEnabled);
    QObject::connect(back_, &QAbstractButton::clicked, browser_, &QTextBrowser::backward);
    QObject::connect(forward_, &QAbstractButton::clicked, browser_, &QTextBrowser::forward);
    // Clearing the field returns the left side to the contents tree through Search, before the
    // first page is opened.
    QObject::connect(home_, &QAbstractButton::clicked, this, [this] {
        search_->clear();
        Open();
    });
    back_->setEnabled(false);
    forward_->setEnabled(false);

    resize(1000, 760);  // the help (help.h) gives it the size and place that suit the screen
    Open();
}

// For example, "squares.html#court" becomes the file URL of squares.html in the folder with the
// fragment "court". Without a '#' the fragment is left empty.
QUrl HelpWindow::Url_of(const QString& target) const {
    const QString file = target.section(QLatin1Char('#'), 0, 0);
    QUrl url = QUrl::fromLocalFile(QDir(pages_.folder()).absoluteFilePath(file));
    const QString anchor = target.section(QLatin1Char('#'), 1);
    if (!anchor.isEmpty()) url.setFragment(anchor);
    return url;
}

void HelpWindow::Open(const QString& target) {
    QString t = target;
    // An empty target opens the first contents entry, or index.html when the contents list is
    // empty.
    if (t.isEmpty()) t = pages_.contents().empty() ? QStringLiteral("index.html") : pages_.contents().front().target;
    browser_->setSource(Url_of(t));
}

QString HelpWindow::current_page() const { return QFileInfo(browser_->source().toLocalFile()).fileName(); }

QString HelpWindow::current_target() const {
    const QString fragment = browser_->source().fragment();
    return fragment.isEmpty() ? current_page() : current_page() + QLatin1Char('#') + fragment;
}

bool HelpWindow::showing_results() const { return left_->currentWidget() == found_; }

// Blank or whitespace-only text shows the contents and clears the highlights. Any other text shows
// the results page, even when nothing is found, with a count or a "none" note above it.
void HelpWindow::Search(const QString& text) {
    results_->clear();
    if (text.trimmed().isEmpty()) {
        left_->setCurrentWidget(contents_);
        browser_->Mark({});
        return;
    }
    left_->setCurrentWidget(found_);
    const std::vector<HelpHit> hits = pages_.Search(text);
    for (const HelpHit& hit : hits) {
        auto* item = new QListWidgetItem(hit.title, results_);
        item->setData(PageRole, hit.page);
        item->setData(SnippetRole, hit.snippet);
        item->setToolTip(hit.snippet);
    }
    found_label_->setText(hits.empty()   ? QStringLiteral("No page holds these words.")
                          : hits.size() == 1 ? QStringLiteral("1 page found")
                                             : QStringLiteral("%1 pages found").arg(hits.size()));
}

void HelpWindow::Open_result(QListWidgetItem* item) {
    if (!item) return;
    // The terms are taken from the field at the moment of opening and kept with the window.
    marking_ = HelpPages::Query_terms(search_->text());
    browser_->setSource(Url_of(item->data(PageRole).toString()));
    browser_->Mark(marking_);
}

void HelpWindow::Open_entry(QTreeWidgetItem* item) {
    if (!item) return;
    browser_->setSource(Url_of(item->data(0, PageRole).toString()));
}

// The contents entry whose target equals the page with its anchor is selected. Failing that, the
// first entry naming the bare page is chosen, else the selection is cleared. For example,
// "squares.html#yard" with no such entry selects "squares.html".
void HelpWindow::Page_changed(const QUrl& url) {
    // A page opened by a link or the contents shows no marks; Open_result marks its own page after this.
    browser_->Mark({});
    const QString file = QFileInfo(url.toLocalFile()).fileName();
    const QString with_anchor = url.fragment().isEmpty() ? file : file + QLatin1Char('#') + url.fragment();
    QTreeWidgetItem* best = nullptr;
    for (QTreeWidgetItemIterator it(contents_); *it; ++it) {
        const QString target = (*it)->data(0, PageRole).toString();
        if (target == with_anchor) {
            best = *it;
            break;
        }
        if (!best && target == file) best = *it;
    }
    // The tree's signals are held back while its current item is set from code.
    const QSignalBlocker quiet(contents_);
    if (best) contents_->setCurrentItem(best);
    else contents_->clearSelection();
    const QString title = pages_.Title_of(file);
    // The window title becomes Title followed by " - " and the page's title, or Title alone when
    // the page has none.
    setWindowTitle(title.isEmpty() ? QString::fromLatin1(Title) : QString::fromLatin1(Title) + QStringLiteral(" - ") + title);
}

void HelpWindow::keyPressEvent(QKeyEvent* ev) {
    // The first Escape empties the search field; an Escape with an empty field closes the window.
    if (ev->key() == Qt::Key_Escape) {
        if (!search_->text().isEmpty()) search_->clear();
        else close();
        return;
    }
    if (ev->matches(QKeySequence::Back)) {
        browser_->backward();
        return;
    }
    if (ev->matches(QKeySequence::Forward)) {
        browser_->forward();
        return;
    }
    if (ev->matches(QKeySequence::Find)) {
        search_->setFocus();
        search_->selectAll();
        return;
    }
    QWidget::keyPressEvent(ev);
}

// Walnut shades to mahogany over the whole window. The band is painted over that with its own
// gradient and a 2 px brass line along its bottom, and the emblem sits in the gap left in the
// band's layout.
void HelpWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRectF all = rect();
    QLinearGradient wood(all.topLeft(), all.bottomLeft());
    wood.setColorAt(0, colours::Walnut);
    wood.setColorAt(1, colours::Mahogany);
    p.fillRect(all, wood);
    QRectF band(0, 0, width(), BandHeight);
    QLinearGradient g(band.topLeft(), band.bottomLeft());
    g.setColorAt(0, QColor(112, 72, 36));
    g.setColorAt(1, colours::Mahogany);
    p.fillRect(band, g);
    p.setPen(QPen(colours::Brass, 2));
    p.drawLine(QPointF(0, BandHeight - 1), QPointF(width(), BandHeight - 1));
    p.setRenderHint(QPainter::Antialiasing);
    art::Emblem(p, QRectF(14, 8, 34, 40));  // the city's shield before the title
}

}  // namespace vm::gui
