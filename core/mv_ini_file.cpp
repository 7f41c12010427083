#include "core/mv_ini_file.h"

#include "core/text_source.h"
#include "framework/init_stage.h"

// The progress codes tell a fatal error's report which step of a level
// file's load failed: fetching, reading the lines, saving.
void MVIniFile::Load(int resave, int fromPak) {
    const std::string path = Path();
    InitStage = 5002;
    const std::string text = fromPak == 1 ? ReadPakTextOrFail(path) : ReadTextFileOrFail(path);
    InitStage = 5004;
    ApplyText(text);
    InitStage = 5006;
    if (resave == 1) {
        InitStage = 5007;
        Save();
        InitStage = 5010;
    }
}
