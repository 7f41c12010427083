#include "core/mv_ini_file.h"

#include "core/text_source.h"

void MVIniFile::Load(int resave, int fromPak) {
    const std::string path = Path();
    ApplyText(fromPak == 1 ? ReadPakTextOrFail(path) : ReadTextFileOrFail(path));
    if (resave == 1) Save();
}
