// The effects library file: what a good one holds, every way a bad one is
// refused, and the writer that authors it.
#include "particles/effects_library.h"
#include "particles/effects_writer.h"
#include "tests/particles_fixture.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

using particles_fixture::FakeDecode;
using particles_fixture::FakePng;

namespace {

// A description that uses the format widely: the first emitter sets many attributes, with
// fractions, negative values and hex colours in both cases, while the second sets only shape and
// blend so that the defaults can be read from it.
const char* const kGoodXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- sparkles for the level -->
<effects version="1">
  <shape name="spark" file="spark.png"/>
  <shape name="stars" file="shapes/stars.png" frames="4"/>
  <effect name="Fly">
    <emitter shape="spark" blend="light" rate="120.5" life="600" lifespread="100" speed="-40" angle="-90"
             spread="360" gravity="9.5" sizestart="0.5" sizeend="0" colorstart="#FF8000" colorend="#0a0b0c"
             alphastart="1" alphaend="0.25" spin="45" duration="300" burst="5"/>
    <emitter shape="stars" blend="alpha"/>
  </effect>
  <effect name="Star"><emitter shape="stars" burst="20"/></effect>
</effects>)";

// The members match the files named in the description. readme.txt is named nowhere and must be
// ignored, not refused.
std::vector<tlArchiveMember> GoodShapes() {
    return {{"spark.png", FakePng(8, 8)}, {"shapes/stars.png", FakePng(64, 16)}, {"readme.txt", {'h', 'i'}}};
}

std::vector<uint8_t> GoodArchive() {
    return WriteEffectsArchive(kGoodXml, GoodShapes());
}

TEST(EffectsLibraryTest, ReadsShapesEffectsAndEmitterSettings) {
    auto lib = ReadEffectsLibrary(GoodArchive(), FakeDecode);
    EXPECT_EQ(lib->EffectNames(), (std::vector<std::string>{"Fly", "Star"}));
    EXPECT_EQ(lib->ShapeCount(), 2u);
    auto stars = lib->FindShape("stars");
    ASSERT_TRUE(stars);
    EXPECT_EQ(stars->pixels.width, 64);
    EXPECT_EQ(stars->frames, 4);
    // The frames lie side by side: 64 pixels split into 4 give 16 each.
    EXPECT_EQ(stars->FrameWidth(), 16);

    auto fly = lib->GetEffect("Fly");
    ASSERT_FALSE(fly->Empty());
    EXPECT_EQ(fly->Name(), "Fly");
    const auto& emitters = fly->Definition()->emitters;
    ASSERT_EQ(emitters.size(), 2u);
    const tlEmitterDef& e = emitters[0];
    // The emitter points at the same shape object that the library hands out, not at a copy.
    EXPECT_EQ(e.shape, lib->FindShape("spark"));
    EXPECT_EQ(e.blend, tlBlendMode::Light);
    // The rate is held as a whole number of thousandths, so 120.5 becomes 120500 without rounding.
    EXPECT_EQ(e.rateMilli, 120500);
    EXPECT_EQ(e.burst, 5);
    EXPECT_EQ(e.durationMs, 300);
    EXPECT_FLOAT_EQ(e.lifeMs, 600);
    EXPECT_FLOAT_EQ(e.lifeSpread, 100);
    EXPECT_FLOAT_EQ(e.speed, -40);
    EXPECT_FLOAT_EQ(e.angle, -90);
    EXPECT_FLOAT_EQ(e.spread, 360);
    EXPECT_FLOAT_EQ(e.gravity, 9.5f);
    EXPECT_FLOAT_EQ(e.sizeStart, 0.5f);
    EXPECT_FLOAT_EQ(e.sizeEnd, 0);
    EXPECT_FLOAT_EQ(e.spin, 45);
    // Two hex digits per channel: FF, 80 and 00 give 255, 128 and 0. The end colour is written in
    // lower case to show that both cases are read.
    EXPECT_EQ(e.colorStart, (tlColor{255, 128, 0}));
    EXPECT_EQ(e.colorEnd, (tlColor{10, 11, 12}));
    EXPECT_FLOAT_EQ(e.alphaEnd, 0.25f);
    // Defaults.
    const tlEmitterDef& d = emitters[1];
    EXPECT_EQ(d.blend, tlBlendMode::Alpha);
    EXPECT_EQ(d.rateMilli, 0);
    EXPECT_FLOAT_EQ(d.lifeMs, 1000);
    EXPECT_FLOAT_EQ(d.sizeStart, 1);
    EXPECT_EQ(d.colorStart, (tlColor{255, 255, 255}));
    EXPECT_FLOAT_EQ(d.alphaStart, 1);
}

TEST(EffectsLibraryTest, LoadsFromDiskAndReportsAMissingFile) {
    const auto dir = std::filesystem::path(::testing::TempDir()) / "effects_library_test";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "effects.eff").string();
    ASSERT_TRUE(WriteEffectsFile(path, kGoodXml, GoodShapes()));
    EXPECT_TRUE(LoadEffectsLibrary(path, FakeDecode)->HasEffect("Star"));
    // The writer must not leave its temporary file beside the finished one.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    // A try block is used instead of EXPECT_THROW so that the message can be checked. FAIL()
    // covers the path where nothing is thrown.
    try {
        LoadEffectsLibrary((dir / "missing.eff").string(), FakeDecode);
        FAIL() << "a missing file loaded";
    } catch (const tlEffectsError& e) {
        EXPECT_STREQ(e.what(), "Error loading effects file!");
    }
    std::filesystem::remove_all(dir);
}

const std::string kSparkShape = "<shape name=\"spark\" file=\"spark.png\"/>";

// Wraps a body in a valid root element, so that a bad case fails on its body and not on the root
// or the version.
std::string Doc(const std::string& body) {
    return "<effects version=\"1\">" + body + "</effects>";
}

// One shape and one effect around the given emitter, then extra content.
std::string Xml(const std::string& emitterAttributes, const std::string& extra = "") {
    // The extra content follows effect A, inside the root. With no attributes and no extra the
    // result is a valid description, so whatever a case adds is the one thing wrong with it.
    return Doc(kSparkShape + "<effect name=\"A\"><emitter shape=\"spark\" " + emitterAttributes +
               "/></effect>" + extra);
}

// Packs a description with a good spark.png, so a refusal can't come from the shape file.
std::vector<uint8_t> WithSpark(const std::string& xml) {
    return WriteEffectsArchive(xml, {{"spark.png", FakePng(4, 4)}});
}

struct BadCase {
    const char* name;
    const char* why; // part of the detail, so each case fails for its own fault
    // A function and not the bytes themselves: the archive is built when its test runs, not when
    // the test list is put together.
    std::function<std::vector<uint8_t>()> archive;
};

// GoogleTest finds this by its name and argument types and prints the case's name instead of a
// dump of the struct's bytes.
void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.name;
}

// Flips bits of one byte and keeps the length. XOR with a value other than zero always changes the
// byte, and at() throws if the position is outside the archive. The case below uses position 45:
// the header's 30 bytes and the 11 of "effects.xml" end at 41, so the hit falls in the member's
// data.
std::vector<uint8_t> Corrupted(std::vector<uint8_t> bytes, size_t at) {
    bytes.at(at) ^= 0x5a;
    return bytes;
}

// Each row pairs an archive with part of the detail text it must produce. The rows go from the zip
// container over the XML and its attributes to shapes, effects and the text encoding.
std::vector<BadCase> BadCases() {
    // Nested entities: b stands for ten times a, and a for ten letters, so the name would grow to
    // 100. The reader refuses the DOCTYPE itself, so nothing is expanded. The lambda below copies
    // this string because it runs after BadCases() has returned.
    const std::string laughs = "<?xml version=\"1.0\"?><!DOCTYPE effects [<!ENTITY a \"aaaaaaaaaa\">"
                               "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
                               "<effects version=\"1\"><effect name=\"&b;\"/></effects>";
    return {
        {"Empty", "not a zip", [] { return std::vector<uint8_t>{}; }},
        {"NotAZip", "not a zip", [] { return std::vector<uint8_t>{'n', 'o', 't', ' ', 'z', 'i', 'p'}; }},
        {"TruncatedZip", "not a zip",
         [] {
             auto bytes = GoodArchive();
             // A zip keeps its directory at the end, so cutting off the second half removes it and
             // the bytes no longer count as a zip.
             bytes.resize(bytes.size() / 2);
             return bytes;
         }},
        // Local header (30 bytes) and the name "effects.xml" come first.
        {"DamagedMemberData", "damaged member", [] { return Corrupted(GoodArchive(), 45); }},
        {"NoDescription", "no effects.xml",
         [] {
             // Uses the plain zip writer, because WriteEffectsArchive puts effects.xml in by
             // itself.
             return WriteZipArchive({{"other.xml", {'<', 'a', '/', '>'}}});
         }},
        {"BrokenXml", "malformed",
         [] { return WithSpark("<effects version=\"1\"><shape name=\"spark\" file="); }},
        {"UnknownElement", "unknown element <sparkle>", [] { return WithSpark(Xml("", "<sparkle/>")); }},
        {"UnknownElementInEffect", "unknown element <glow>",
         [] { return WithSpark(Xml("", "<effect name=\"B\"><emitter shape=\"spark\"/><glow/></effect>")); }},
        {"ElementInsideEmitter", "<emitter> holds elements",
         [] {
             return WithSpark(
                 Doc(kSparkShape + "<effect name=\"A\"><emitter shape=\"spark\"><x/></emitter></effect>"));
         }},
        {"UnknownAttribute", "unknown attribute colour", [] { return WithSpark(Xml("colour=\"#ffffff\"")); }},
        {"UnknownRootAttribute", "unknown attribute speed",
         [] { return WithSpark("<effects version=\"1\" speed=\"2\"/>"); }},
        {"TrailingCharacters", "bad number", [] { return WithSpark(Xml("rate=\"12x\"")); }},
        {"Exponent", "bad number", [] { return WithSpark(Xml("rate=\"1e3\"")); }},
        {"NotANumber", "bad number", [] { return WithSpark(Xml("life=\"nan\"")); }},
        {"EmptyNumber", "bad number", [] { return WithSpark(Xml("speed=\"\"")); }},
        {"LeadingBlank", "bad number", [] { return WithSpark(Xml("speed=\" 5\"")); }},
        {"LifeOfNothing", "bad number", [] { return WithSpark(Xml("life=\"0\"")); }},
        {"AlphaAboveOne", "bad number", [] { return WithSpark(Xml("alphaend=\"1.5\"")); }},
        {"FractionalBurst", "bad number", [] { return WithSpark(Xml("burst=\"3.5\"")); }},
        {"HugeBurst", "bad number", [] { return WithSpark(Xml("burst=\"99999999999\"")); }},
        {"BadColour", "bad colour", [] { return WithSpark(Xml("colorstart=\"#12345g\"")); }},
        {"ShortColour", "bad colour", [] { return WithSpark(Xml("colorend=\"#fff\"")); }},
        {"UnknownBlend", "unknown blend", [] { return WithSpark(Xml("blend=\"shade\"")); }},
        {"UnknownShape", "unknown shape",
         [] { return WithSpark(Doc(kSparkShape + "<effect name=\"A\"><emitter shape=\"x\"/></effect>")); }},
        {"ShapeUsedBeforeItIsDefined", "unknown shape",
         [] {
             // The same shape and effect as in a good file but in reverse order: shapes are looked
             // up while reading, so one must come before the emitter that uses it.
             return WithSpark(Doc("<effect name=\"A\"><emitter shape=\"spark\"/></effect>" + kSparkShape));
         }},
        {"ShapeMemberMissing", "missing member",
         [] {
             return WriteEffectsArchive(Xml(""), {{"other.png", FakePng(4, 4)}});
         }},
        {"ShapeNotAPng", "not a PNG",
         [] {
             // The member has the right name but does not start with the PNG signature, so it is
             // refused before decoding.
             return WriteEffectsArchive(Xml(""), {{"spark.png", {0xff, 0xd8, 0xff, 0xe0}}});
         }},
        {"ShapeUndecodable", "cannot decode",
         [] {
             return WriteEffectsArchive(Xml(""), {{"spark.png", FakePng(4, 4, false)}});
         }},
        {"ShapeClaimsToBeHuge", "bad size",
         [] {
             // The picture claims a width of 100000, which must be refused by its size.
             return WriteEffectsArchive(Xml(""), {{"spark.png", FakePng(100000, 1)}});
         }},
        {"FramesDoNotSplit", "frames",
         [] { return WithSpark(Doc("<shape name=\"spark\" file=\"spark.png\" frames=\"3\"/>")); }},
        {"NoFrames", "bad number",
         [] { return WithSpark(Doc("<shape name=\"spark\" file=\"spark.png\" frames=\"0\"/>")); }},
        {"ShapeNamedTwice", "shape named twice", [] { return WithSpark(Doc(kSparkShape + kSparkShape)); }},
        {"EffectNamedTwice", "effect named twice",
         [] { return WithSpark(Xml("", "<effect name=\"A\"><emitter shape=\"spark\"/></effect>")); }},
        {"EffectWithoutEmitters", "without emitters",
         [] { return WithSpark(Xml("", "<effect name=\"B\"/>")); }},
        {"EffectWithoutName", "without name",
         [] { return WithSpark(Xml("", "<effect><emitter shape=\"spark\"/></effect>")); }},
        {"WrongRoot", "root element", [] { return WithSpark("<library version=\"1\"/>"); }},
        {"NoVersion", "without version", [] { return WithSpark("<effects/>"); }},
        {"LaterVersion", "unknown version", [] { return WithSpark("<effects version=\"2\"/>"); }},
        {"TextBetweenElements", "text inside", [] { return WithSpark(Xml("", "hello")); }},
        {"Namespaced", "root element",
         [] { return WithSpark("<fx:effects xmlns:fx=\"urn:x\" version=\"1\"/>"); }},
        {"EntityExpansion", "DOCTYPE", [=] { return WithSpark(laughs); }},
        {"Utf16", "not UTF-8",
         [] {
             // Puts a zero byte after each character, which turns plain ASCII into little-endian
             // UTF-16. The two-character std::string is needed because a C string would end at the
             // zero.
             std::string wide;
             for (char c : Doc(""))
                 wide += std::string{c, '\0'};
             return WithSpark(wide);
         }},
        {"ExternalEntity", "DOCTYPE",
         [] {
             // The DOCTYPE is refused as such, so the address in it is never needed.
             return WithSpark(
                 "<!DOCTYPE effects SYSTEM \"http://example.com/x.dtd\"><effects version=\"1\"/>");
         }},
        {"UndefinedEntity", "malformed", [] { return WithSpark(Xml("", "<effect name=\"&x;\"/>")); }},
        {"DescriptionTooLarge", "too large",
         [] { return WithSpark(Xml("", "<!--" + std::string(size_t(1) << 20, 'x') + " -->")); }},
    };
}

class BadLibraryTest : public ::testing::TestWithParam<BadCase> {};

// The message is the same for every bad file, so callers see one error, while Detail() names the
// cause. Checking the cause keeps a case from passing because of some other error.
TEST_P(BadLibraryTest, IsRefusedWithTheLoadError) {
    const std::vector<uint8_t> bytes = GetParam().archive();
    try {
        ReadEffectsLibrary(bytes, FakeDecode);
        FAIL() << "a bad library loaded";
    } catch (const tlEffectsError& e) {
        EXPECT_STREQ(e.what(), "Error loading effects file!");
        EXPECT_NE(e.Detail().find(GetParam().why), std::string::npos) << e.Detail();
    }
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Archives, BadLibraryTest, ::testing::ValuesIn(BadCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EffectsWriterTest, SameInputsGiveTheSameBytesWithAFixedDate) {
    // Built twice from the same inputs; a time stamp or an unstable member order would make the
    // bytes differ.
    const auto first = GoodArchive();
    EXPECT_EQ(first, GoodArchive());
    ASSERT_GT(first.size(), 30u);
    // Local header: modification time, then date (1980-01-01 is 0x0021).
    EXPECT_EQ(first[10], 0);
    EXPECT_EQ(first[11], 0);
    // A zip date packs the day in the low five bits, then the month, then the years since 1980.
    // January 1st is 1 + (1 << 5) = 0x21, stored low byte first.
    EXPECT_EQ(first[12], 0x21);
    EXPECT_EQ(first[13], 0);
    // The name follows the fixed 30-byte header and is 11 characters long, hence 30 to 41. It also
    // shows that the description is the first member, which the damaged-member case counts on.
    EXPECT_EQ(std::string(first.begin() + 30, first.begin() + 41), "effects.xml");
}

TEST(EffectsWriterTest, RefusesBadMemberNames) {
    // The writer adds effects.xml itself, so a shape of that name would put two members of one
    // name in the archive.
    EXPECT_THROW(WriteEffectsArchive(kGoodXml, {{"effects.xml", {}}}), std::invalid_argument);
    EXPECT_THROW(WriteZipArchive({{"a.png", {}}, {"a.png", {}}}), std::invalid_argument);
    EXPECT_THROW(WriteZipArchive({{"", {}}}), std::invalid_argument);
    // The last two lines bound the length of a name: it may not be empty, and 300 characters are
    // too many.
    EXPECT_THROW(WriteZipArchive({{std::string(300, 'a'), {}}}), std::invalid_argument);
}

} // namespace
