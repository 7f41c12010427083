// Comic scripts: any bytes read as a script over a small picture database,
// sound bank and text table, then the strip played for 2,000 ticks. The
// only failure allowed is the fatal error of an unknown sound.
#include "core/game_globals.h"
#include "core/image_db.h"
#include "framework/banks.h"
#include "framework/fatal_error.h"
#include "framework/game.h"
#include "frontend/comic_strip.h"
#include "platform/system.h"

#include <cstdint>
#include <string>

namespace {
struct Fixture {
    TGame game;
    TSoundBank bank;
    Fixture() {
        game.SpeechPath = "/nonexistent-speech-folder/";
        ImageDB = std::make_shared<MVImageDB>(std::string("/nonexistent-image-folder/"));
        for (const char* name :
             {"comicbackhills1", "comicplayer1", "animBirdFlying.png", "animCartoonFight1.png"})
            ImageDB->Add(name, -1, 1, IMAGE_TYPE_SINGLE, 0, 0, 1);
        for (const char* key : {"COMICKNOCK1", "COMICNATURE1"})
            bank.sounds[key] = std::make_shared<TGameSound>();
        SoundBank = &bank;
        ComicStripText = MVGameText::FromText("[TEXT]\nComic 1 Bubble 1\nHello\nthere\n", "comicstrip.txt");
        plat::SetNotifyHook([](const std::string&, bool) {});
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Fixture fixture;
    TComicStrip strip;
    try {
        ReadComicScript(strip, std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const TFatalError&) {
        return 0;
    }
    if (!strip.StripScenes->empty()) strip.CurrentStripScene = strip.StripScenes->front();
    for (int tick = 0; tick < 2000 && !strip.Ended(); ++tick) {
        strip.Logic();
        if (tick % 700 == 699) strip.NextScreen();
        if (strip.CurrentStripScene)
            for (const auto& o : strip.CurrentStripScene->StripSceneObjects)
                if (o->TalkBubble) (void)o->TalkBubble->ShownText();
    }
    strip.DisposeCurrentScene();
    strip.Dispose();
    return 0;
}
