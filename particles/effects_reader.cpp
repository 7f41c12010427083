// Reader of the effects library.
//
// The archive is a zip holding "effects.xml" and the PNG pictures it names;
// other members are ignored. The description:
//
//   <effects version="1">
//     <shape name="spark" file="spark.png" frames="1"/>
//     <effect name="Fly">
//       <emitter shape="spark" blend="light" rate="120" life="600" .../>
//     </effect>
//   </effects>
//
// <shape>: name, file (a member of the archive), frames (1-256; the picture is
// a strip of that many equal frames, left to right; default 1).
// <effect>: name; holds one or more <emitter>s.
// <emitter>, every attribute but shape optional (default in brackets):
//   shape          name of a <shape> defined before it
//   blend          "light" (additive) or "alpha" [light]
//   rate           particles per second [0]; burst: particles at once [0]
//   duration       ms of emission, 0 until stopped [0]
//   life           ms [1000]; lifespread: plus or minus ms [0]
//   speed          pixels per second [0]; speedspread [0]
//   angle          direction in degrees, 0 up, clockwise [0]; spread: width
//                  of the cone of directions [0]
//   gravity        pixels per second per second, downwards [0]
//   sizestart, sizeend   scale over life [1]; sizespread [0]
//   rotation       degrees at birth [0]; rotationspread [0]
//   spin           degrees per second [0]; spinspread [0]
//   colorstart, colorend "#rrggbb" over life [#ffffff]
//   alphastart, alphaend 0-1 over life [1]
// The description is UTF-8. Anything else (another element or attribute, a
// number out of range or with trailing characters, a name used twice, a
// DOCTYPE, text between elements) makes the whole library unreadable.
#include "particles/effects_library.h"
#include "particles/zip_memory.h"
#include "platform/files.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <minizip/unzip.h>
#include <mutex>

namespace {

// Caps on what a library may make us allocate, checked before inflating.
constexpr uint64_t kMaxArchiveBytes = 64u << 20;
constexpr uint64_t kMaxEntries = 1024;
constexpr uint64_t kMaxNameBytes = 255;
constexpr uint64_t kMaxXmlBytes = 1u << 20;
constexpr uint64_t kMaxShapeBytes = 4u << 20;
// Covers the sum of the sizes read from one archive, the description included. After a 1 MiB
// description, seven 4 MiB pictures fit and an eighth does not.
constexpr uint64_t kMaxTotalBytes = 32u << 20;
// Applies to the whole strip, not to one frame: 256 frames leave at most 16 pixels each.
constexpr uint32_t kMaxShapeSide = 4096;

[[noreturn]] void Fail(const std::string& detail) {
    throw tlEffectsError(detail);
}

// --- The archive -------------------------------------------------------------

struct UnzCloser {
    void operator()(unzFile f) const { unzClose(f); }
};
using UnzHandle = std::unique_ptr<std::remove_pointer_t<unzFile>, UnzCloser>;

// pos lets Read jump straight to the member; size is the directory's claim, which Read compares
// with what really inflates.
struct Member {
    unz64_file_pos pos{};
    uint64_t size = 0;
};

// Indexes the whole directory on construction, then inflates one member at a time on request.
// minizip is handed the address of stream_, so an Archive has to stay where it was built.
class Archive {
public:
    explicit Archive(std::span<const uint8_t> bytes) {
        stream_.in = bytes;
        zlib_filefunc64_def functions = tl_detail::ZipMemoryFunctions();
        zip_.reset(unzOpen2_64(&stream_, &functions));
        if (!zip_) Fail("not a zip archive");
        unz_global_info64 global{};
        if (unzGetGlobalInfo64(zip_.get(), &global) != UNZ_OK) Fail("bad zip directory");
        if (global.number_entry > kMaxEntries) Fail("too many members");
        int rc = unzGoToFirstFile(zip_.get());
        while (rc == UNZ_OK) {
            if (members_.size() >= kMaxEntries) Fail("too many members");
            unz_file_info64 info{};
            char name[kMaxNameBytes + 1] = {};
            if (unzGetCurrentFileInfo64(zip_.get(), &info, name, sizeof name, nullptr, 0, nullptr, 0) !=
                UNZ_OK)
                Fail("bad zip member");
            // size_filename is the full length even when the name did not fit the buffer, so this
            // has to come before key is built with it, or the string would read past the end of
            // name.
            if (info.size_filename == 0 || info.size_filename > kMaxNameBytes) Fail("bad member name");
            Member m;
            m.size = info.uncompressed_size;
            if (unzGetFilePos64(zip_.get(), &m.pos) != UNZ_OK) Fail("bad zip member");
            std::string key(name, info.size_filename);
            // Checked on the counted string: a C string would simply end at the zero and could
            // look like another member's name.
            if (key.find('\0') != std::string::npos) Fail("bad member name");
            if ((info.flag & 1) != 0) Fail("encrypted member " + key);
            if (info.compression_method != 0 && info.compression_method != Z_DEFLATED)
                Fail("unknown compression in " + key);
            // Read looks members up by name, so a repeated one would be ambiguous. The message
            // cannot quote key, which may be moved from even when nothing is inserted.
            if (!members_.emplace(std::move(key), m).second) Fail("member named twice");
            rc = unzGoToNextFile(zip_.get());
        }
        if (rc != UNZ_END_OF_LIST_OF_FILE) Fail("bad zip directory");
    }

    bool Has(const std::string& name) const { return members_.count(name) != 0; }

    // The member's bytes, refused when it claims more than `cap` or than the
    // archive's remaining allowance.
    std::vector<uint8_t> Read(const std::string& name, uint64_t cap) {
        auto it = members_.find(name);
        if (it == members_.end()) Fail("missing member " + name);
        Member m = it->second;
        // inflated_ never passes kMaxTotalBytes, so the subtraction cannot wrap, whereas adding a
        // claimed size near 2^64 could. With 30 MiB used, a 3 MiB member is within a 4 MiB cap but
        // over the 2 MiB left.
        if (m.size > cap || m.size > kMaxTotalBytes - inflated_) Fail("member too large: " + name);
        // Charged before inflating and again on each read, so two shapes naming one file pay
        // twice.
        inflated_ += m.size;
        if (unzGoToFilePos64(zip_.get(), &m.pos) != UNZ_OK || unzOpenCurrentFile(zip_.get()) != UNZ_OK)
            Fail("cannot open member " + name);
        std::vector<uint8_t> out(size_t(m.size));
        size_t got = 0;
        while (got < out.size()) {
            const unsigned chunk = unsigned(std::min<size_t>(out.size() - got, 1u << 20));
            const int n = unzReadCurrentFile(zip_.get(), out.data() + got, chunk);
            // Zero is an early end and a negative value an error; both leave got short and are
            // refused below.
            if (n <= 0) break;
            got += size_t(n);
        }
        // The member must end where its header said it does, with a good CRC.
        uint8_t extra = 0;
        // minizip reports a CRC mismatch on close only once the member has been read to its end.
        // Any result but 0 here, data or error, counts as an overrun.
        const bool overrun = got == out.size() && unzReadCurrentFile(zip_.get(), &extra, 1) != 0;
        // Closed before the checks, so a refusal does not leave the member open.
        const int closed = unzCloseCurrentFile(zip_.get());
        if (got != out.size() || overrun || closed != UNZ_OK) Fail("damaged member " + name);
        return out;
    }

private:
    // Declared before zip_, so it is destroyed after it: unzClose can still go through the stream.
    tl_detail::ZipMemoryStream stream_;
    UnzHandle zip_;
    std::map<std::string, Member> members_;
    uint64_t inflated_ = 0;
};

// --- Values ------------------------------------------------------------------

double ParseNumber(const std::string& text, double lo, double hi, const std::string& what) {
    double v = 0;
    const char* end = text.data() + text.size();
    // from_chars ignores the locale and skips no blanks, and the fixed format leaves an exponent
    // unread: "1e3" stops at the e and fails the p != end test.
    auto [p, ec] = std::from_chars(text.data(), end, v, std::chars_format::fixed);
    // "inf" and "nan" do parse, and a NaN would pass both range tests, hence isfinite.
    if (text.empty() || ec != std::errc() || p != end || !std::isfinite(v) || v < lo || v > hi)
        Fail("bad number for " + what + ": '" + text + "'");
    return v;
}

// Whole numbers only: "1.5" stops at the point and is refused. Overflow shows in ec, and both
// limits are allowed values.
int ParseInt(const std::string& text, int lo, int hi, const std::string& what) {
    int v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    if (text.empty() || ec != std::errc() || p != end || v < lo || v > hi)
        Fail("bad number for " + what + ": '" + text + "'");
    return v;
}

tlColor ParseColor(const std::string& text, const std::string& what) {
    auto hex = [&](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        Fail("bad colour for " + what + ": '" + text + "'");
    };
    // The length test makes the indexes below valid. "#ff8000" gives 255, 128 and 0.
    if (text.size() != 7 || text[0] != '#') Fail("bad colour for " + what + ": '" + text + "'");
    tlColor c;
    c.r = uint8_t(hex(text[1]) * 16 + hex(text[2]));
    c.g = uint8_t(hex(text[3]) * 16 + hex(text[4]));
    c.b = uint8_t(hex(text[5]) * 16 + hex(text[6]));
    return c;
}

// --- The description ---------------------------------------------------------

struct XmlDocFree {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};

// libxml2 returns null for an attribute with an empty value, so null has to become an empty
// string.
std::string Utf8(const xmlChar* s) {
    return s ? reinterpret_cast<const char*>(s) : "";
}

// The attributes of one element; every one must be taken, or it is unknown.
class Attributes {
public:
    Attributes(xmlDoc* doc, xmlNode* node) : element_(Utf8(node->name)) {
        for (xmlAttr* a = node->properties; a; a = a->next) {
            // The node's name holds only the part after the prefix, so x:rate would otherwise pass
            // as rate.
            if (a->ns) Fail("namespaced attribute on <" + element_ + ">");
            xmlChar* value = xmlNodeListGetString(doc, a->children, 1);
            values_[Utf8(a->name)] = Utf8(value);
            xmlFree(value);
        }
    }
    // Takes the entry out of the map, so that what is left at Finish is what nobody asked for.
    std::optional<std::string> Take(const std::string& key) {
        auto it = values_.find(key);
        if (it == values_.end()) return std::nullopt;
        std::string v = std::move(it->second);
        values_.erase(it);
        return v;
    }
    std::string Required(const std::string& key) {
        auto v = Take(key);
        if (!v) Fail("<" + element_ + "> without " + key);
        return *v;
    }
    // An absent attribute leaves out as it was, so the defaults are the values the caller's
    // variables start with; Integer and Color work the same way. The range is tested in double,
    // before narrowing.
    void Number(const std::string& key, float& out, double lo, double hi) {
        if (auto v = Take(key)) out = float(ParseNumber(*v, lo, hi, element_ + " " + key));
    }
    void Integer(const std::string& key, int& out, int lo, int hi) {
        if (auto v = Take(key)) out = ParseInt(*v, lo, hi, element_ + " " + key);
    }
    void Color(const std::string& key, tlColor& out) {
        if (auto v = Take(key)) out = ParseColor(*v, element_ + " " + key);
    }
    // Has to come after the last Take, or a known attribute would be reported as unknown.
    void Finish() const {
        if (!values_.empty()) Fail("unknown attribute " + values_.begin()->first + " on <" + element_ + ">");
    }

private:
    std::string element_;
    std::map<std::string, std::string> values_;
};

bool IsBlank(const xmlChar* s) {
    for (; s && *s; ++s)
        if (*s != ' ' && *s != '\t' && *s != '\n' && *s != '\r') return false;
    return true;
}

// The child elements, refusing anything but blanks and comments between them.
std::vector<xmlNode*> Children(xmlNode* node) {
    std::vector<xmlNode*> out;
    for (xmlNode* c = node->children; c; c = c->next) {
        switch (c->type) {
        case XML_ELEMENT_NODE:
            // As with attributes, the name lacks the prefix; a default xmlns also sets ns and is
            // refused.
            if (c->ns) Fail("namespaced element");
            out.push_back(c);
            break;
        case XML_TEXT_NODE:
            if (!IsBlank(c->content)) Fail("text inside <" + Utf8(node->name) + ">");
            break;
        case XML_COMMENT_NODE:
            break;
        // CDATA sections and processing instructions end up here, even when blank.
        default:
            Fail("unexpected content inside <" + Utf8(node->name) + ">");
        }
    }
    return out;
}

bool Named(xmlNode* node, const char* name) {
    return xmlStrEqual(node->name, BAD_CAST name) != 0;
}

std::unique_ptr<xmlDoc, XmlDocFree> ParseXml(const std::vector<uint8_t>& bytes) {
    // UTF-8 only (so the scan below sees every DOCTYPE), and no DTD at all:
    // entities could only be declared in one.
    if (std::find(bytes.begin(), bytes.end(), uint8_t(0)) != bytes.end())
        Fail("effects.xml is not UTF-8 text");
    // XML keywords are case-sensitive, so this one spelling is enough. The match is on raw bytes,
    // so the same text inside a comment is refused too.
    static constexpr std::string_view kDoctype = "<!DOCTYPE";
    if (std::search(bytes.begin(), bytes.end(), kDoctype.begin(), kDoctype.end()) != bytes.end())
        Fail("DOCTYPE in effects.xml");
    static std::once_flag init;
    std::call_once(init, [] { xmlInitParser(); });
    // No network access, and no messages printed by libxml2: failure shows only as a null
    // document.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    // The size fits an int because Read capped it at kMaxXmlBytes. The encoding given here
    // overrides one named in the text.
    std::unique_ptr<xmlDoc, XmlDocFree> doc(xmlReadMemory(
        reinterpret_cast<const char*>(bytes.data()), int(bytes.size()), kEffectsXmlName, "UTF-8", options));
    if (!doc) Fail("malformed effects.xml");
    if (doc->intSubset || doc->extSubset) Fail("DTD in effects.xml");
    return doc;
}

bool IsPng(std::span<const uint8_t> b, uint32_t& w, uint32_t& h) {
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 24 bytes cover the signature (8), the chunk length (4), IHDR (4), width (4) and height (4).
    // w and h stay untouched on failure.
    if (b.size() < 24 || std::memcmp(b.data(), kSignature, 8) != 0 ||
        std::memcmp(b.data() + 12, "IHDR", 4) != 0)
        return false;
    auto be32 = [&](size_t at) {
        return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 |
               uint32_t(b[at + 3]);
    };
    w = be32(16);
    h = be32(20);
    return true;
}

std::shared_ptr<const tlShape> ReadShape(xmlDoc* doc, xmlNode* node, Archive& archive,
                                         const tlShapeDecoder& decode) {
    Attributes a(doc, node);
    auto shape = std::make_shared<tlShape>();
    shape->name = a.Required("name");
    const std::string file = a.Required("file");
    // The lower limit of 1 also keeps the remainder by frames below from dividing by zero.
    a.Integer("frames", shape->frames, 1, 256);
    // Attributes and content are settled first, so a bad shape element is refused before its
    // picture is inflated.
    a.Finish();
    if (!Children(node).empty()) Fail("<shape> holds elements");

    const std::vector<uint8_t> bytes = archive.Read(file, kMaxShapeBytes);
    // The header is checked here so that a picture that claims to be huge is
    // never handed to the decoder.
    uint32_t w = 0, h = 0;
    if (!IsPng(bytes, w, h)) Fail(file + " is not a PNG");
    if (w == 0 || h == 0 || w > kMaxShapeSide || h > kMaxShapeSide) Fail(file + " has a bad size");
    // An empty decoder counts as a failed decode, so a library with any shape needs one.
    auto pixels = decode ? decode(bytes) : std::nullopt;
    // The decoder's own result is checked too: a 96 by 32 picture has to carry 12,288 bytes.
    if (!pixels || pixels->Empty() ||
        pixels->rgba.size() != size_t(pixels->width) * size_t(pixels->height) * 4)
        Fail("cannot decode " + file);
    // A width of 96 splits into 8 frames of 12; 100 would leave 4 over.
    if (pixels->width % shape->frames != 0) Fail(file + " does not split into its frames");
    shape->pixels = std::move(*pixels);
    return shape;
}

tlEmitterDef ReadEmitter(xmlDoc* doc, xmlNode* node, const tlEffectsLibrary::ShapeMap& shapes) {
    Attributes a(doc, node);
    tlEmitterDef e;
    const std::string shapeName = a.Required("shape");
    auto it = shapes.find(shapeName);
    if (it == shapes.end()) Fail("emitter uses unknown shape " + shapeName);
    e.shape = it->second;
    if (auto blend = a.Take("blend")) {
        if (*blend == "light")
            e.blend = tlBlendMode::Light;
        else if (*blend == "alpha")
            e.blend = tlBlendMode::Alpha;
        else
            Fail("unknown blend " + *blend);
    }
    float rate = 0;
    a.Number("rate", rate, 0, 100000);
    // Kept in whole thousandths so that the manager can add up fractions without drift: 0.5 per
    // second is 500.
    e.rateMilli = std::llround(double(rate) * 1000.0);
    a.Integer("burst", e.burst, 0, 100000);
    a.Integer("duration", e.durationMs, 0, 3600000);
    a.Number("life", e.lifeMs, 1, 600000);
    a.Number("lifespread", e.lifeSpread, 0, 600000);
    a.Number("speed", e.speed, -100000, 100000);
    a.Number("speedspread", e.speedSpread, 0, 100000);
    a.Number("angle", e.angle, -360, 360);
    a.Number("spread", e.spread, 0, 360);
    a.Number("gravity", e.gravity, -100000, 100000);
    a.Number("sizestart", e.sizeStart, 0, 100);
    a.Number("sizeend", e.sizeEnd, 0, 100);
    a.Number("sizespread", e.sizeSpread, 0, 100);
    a.Number("rotation", e.rotation, -360, 360);
    a.Number("rotationspread", e.rotationSpread, 0, 360);
    a.Number("spin", e.spin, -36000, 36000);
    a.Number("spinspread", e.spinSpread, 0, 36000);
    a.Color("colorstart", e.colorStart);
    a.Color("colorend", e.colorEnd);
    a.Number("alphastart", e.alphaStart, 0, 1);
    a.Number("alphaend", e.alphaEnd, 0, 1);
    a.Finish();
    if (!Children(node).empty()) Fail("<emitter> holds elements");
    return e;
}

} // namespace

// Builds the result only when everything has passed: the description is parsed first, then its
// children are read in document order, each picture being pulled from the archive as its shape
// comes up. A failure throws, and the partly filled maps are dropped.
std::shared_ptr<tlEffectsLibrary> ReadEffectsLibrary(std::span<const uint8_t> bytes,
                                                     const tlShapeDecoder& decode) {
    if (bytes.size() > kMaxArchiveBytes) Fail("archive too large");
    Archive archive(bytes);
    if (!archive.Has(kEffectsXmlName)) Fail("no effects.xml");
    const auto doc = ParseXml(archive.Read(kEffectsXmlName, kMaxXmlBytes));

    xmlNode* root = xmlDocGetRootElement(doc.get());
    if (!root || root->ns || !Named(root, "effects")) Fail("root element is not <effects>");
    {
        Attributes a(doc.get(), root);
        if (a.Required("version") != "1") Fail("unknown version");
        a.Finish();
    }

    tlEffectsLibrary::ShapeMap shapes;
    tlEffectsLibrary::EffectMap effects;
    for (xmlNode* node : Children(root)) {
        if (Named(node, "shape")) {
            auto shape = ReadShape(doc.get(), node, archive, decode);
            // Copied first because the pointer is moved into the map while its name is still
            // needed as the key and in the message; effects below do the same.
            const std::string name = shape->name;
            if (!shapes.emplace(name, std::move(shape)).second) Fail("shape named twice: " + name);
        } else if (Named(node, "effect")) {
            Attributes a(doc.get(), node);
            auto effect = std::make_shared<tlEffectDef>();
            effect->name = a.Required("name");
            a.Finish();
            for (xmlNode* child : Children(node)) {
                if (!Named(child, "emitter")) Fail("unknown element <" + Utf8(child->name) + ">");
                effect->emitters.push_back(ReadEmitter(doc.get(), child, shapes));
            }
            if (effect->emitters.empty()) Fail("effect without emitters: " + effect->name);
            const std::string name = effect->name;
            if (!effects.emplace(name, std::move(effect)).second) Fail("effect named twice: " + name);
        } else {
            Fail("unknown element <" + Utf8(node->name) + ">");
        }
    }
    return std::make_shared<tlEffectsLibrary>(std::move(shapes), std::move(effects));
}

std::shared_ptr<tlEffectsLibrary> LoadEffectsLibrary(const std::string& path, const tlShapeDecoder& decode) {
    std::error_code ec;
    // The error_code overload does not throw, so a missing file is reported as a tlEffectsError
    // like the other failures here.
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) Fail("cannot open " + path);
    if (size > kMaxArchiveBytes) Fail("archive too large");
    auto bytes = plat::ReadFileBytes(path);
    if (!bytes) Fail("cannot read " + path);
    return ReadEffectsLibrary(*bytes, decode);
}

// --- tlEffectsLibrary --------------------------------------------------------

std::shared_ptr<tlEffect> tlEffectsLibrary::GetEffect(const std::string& name) const {
    auto it = effects_.find(name);
    // Never null: an unknown name gives an effect without a definition, which counts as dead and
    // is ignored by addeffect. Each call makes a new effect over the shared definition.
    return std::make_shared<tlEffect>(it == effects_.end() ? nullptr : it->second);
}

std::vector<std::string> tlEffectsLibrary::EffectNames() const {
    std::vector<std::string> names;
    for (const auto& [name, def] : effects_)
        names.push_back(name);
    return names;
}

std::shared_ptr<const tlShape> tlEffectsLibrary::FindShape(const std::string& name) const {
    auto it = shapes_.find(name);
    return it == shapes_.end() ? nullptr : it->second;
}
