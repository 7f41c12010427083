/*
 * Runs the game around one TGame object, which holds the paths, settings, current screen and audio
 * channels. SetSubPathWrapper has to come first, because the marker checks, Init and the settings
 * code build on its paths. In each frame MainLogicLoop runs LogicWrapper once per tick, which
 * polls input, moves the fade, swaps screens and runs the current screen's logic; ScreenDraw then
 * shows the result. Screen changes are only requested through DestinationTScreen and carried out
 * by ScreenChange. Ending is a request too: InstantExit makes the next tick return -1.
 */
#include "framework/game.h"

#include "framework/fatal_error.h"
#include "framework/ini_file.h"
#include "framework/logic_time.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/system.h"

#include <algorithm>
#include <cstdlib>

int ScreenWidth = 1024;
int ScreenHeight = 768;
TGame* Game = nullptr;
std::string TGame::DataPrefixOverride;

namespace {
constexpr const char* kGoodExitMarker = "goodexit.dat";
constexpr const char* kSettingsChangedMarker = "settingschanged.dat";

// Only an empty text gives the fallback. Text without a leading number reads as 0.
int ToInt(const std::string& s, int fallback) {
    if (s.empty()) return fallback;
    return std::atoi(s.c_str());
}
} // namespace

TGame::TGame() {
    Game = this;
}

TGame::~TGame() {
    // A newer object may have taken over the global pointer, which must then stay as it is.
    if (Game == this) Game = nullptr;
}

void TGame::SetSubPathWrapper(const std::string& path, int) {
    SubPath = plat::UserDataFolder() + path;
    // Later names are appended directly to SubPath, so it has to end in a slash.
    if (SubPath.empty() || SubPath.back() != '/') SubPath += '/';
    DataPrefix = DataPrefixOverride.empty() ? plat::ExecutableFolder() : DataPrefixOverride;
    if (!DataPrefix.empty() && DataPrefix.back() != '/') DataPrefix += '/';
    ImagePath = DataPrefix + "data/graphics/";
    SoundPath = DataPrefix + "data/sound/";
    MusicPath = DataPrefix + "data/music/";
    SpeechPath = DataPrefix + "data/speech/";
    TextPath = DataPrefix + "data/text/";
    ProfilePath = SubPath + "profiles/";
    SettingsFile = SubPath + "settings.ini";
    SetErrorLogFolder(SubPath);
}

// Two marker files carry news from one run to the next: one says the settings were changed, the
// other that the run ended well. This must run before Init, or ReadSettings would already have
// read the settings that are about to be replaced.
void TGame::CheckGoodExit() {
    const bool changed = plat::FileExists(MarkerPath(kSettingsChangedMarker));
    const bool goodExit = plat::FileExists(MarkerPath(kGoodExitMarker));
    if (changed && !goodExit) {
        // The last run crashed after a settings change: perhaps the change
        // made it crash, so the factory settings come back.
        plat::CopyFile(DataPrefix + "data/default.ini", SettingsFile);
    }
    if (changed) plat::DeleteFile(MarkerPath(kSettingsChangedMarker));
    // From here on a crash leaves no good-exit marker behind.
    plat::DeleteFile(MarkerPath(kGoodExitMarker));
}

void TGame::Init(int, int) {
    // The profiles folder and the settings file both lie inside this folder, so it is made first.
    if (!plat::CreateFolders(SubPath)) FatalError("Error: cannot create the folder " + SubPath);
    plat::CreatePrivateFolder(ProfilePath);
    if (!plat::FileExists(SettingsFile)) plat::CopyFile(DataPrefix + "data/default.ini", SettingsFile);
    ReadSettings();
    SoundDriver = plat::AudioInit() ? plat::AudioDriver() : "None";
}

// Builds the ini from the current values. ReadSettings loads the file into it, and IniUpdate saves
// it as it is.
TIniFile TGame::SettingsIni() const {
    TIniFile ini;
    ini.FileName = plat::StripExt(SettingsFile);
    for (const auto& [key, value] : CurrentSettings())
        ini.Add(key, value);
    return ini;
}

void TGame::ReadSettings() {
    TIniFile ini = SettingsIni();
    if (!ini.Load()) {
        // From here on IniUpdate does nothing, so the player's damaged file is not replaced by
        // defaults.
        settingsUnreadable_ = true;
        ReportProblem(ini.ReadProblem() +
                      ". The game plays with the default settings and leaves the file as it is.");
    }
    std::map<std::string, std::string> v;
    // When a name occurs twice, the later line wins.
    for (const TIniLine& line : ini)
        v[line.Name] = line.Value;
    auto get = [&](const char* key, int fallback) {
        auto it = v.find(key);
        return it == v.end() ? fallback : ToInt(it->second, fallback);
    };
    // A missing or empty entry keeps the present value, and numbers out of range are cut: 150
    // becomes 100 and -5 becomes 0.
    MusicVolume = std::clamp(get("MUSICVOLUME", MusicVolume), 0, 100);
    SoundVolume = std::clamp(get("SOUNDVOLUME", SoundVolume), 0, 100);
    SpeechVolume = std::clamp(get("SPEECHVOLUME", SpeechVolume), 0, 100);
    Music = get("MUSIC", Music) != 0;
    Sound = get("SOUND", Sound) != 0;
    Speech = get("SPEECH", Speech) != 0;
    FullScreen = get("FULLSCREEN", FullScreen) != 0;
    Fade = get("FADE", Fade) != 0;
    // Taken as text, so an empty name in the file does replace the current one.
    if (auto it = v.find("PROFILE NAME"); it != v.end()) ProfileName = it->second;
}

std::vector<std::pair<std::string, std::string>> TGame::CurrentSettings() const {
    return {{"MUSICVOLUME", std::to_string(MusicVolume)},
            {"SOUNDVOLUME", std::to_string(SoundVolume)},
            {"SPEECHVOLUME", std::to_string(SpeechVolume)},
            {"MUSIC", std::to_string(Music)},
            {"SOUND", std::to_string(Sound)},
            {"SPEECH", std::to_string(Speech)},
            {"FULLSCREEN", std::to_string(FullScreen)},
            {"FADE", std::to_string(Fade)},
            {"PROFILE NAME", ProfileName}};
}

void TGame::IniUpdate(int flag) {
    if (SettingsFile.empty() || settingsUnreadable_) return;
    // The marker goes first: should the program die during or after the save, the next
    // CheckGoodExit still knows that the settings were being changed.
    if (flag) plat::WriteFileAtomic(MarkerPath(kSettingsChangedMarker), std::string("1"));
    SettingsIni().Save();
}

void TGame::MakeGoodExit() {
    // Without a SubPath the marker would land in the working folder.
    if (SubPath.empty()) return;
    plat::WriteFileAtomic(MarkerPath(kGoodExitMarker), std::string("1"));
}

void TGame::ChannelsCreate(int n) {
    Channels.Create(n);
}

void TGame::SetEscapeSound(const std::string& name) {
    EscapeSoundName = name;
    // Dropping the cached sound makes the next EscapeSoundPlay look up the new name.
    EscapeSound = nullptr;
}

void TGame::EscapeSoundPlay() {
    // Sounds load after set-up, so the escape sound is looked up when first played.
    if (!EscapeSound && SoundBank && !EscapeSoundName.empty()) EscapeSound = SoundBank->Find(EscapeSoundName);
    if (EscapeSound) Channels.PlayGameSound(EscapeSound, nullptr, 1.0f);
}

// Uses FullScreen as it stands, so the settings have to be read before this is called.
void TGame::GraphicsCreate() {
    plat::GraphicsOptions o;
    o.width = ScreenWidth;
    o.height = ScreenHeight;
    o.fullScreen = FullScreen != 0;
    if (!plat::Graphics(o)) FatalError("Error: could not open the graphics window.");
    plat::ResetDrawState();
}

void TGame::ToggleFullScreen() {
    FullScreen = !FullScreen;
    // Before the window is open only the switch changes, and GraphicsCreate applies it later.
    if (plat::GraphicsOpen()) plat::SetFullScreen(FullScreen != 0);
}

// The handles are cleared along with the stop, so later volume and pause calls find no channel to
// act on.
void TGame::Kill() {
    plat::StopChannel(MusicChannel);
    MusicChannel = nullptr;
    plat::StopChannel(SpeechChannel);
    SpeechChannel = nullptr;
    EscapeSound = nullptr;
    Channels.StopAll();
    Channels.channels.clear();
}

int TGame::MainLogicLoop() {
    int result = 1;
    // Only -1 ends the frame's ticks early. A paused tick returns 0 and the rest still run, so the
    // keys that lift the pause go on being read.
    FixedRateLogic.RunFrame([&](float) {
        if (LogicWrapper() == -1) {
            result = -1;
            return false;
        }
        return true;
    });
    // Music fades follow the game time of the frame just run.
    UpdateMusic((float(FixedRateLogic.LastWholeTicks) + FixedRateLogic.LastFraction) * float(kMsPerTick));
    return result;
}

void TGame::DoPeekEvent() {
    plat::PollSystem();
    Mouse.UpdateCoords();
    if (plat::AppTerminate()) InstantExit = 1;
    const bool focused = plat::WindowHasFocus() && !plat::AppSuspended();
    // Only a change of focus acts here. Losing it raises SuspendedEvent, which the block below
    // turns into Suspended within the same call; regaining it lifts the suspension directly.
    if (focused != wasFocused_) {
        wasFocused_ = focused;
        if (!focused)
            SuspendedEvent = 1;
        else
            Suspended = 0;
    }
    // An event raised while the window has focus is used up without suspending the game.
    if (SuspendedEvent) {
        SuspendedEvent = 0;
        if (!wasFocused_) Suspended = 1;
    }
}

void TGame::ReadKeys() {
    // A name being typed may hold the pause key's letter.
    if (plat::KeyHit(PauseKey) && !plat::TextEntryOpen()) Paused = !Paused;
    // Alt is tested first because KeyHit consumes the hit: a plain Return must be left for the
    // screen.
    if ((plat::KeyDown(plat::vk::LAlt) || plat::KeyDown(plat::vk::RAlt)) && plat::KeyHit(plat::vk::Return))
        ToggleFullScreen();
    // With IgnoreEscapeKey set the hit is not queried, so it stays available to SpecificKeys
    // below.
    if (!IgnoreEscapeKey && KeyHitChecked(plat::vk::Escape)) {
        EscapeSoundPlay();
        if (CurrentTScreen) CurrentTScreen->SetEscDestination();
    }
    if (CurrentTScreen) CurrentTScreen->SpecificKeys();
}

int TGame::LogicWrapper() {
    Mouse.ClearMouseHit();
    Mouse.Manage();
    DoPeekEvent();
    ReadKeys();
    // Tested before the pause, so closing the window also ends a paused or suspended game.
    if (InstantExit) return -1;
    // Past this point nothing moves during a pause: neither the fade, nor a pending screen change,
    // nor the screen's logic.
    if (Paused || Suspended) return 0;
    GameFade.Manage();
    // A fade that forbids animation holds back the screen's logic. The fade-out of ChangeScreenTo
    // allows it, so the old screen keeps moving while it darkens.
    if (Fading() && !GameFade.AllowAnim) return 1;
    ScreenChange();
    if (CurrentTScreen) CurrentTScreen->Logic();
    // With fades off, a change asked for in Logic happens in the same tick instead of waiting for
    // the call above in the next one.
    if (!Fade) ScreenChange();
    return 1;
}

void TGame::ScreenChange() {
    if (!DestinationTScreen) return;
    if (Fading()) return;
    if (Fade && !GameFade.FadeOutFinished) return;
    TScreen* next = DestinationTScreen;
    // Cleared before Load and Start, so that a further change requested by either of them is kept.
    DestinationTScreen = nullptr;
    GameFade.FadeOutFinished = 0;
    if (CurrentTScreen) CurrentTScreen->Kill();
    next->Load();
    next->Start();
    // Set last: while the new screen loads and starts, CurrentTScreen still points to the old one,
    // which has already been killed.
    CurrentTScreen = next;
    // A screen that starts no fade-in is shown at once.
    if (!Fading()) GameFade.HoldBlack = 0;
}

// May be called again before the change has happened: the newer screen replaces the destination
// and the fade starts over from zero.
void TGame::ChangeScreenTo(TScreen* screen, int fadeMs) {
    DestinationTScreen = screen;
    if (!Fade) return;
    // A running fade would ignore the fade-out, and without one the change
    // never comes.
    if (GameFade.Active) GameFade.Finish();
    GameFade.Init(fadeMs, 1, nullptr, 1);
}

void TGame::ScreenDraw() {
    plat::ResetDrawState();
    if (CurrentTScreen) CurrentTScreen->Draw();
    plat::ResetDrawState();
    auto drawPaused = [&] {
        if (!Paused || !PausedImage || !PausedImage->image) return;
        plat::DrawImage(*PausedImage->image, float(ScreenWidth) / 2, float(ScreenHeight) / 2);
    };
    // Read once, so the paused picture is drawn in exactly one of two places: beneath the pointer
    // normally, or above the black overlay during a fade, where it would otherwise be hidden.
    const bool fading = GameFade.Opacity() > 0;
    if (!fading) drawPaused();
    // FadeMouse decides whether the pointer darkens with the screen or stays bright above the
    // overlay.
    if (FadeMouse) {
        Mouse.Draw();
        GameFade.Draw();
    } else {
        GameFade.Draw();
        plat::ResetDrawState();
        Mouse.Draw();
    }
    if (fading) {
        plat::ResetDrawState();
        drawPaused();
    }
    // Asked once, so the flip and the pacer work from the same answer.
    const bool vsync = plat::VsyncWaits();
    plat::Flip(vsync);
    plat::Delay(3);
    // The clock is read after the 3 ms sleep, so that time counts towards the frame and is not
    // added to the wait.
    plat::DelayMicros(FramePacer.DelayAfterFrame(plat::MicroSecs(), vsync));
}

int KeyHitChecked(int code) {
    return plat::KeyHit(code);
}

bool KeyDownChecked(int code) {
    return plat::KeyDown(code);
}

// --- Sound and music -------------------------------------------------------

void TGame::MusicSetVolume(int v, int save) {
    MusicVolume = std::clamp(v, 0, 100);
    // During a fade-out the channel is left alone, since the full volume would be heard as a jump.
    // UpdateMusic scales from the new MusicVolume in the next frame.
    if (MusicChannel && MusicFadeOutCounter <= 0)
        plat::SetChannelVolume(MusicChannel, float(MusicVolume) / 100.0f);
    if (save) IniUpdate(1);
}

// Only stores the level; channels that are already sounding are not touched here.
void TGame::SoundSetVolume(int v, int save) {
    SoundVolume = std::clamp(v, 0, 100);
    if (save) IniUpdate(1);
}

void TGame::SpeechSetVolume(int v, int save) {
    SpeechVolume = std::clamp(v, 0, 100);
    if (SpeechChannel) plat::SetChannelVolume(SpeechChannel, float(SpeechVolume) / 100.0f);
    if (save) IniUpdate(1);
}

void TGame::MusicOn() {
    Music = 1;
    if (MusicChannel) plat::ResumeChannel(MusicChannel);
}

void TGame::MusicOff() {
    Music = 0;
    // Paused rather than stopped, so MusicOn continues from the same place.
    if (MusicChannel) plat::PauseChannel(MusicChannel);
}

void TGame::SoundOn() {
    Sound = 1;
}
void TGame::SoundOff() {
    Sound = 0;
}

void TGame::SpeechOn() {
    Speech = 1;
    if (SpeechChannel) plat::ResumeChannel(SpeechChannel);
}

void TGame::SpeechOff() {
    if (SpeechChannel) plat::PauseChannel(SpeechChannel);
}

void TGame::SpeechPlay(const plat::SoundPtr& sound) {
    // Earlier speech is cut off even when the new sound is null or speech is switched off.
    SpeechStop();
    if (!sound || !Speech) return;
    SpeechChannel = plat::CueSound(sound);
    // Set between cueing and resuming, so nothing is heard at another volume.
    plat::SetChannelVolume(SpeechChannel, float(SpeechVolume) / 100.0f);
    plat::ResumeChannel(SpeechChannel);
}

void TGame::SpeechStop() {
    plat::StopChannel(SpeechChannel);
    SpeechChannel = nullptr;
}

void TGame::MusicStop() {
    plat::StopChannel(MusicChannel);
    MusicChannel = nullptr;
    MusicStopped = 1;
}

void TGame::MusicNone() {
    MusicFileName.clear();
    MusicName.clear();
}

void TGame::MusicFadeOutSet(int ms) {
    // At least 1 ms, because UpdateMusic divides by this length.
    MusicFadeOutLength = float(std::max(ms, 1));
    MusicFadeOutCounter = MusicFadeOutLength;
}

void TGame::UpdateMusic(float ms) {
    if (MusicFadeOutCounter > 0 && MusicChannel) {
        MusicFadeOutCounter = std::max(0.0f, MusicFadeOutCounter - ms);
        // After 250 ms of a 1000 ms fade the ratio is 0.75, so a MusicVolume of 25 plays at
        // 0.1875.
        const float r = MusicFadeOutCounter / MusicFadeOutLength;
        plat::SetChannelVolume(MusicChannel, float(MusicVolume) / 100.0f * r);
        if (MusicFadeOutCounter <= 0) {
            plat::StopChannel(MusicChannel);
            MusicChannel = plat::AllocChannel();
            MusicStopped = 1;
        }
    } else if (MusicFadeOutCounter > 0) {
        // With no channel there is nothing to fade, and a leftover counter would fade out the next
        // music to start.
        MusicFadeOutCounter = 0;
    }
    // Notices music that has run to its end by itself. Paused music is not playing either, so it
    // has to be told apart.
    if (MusicChannel && !MusicStopped && !MusicLooped && !plat::ChannelPlaying(MusicChannel) &&
        !plat::ChannelPaused(MusicChannel))
        MusicStopped = 1;
    plat::UpdateAudioStreams();
}

namespace {
// Works through Load alone: ScreenChange calls it once the fade is over, and the next LogicWrapper
// sees InstantExit and returns -1.
class TExitScreen : public TScreen {
public:
    void Load() override {
        name = "exit";
        if (Game) Game->InstantExit = 1;
    }
};
} // namespace

TScreen* ExitScreen() {
    // One shared instance, created on the first call; callers must not delete it.
    static TExitScreen screen;
    return &screen;
}
