#pragma once
// The campaign's screen change knows every screen, so it lives at the top of
// the game; the farm reaches it through this hook, which start-up sets.
#include <functional>

using TCampaignSwitch = std::function<void(int index)>;
void SetCampaignSwitch(TCampaignSwitch switchTo);

// Switches the game to the entry at index of the campaign list for the current
// player; nothing before start-up has set the switch.
void SetNextCampaignScreen(int index);
