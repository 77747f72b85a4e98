// Table: everything the engine shows or asks goes through this seam.
//
// The Qt front end implements it with windows (modal dialogs run nested event
// loops, so a call returns when the window is closed); the simulator drops or
// prints; tests record (tests/support/recording_table.h). No rule lives behind
// it: the engine computes every figure and text and hands it over finished.
#pragma once

#include <array>
#include <string>

#include "records/message_log.h"

namespace vm {

// The share-dividend dialog: its heading and one line per holder.
struct DividendNotice {
    std::string heading;              // Label2
    std::array<std::string, 5> lines;  // lblText(1..4); index 0 unused
};

// One change shown on the board's indicator panel of rates and indices.
struct IndicatorChange {
    std::string caption;  // "Cash interest", "Consumer price index", ...
    std::string change;   // "0.25", "-10" ...
    std::string level;    // "1.75", "110" ...
};

inline constexpr const char* MessageTitle = "...::: Message :::...";

class Table {
public:
    virtual ~Table() = default;

    // Lets pending window events run (the log and long waits call it).
    virtual void Pump_events() {}

    // The modal message window; returns when it is closed. An empty title
    // means the usual "...::: Message :::...".
    virtual void Show_message(const std::string& text, const std::string& title = {}) = 0;

    // The share-dividend dialog, modal.
    virtual void Show_dividend(const DividendNotice& notice) = 0;

    // Panels of the board window to bring up to date.
    virtual void Show_player_money() {}
    virtual void Show_top_movers() {}
    virtual void Show_indicator_change(const IndicatorChange&) {}
    virtual void Refresh_market_panel() {}

    // ---- further dialogs and waits: add new methods above this line ----
};

// A Table that shows nothing (the simulator's quiet mode).
class NullTable : public Table {
public:
    void Show_message(const std::string&, const std::string&) override {}
    void Show_dividend(const DividendNotice&) override {}
};

}  // namespace vm
