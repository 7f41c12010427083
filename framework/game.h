#pragma once
// The framework's game object: data paths, settings, sound channels, music,
// the fixed-rate main loop, screens and fades, pause and suspension.
#include "framework/fixed_rate_logic.h"
#include "framework/frame_pacer.h"
#include "framework/game_fade.h"
#include "framework/ini_file.h"
#include "framework/mouse_pointer.h"
#include "framework/screen.h"
#include "framework/sound_channels.h"
#include "platform/audio.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

extern int ScreenWidth;
extern int ScreenHeight;

// Milliseconds of the default screen fade.
constexpr int DefaultFadeLength = 500;

class TGame {
public:
    TGame();
    virtual ~TGame();

    // --- Set-up -------------------------------------------------------------
    // The shared data sub-folder below the user's data folder and the default
    // data paths: DataPrefix is the executable's folder (or the override).
    void SetSubPathWrapper(const std::string& path, int flag);
    // After a crash that followed a settings change, the factory settings
    // come back. Also arms the markers for this run.
    void CheckGoodExit();
    // Creates the shared data folder, reads the settings ini (copying the
    // factory one on first run) and selects the sound driver.
    void Init(int a = 0, int b = 0);
    void ChannelsCreate(int n);
    void SetEscapeSound(const std::string& name);
    void EscapeSoundPlay();
    // Opens the window (or full screen). Fatal when no window can be made.
    void GraphicsCreate();
    void ToggleFullScreen();
    // Writes the settings ini (volumes, switches, full screen, profile name);
    // with flag 1 the settings-changed marker is written too.
    void IniUpdate(int flag = 1);
    void MakeGoodExit();
    // Stops and releases music, speech, the escape sound and all channels.
    void Kill();
    void SpritePausedCreate(const TGameImagePtr& picture) { PausedImage = picture; }

    // --- The loop ----------------------------------------------------------
    // Runs the logic ticks of one frame; -1 when the program is to end.
    int MainLogicLoop();
    // One logic tick: -1 ends the program, 0 when skipped, 1 otherwise.
    virtual int LogicWrapper();
    // Draws the current screen, the pointer, the paused overlay and the fade,
    // then flips, sleeps 3 ms and waits for the next frame's turn.
    void ScreenDraw();
    // Drains system events: window close, focus.
    void DoPeekEvent();
    // The framework's keys: P pauses, ESC, Alt+Enter, the screen's own keys.
    void ReadKeys();
    bool Fading() const { return GameFade.Active != 0; }
    // After a finished fade-out (or at once without one): kills the current
    // screen, loads and starts the destination.
    void ScreenChange();
    // Sets the destination and starts the default fade-out (or changes at
    // once when fades are off).
    void ChangeScreenTo(TScreen* screen, int fadeMs = DefaultFadeLength);

    // --- Sound and music ---------------------------------------------------
    void MusicSetVolume(int v, int save);
    void SoundSetVolume(int v, int save);
    void SpeechSetVolume(int v, int save);
    void MusicOn();
    void MusicOff();
    void SoundOn();
    void SoundOff();
    void SpeechOn();
    void SpeechOff();
    void SpeechPlay(const plat::SoundPtr& sound);
    void SpeechStop();
    void MusicStop();
    // Forgets the current music without stopping a stream that is not there.
    void MusicNone();
    // Fades the music out over ms milliseconds.
    void MusicFadeOutSet(int ms);
    // Music fades and stream refills, once per frame.
    void UpdateMusic(float ms);

    // --- Fields --------------------------------------------------------------
    std::string SubPath, DataPrefix, ImagePath, SoundPath, MusicPath, SpeechPath, TextPath, ProfilePath;
    std::string ProfileName;
    std::string SettingsFile; // SubPath + "settings.ini"
    int DataInAppBundle = 0;

    TScreen* CurrentTScreen = nullptr;
    TScreen* DestinationTScreen = nullptr;
    TGameFade GameFade;
    TFixedRateLogic FixedRateLogic;
    TFramePacer FramePacer;
    TMousePointer Mouse;
    TChannelArray Channels;

    int Paused = 0;
    int Suspended = 0;
    int SuspendedEvent = 0;
    int InstantExit = 0;
    int FullScreen = 0;
    int Fade = 1; // screen fades on
    int FadeMouse = 0;
    int FadeMusic = 0;
    int IgnoreEscapeKey = 0;
    int IgnoreFrameworkKeys = 0;
    int IgnoreDebugKey = 0;
    int PauseOnLossOfFullScreenFocus = 0;
    int PauseKey = 80;
    int Particles = 100; // amount of sparks, per cent
    int Driver = 0;      // 0: the renderer reads back RGBA

    int Music = 1, Sound = 1, Speech = 1;
    int MusicVolume = 25, SoundVolume = 60, SpeechVolume = 80;
    std::string SoundDriver;
    plat::Channel MusicChannel;
    plat::Channel SpeechChannel;
    std::string MusicFileName, MusicName;
    int MusicRestart = 0, MusicStopped = 0, MusicLooped = 0;
    plat::SoundPtr MusicSample;
    float MusicFadeIn = 0;
    float MusicFadeInCounter = 0;
    float MusicFadeOutCounter = 0; // ms left of a music fade-out
    float MusicFadeOutLength = 0;

    TGameImagePtr PausedImage;
    TGameSoundPtr EscapeSound;
    std::string EscapeSoundName;
    void* WindowHandle = nullptr;

    // Where data is found when not beside the executable (tests).
    static std::string DataPrefixOverride;

protected:
    // The settings file's keys with the current values, in file order.
    std::vector<std::pair<std::string, std::string>> CurrentSettings() const;
    TIniFile SettingsIni() const;
    void ReadSettings();
    std::string MarkerPath(const char* name) const { return SubPath + name; }
    bool wasFocused_ = true;
    // The settings file was there but could not be read: it is never written
    // over in this run.
    bool settingsUnreadable_ = false;
};

extern TGame* Game;

// The framework's exit screen: made the destination, it ends the program
// through the normal way out once the fade to it is over.
TScreen* ExitScreen();
// Key queries of the screens and windows: a hit is consumed by the query, so
// an Escape a window read is not dispatched to the screen as well.
int KeyHitChecked(int code);
bool KeyDownChecked(int code);
