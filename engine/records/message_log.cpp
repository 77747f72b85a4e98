#include "records/message_log.h"

#include <algorithm>

namespace vm {

void MessageLog::add(std::string_view text, Rgb colour) {
    if (text.empty()) return;
    line_breaks_ += static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    if (!runs_.empty() && runs_.back().colour == colour)
        runs_.back().text += text;
    else
        runs_.push_back(LogRun{std::string(text), colour});
    if (on_change) on_change();
}

void MessageLog::Log_message(std::string_view text) {
    current_colour_ = current_colour_ == LogBrown ? LogCream : LogBrown;
    std::string line(text);
    line += '\n';
    add(line, current_colour_);
}

void MessageLog::Append(std::string_view text, Rgb colour) { add(text, colour); }

void MessageLog::Clear() {
    runs_.clear();
    line_breaks_ = 0;
    if (on_change) on_change();
}

std::string MessageLog::text() const {
    std::string s;
    for (const auto& r : runs_) s += r.text;
    return s;
}

}  // namespace vm
