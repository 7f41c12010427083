/*
 * Brings game text of several encodings to UTF-8 and turns UTF-8 into 16-bit units. DecodeText
 * picks the decoder from the leading mark, or from a validity test when there is none, and the
 * decoders build their output through AppendUtf8.
 */
#include "framework/text_decode.h"

void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // U+20AC splits into 2, 2 and 0x2C, giving the bytes E2 82 AC.
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

std::string Latin1ToUtf8(std::span<const uint8_t> bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (uint8_t b : bytes)
        AppendUtf8(out, b);
    return out;
}

namespace {

std::string Utf16ToUtf8(std::span<const uint8_t> bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size() / 2);
    auto unit = [&](size_t i) -> uint32_t {
        return bigEndian ? uint32_t(bytes[i] << 8 | bytes[i + 1]) : uint32_t(bytes[i + 1] << 8 | bytes[i]);
    };
    // A trailing odd byte is not half a character: it is dropped.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        uint32_t cp = unit(i);
        // A high surrogate needs two more bytes for its partner. D83D DE00 joins to 0x10000 +
        // 0xF400 + 0x200 = U+1F600; an unpaired half falls through and AppendUtf8 replaces it.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 3 < bytes.size()) {
            const uint32_t lo = unit(i + 2);
            if (lo >= 0xDC00 && lo <= 0xDFFF) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
                i += 2;
            }
        }
        AppendUtf8(out, cp);
    }
    return out;
}

bool IsValidUtf8(std::span<const uint8_t> b) {
    size_t i = 0;
    while (i < b.size()) {
        const uint8_t c = b[i];
        // n is the number of continuation bytes the lead byte announces, and 99 marks a byte that
        // cannot lead.
        size_t n = c < 0x80             ? 0
                   : (c & 0xE0) == 0xC0 ? 1
                   : (c & 0xF0) == 0xE0 ? 2
                   : (c & 0xF8) == 0xF0 ? 3
                                        : 99;
        // C0 and C1 could lead nothing but overlong ASCII. The sequence must also end inside the
        // data: in three bytes, an E2 at index 1 would need index 3 and fails.
        if (n == 99 || (n == 1 && c < 0xC2) || i + n >= b.size() + (n ? 0 : 1)) return false;
        for (size_t k = 1; k <= n; ++k)
            if ((b[i + k] & 0xC0) != 0x80) return false;
        i += n + 1;
    }
    return true;
}

} // namespace

// Marks are tested before the content, and empty or plain ASCII input passes the UTF-8 test
// unchanged.
std::string DecodeText(std::span<const uint8_t> bytes) {
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE)
        return Utf16ToUtf8(bytes.subspan(2), false);
    if (bytes.size() >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) return Utf16ToUtf8(bytes.subspan(2), true);
    if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        return std::string(reinterpret_cast<const char*>(bytes.data() + 3), bytes.size() - 3);
    // Unmarked text that is valid UTF-8 is taken as such; our own files are
    // written that way, and Latin-1 text is almost never valid UTF-8.
    if (IsValidUtf8(bytes)) return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return Latin1ToUtf8(bytes);
}

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    size_t i = 0;
    while (i < text.size()) {
        const auto c = uint8_t(text[i]);
        const size_t n = c < 0x80             ? 0
                         : (c & 0xE0) == 0xC0 ? 1
                         : (c & 0xF0) == 0xE0 ? 2
                         : (c & 0xF8) == 0xF0 ? 3
                                              : 99;
        // Keeps the payload bits of the lead byte; each continuation byte then shifts in six more.
        uint32_t cp = n == 0 ? c : n == 1 ? c & 0x1Fu : n == 2 ? c & 0x0Fu : c & 0x07u;
        bool ok = n != 99 && i + n < text.size() + (n ? 0 : 1);
        for (size_t k = 1; ok && k <= n; ++k) {
            const auto b = uint8_t(text[i + k]);
            ok = (b & 0xC0) == 0x80;
            cp = cp << 6 | (b & 0x3Fu);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        static constexpr uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        // Testing ok first keeps kLeast[n] in bounds, because ok is already false when n is 99.
        if (ok && (cp < kLeast[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (!ok) {
            out += u'\uFFFD';
            // Steps one byte, not the whole sequence, so the bytes after a bad lead are examined
            // again: E2 82 41 gives U+FFFD twice, then "A".
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            out += char16_t(0xD800 + ((cp - 0x10000) >> 10));
            out += char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out += char16_t(cp);
        }
        i += n + 1;
    }
    return out;
}
