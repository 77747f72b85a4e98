// The per-user settings store of the program: QSettings with the organisation
// and application "Vellmark II" (or an INI file of its own, for tests).
#pragma once

#include <QSettings>
#include <QString>
#include <memory>

#include "state/settings_store.h"

namespace vm::gui {

class QtSettingsStore : public SettingsStore {
public:
    // The user's store; with `ini_file` set, that file instead.
    explicit QtSettingsStore(const QString& ini_file = {});
    std::optional<std::string> get(const std::string& section, const std::string& key) const override;
    void set(const std::string& section, const std::string& key, const std::string& value) override;
    // Writes pending changes to the disk.
    void sync();
    QString file_name() const { return settings_->fileName(); }

private:
    std::unique_ptr<QSettings> settings_;
};

}  // namespace vm::gui
