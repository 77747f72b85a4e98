/*
 * Maps sound numbers 101..126 to resource names and plays them through one preloaded QSoundEffect
 * per sound. The constructor loads the effects only when a device is present, Play keeps at most
 * one of them sounding by stopping the one before it, and every request is recorded so tests can
 * follow it without audio.
 */
#include "ui/sound_player.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace vm::gui {

namespace {
// Index i holds sound FirstSound + i, so "click" at index 5 is sound 106; the constructor builds
// each resource path from these names.
constexpr std::array<const char*, SoundCount> Names = {
    "baccarat", "vellmarkcard", "bonds", "carrace", "cher",    "click",    "court",    "cupdic11", "cupdic12",
    "cupdice1", "cupdice2",     "cupdice3", "cupdice4", "el",   "insider",  "luckcoin", "message",  "nopay",
    "pay",      "robbery",      "stock",  "swluck",   "token1", "token2",   "vacation", "water"};
}  // namespace

const char* Sound_name(int number) {
    // Only 101..126 pass: 100 and 127 both give the empty string.
    if (number < FirstSound || number >= FirstSound + SoundCount) return "";
    return Names[static_cast<std::size_t>(number - FirstSound)];
}

bool SoundPlayer::Device_present() { return !QMediaDevices::audioOutputs().isEmpty(); }

SoundPlayer::SoundPlayer(bool device, QObject* parent) : QObject(parent), device_(device) {
    if (!device_) return;
    for (int i = 0; i < SoundCount; ++i) {
        auto* effect = new QSoundEffect(this);
        effect->setSource(QUrl(QStringLiteral("qrc:/sounds/%1.wav").arg(QLatin1String(Names[static_cast<std::size_t>(i)]))));
        effect->setVolume(0.8f);
        effects_[static_cast<std::size_t>(i)] = effect;
    }
}

SoundPlayer::~SoundPlayer() { Stop(); }

void SoundPlayer::Play(int number) {
    // Recorded before any check, so the list also holds out-of-range numbers and calls made
    // without a device.
    requested_.push_back(number);
    if (!device_ || number < FirstSound || number >= FirstSound + SoundCount) return;
    QSoundEffect* effect = effects_[static_cast<std::size_t>(number - FirstSound)];
    // A slot stays null when no device was given; a sound whose loading failed stays silent.
    if (!effect || effect->status() == QSoundEffect::Error) return;
    if (playing_ && playing_ != effect) playing_->stop();
    // Replaying the same sound restarts it from its beginning.
    if (effect->isPlaying()) effect->stop();
    effect->play();
    playing_ = effect;
}

void SoundPlayer::Stop() {
    if (playing_) playing_->stop();
    playing_ = nullptr;
}

}  // namespace vm::gui
