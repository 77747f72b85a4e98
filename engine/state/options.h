// Program options: sound, token movement and the message filters.
// Program-wide, not game state; read from and written to the settings store.
#pragma once

#include <cstdint>
#include <string>

namespace vm {

class SettingsStore;

struct Options {
    bool SoundOn = true;
    bool TokenSound = true;
    std::int16_t MoveSpeed = 2;  // 0 off, 1 slow, 2 medium, 3 fast
    bool DiceAnimation = true;
    bool TokenAsPointer = true;
    // Message when computer player ...
    bool MsgConstructed = false;
    bool MsgInvestedShares = true;
    bool MsgInvestedBonds = false;
    bool MsgLoaned = false;
    bool MsgSoldShares = true;
    bool MsgSoldBuildings = false;
    bool MsgSoldCompany = true;
    bool MsgSoldBonds = false;
    bool MsgTakenOver = true;
    // Message when ...
    bool MsgDividend = true;
    bool MsgSplit = false;
    bool MsgConstructionPrices = false;
    bool MsgSitePrices = false;
    bool MsgConsumerPrices = false;
};

// Section "Options" of the settings store; a missing or garbled value gives
// the default. `sound_device` false forces SoundOn off.
Options Read_options(const SettingsStore& store, bool sound_device = true);
void Write_options(SettingsStore& store, const Options& options);

}  // namespace vm
