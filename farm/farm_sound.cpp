/*
 * Hands the name to the listener before checking for a game or bank, so even unplayable sounds are
 * reported.
 */
#include "farm/farm_sound.h"

#include "framework/banks.h"
#include "framework/game.h"

std::function<void(const std::string&)> FarmSoundListener;

void PlayFarmSound(const std::string& name) {
    if (FarmSoundListener) FarmSoundListener(name);
    if (!Game || !SoundBank) return;
    if (TGameSoundPtr sound = SoundBank->Find(name)) Game->Channels.PlayGameSound(sound, nullptr, 1.0f);
}
