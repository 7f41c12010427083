/*
 * Runs the two windows that end a level, one for a finished round and one for a failed one. In
 * both, Show resets the state and takes over the farm state, Logic advances one tick, Draw paints
 * from the same fields, and Hide settles whatever is still uncounted before fading to another
 * screen. The finished round goes in sequence: logo animation, window drop, then the count of
 * payment, time bonus and total. The drop's offset is added to the height of each window part, so
 * they move as one piece. Both windows need GamePlay and its farmplay to exist.
 */
#include "level_ui/round_end_window.h"

#include "core/effect_handler.h"
#include "core/game_globals.h"
#include "core/image_catalogue.h"
#include "core/level_data.h"
#include "core/level_effects.h"
#include "core/morvane_game.h"
#include "core/save_data.h"
#include "core/screens.h"
#include "core/text_format.h"
#include "core/ui_helpers.h"
#include "core/ui_state.h"
#include "farm/barn.h"
#include "farm/farm_map.h"
#include "farm/farm_play.h"
#include "farm/game_play.h"
#include "farm/player.h"
#include "framework/game.h"
#include "level_ui/level_windows.h"
#include "platform/clock.h"
#include "platform/graphics.h"

#include <algorithm>

// Asked only when a level brought a new trophy. Left unset, or returning null, it makes Hide take
// the ordinary way back to the campaign.
std::function<TScreen*()> TrophyRoomThenNextScreen;

namespace {
constexpr int kCountUpSteps = 350; // a field counts in about this many ticks, or fewer when smaller
constexpr int kFinishedMessages = 5;

int Mode() {
    return CurrentSaveData ? CurrentSaveData->gameType : -1;
}

void DrawImage(const MVImagePtr& image, float x, float y) {
    if (image) image->Draw(x, y);
}

// The farmer leaves every pointer mode and forgets her queued clicks.
void FarmerStops() {
    TPlayer* player = GamePlay->farmplay->player.get();
    if (!player) return;
    player->TurnOffSowMode();
    player->TurnOffDeleteMode();
    player->TurnOffDigMode();
    player->TurnOffSpellPointer();
    if (player->queue) player->queue->Clear();
}

// The fade out of the level to the next screen.
void LeaveLevelFor(TScreen* destination) {
    if (Game && destination) Game->ChangeScreenTo(destination, DefaultFadeLength);
}

// The campaign index moves by advance before the fade starts: 1 after a finished round, 0 after a
// failed one, which leaves the index on the same entry.
void HandBackToCampaign(int advance) {
    GamePlay->gameState = TGamePlay::GameStateSetNextScreen;
    GamePlay->HasBeenSetToNextScreen = 0;
    if (TGameProgress* progress = CurrentGameProgress()) progress->ScreenListIndex += advance;
    LeaveLevelFor(GameScreenBase);
}

void DrawQuoted(const std::string& text, float x, float y, TBitmapFont* font, int centre) {
    if (font) DrawBitmapTextBlock("\"" + text + "\"", x, y, *font, 0, 0, centre);
}

// Takes the pointer by reference so that it is null afterwards. LogicScore reads that null as "no
// counting sound held".
void StopChannel(TGameChannel*& channel) {
    if (channel && Game) Game->Channels.StopGameChannel(channel);
    channel = nullptr;
}
} // namespace

// --- Round end window -------------------------------------------------------------------

TRoundEndWindow::TRoundEndWindow() : ParticleManager(CreateParticleManager(5000)) {}

void TRoundEndWindow::Init() {
    if (Menu) Menu->Clear();
    // The button name must match the one LogicMenu passes to Clicked, or the window closes by
    // Escape alone.
    Menu = CreateWindowMenu("continuesmall");
    Menu->SetX(452);
    Menu->SetY(500);
    gotNewTrophy = 0;
}

// Puts every counter and flag back to its start, since the same window object serves each level.
// In free mode it returns before touching anything, so the window never becomes active.
void TRoundEndWindow::Show(int loaded) {
    if (Mode() == GameModeFree) return;
    LoadedIntoEndWindow = loaded;
    FinishedMessage = GameText ? GameText->FindString("Round Finished Message Contents " +
                                                      std::to_string(plat::Rand(1, kFinishedMessages)))
                               : "";
    TFarmplay& farm = *GamePlay->farmplay;
    if (farm.map)
        for (const auto& [key, object] : farm.map->GetObjectList(objTypeBarn))
            if (auto barn = std::dynamic_pointer_cast<TBarn>(object)) barn->getPointsAnimation = nullptr;
    Active = 1;
    OpenLevelWindow(TFarmplay::farmStateAfterLevel);
    PlayWindowSound("rounddone");
    // Four phases: 0 brings the logo in (500), 1 holds it (2750), 2 fades it out (500) and 3 (150)
    // lets the window start to drop. The other methods test these phase numbers, so a phase added
    // or removed here shifts them all.
    ShowAnimation = TAnimation::Create(500);
    for (float ms : {2750.0f, 500.0f, 150.0f})
        ShowAnimation->AddPhase(ms);
    ShowAnimation->Start();
    HavePlayedStampSound = 0;
    checkedTrophies = 0;
    gotNewTrophy = 0;
    ParticleManager->ClearAll();
    // Works on a copy, so placing it at the screen centre leaves the shared EffectEnd as it was.
    EndParticleEffect = CopyEffect(EffectEnd, ParticleManager);
    EndParticleEffect->SetX(512);
    EndParticleEffect->SetY(384);
    ParticleManager->addeffect(EndParticleEffect);
    TimeBonus = farm.CalculateTimeBonus();
    // Used for the trophy check only. The payment shown in the window is the level data's
    // PaymentScore.
    TotalPayment = farm.CalculateTotalPayment();
    // -1 means no field has been started; LogicScore steps it to 0 for payment, 1 for time bonus
    // and 2 for total.
    FieldCounter = -1;
    ScoreAdder = 0;
    MoneyScore = TimeScore = TotalScore = 0;
    const TLevelData* data = CurrentLevelData();
    MoneyScoreAdd = data ? data->PaymentScore : 0;
    TimeScoreAdd = TimeBonus;
    TotalScoreAdd = MoneyScoreAdd + TimeScoreAdd;
    // The sums are the end values the count is clamped to. With a payment of 1200 and a bonus of
    // 300 they are 1200, 300 and 1500.
    MoneyScoreSum = MoneyScore + MoneyScoreAdd;
    TimeScoreSum = TimeScore + TimeScoreAdd;
    TotalScoreSum = TotalScore + TotalScoreAdd;
    if (CurrentSaveData) CurrentSaveData->hasUnsavedGameplay = 1;
    FarmerStops();
    // The drop is parked above its place and not started; LogicAnimation starts it in phase 3,
    // after the logo has faded.
    drop.doMenuFalling = 0;
    doScoreCounter = 0;
    drop.fallMenuY = -200;
    drop.fallStep = 0;
    StopChannel(PrintSoundChannel);
    TotalAnimation.reset();
}

// Runs at the end of the logo animation or from Hide, whichever comes first, and the flag keeps
// the second call from counting the level twice. Without save data the flag stays down, so a later
// call can still do the check.
void TRoundEndWindow::CheckTrophies() {
    if (checkedTrophies || !CurrentSaveData || !CurrentSaveData->trophies) return;
    checkedTrophies = 1;
    TTrophies& trophies = *CurrentSaveData->trophies;
    trophies.CheckForNewTrophiesAfterLevel(TotalPayment, LoadedIntoEndWindow);
    gotNewTrophy = trophies.checkNewTrophies;
}

void TRoundEndWindow::Logic() {
    // Everything stands still during a fade, including the one Hide starts.
    if (Game && Game->Fading()) return;
    LogicAnimation();
    LogicScore();
    LogicParticleEffect();
    LogicMenu();
    if (drop.doMenuFalling) LogicFalling();
    if (TPlayer* player = GamePlay->farmplay->player.get()) player->LogicFinishWandAnim();
}

void TRoundEndWindow::LogicFalling() {
    // The count waits for the drop to report its end. LogicScore has already run this tick, so
    // counting begins on the next one.
    if (drop.Logic(StartY)) doScoreCounter = 1;
}

void TRoundEndWindow::LogicAnimation() {
    if (TotalAnimation) {
        TotalAnimation->Manage();
        if (TotalAnimation->Finished) TotalAnimation.reset();
    }
    if (!ShowAnimation) return;
    ShowAnimation->Manage();
    // Phase 1 lasts many ticks, so the flag limits the stamp sound to one.
    if (ShowAnimation->CurrentPhase == 1 && !HavePlayedStampSound) {
        HavePlayedStampSound = 1;
        PlayWindowSound("stamp");
    }
    if (ShowAnimation->Finished) {
        // From here a null ShowAnimation means the logo is over; the menu and drawing code treat
        // it like phase 3.
        ShowAnimation.reset();
        CheckTrophies();
    } else if (ShowAnimation->CurrentPhase == 3 && ShowAnimation->GetRatio() < 0.8f && !drop.doMenuFalling &&
               drop.fallStep == 0) {
        // Reached once phase 3's ratio is under 0.8, and only while the drop is neither running
        // nor already stepped.
        drop.doMenuFalling = 1;
    }
}

void TRoundEndWindow::LogicParticleEffect() {
    // The end effect is told to stop as the logo fades, while the manager below goes on updating
    // the particles already out.
    if (ShowAnimation && ShowAnimation->CurrentPhase == 2 && EndParticleEffect &&
        EndParticleEffect->Emitting())
        EndParticleEffect->softkill();
    UpdateParticleManager(ParticleManager);
}

// Counts one field at a time. ScoreAdder is what the current field still has to gain, and 0 means
// the field is done: that tick gives it its star and sound, then moves on to the next field.
void TRoundEndWindow::LogicScore() {
    if (!doScoreCounter) return;
    if (TotalAnimation) {
        // Advanced twice a tick: each phase of the swell passes in half its length.
        TotalAnimation->Manage();
        if (TotalAnimation->Finished) TotalAnimation.reset();
    }
    if (!PrintSoundChannel && FieldCounter < 2) PrintSoundChannel = PlayWindowSound("statsscreen");
    // The total has been reached. Clearing the channel also makes this block run once, as it needs
    // a held channel.
    if (ScoreAdder == 0 && FieldCounter >= 2 && PrintSoundChannel) {
        StopChannel(PrintSoundChannel);
        PlayWindowSound("rounddone");
        TotalAnimation = TAnimation::Create(150);
        TotalAnimation->AddPhase(150);
        TotalAnimation->AddPhase(150);
        TotalAnimation->Start();
    }
    const float d = drop.Offset();
    // At -1 nothing has finished yet, so no star. A time bonus of 0 is passed over without star or
    // sound.
    if (ScoreAdder == 0 && FieldCounter >= 0 && FieldCounter <= 2 && !(FieldCounter == 1 && TimeBonus == 0)) {
        // These heights are those of the three text lines in DrawContents and must change with
        // them; the star sits 10 below, so 387 for the payment at offset 0.
        static constexpr float kStarY[] = {377, 402, 450};
        StarParticleEffect = CopyEffect(EffectStar, ParticleManager);
        StarParticleEffect->SetX(612);
        StarParticleEffect->SetY(kStarY[FieldCounter] + d + 10);
        ParticleManager->addeffect(StarParticleEffect);
        PlayWindowSound(FieldCounter == 2 ? "points2" : "points1");
    }
    if (ScoreAdder == 0) {
        // After the total the counter passes 2 and the adder stays 0, so nothing is counted or
        // starred again.
        ++FieldCounter;
        ScoreAdder = FieldCounter == 0   ? MoneyScoreAdd
                     : FieldCounter == 1 ? TimeScoreAdd
                     : FieldCounter == 2 ? TotalScoreAdd
                                         : 0;
    }
    if (ScoreAdder > 0) {
        int* shown[] = {&MoneyScore, &TimeScore, &TotalScore};
        const int adds[] = {MoneyScoreAdd, TimeScoreAdd, TotalScoreAdd};
        const int sums[] = {MoneyScoreSum, TimeScoreSum, TotalScoreSum};
        const int field = FieldCounter;
        // A payment of 1200 goes up by 1200 / 350 = 3 a tick and takes 400 ticks. A bonus of 300
        // divides to 0, is raised to 1 and takes 300; without that minimum it would never finish.
        const int step = std::max(1, adds[field] / kCountUpSteps);
        *shown[field] = std::max(0, *shown[field] + step);
        ScoreAdder -= step;
        if (*shown[field] >= sums[field]) {
            *shown[field] = sums[field];
            // The last step can overshoot: 1051 counted by 3 leaves the adder at -2. It has to be
            // exactly 0, or the next field would never start.
            ScoreAdder = 0;
        }
    }
}

void TRoundEndWindow::LogicMenu() {
    // While the logo is up, neither the button nor Escape can close the window.
    if (ShowAnimation && ShowAnimation->CurrentPhase <= 2) return;
    if (Menu) Menu->Manage(0, 0);
    ToolBarMenuOpensPauseMenu();
    if (!Active) return;
    // Set again each tick while active, so a change made elsewhere, such as another window
    // closing, does not hand the farm back early.
    GamePlay->farmplay->farmState = TFarmplay::farmStateAfterLevel;
    if (SharedState) SharedState->disableButtons = 1;
    if ((Menu && Menu->Clicked("continuesmall")) || EscapeHit()) {
        Hide();
        if (SharedState) SharedState->hasJustMadeSelection = 1;
    }
}

// Can be called in mid-count, so it first jumps to the final amounts. Trophies are checked before
// gotNewTrophy is read, because that flag decides which screen comes next.
void TRoundEndWindow::Hide() {
    GamePlay->effectHandler->ParticleManager->ClearAll();
    GamePlay->effectHandler->RemoveAllEffects();
    MoneyScore = MoneyScoreSum;
    TimeScore = TimeScoreSum;
    TotalScore = TotalScoreSum;
    // Past the last field with nothing left to add, so LogicScore could not restart the count, its
    // stars or its sound.
    FieldCounter = 3;
    ScoreAdder = 0;
    ParticleManager->ClearAll();
    StopChannel(PrintSoundChannel);
    // Closed before the logo ended, the level is still to be counted.
    CheckTrophies();
    Active = 0;
    CloseLevelWindow();
    if (TGameProgress* progress = CurrentGameProgress()) progress->hasShownLevelStartWindow = 0;
    TScreen* trophyRoom = gotNewTrophy && TrophyRoomThenNextScreen ? TrophyRoomThenNextScreen() : nullptr;
    gotNewTrophy = 0;
    if (trophyRoom) {
        if (Game) Game->MusicFadeOutSet(DefaultFadeLength);
        // This way leaves the campaign index and game state untouched; only the other branch
        // advances them.
        LeaveLevelFor(trophyRoom);
    } else {
        HandBackToCampaign(1);
    }
    if (MorvaneGame) MorvaneGame->SoundStop();
    drop.fallMenuY = -200;
    drop.fallStep = 0;
}

void TRoundEndWindow::Draw() {
    if (Game && Game->Fading()) return;
    DrawBackground();
    DrawContents();
    DrawMenu();
    DrawParticleEffect();
    // The logo comes last so that it lies over the particles and the window.
    DrawLogo();
}

void TRoundEndWindow::DrawBackground() {
    DrawImage(GameImages->backgroundPopup, 512, 384 + drop.Offset());
}

void TRoundEndWindow::DrawContents() {
    if (ShowAnimation && ShowAnimation->CurrentPhase <= 2) return;
    const float d = drop.Offset();
    plat::SetScale(0.65f, 1);
    DrawImage(GameImages->bonusLine, 512, 367 + d);
    DrawImage(GameImages->bonusLine, 512, 445 + d);
    plat::SetScale(1, 1);
    plat::SetColor(255, 255, 255);
    if (Font45)
        DrawBitmapTextLine(GameText->FindString("Round Finished Message"), 512, 210 + d, *Font45, 1, 0, 1);
    DialogTextColor.ApplyNoAlpha();
    DrawQuoted(FinishedMessage, 325, 270 + d, Font20.get(), 0);
    if (Font25) {
        const bool relaxed = Mode() == GameModeRelaxed;
        // Draws a label and, if shown, its amount in blue. The scale applies to the amount alone
        // and goes back to 1 for the next line.
        auto line = [&](const char* key, float y, int value, bool shown, float scale) {
            DialogTextColor.ApplyNoAlpha();
            DrawBitmapTextLine(GameText->FindString(key), 525, y + d, *Font25, 0, 1);
            if (!shown) return;
            plat::SetColor(0, 0, 255);
            plat::SetScale(scale, scale);
            DrawBitmapTextLine(FormatMoney(value), 540, y + d, *Font25);
            plat::SetScale(1, 1);
        };
        line("Round Finished Payment Field", 377, MoneyScore, true, 1);
        line("Round Finished Time Bonus Field", 402, TimeScore, !relaxed, 1);
        if (relaxed) {
            // Relaxed mode puts a picture where the time bonus would stand. White is set first
            // because the label left the dialog colour active.
            plat::SetColor(255, 255, 255);
            DrawImage(GameImages->infinite, 559, 418 + d);
        }
        // The total grows towards 1.2 times its size in phase 1 and shrinks back in phase 2; a
        // sine value of 0.5 gives 1.1. Phase 0 is a pause at normal size.
        float swell = 1;
        if (TotalAnimation && TotalAnimation->CurrentPhase == 1)
            swell = 1 + 0.2f * TotalAnimation->GetRatioInvSine();
        if (TotalAnimation && TotalAnimation->CurrentPhase == 2)
            swell = 1 + 0.2f * TotalAnimation->GetRatioSine();
        line("Round Finished Total Field", 450, TotalScore, true, swell);
    }
    plat::SetColor(255, 255, 255);
    DrawImage(GameImages->character1h, 655, 310 + d);
}

void TRoundEndWindow::DrawMenu() {
    if (!Menu || (ShowAnimation && ShowAnimation->CurrentPhase <= 2)) return;
    // Replaces the height given in Init on each draw, so the button travels with the dropping
    // window.
    Menu->SetY(512 + drop.Offset());
    Menu->Draw(0, 0);
}

void TRoundEndWindow::DrawParticleEffect() {
    DrawParticleManager(ParticleManager);
}

void TRoundEndWindow::DrawLogo() {
    if (!ShowAnimation || ShowAnimation->CurrentPhase > 2) return;
    // The current alpha and scale are kept and put back at the end, so the logo's fade does not
    // leak into later drawing.
    const float alpha = plat::GetAlpha();
    float sx = 1, sy = 1;
    plat::GetScale(sx, sy);
    if (ShowAnimation->CurrentPhase == 0) {
        plat::SetAlpha(ShowAnimation->GetRatioInv());
        // The logo shrinks as it appears: at ratio 0.5 it is drawn at 1.5 times its size. Phase 1
        // takes neither branch and draws it with the alpha and scale found on entry.
        const float s = 1 + ShowAnimation->GetRatio();
        plat::SetScale(s, s);
    } else if (ShowAnimation->CurrentPhase == 2) {
        plat::SetAlpha(ShowAnimation->GetRatio());
    }
    DrawImage(GameImages->roundEnd, 512, 384);
    plat::SetAlpha(alpha);
    plat::SetScale(sx, sy);
}

// --- Round failed window ------------------------------------------------------------------

void TRoundFailedWindow::Init() {
    if (Menu) Menu->Clear();
    Menu = CreateWindowMenu("continuesmall");
    Menu->SetX(452);
    Menu->SetY(450);
}

void TRoundFailedWindow::Show() {
    if (Mode() == GameModeFree) return;
    Active = 1;
    OpenLevelWindow(TFarmplay::farmStateFailedLevel);
    PlayWindowSound("roundfailed");
    ShowAnimation = TAnimation::Create(150);
    ShowAnimation->AddPhase(150);
    ShowAnimation->AddPhase(150);
    ShowAnimation->Start();
    countedFailure = 0;
    FarmerStops();
    drop.Restart();
}

// Called when the animation ends and again from Hide; the flag makes one showing count as one
// failure at most.
void TRoundFailedWindow::CountFailure() {
    if (countedFailure) return;
    countedFailure = 1;
    if (CurrentSaveData && CurrentSaveData->trophies) CurrentSaveData->trophies->FailedLevel();
}

void TRoundFailedWindow::Logic() {
    if (Game && Game->Fading()) return;
    LogicMenu();
    // The animation is managed only when the drop is not running, so the failure is normally
    // counted after the window has landed.
    if (drop.doMenuFalling)
        LogicFalling();
    else
        LogicAnimation();
}

void TRoundFailedWindow::LogicFalling() {
    drop.Logic(StartY);
}

void TRoundFailedWindow::LogicAnimation() {
    // Hide may have cleared it earlier in this same tick, since LogicMenu runs first.
    if (!ShowAnimation) return;
    ShowAnimation->Manage();
    if (ShowAnimation->Finished) {
        ShowAnimation.reset();
        CountFailure();
    }
}

// Unlike the round end window there is no logo to wait for: the button and Escape work from the
// first tick, even during the drop.
void TRoundFailedWindow::LogicMenu() {
    if (Menu) Menu->Manage(0, 0);
    ToolBarMenuOpensPauseMenu();
    if (!Active) return;
    GamePlay->farmplay->farmState = TFarmplay::farmStateFailedLevel;
    if (SharedState) SharedState->disableButtons = 1;
    if ((Menu && Menu->Clicked("continuesmall")) || EscapeHit()) {
        Hide();
        if (SharedState) SharedState->hasJustMadeSelection = 1;
    }
}

void TRoundFailedWindow::Hide() {
    // Closed before the failure was counted, it counts now.
    CountFailure();
    ShowAnimation.reset();
    Active = 0;
    CloseLevelWindow();
    if (TGameProgress* progress = CurrentGameProgress()) progress->hasShownLevelStartWindow = 0;
    // Advancing by 0 keeps the campaign on the level that was failed.
    HandBackToCampaign(0);
    if (MorvaneGame) MorvaneGame->SoundStop();
}

void TRoundFailedWindow::Draw() {
    if (Game && Game->Fading()) return;
    DrawBackground();
    DrawContents();
    DrawMenu();
}

void TRoundFailedWindow::DrawBackground() {
    // The same popup picture as the round end window, at 0.7 of its size. The scale goes back to 1
    // before the text is drawn.
    plat::SetScale(0.7f, 0.7f);
    DrawImage(GameImages->backgroundPopup, 512, 384 + drop.Offset());
    plat::SetScale(1, 1);
}

void TRoundFailedWindow::DrawContents() {
    const float d = drop.Offset();
    plat::SetColor(255, 255, 255);
    if (Font45)
        DrawBitmapTextLine(GameText->FindString("Round Failed Message"), 512, 265 + d, *Font45, 1, 0, 1);
    DialogTextColor.ApplyNoAlpha();
    DrawQuoted(GameText->FindString("Round Failed Message Contents"), 512, 351 + d, Font20.get(), 1);
    plat::SetColor(255, 255, 255);
}

void TRoundFailedWindow::DrawMenu() {
    if (!Menu) return;
    // The base height equals the one in Init, with the drop's offset added on each draw.
    Menu->SetY(450 + drop.Offset());
    Menu->Draw(0, 0);
}
