#pragma once
// The campaign's screen change knows every screen, so it lives at the top of
// the game; the screen list reaches it through this hook, which start-up sets.
#include <functional>

struct TScreenChange;

using TCampaignSwitch = std::function<void(const TScreenChange& change)>;
void SetCampaignSwitch(TCampaignSwitch switchTo);

// Carries out the screen list's decision; nothing before start-up has set the
// switch.
void ApplyCampaignScreenChange(const TScreenChange& change);
