// Ini text from arbitrary bytes: added keys only, and what is saved reads
// back to the same values.
#include "framework/ini_file.h"
#include "framework/text_decode.h"

#include <cstdint>
#include <cstdlib>
#include <span>

namespace {
TIniFile Declared() {
    TIniFile ini;
    ini.Add("ShowTimer", "1");
    ini.Add("FirstRun", "1");
    ini.Add("TimeLimit", "");
    return ini;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TIniFile ini = Declared();
    ini.ApplyText(DecodeText(std::span<const uint8_t>(data, size)));
    const TIniFile fresh = Declared();
    if (ini.Lines().size() != fresh.Lines().size()) std::abort();
    for (size_t i = 0; i < ini.Lines().size(); ++i)
        if (ini.Lines()[i].Name != fresh.Lines()[i].Name) std::abort();

    TIniFile again = Declared();
    again.ApplyText(FormatIniText(ini.Lines()));
    for (size_t i = 0; i < ini.Lines().size(); ++i)
        if (ini.Lines()[i].Value != again.Lines()[i].Value) std::abort();
    return 0;
}
