/*
 * Keeps the one switch callback in a function-local static, built on first use, and forwards
 * screen changes to it.
 */
#include "core/campaign_hook.h"

#include <utility>

namespace {
TCampaignSwitch& Switch() {
    static TCampaignSwitch s;
    return s;
}
} // namespace

void SetCampaignSwitch(TCampaignSwitch switchTo) {
    Switch() = std::move(switchTo);
}

void ApplyCampaignScreenChange(const TScreenChange& change) {
    if (Switch()) Switch()(change);
}
