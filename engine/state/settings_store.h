// SettingsStore: the per-user key/value store of options and the local Hall
// of Fame. QSettings behind it in the game, a map in tests and the simulator.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>

namespace vm {

class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual std::optional<std::string> get(const std::string& section, const std::string& key) const = 0;
    virtual void set(const std::string& section, const std::string& key, const std::string& value) = 0;
};

class MapSettingsStore : public SettingsStore {
public:
    std::optional<std::string> get(const std::string& section, const std::string& key) const override {
        auto it = values_.find({section, key});
        if (it == values_.end()) return std::nullopt;
        return it->second;
    }
    void set(const std::string& section, const std::string& key, const std::string& value) override {
        values_[{section, key}] = value;
    }
    const std::map<std::pair<std::string, std::string>, std::string>& values() const { return values_; }

private:
    std::map<std::pair<std::string, std::string>, std::string> values_;
};

}  // namespace vm
