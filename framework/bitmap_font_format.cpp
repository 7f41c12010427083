/*
 * Converts font descriptors between text and TBitmapFontDescriptor. Parse reads the text line by
 * line, with LineParser checking each field, then sorts the glyphs and kerning pairs and rejects
 * duplicates and pairs that name absent glyphs. A broken rule throws ParseError, which
 * ParseBitmapFontDescriptor turns into a message, so callers get either a font or an error text.
 * The sorted glyph order is what FindBitmapFontGlyph depends on.
 */
#include "framework/bitmap_font_format.h"

#include <algorithm>
#include <charconv>
#include <tuple>

namespace {

struct ParseError {
    size_t line;
    std::string message;
};

// A token as it may be shown in a message: short, printable.
std::string Shown(std::string_view token) {
    std::string out;
    for (char c : token.substr(0, 24)) {
        // Plain char may be signed, and a negative value would break the comparison and the index
        // into hex. Byte 0xC3 is shown as \xC3: 12 picks 'C' and 3 picks '3'.
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7F) {
            out += c;
        } else {
            static const char hex[] = "0123456789ABCDEF";
            out += "\\x";
            out += hex[u >> 4];
            out += hex[u & 15];
        }
    }
    if (token.size() > 24) out += "...";
    return "'" + out + "'";
}

// The tokens are views into the line, so the text must outlive them. Runs of spaces or tabs
// separate once and never yield an empty token.
std::vector<std::string_view> Tokens(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t')
            ++j;
        if (j > i) out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

// Checks the fields of one line and throws with its number at the first fault. It holds a
// reference to the token list, which must outlive it. The accessors do not check the index, so the
// field count has to be verified before they are called.
class LineParser {
public:
    LineParser(size_t line, const std::vector<std::string_view>& tokens) : line_(line), tokens_(tokens) {}

    void ExpectFields(size_t count) const {
        // The count includes the keyword: a 'char' record expects 9 tokens and reports that it
        // needs 8 values.
        if (tokens_.size() != count)
            Fail("'" + std::string(tokens_[0]) + "' needs " + std::to_string(count - 1) + " values, found " +
                 std::to_string(tokens_.size() - 1));
    }

    // The integer at tokens_[index], within [lo, hi].
    long Number(size_t index, const char* what, long lo, long hi) const {
        const std::string_view t = tokens_[index];
        const bool negative = !t.empty() && t[0] == '-';
        const std::string_view digits = negative ? t.substr(1) : t;
        // Nine digits at most, so the value fits a 32-bit long and from_chars cannot overflow. A
        // plus sign is refused, and so is a minus sign, even "-0", when lo is 0 or more.
        if (digits.empty() || digits.size() > 9 ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
            (negative && lo >= 0))
            Fail(std::string(what) + " is not a " + (lo < 0 ? "" : "non-negative ") +
                 "whole number: " + Shown(t));
        long value = 0;
        std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (negative) value = -value;
        // Both limits are allowed values.
        if (value < lo || value > hi)
            Fail(std::string(what) + " " + std::to_string(value) + " is outside " + std::to_string(lo) +
                 ".." + std::to_string(hi));
        return value;
    }

    uint32_t Codepoint(size_t index, const char* what) const {
        const long cp = Number(index, what, 0, long(BITMAP_FONT_MAX_CODEPOINT));
        // 55296 to 57343 are reserved for UTF-16 pairs and are not characters of their own.
        if (cp >= 0xD800 && cp <= 0xDFFF)
            Fail(std::string(what) + " " + std::to_string(cp) + " is a surrogate");
        return uint32_t(cp);
    }

    void Keyword(size_t index, std::string_view word) const {
        if (tokens_[index] != word)
            Fail("expected '" + std::string(word) + "', found " + Shown(tokens_[index]));
    }

    // Never returns, so code after a failed check needs no return of its own and may assume the
    // check held.
    [[noreturn]] void Fail(std::string message) const { throw ParseError{line_, std::move(message)}; }

private:
    size_t line_;
    const std::vector<std::string_view>& tokens_;
};

// Sorting loses the order of the file, so the line travels with the glyph for later messages.
struct GlyphAt {
    TBitmapFontGlyph glyph;
    size_t line;
};
struct KerningAt {
    TBitmapFontKerning kerning;
    size_t line;
};

// Records must come in a fixed order because later limits depend on earlier values: base on the
// line height, glyph rectangles on the page size. Glyphs and kerning pairs may be mixed in the
// body, so whatever concerns them as a whole is checked after the loop.
TBitmapFontDescriptor Parse(std::string_view text) {
    if (text.size() > BITMAP_FONT_MAX_DESCRIPTOR_BYTES)
        throw ParseError{0, "descriptor is larger than " + std::to_string(BITMAP_FONT_MAX_DESCRIPTOR_BYTES) +
                                " bytes"};
    // The UTF-8 byte order mark goes before the test for emptiness, so a text holding nothing else
    // is reported as empty.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    if (text.empty()) throw ParseError{0, "descriptor is empty"};

    // Moves one step forward with each accepted header record and stays at Body from then on.
    enum class Expect { Magic, Line, Page, Body } expect = Expect::Magic;
    TBitmapFontDescriptor font;
    std::vector<GlyphAt> glyphs;
    std::vector<KerningAt> kerning;
    const long M = BITMAP_FONT_MAX_METRIC;

    size_t lineNo = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        // The last line may lack a newline; pos then lands beyond the text and ends the loop. A
        // closing newline does not produce an extra line.
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        // Accepts Windows line ends; Tokens would otherwise leave the '\r' on the last value.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::vector<std::string_view> t = Tokens(line);
        const LineParser p(lineNo, t);
        // Tested before blank lines are skipped, so the header has to be the very first line. The
        // size test comes first in the condition and protects t[0] on an empty line.
        if (expect == Expect::Magic) {
            if (t.size() != 2 || t[0] != "zindle-font")
                p.Fail("not a font descriptor (expected '" + std::string(BITMAP_FONT_MAGIC) + "')");
            if (t[1] != "1") p.Fail("unsupported version " + Shown(t[1]));
            expect = Expect::Line;
            continue;
        }
        // Blank lines are allowed from here on, but they have been counted, so reported numbers
        // match the file.
        if (t.empty()) continue;
        const std::string_view kind = t[0];
        if (expect == Expect::Line) {
            if (kind != "line") p.Fail("expected the 'line' record, found " + Shown(kind));
            p.ExpectFields(4);
            font.lineHeight = int(p.Number(1, "line height", 1, M));
            p.Keyword(2, "base");
            font.base = int(p.Number(3, "base", 0, font.lineHeight));
            expect = Expect::Page;
        } else if (expect == Expect::Page) {
            if (kind != "page") p.Fail("expected the 'page' record, found " + Shown(kind));
            p.ExpectFields(3);
            font.pageWidth = int(p.Number(1, "page width", 1, BITMAP_FONT_MAX_PAGE_SIDE));
            font.pageHeight = int(p.Number(2, "page height", 1, BITMAP_FONT_MAX_PAGE_SIDE));
            expect = Expect::Body;
        } else if (kind == "char") {
            p.ExpectFields(9);
            TBitmapFontGlyph g;
            g.codepoint = p.Codepoint(1, "code point");
            g.x = int(p.Number(2, "x", 0, font.pageWidth));
            g.y = int(p.Number(3, "y", 0, font.pageHeight));
            // The limit is what remains right of x: on a page 256 wide, x 250 allows a width up to
            // 6. An x of 256 is accepted with width 0 alone.
            g.w = int(p.Number(4, "width", 0, font.pageWidth - g.x));
            g.h = int(p.Number(5, "height", 0, font.pageHeight - g.y));
            g.xoffset = int(p.Number(6, "x offset", -M, M));
            g.yoffset = int(p.Number(7, "y offset", -M, M));
            g.xadvance = int(p.Number(8, "x advance", 0, M));
            glyphs.push_back({g, lineNo});
        } else if (kind == "kern") {
            p.ExpectFields(4);
            TBitmapFontKerning k;
            // Whether these code points have glyphs is checked after the loop, since a 'char'
            // record may follow its 'kern' record.
            k.first = p.Codepoint(1, "first code point");
            k.second = p.Codepoint(2, "second code point");
            k.amount = int(p.Number(3, "kerning amount", -M, M));
            kerning.push_back({k, lineNo});
        } else if (kind == "line" || kind == "page") {
            p.Fail("second '" + std::string(kind) + "' record");
        } else {
            p.Fail("unknown record " + Shown(kind));
        }
    }
    // Reached when the text ends too soon. Expect::Magic needs no case: the text is not empty, so
    // a first line was read and either passed or threw.
    if (expect == Expect::Line) throw ParseError{lineNo, "missing the 'line' record"};
    if (expect == Expect::Page) throw ParseError{lineNo, "missing the 'page' record"};
    if (glyphs.empty()) throw ParseError{lineNo, "the font has no glyphs"};

    std::stable_sort(glyphs.begin(), glyphs.end(), [](const GlyphAt& a, const GlyphAt& b) {
        return a.glyph.codepoint < b.glyph.codepoint;
    });
    for (size_t i = 1; i < glyphs.size(); ++i)
        if (glyphs[i].glyph.codepoint == glyphs[i - 1].glyph.codepoint)
            throw ParseError{std::max(glyphs[i].line, glyphs[i - 1].line),
                             "second glyph for code point " + std::to_string(glyphs[i].glyph.codepoint)};
    for (const GlyphAt& g : glyphs)
        font.glyphs.push_back(g.glyph);

    // Has to follow the copying above, because the lookup searches font.glyphs and needs it
    // complete and sorted.
    for (const KerningAt& k : kerning)
        for (uint32_t cp : {k.kerning.first, k.kerning.second})
            if (!FindBitmapFontGlyph(font, cp))
                throw ParseError{k.line,
                                 "kerning names code point " + std::to_string(cp) + ", which has no glyph"};
    // Ties references for comparison by first, then second: (65, 86) comes before (65, 87), and
    // both before (66, 1).
    const auto pairOf = [](const KerningAt& k) { return std::tie(k.kerning.first, k.kerning.second); };
    std::stable_sort(kerning.begin(), kerning.end(),
                     [&](const KerningAt& a, const KerningAt& b) { return pairOf(a) < pairOf(b); });
    for (size_t i = 1; i < kerning.size(); ++i)
        if (pairOf(kerning[i]) == pairOf(kerning[i - 1]))
            throw ParseError{std::max(kerning[i].line, kerning[i - 1].line),
                             "second kerning for the pair " + std::to_string(kerning[i].kerning.first) + " " +
                                 std::to_string(kerning[i].kerning.second)};
    for (const KerningAt& k : kerning)
        font.kerning.push_back(k.kerning);
    return font;
}

} // namespace

// On success font is set and error stays empty; on failure it is the reverse. Only ParseError is
// caught, so running out of memory still reaches the caller.
TBitmapFontParseResult ParseBitmapFontDescriptor(std::string_view text) {
    TBitmapFontParseResult result;
    try {
        result.font = Parse(text);
    } catch (const ParseError& e) {
        result.error = e.line ? "line " + std::to_string(e.line) + ": " + e.message : e.message;
    }
    return result;
}

// Writes the records in the order Parse expects, glyphs and pairs as they are stored. Values are
// not checked here, so a font outside the limits still produces text, which Parse would refuse.
std::string FormatBitmapFontDescriptor(const TBitmapFontDescriptor& font) {
    std::string out(BITMAP_FONT_MAGIC);
    out += "\nline " + std::to_string(font.lineHeight) + " base " + std::to_string(font.base) + "\n";
    out += "page " + std::to_string(font.pageWidth) + " " + std::to_string(font.pageHeight) + "\n";
    for (const TBitmapFontGlyph& g : font.glyphs) {
        out += "char";
        // The casts give the unsigned code point and the signed metrics one common type, which the
        // braced list needs.
        for (long v : {long(g.codepoint), long(g.x), long(g.y), long(g.w), long(g.h), long(g.xoffset),
                       long(g.yoffset), long(g.xadvance)})
            out += " " + std::to_string(v);
        out += "\n";
    }
    for (const TBitmapFontKerning& k : font.kerning)
        out += "kern " + std::to_string(k.first) + " " + std::to_string(k.second) + " " +
               std::to_string(k.amount) + "\n";
    return out;
}

const TBitmapFontGlyph* FindBitmapFontGlyph(const TBitmapFontDescriptor& font, uint32_t codepoint) {
    const auto it = std::lower_bound(font.glyphs.begin(), font.glyphs.end(), codepoint,
                                     [](const TBitmapFontGlyph& g, uint32_t cp) { return g.codepoint < cp; });
    return it != font.glyphs.end() && it->codepoint == codepoint ? &*it : nullptr;
}
