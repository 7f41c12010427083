/*
 * Runs one logic tick and controls the streamed music and the sound channels. A tick reads input
 * first, then lets exit, pause and a blocking fade cut it short before the screen's own logic. For
 * music, a load picks the file and a separate play call starts it; MusicRestart stays 1 until
 * playing has begun.
 */
#include "core/morvane_game.h"

#include "core/mouse_clicks.h"
#include "platform/clock.h"
#include "platform/files.h"

TMorvaneGame* MorvaneGame = nullptr;
int GameStartTime = 0;

int TMorvaneGame::LogicWrapper() {
    Mouse.ClearMouseHit();
    Mouse.Manage();
    DoPeekEvent();
    ReadKeys();
    CheckCommandQForMac();
    if (InstantExit) return -1;
    // At 4000 ms a paused game still runs, at 5001 ms it stops here. Input has already been read
    // by then.
    if (plat::MilliSecs() - GameStartTime > kUnpausableStartMs && (Paused || Suspended)) return 0;
    GameFade.Manage();
    // A fade that does not allow animation holds back the screen's logic, yet the tick still
    // returns 1.
    if (Fading() && !GameFade.AllowAnim) return 1;
    ScreenChange();
    if (GameMouse) GameMouse->UpdateMouseClicks();
    if (CurrentTScreen) CurrentTScreen->Logic();
    if (!Fade) ScreenChange();
    return 1;
}

void TMorvaneGame::MusicStreamLoad(const std::string& name, int loop) {
    if (Music) {
        MusicStop();
        // Found whatever the letter case, as every other file.
        const std::string path = plat::FindFileNoCase(MusicPath, name).value_or(MusicPath + name);
        MusicChannel = plat::CreateAudioStream(path, loop != 0, true);
    }
    MusicRestart = 1;
    MusicFileName = name;
}

void TMorvaneGame::MusicStreamPlay() {
    if (Music && MusicChannel) {
        plat::SetChannelVolume(MusicChannel, float(MusicVolume) / 100.0f);
        plat::ResumeChannel(MusicChannel);
        MusicRestart = 0;
        MusicStopped = 0;
    } else if (!Music) {
        // With music off, the name and this flag are still kept.
        MusicRestart = 1;
    }
    MusicName = MusicFileName;
}

void TMorvaneGame::MusicStreamStop() {
    if (Music && MusicChannel) {
        plat::StopChannel(MusicChannel);
        // A new channel replaces the stopped one, so the member does not go on naming it.
        MusicChannel = plat::AllocChannel();
    }
    MusicRestart = 1;
}

void TMorvaneGame::SoundStop() {
    for (auto& c : Channels.channels) {
        plat::StopChannel(c.channel);
        c.channel = plat::AllocChannel();
    }
}
