// Arbitrary bytes as text for the built-in font and as a font file.
#include "platform/image_font.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Measures the input as text with no font set, then again with the font it loads as, if any.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    plat::SetImageFont(nullptr);
    (void)plat::TextWidth(text);
    if (size > 0) {
        // The first byte only picks the last argument, 0 to 7 (0x0B gives 3); the font data starts
        // after it.
        auto font = plat::LoadImageFont(std::vector<uint8_t>(data + 1, data + size), 12, data[0] & 7);
        if (font) {
            plat::SetImageFont(font);
            (void)plat::TextWidth("Zindle Farm \xC3\xA9");
            (void)plat::TextWidth(text);
            plat::SetImageFont(nullptr);
        }
    }
    return 0;
}
