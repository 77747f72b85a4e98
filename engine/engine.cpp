/*
 * Routes the rules' log lines and modal messages to the engine's message log and table.
 */
#include "engine.h"

namespace vm {

void Log_message(Engine& e, std::string_view text) {
    e.table->Pump_events();
    e.log.Log_message(text);
    e.table->Pump_events();
}

void Show_message(Engine& e, const std::string& text, const std::string& title) { e.table->Show_message(text, title); }

}  // namespace vm
