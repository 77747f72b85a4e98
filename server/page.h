// The Hall of Fame as a web page and as JSON.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "store.h"

namespace vm::hof {

// Text made safe inside HTML: & < > " ' as entities, control characters as
// their visible pictures (U+2400 + the code).
QString Html_escaped(const QString& text);
// "$123,456,789"
QString Fortune_text(qint64 fortune);

QByteArray Hall_page(const QList<StoredResult>& results, bool reachable);
// {"entries": [{"rank", "name", "fortune", "date", "verified"}...], "count": all results kept}
QByteArray Hall_json(const QList<StoredResult>& results, qint64 total);

}  // namespace vm::hof
