// The start-up steps of the start window that mean something on this
// platform: the screen's size and colours with their messages, the first
// start, the sound device. The display mode is never switched and the font
// size needs no check: every window is drawn from design units and scales.
#pragma once

#include <QSize>
#include <QString>
#include <optional>

namespace vm {
class SettingsStore;
}

namespace vm::gui {

struct StartupFacts {
    int screen_width = 1024;
    int screen_height = 768;
    int colour_depth = 32;
    bool large_layout = true;  // width ≥ 1024 and height ≥ 768
    bool sound_device = false;
    bool first_start = false;
};

// Keys of the section "Options" the start-up uses.
inline constexpr const char* FirstStartKey = "Visa meddelande om typsnitt";
inline constexpr const char* DirectoryKey = "Katalog";

// The screen (or `screen` when given) and the sound device (or `sound_device`).
StartupFacts Read_facts(std::optional<QSize> screen, std::optional<bool> sound_device);

// The texts of the start-up's message boxes.
QString Low_resolution_text();
QString Few_colours_text();
QString No_sound_text();

// Runs the start-up against the settings store: at the first start writes
// "Katalog"; shows the low-resolution box (every start), the colours box and,
// at the first start, the no-sound box (when `messages`); marks the first
// start as over. Returns the facts with `first_start` filled in.
StartupFacts Start_up(SettingsStore& store, StartupFacts facts, const QString& program_dir, bool messages);

}  // namespace vm::gui
