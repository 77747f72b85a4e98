// A Table for tests: records everything the engine shows.
#pragma once

#include <string>
#include <vector>

#include "table.h"

namespace vm::testing {

class RecordingTable : public Table {
public:
    struct Message {
        std::string text, title;
    };
    std::vector<Message> messages;
    std::vector<DividendNotice> dividends;
    std::vector<IndicatorChange> indicator_changes;
    int pumps = 0, money_refreshes = 0, top_mover_refreshes = 0, market_refreshes = 0;

    void Pump_events() override { ++pumps; }
    void Show_message(const std::string& text, const std::string& title) override { messages.push_back({text, title}); }
    void Show_dividend(const DividendNotice& n) override { dividends.push_back(n); }
    void Show_player_money() override { ++money_refreshes; }
    void Show_top_movers() override { ++top_mover_refreshes; }
    void Show_indicator_change(const IndicatorChange& c) override { indicator_changes.push_back(c); }
    void Refresh_market_panel() override { ++market_refreshes; }

    // ---- further dialogs and waits: add new members above this line ----
};

}  // namespace vm::testing
