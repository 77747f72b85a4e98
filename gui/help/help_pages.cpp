/*
 * Reads every .html file in the help folder once, in name order, keeping each page's title, plain
 * text and the offset where its text starts below a heading that repeats the title, and reads
 * contents.txt as an indented table of contents. Search breaks a query into terms, builds one
 * pattern per term and one per neighbouring pair of terms, and scores each page by how often and
 * where they occur, weighting terms found on few pages more. It then keeps only the pages with the
 * strongest kind of match present and sorts them by score. Page_html serves a page's HTML with the
 * picture tags adjusted.
 */
#include "help/help_pages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextDocument>
#include <QUrl>
#include <algorithm>
#include <cmath>

namespace vm::gui {

namespace {

QString Read_text(const QString& path) {
    QFile f(path);
    // A file that cannot be opened reads as "", which Page_html takes as a missing page and the
    // constructor as an empty contents list.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

// Words a question is made of that say nothing about the game.
bool Little_word(const QString& w) {
    // Query_terms lowercases the words before they are looked up here, so only lowercase forms are
    // listed.
    static const QStringList words = {
        QStringLiteral("a"),    QStringLiteral("an"),   QStringLiteral("the"),   QStringLiteral("i"),
        QStringLiteral("do"),   QStringLiteral("does"), QStringLiteral("how"),   QStringLiteral("what"),
        QStringLiteral("when"), QStringLiteral("why"),  QStringLiteral("where"), QStringLiteral("which"),
        QStringLiteral("who"),  QStringLiteral("is"),   QStringLiteral("are"),   QStringLiteral("can"),
        QStringLiteral("to"),   QStringLiteral("of"),   QStringLiteral("in"),    QStringLiteral("on"),
        QStringLiteral("at"),   QStringLiteral("and"),  QStringLiteral("or"),    QStringLiteral("my"),
        QStringLiteral("me"),   QStringLiteral("you"),  QStringLiteral("it"),    QStringLiteral("for"),
        QStringLiteral("with"), QStringLiteral("be"),   QStringLiteral("get"),   QStringLiteral("about")};
    return words.contains(w);
}

constexpr auto Options = QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption;

int Count(const QRegularExpression& re, const QString& text, int limit) {
    int n = 0;
    // Stops at `limit`, so one word repeated all over a page cannot outweigh the other terms:
    // Search counts at most 12 hits per term and 6 per pair.
    for (auto it = re.globalMatch(text); it.hasNext() && n < limit; ++n) it.next();
    return n;
}

// The text around `at`, not before `floor` (where the page's own text starts below its heading).
QString Snippet(const QString& text, qsizetype at, qsizetype floor) {
    constexpr qsizetype Before = 70, After = 120;
    // Example with at = 200 and floor = 0: the window is 130..320, the start moves just past the
    // first blank after 130 and the end back to the last blank before 320, so no word is cut, and
    // "…" marks each side that was trimmed.
    qsizetype from = std::max<qsizetype>(floor, at - Before);
    qsizetype to = std::min<qsizetype>(text.size(), at + After);
    if (from > floor) {
        const qsizetype blank = text.indexOf(QLatin1Char(' '), from);
        if (blank >= 0 && blank < at) from = blank + 1;
    }
    if (to < text.size()) {
        const qsizetype blank = text.lastIndexOf(QLatin1Char(' '), to);
        if (blank > at) to = blank;
    }
    QString s = text.mid(from, to - from).simplified();
    if (from > floor) s.prepend(QStringLiteral("… "));
    if (to < text.size()) s.append(QStringLiteral(" …"));
    return s;
}

QString Attribute(const QString& tag, const QString& name) {
    // Takes a double-quoted, single-quoted or bare value and returns whichever of the three groups
    // took part in the match; "" when the attribute is absent.
    const QRegularExpression re(QStringLiteral("\\b%1\\s*=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s>]+))").arg(name), Options);
    const QRegularExpressionMatch m = re.match(tag);
    if (!m.hasMatch()) return {};
    for (int i = 1; i <= 3; ++i)
        if (m.capturedStart(i) >= 0) return m.captured(i);
    return {};
}

}  // namespace

QRegularExpression Help_pair_pattern(const QString& a, const QString& b) {
    const QString ea = QRegularExpression::escape(a), eb = QRegularExpression::escape(b);
    // Matches a word beginning with `a`, then at most two more words, then `b`, or `a` and `b` run
    // together. With "stock" and "market" it finds "stocks in the market" and "stockmarket"; `b`
    // needs no word end, so "markets" also counts.
    return QRegularExpression(QStringLiteral("\\b(?:%1\\w*(?:\\W+\\w+){0,2}?\\W+%2|%1%2)").arg(ea, eb), Options);
}

HelpPages::HelpPages(QString folder) : folder_(std::move(folder)) {
    const QDir dir(folder_);
    for (const QString& file : dir.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name)) {
        QTextDocument doc;
        doc.setHtml(Read_text(dir.filePath(file)));
        Page p;
        p.file = file;
        p.title = doc.metaInformation(QTextDocument::DocumentTitle).trimmed();
        if (p.title.isEmpty()) p.title = file;
        p.text = doc.toPlainText();
        // The page's heading repeats its title: the text around a hit is taken from below it.
        const qsizetype line_end = p.text.indexOf(QLatin1Char('\n'));
        // Only when the first line equals the title does the snippet start below it; otherwise
        // `body` keeps Page's default.
        if (line_end > 0 && p.text.left(line_end).trimmed() == p.title) p.body = line_end + 1;
        pages_.push_back(std::move(p));
    }
    const QString list = Read_text(dir.filePath(QStringLiteral("contents.txt")));
    // A line is leading spaces, a target and a caption; each two spaces of indent is one level, so
    // "    rules.html#dice Dice" is level 2. Blank lines and lines starting with # are skipped.
    static const QRegularExpression line_re(QStringLiteral("^( *)(\\S+)\\s+(.+)$"));
    for (const QString& line : list.split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty() || line.trimmed().startsWith(QLatin1Char('#'))) continue;
        const QRegularExpressionMatch m = line_re.match(line);
        if (!m.hasMatch()) continue;
        contents_.push_back({m.captured(2), m.captured(3).trimmed(), int(m.captured(1).size() / 2)});
    }
    // Without a usable contents list, every page becomes a top-level entry under its title, in
    // file-name order.
    if (contents_.empty())
        for (const Page& p : pages_) contents_.push_back({p.file, p.title, 0});
}

QStringList HelpPages::page_files() const {
    // Files in contents order with their anchors stripped and duplicates dropped, then any page
    // the contents never names, in file-name order.
    QStringList files;
    for (const HelpEntry& e : contents_) {
        const QString file = e.target.section(QLatin1Char('#'), 0, 0);
        if (!files.contains(file)) files.append(file);
    }
    for (const Page& p : pages_)
        if (!files.contains(p.file)) files.append(p.file);
    return files;
}

QString HelpPages::Title_of(const QString& page) const {
    for (const Page& p : pages_)
        if (p.file == page) return p.title;
    return {};
}

QStringList HelpPages::Query_terms(const QString& query) {
    static const QRegularExpression split(QStringLiteral("[^\\p{L}\\p{N}]+"));
    const QStringList words = query.toLower().split(split, Qt::SkipEmptyParts);
    QStringList terms;
    for (const QString& w : words)
        if (!Little_word(w)) terms.append(w);
    // When every word is a little word (say "how to"), the words themselves are kept, so the
    // search still has something to look for.
    return terms.isEmpty() ? words : terms;
}

QRegularExpression HelpPages::Word_pattern(const QString& term) const {
    QStringList forms{QRegularExpression::escape(term)};
    // For a term of six or more letters, each split leaving at least three letters on both sides
    // is tried: "insider" gives "ins ider" and "insi der". A split is added only if some page
    // holds it as two whole words. The finished pattern has a word boundary only in front, so
    // longer words that begin with the term also match.
    for (qsizetype cut = 3; term.size() >= 6 && cut + 3 <= term.size(); ++cut) {
        const QString form = QRegularExpression::escape(term.left(cut)) + QStringLiteral("\\s+") +
                             QRegularExpression::escape(term.mid(cut));
        const QRegularExpression two(QStringLiteral("\\b%1\\b").arg(form), Options);
        if (std::any_of(pages_.begin(), pages_.end(), [&](const Page& p) { return two.match(p.text).hasMatch(); }))
            forms.append(form);
    }
    return QRegularExpression(QStringLiteral("\\b(?:%1)").arg(forms.join(QLatin1Char('|'))), Options);
}

std::vector<HelpHit> HelpPages::Search(const QString& query) const {
    const QStringList terms = Query_terms(query);
    if (terms.isEmpty() || pages_.empty()) return {};
    std::vector<QRegularExpression> term_res;
    for (const QString& t : terms) term_res.push_back(Word_pattern(t));
    std::vector<QRegularExpression> pair_res;
    for (qsizetype i = 0; i + 1 < terms.size(); ++i) pair_res.push_back(Help_pair_pattern(terms[i], terms[i + 1]));

    // How many pages hold each term: a term found on few pages weighs more.
    std::vector<int> pages_with(std::size_t(terms.size()), 0);
    // A page counts toward a term when either its text or its title holds that term.
    for (const Page& p : pages_)
        for (std::size_t t = 0; t < term_res.size(); ++t)
            if (term_res[t].match(p.text).hasMatch() || term_res[t].match(p.title).hasMatch()) ++pages_with[t];
    const double n = double(pages_.size());

    struct Scored {
        HelpHit hit;
        bool all = false;    // holds every term
        bool pair = false;   // holds two terms side by side
        bool title = false;  // its title holds a term
    };
    std::vector<Scored> found;
    for (const Page& p : pages_) {
        double score = 0;
        int terms_found = 0;
        for (std::size_t t = 0; t < term_res.size(); ++t) {
            const int count = Count(term_res[t], p.text, 12);
            const bool in_title = term_res[t].match(p.title).hasMatch();
            if (count == 0 && !in_title) continue;
            ++terms_found;
            // With 20 pages, a term found on 3 of them weighs log(1 + 20/4) ≈ 1.79, and one found
            // on all 20 weighs log(1 + 20/21) ≈ 0.67. A title hit counts as six more occurrences.
            const double weight = std::log(1.0 + n / (1.0 + pages_with[t]));
            score += weight * (count + (in_title ? 6 : 0));
        }
        if (terms_found == 0) continue;
        Scored s;
        for (std::size_t t = 0; t < term_res.size(); ++t) s.title = s.title || term_res[t].match(p.title).hasMatch();
        for (const QRegularExpression& re : pair_res) {
            const int count = Count(re, p.text, 6);
            const bool in_title = re.match(p.title).hasMatch();
            s.pair = s.pair || count > 0 || in_title;
            // Each pair occurrence adds 4, and a pair in the title adds 12, on top of the term
            // scores.
            score += 4.0 * count + (in_title ? 12.0 : 0.0);
        }
        // The text around the first hit below the heading: two terms together, else any term.
        qsizetype at = -1;
        for (const QRegularExpression& re : pair_res) {
            // The search starts at `body`, so the repeated heading is never quoted.
            const QRegularExpressionMatch m = re.match(p.text, p.body);
            if (m.hasMatch() && (at < 0 || m.capturedStart() < at)) at = m.capturedStart();
        }
        if (at < 0)
            for (const QRegularExpression& re : term_res) {
                const QRegularExpressionMatch m = re.match(p.text, p.body);
                if (m.hasMatch() && (at < 0 || m.capturedStart() < at)) at = m.capturedStart();
            }
        s.hit.page = p.file;
        s.hit.title = p.title;
        s.hit.score = score;
        // With no hit below the heading, the snippet starts where the page's own text starts.
        s.hit.snippet = Snippet(p.text, at >= 0 ? at : p.body, p.body);
        s.all = terms_found == int(terms.size());
        found.push_back(std::move(s));
    }
    // The pages holding the words together (with those holding every word
    // and one in their title), when there are any; else those holding every
    // word; else every page holding one.
    const bool any_pair = std::any_of(found.begin(), found.end(), [](const Scored& s) { return s.pair; });
    const bool any_all = std::any_of(found.begin(), found.end(), [](const Scored& s) { return s.all; });
    std::vector<HelpHit> hits;
    for (Scored& s : found)
        if (any_pair ? s.pair || (s.all && s.title) : any_all ? s.all : true) hits.push_back(std::move(s.hit));
    // stable_sort keeps file-name order among pages with equal scores.
    std::stable_sort(hits.begin(), hits.end(), [](const HelpHit& a, const HelpHit& b) { return a.score > b.score; });
    return hits;
}

QString HelpPages::Page_html(const QString& page) const {
    const QDir dir(folder_);
    QString html = Read_text(dir.filePath(page));
    if (html.isEmpty()) {
        return QStringLiteral("<html><body><h1>Help</h1><p>This help page is missing: %1</p></body></html>")
            .arg(page.toHtmlEscaped());
    }
    static const QRegularExpression img(QStringLiteral("<img\\b[^>]*>"), Options);
    QString out;
    qsizetype last = 0;
    auto it = img.globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += html.mid(last, m.capturedStart() - last);
        last = m.capturedEnd();
        QString tag = m.captured();
        const QString src = Attribute(tag, QStringLiteral("src"));
        // `src` is resolved against the folder of the page itself, not against the help folder.
        const QString path = QDir::cleanPath(QFileInfo(dir.filePath(page)).dir().filePath(src));
        // Absolute URLs and pictures whose file exists pass through; a relative picture that is
        // missing becomes a note carrying its alt text, or else its file's base name.
        if (!src.isEmpty() && QUrl(src).isRelative() && !QFileInfo::exists(path)) {
            QString alt = Attribute(tag, QStringLiteral("alt"));
            if (alt.isEmpty()) alt = QFileInfo(src).completeBaseName();
            out += QStringLiteral("<span class=\"missing\">[The picture is not available here: %1]</span>").arg(alt.toHtmlEscaped());
            continue;
        }
        const QString width = Attribute(tag, QStringLiteral("width"));
        // The width is added to the source as "?w=", unless the source already has a query. Only a
        // src written in double quotes is rewritten; a single-quoted or bare src stays as it is.
        if (!src.isEmpty() && !width.isEmpty() && !src.contains(QLatin1Char('?')))
            tag.replace(QStringLiteral("\"") + src + QStringLiteral("\""),
                        QStringLiteral("\"%1?w=%2\"").arg(src, width));
        out += tag;
    }
    out += html.mid(last);
    return out;
}

}  // namespace vm::gui
