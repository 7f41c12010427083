// Lesson scripts: any bytes read as a script over a small text table, then
// each message's bubble faded in and out, its voice-over looked for in a
// folder that does not exist.
#include "core/game_globals.h"
#include "core/game_text.h"
#include "framework/game.h"
#include "level_ui/tutorial.h"
#include "platform/system.h"

#include <cstdint>
#include <string>

namespace {
struct Fixture {
    TGame game;
    Fixture() {
        game.SpeechPath = "/nonexistent-speech-folder/";
        Game = &game;
        TutorialText =
            MVGameText::FromText("[TEXT]\nTutorial #1\nClick the crates\nto take a box.\n", "tutorial.txt");
        plat::SetNotifyHook([](const std::string&, bool) {});
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Fixture fixture;
    TTutorial tutorial;
    tutorial.LoadScript(std::string_view(reinterpret_cast<const char*>(data), size));
    bool first = true;
    for (const auto& message : tutorial.Messages) {
        if (!message->Bubble) continue;
        TTutorialBubble& b = *message->Bubble;
        // Only the first looks for its voice-over, which is reported missing.
        if (!first) b.VoMissing = 1;
        first = false;
        b.FadeIn();
        for (int i = 0; i < 120; ++i)
            b.Logic();
        b.FadeOut();
        for (int i = 0; i < 120; ++i)
            b.Logic();
    }
    return 0;
}
