/*
 * Keeps string settings under "section/key" names in one QSettings object, either the per-user
 * native store under the program's organisation and application name or a given INI file. get and
 * set convert between std::string and QString, and sync writes pending changes.
 */
#include "app/qt_settings_store.h"

namespace vm::gui {

namespace {
// Joins the two parts with a slash, so ("view", "zoom") becomes "view/zoom", which QSettings
// treats as key "zoom" in group "view".
QString Key(const std::string& section, const std::string& key) {
    return QString::fromStdString(section) + QLatin1Char('/') + QString::fromStdString(key);
}
}  // namespace

QtSettingsStore::QtSettingsStore(const QString& ini_file)
    : settings_(ini_file.isEmpty() ? std::make_unique<QSettings>(QStringLiteral("Vellmark II"), QStringLiteral("Vellmark II"))
                                   : std::make_unique<QSettings>(ini_file, QSettings::IniFormat)) {}

std::optional<std::string> QtSettingsStore::get(const std::string& section, const std::string& key) const {
    const QVariant v = settings_->value(Key(section, key));
    // A missing key gives nullopt, which callers can tell apart from a stored empty string.
    if (!v.isValid()) return std::nullopt;
    return v.toString().toStdString();
}

void QtSettingsStore::set(const std::string& section, const std::string& key, const std::string& value) {
    settings_->setValue(Key(section, key), QString::fromStdString(value));
}

void QtSettingsStore::sync() { settings_->sync(); }

}  // namespace vm::gui
