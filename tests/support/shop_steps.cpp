/*
 * Plays the shop and the campaign by sending clicks, keys and typed characters, then reads the
 * game's own globals to see what came of them. Buttons are looked up by name at the moment of use
 * and clicked at their current position, and TickUntil lets game time pass until an expected state
 * appears. The shop steps need an open shop, so OpenShop comes first, and PlaceBought needs an
 * object already in hand from a purchase. PlayOnToLevel is a loop that looks at the current screen
 * and windows afresh on each pass and gives the one input that fits.
 */
#include "support/shop_steps.h"

#include "core/screens.h"
#include "farm/farm_play.h"
#include "farm/game_play.h"
#include "farm/map_object.h"
#include "framework/game.h"
#include "frontend/bonus_game.h"
#include "frontend/bonus_game_screen.h"
#include "frontend/comic_strip_screen.h"
#include "frontend/map_screen.h"
#include "frontend/title_screen.h"
#include "frontend/trophy_room_screen.h"
#include "level_ui/game_gui.h"
#include "level_ui/level_messages.h"
#include "level_ui/shop.h"
#include "platform/input.h"
#include "support/screen_points.h"

#include <cstdio>
#include <cstdlib>
#include <strings.h>

namespace {

TFarmShop& Shop() {
    return GamePlay->FarmShop;
}

// Menus that do not exist yet are skipped, and the first menu with a match wins; null means none
// of them has the button.
TButtonPtr ShopButton(const std::string& name) {
    for (const TMenuPtr& m : {Shop().MenuCrops, Shop().MenuAnimals, Shop().MenuMakers, Shop().MenuPages})
        if (m)
            if (TButtonPtr b = m->FindButton(name)) return b;
    return nullptr;
}

// Ticks until done() holds, at most n; whether it held.
template <class F>
bool TickUntil(GameHarness& h, F done, int n) {
    // The condition is tested before each tick, so nothing runs when it already holds; the call
    // after the loop catches a state reached by the last tick.
    for (int i = 0; i < n && h.running; ++i) {
        if (done()) return true;
        h.Ticks(1);
    }
    return done();
}

// One pass of the main loop of ms game time, while no input is due.
void TickLong(GameHarness& h, int ms) {
    // The old pass length is put back so that later steps run at the harness's own pace.
    const int pass = h.msPerPass;
    h.msPerPass = ms;
    h.Ticks(1);
    h.msPerPass = pass;
}

// A pending screen change or a running fade means the current screen is not ready for input.
bool Settled() {
    return Game && !Game->DestinationTScreen && !Game->GameFade.Active;
}

bool ClickIfThere(GameHarness& h, const TMenuPtr& menu, const char* name) {
    TButtonPtr b = menu ? menu->FindButton(name) : nullptr;
    if (!b) return false;
    ClickButtonOf(h, *b);
    return true;
}

// A player's next input off the farm; false when there is none to give.
bool PassCampaignScreen(GameHarness& h) {
    TScreen* screen = Game->CurrentTScreen;
    if (screen == ComicStripScreen) {
        h.PressKey(plat::vk::Escape);
        return true;
    }
    if (screen == MapScreen) {
        h.PressKey(plat::vk::Return);
        return true;
    }
    if (screen == BonusGameScreen && BonusGameScreen->BonusGame) {
        // Its start message, then its score once counted, take an OK.
        const TBonusGame& round = *BonusGameScreen->BonusGame;
        // The phase is compared only once the time-over animation exists; before that the round is
        // still being played or showing its start message.
        const bool scored =
            round.TimeOverAnimation && round.TimeOverAnimation->CurrentPhase >= round.ScorePhase;
        if ((round.ShowStartMessage || scored) && ClickIfThere(h, round.Menu, "ok")) {
            h.Ticks(10);
            return true;
        }
        // False lets the caller pass time, which is what brings the score.
        return false;
    }
    if (screen == TrophyRoomScreen && TrophyRoomScreen->Menu) {
        if (!ClickIfThere(h, TrophyRoomScreen->Menu, "backtiny")) return false;
        h.Ticks(10);
        return true;
    }
    return false;
}

// Where the walk stands, for a trace.
std::string Situation() {
    if (!Game || !GamePlay) return "no game";
    const TScreen* s = Game->CurrentTScreen;
    const char* screen = s == GameScreenBase     ? "game"
                         : s == ComicStripScreen ? "comic"
                         : s == MapScreen        ? "map"
                         : s == BonusGameScreen  ? "bonus"
                         : s == TrophyRoomScreen ? "trophies"
                         : s == TitleScreenBase  ? "title"
                                                 : "other";
    const TFarmplay* farm = GamePlay->farmplay.get();
    const auto& message = LevelMessages ? LevelMessages->MessageWindow : nullptr;
    return std::string(screen) + " level " + GamePlay->beforeLevel.levelFileName + " state " +
           std::to_string(GamePlay->gameState) + " farm " + std::to_string(farm ? farm->farmState : -1) +
           " end " + std::to_string(GamePlay->RoundEndWindow.Active) + " start " +
           std::to_string(GamePlay->RoundStartWindow.Active) + " message " +
           std::to_string(message && message->Active);
}

} // namespace

void ClickButtonOf(GameHarness& h, const TButton& b) {
    const ScreenPoint p = ButtonPoint(b);
    h.Click(p.x, p.y);
}

void ClickMapObject(GameHarness& h, const TMapObject& o) {
    const ScreenPoint p = ObjectPoint(o);
    h.Click(p.x, p.y);
}

void TypeText(GameHarness& h, const std::string& text) {
    // Each byte is injected by itself, so the text must be ASCII: a longer UTF-8 character would
    // arrive in pieces.
    for (char c : text) {
        plat::InjectText(std::string(1, c));
        h.Ticks(1);
    }
    h.Ticks(1);
}

void NewRelaxedGame(GameHarness& h, const std::string& name) {
    TypeText(h, name);
    h.PressKey(plat::vk::Return);
    if (GameTitleScreen->showIntro) h.PressKey(plat::vk::Escape);
    // The menu has to come to rest first, because the click goes to the position the button has
    // when it is looked up. The 200 ticks below do the same for the mode window.
    h.Ticks(400);
    ClickButtonOf(h, *GameTitleScreen->Menu->FindButton("play"));
    h.Ticks(200);
    ClickButtonOf(h, *GameTitleScreen->btnRelaxed);
}

bool OpenShop(GameHarness& h) {
    TButtonPtr shop = GameGUI && GameGUI->MainMenu ? GameGUI->MainMenu->FindButton("shop") : nullptr;
    if (!shop) return false;
    ClickButtonOf(h, *shop);
    // Active alone is not enough: the cards are still moving in while changePageShowAnimation is
    // set.
    return TickUntil(
        h, [] { return Shop().Active && !Shop().changePageShowAnimation; }, 400);
}

bool ShopPage(GameHarness& h, const std::string& tab) {
    TButtonPtr b = Shop().Active ? ShopButton(tab) : nullptr;
    if (!b) return false;
    ClickButtonOf(h, *b);
    return TickUntil(
        h,
        [&] {
            // Case is ignored so that a tab matches CurrentPage however either is spelled.
            return strcasecmp(Shop().CurrentPage.c_str(), tab.c_str()) == 0 &&
                   !Shop().changePageShowAnimation;
        },
        400);
}

bool ShopBuy(GameHarness& h, const std::string& item) {
    TButtonPtr b = Shop().Active ? ShopButton(item) : nullptr;
    // True only says that an enabled button was clicked. Whether an object was really handed over
    // shows in PlaceBought, which refuses to start without one.
    if (!b || b->Disabled) return false;
    ClickButtonOf(h, *b);
    return true;
}

bool CloseShop(GameHarness& h) {
    TButtonPtr b = Shop().Active && Shop().Menu ? Shop().Menu->FindButton("shopclose") : nullptr;
    if (!b) return false;
    ClickButtonOf(h, *b);
    h.Ticks(2);
    return !Shop().Active;
}

bool PlaceBought(GameHarness& h, int x, int y) {
    TFarmplay& farm = *GamePlay->farmplay;
    if (farm.farmState != TFarmplay::farmStateMovingObjects || !farm.movedObject->objectReference)
        return false;
    // The pointer goes there first and two ticks pass, so the object has followed it before the
    // click.
    h.MoveMouse(x, y);
    h.Ticks(2);
    h.Click(x, y);
    h.Ticks(2);
    // Both signs must be gone, the moving state and the held reference; an object still in hand
    // counts as not placed.
    return farm.farmState != TFarmplay::farmStateMovingObjects && !farm.movedObject->objectReference;
}

bool WinWithCheat(GameHarness& h) {
    TypeText(h, "grumbelow");
    return TickUntil(
        h, [] { return GamePlay->RoundEndWindow.Active != 0; }, 50);
}

bool PlayOnToLevel(GameHarness& h, const std::string& level, int maxTicks) {
    int quiet = 0; // ticks the level has been played with no window open
    const bool trace = std::getenv("ZF_STEPS_TRACE") != nullptr;
    // maxTicks bounds the passes of this loop, not game ticks: a pass that answers a window runs
    // ten ticks after its key, and one that types the cheat runs many more.
    for (int i = 0; i < maxTicks && h.running; ++i) {
        if (trace && i % 500 == 0) std::fprintf(stderr, "%s\n", Situation().c_str());
        // This comes before any look at the screen, since a key sent during a fade would be lost.
        if (!Settled()) {
            TickLong(h, 20); // fades take no input
            continue;
        }
        if (Game->CurrentTScreen == TitleScreenBase) return false; // the campaign ended
        if (Game->CurrentTScreen != GameScreenBase) {
            if (PassCampaignScreen(h)) continue;
            // The bonus round's clock runs down with nothing to sell: in long passes.
            TickLong(h, Game->CurrentTScreen == BonusGameScreen ? 50 : 5);
            continue;
        }
        TGamePlay& play = *GamePlay;
        const auto& message = LevelMessages ? LevelMessages->MessageWindow : nullptr;
        if (play.RoundEndWindow.Active || play.RoundStartWindow.Active || play.RoundFailedWindow.Active) {
            // The windows take their keys once they have dropped in.
            h.PressKey(plat::vk::Return);
            h.Ticks(10);
        } else if (message && message->Active) {
            // A message without an "ok" button is answered with Return instead.
            if (!ClickIfThere(h, message->Menu, "ok")) h.PressKey(plat::vk::Return);
            h.Ticks(2);
        } else if (play.gameState != TGamePlay::GameStatePlaying || !play.farmplay ||
                   play.farmplay->farmState != TFarmplay::farmStatePlaying) {
            // The farm is between states with no window to answer, so only time can move it on.
            h.Ticks(1);
        } else if (play.beforeLevel.levelFileName != level) {
            // The result can be ignored: if the end window is not up yet, a later pass either
            // finds it or types the word again.
            WinWithCheat(h);
        } else if (++quiet >= 100) {
            // A while with nothing opening: the level is the player's.
            return true;
        } else {
            h.Ticks(1);
            continue;
        }
        // A window, a message, a state change or a cheat breaks the calm, so the count starts
        // over; the quiet branch skips this line with its continue.
        quiet = 0;
    }
    return false;
}
