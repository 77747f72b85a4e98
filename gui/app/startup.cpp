/*
 * Reads the screen and sound device, then runs the first-start steps against the settings store,
 * warning about a small screen, few colours or a missing sound device. Read_facts fills
 * StartupFacts, taking a given size or device flag over what the system reports. Start_up reads
 * and writes only the "Options" section and marks the first start as over each time it runs,
 * whether or not any boxes are shown.
 */
#include "app/startup.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

#include "state/settings_store.h"
#include "ui/sound_player.h"

namespace vm::gui {

StartupFacts Read_facts(std::optional<QSize> screen, std::optional<bool> sound_device) {
    StartupFacts f;
    QScreen* s = QGuiApplication::primaryScreen();
    // With no size given and no primary screen, 1024×768 is assumed, which makes large_layout
    // true.
    const QSize size = screen ? *screen : (s ? s->size() : QSize(1024, 768));
    f.screen_width = size.width();
    f.screen_height = size.height();
    f.colour_depth = s ? s->depth() : 32;
    f.large_layout = f.screen_width >= 1024 && f.screen_height >= 768;
    f.sound_device = sound_device ? *sound_device : SoundPlayer::Device_present();
    return f;
}

QString Low_resolution_text() {
    return QStringLiteral(
        "The desktop's graphic mode is set for a lower graphical resolution than Vellmark requires. You have to "
        "change to the 1024x768 resolution (or 800x600). This is easily accomplished by:\r\n\r\n"
        "1. Opening the display settings of your desktop.\r\n"
        "2. Choosing a resolution of 1024x768 or more and confirming it.\r\n\r\n"
        "Of course, we assume that your screen and computer manages this resolution.");
}

QString Few_colours_text() {
    return QStringLiteral(
        "The desktop's graphic mode is set to show a less number of colors than Vellmark requires. We recommend you "
        "to increase the number of colors to 65,536 by choosing the graphic mode 'High Color/16 bits' or even "
        "better 'True Color/32 bits'.\r\n\r\n"
        "1. Open the display settings of your desktop.\r\n"
        "2. Choose a colour depth of 16 bits or more and confirm it.");
}

QString No_sound_text() {
    return QStringLiteral("Vellmark won't be able to play any sounds.\r\nDidn't find any sound card on this computer.");
}

StartupFacts Start_up(SettingsStore& store, StartupFacts facts, const QString& program_dir, bool messages) {
    const auto first = store.get("Options", FirstStartKey);
    // No stored value, or any value other than "True", counts as a first start.
    facts.first_start = !first || *first != "True";
    if (facts.first_start) store.set("Options", DirectoryKey, program_dir.toStdString());
    const QString title = QStringLiteral("Vellmark II");
    // The box shows at every start below 800×600: for example 800×599 shows it, while 800×600 does
    // not.
    if (messages && (facts.screen_width < 800 || facts.screen_height < 600))
        QMessageBox::critical(nullptr, title, Low_resolution_text());
    // Fewer than 30,000 colours: 2^depth.
    if (messages && facts.colour_depth > 0 && facts.colour_depth < 15) QMessageBox::critical(nullptr, title, Few_colours_text());
    // Unlike the other boxes, the no-sound warning appears only at the first start.
    if (messages && facts.first_start && !facts.sound_device) QMessageBox::warning(nullptr, title, No_sound_text());
    // Written after the boxes and even when messages is false, so the next call finds "True" and
    // is not a first start.
    store.set("Options", FirstStartKey, "True");
    return facts;
}

}  // namespace vm::gui
