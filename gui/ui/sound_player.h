// The sound player: the 26 sounds of the program's resources (numbers
// 101..126), preloaded once, played one at a time and asynchronously. Without
// a sound device it stays silent.
#pragma once

#include <QObject>
#include <array>
#include <vector>

class QSoundEffect;

namespace vm::gui {

inline constexpr int FirstSound = 101;
inline constexpr int SoundCount = 26;

// Resource name of sound 101..126 ("click" for 106); empty outside.
const char* Sound_name(int number);
// The sound numbers the windows play themselves.
inline constexpr int ClickSoundNumber = 106;
inline constexpr int CheerSoundNumber = 105;
inline constexpr int MessageSoundNumber = 117;
inline constexpr int StockSoundNumber = 121;

class SoundPlayer : public QObject {
public:
    // With `device` false nothing is loaded and nothing is played.
    explicit SoundPlayer(bool device, QObject* parent = nullptr);
    ~SoundPlayer() override;

    // Whether the system has an audio output.
    static bool Device_present();
    bool device() const { return device_; }

    // Stops the sound playing and starts sound `number`; a number outside
    // 101..126 or a sound that failed to load is silent.
    void Play(int number);
    // Stops whatever plays.
    void Stop();
    // The numbers asked for, in order (also without a device): for tests.
    const std::vector<int>& requested() const { return requested_; }

private:
    bool device_;
    std::array<QSoundEffect*, SoundCount> effects_{};
    QSoundEffect* playing_ = nullptr;
    std::vector<int> requested_;
};

}  // namespace vm::gui
