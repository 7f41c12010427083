#pragma once
// The farm's sounds, played by name from the sound bank on a free channel at
// volume 1. Silent without a game or a bank; tests may listen to the names.
#include <functional>
#include <string>

void PlayFarmSound(const std::string& name);

// Called with every name PlayFarmSound is asked for; none by default.
extern std::function<void(const std::string&)> FarmSoundListener;
