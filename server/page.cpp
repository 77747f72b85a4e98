/*
 * Turns a list of stored results into a complete HTML page or into compact JSON, without touching
 * the database. Html_escaped and Fortune_text format single values that Hall_page places into
 * table rows, while Hall_json writes the same fields as numbers and strings. In both, a result's
 * rank is its position in the given list counting from 1, so callers pass the results already in
 * ranking order. The total in the JSON is supplied separately and need not equal the list's
 * length.
 */
#include "page.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace vm::hof {

// Works one UTF-16 unit at a time, so surrogate pairs pass through unchanged; the extra 16
// reserved units cover a few entities. Example: "a<b" becomes "a&lt;b" and a tab (0x09) becomes
// U+2409.
QString Html_escaped(const QString& text) {
    QString out;
    out.reserve(text.size() + 16);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
            case u'&': out += QStringLiteral("&amp;"); break;
            case u'<': out += QStringLiteral("&lt;"); break;
            case u'>': out += QStringLiteral("&gt;"); break;
            case u'"': out += QStringLiteral("&quot;"); break;
            case u'\'': out += QStringLiteral("&#39;"); break;
            default:
                if (u < 0x20) out += QChar(char16_t(0x2400 + u));
                else if (u == 0x7F) out += QChar(char16_t(0x2421));
                else if (u >= 0x80 && u < 0xA0) out += QChar(char16_t(0xFFFD));
                else out += c;
        }
    }
    return out;
}

// Groups the digits of the absolute value and puts the sign before the dollar sign, so -1000 gives
// "-$1,000".
QString Fortune_text(qint64 fortune) {
    QString digits = QString::number(fortune < 0 ? -fortune : fortune);
    // Commas are inserted from the right so earlier positions stay valid: "1234567" gets one at 4,
    // giving "1234,567", then at 1, giving "1,234,567"; the loop stops at 0, so "123456" never
    // gets a leading comma.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3) digits.insert(at, QLatin1Char(','));
    return (fortune < 0 ? QStringLiteral("-$") : QStringLiteral("$")) + digits;
}

// Builds one table row per result; the caller's `reachable` decides what an empty list means.
QByteArray Hall_page(const QList<StoredResult>& results, bool reachable) {
    QString rows;
    int rank = 0;
    for (const StoredResult& r : results) {
        ++rank;
        // The escaped name, fortune, date and mark go through one multi-argument arg() that fills
        // %3 to %6 in a single pass, so a name containing "%5" stays literal instead of being
        // replaced again.
        rows += QStringLiteral("<tr class=\"%1\"><td class=\"rank\">%2.</td><td class=\"name\">%3</td>"
                               "<td class=\"fortune\">%4</td><td class=\"date\">%5</td><td class=\"mark\">%6</td></tr>\n")
                    .arg(r.verified ? QStringLiteral("verified") : QStringLiteral("unverified"))
                    .arg(rank)
                    .arg(Html_escaped(r.name), Fortune_text(r.fortune),
                         r.received.toString(QStringLiteral("yyyy-MM-dd")),
                         r.verified ? QStringLiteral("&#10004; verified") : QStringLiteral("unverified"));
    }
    // `reachable` separates a hall that is really empty from one whose results could not be read,
    // so a database failure is not shown as "No results yet".
    if (results.isEmpty())
        rows = reachable ? QStringLiteral("<tr><td colspan=\"5\" class=\"empty\">No results yet. Win a one-hour contest "
                                          "game and be the first!</td></tr>\n")
                         : QStringLiteral("<tr><td colspan=\"5\" class=\"empty\">The results cannot be read just now.</td></tr>\n");
    // The CSS percentages such as 70% are followed by non-digits, so %1 is the only placeholder
    // arg() fills.
    const QString page = QStringLiteral(R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Vellmark II - Hall of Fame</title>
<style>
body { margin: 0; min-height: 100vh; background: radial-gradient(ellipse at top, #5a3a1e 0%, #2b190c 70%, #1d1108 100%);
       font-family: "Liberation Serif", "Times New Roman", serif; color: #ffff9d; }
main { max-width: 860px; margin: 0 auto; padding: 28px 18px 40px; }
.plaque { background: linear-gradient(#4e2e18, #341e10 55%, #22140b); border: 2px solid #8a6a2a; border-radius: 14px;
          box-shadow: 0 8px 30px rgba(0,0,0,.6), inset 0 0 0 6px rgba(201,162,74,.25); padding: 22px 26px 26px; }
h1 { margin: 0 0 4px; text-align: center; font-size: 40px; letter-spacing: 1px; color: #ffff9d;
     text-shadow: 2px 2px 0 #9b6c1e; }
p.sub { margin: 0 0 18px; text-align: center; color: #e8d08a; text-shadow: 1px 1px 0 #5b3c10; }
hr { border: 0; border-top: 1px solid rgba(201,162,74,.6); margin: 0 30px 14px; }
table { width: 100%; border-collapse: collapse; font-size: 19px; }
th { text-align: left; color: #c9a24a; font-weight: normal; font-size: 14px; text-transform: uppercase;
     letter-spacing: 2px; padding: 4px 8px; border-bottom: 1px solid rgba(201,162,74,.5); }
td { padding: 6px 8px; text-shadow: 1.5px 1.5px 0 #9b6c1e; border-bottom: 1px solid rgba(201,162,74,.15); }
td.rank { width: 3em; text-align: right; color: #e8d08a; }
td.fortune { text-align: right; font-weight: bold; white-space: nowrap; }
td.date { color: #e8d08a; white-space: nowrap; }
td.mark { font-size: 14px; white-space: nowrap; }
tr.verified td.mark { color: #b8f08a; text-shadow: none; }
tr.unverified td { opacity: .72; }
td.empty { text-align: center; padding: 24px; }
footer { text-align: center; margin-top: 16px; font-size: 13px; color: #c9a24a; }
</style>
</head>
<body>
<main>
<div class="plaque">
<h1>&#9733; Hall of Fame &#9733;</h1>
<p class="sub">The largest fortunes won in one-hour contest games of Vellmark II</p>
<hr>
<table>
<thead><tr><th></th><th>Name</th><th style="text-align:right">Fortune</th><th>Date</th><th></th></tr></thead>
<tbody>
%1</tbody>
</table>
</div>
<footer>Verified results were checked by playing the game's journal again.</footer>
</main>
</body>
</html>
)")
                             .arg(rows);
    // Encoded as UTF-8 to match the page's meta charset.
    return page.toUtf8();
}

// `total` is written as given, so "count" can exceed the number of entries listed.
QByteArray Hall_json(const QList<StoredResult>& results, qint64 total) {
    QJsonArray entries;
    int rank = 0;
    for (const StoredResult& r : results) {
        QJsonObject o;
        o.insert(QStringLiteral("rank"), ++rank);
        o.insert(QStringLiteral("name"), r.name);
        // Every fortune a game holds (at most 922,337,203,685,477) is exact as a double.
        o.insert(QStringLiteral("fortune"), double(r.fortune));
        o.insert(QStringLiteral("date"), r.received.toString(Qt::ISODate));
        o.insert(QStringLiteral("verified"), r.verified);
        entries.append(o);
    }
    QJsonObject root;
    root.insert(QStringLiteral("entries"), entries);
    // QJsonValue holds numbers as doubles; the conversion is written out so the range is visible
    // at this call.
    root.insert(QStringLiteral("count"), double(total));
    // Compact form: no indentation or newlines.
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

}  // namespace vm::hof
