// zf-make-effects: writes the game's particle-effects library "effects.eff"
// with its six effects and the shape pictures they use, all drawn here. Same
// build, same bytes.
//
//   zf-make-effects --out DATA_DIR/resources/effects.eff
//
// The effects are seen on a 1024x768 screen: flying products cross the farm
// at about 1200 pixels a second, the HUD particles and the trophy badge take
// one second over their curve, the end effect sits behind the round-end
// window for three seconds. Shapes are white so that each emitter tints them.
#include "particles/effects_writer.h"
#include "platform/pixmap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The brightness and opacity of one point of a shape, both 0..1.
struct Shade {
    double value = 1, alpha = 0;
};

// A square grey picture whose brightness and opacity are f(u, v) with u, v in
// -1..1 from the centre, sampled 4x4 per pixel against jagged edges.
template <class F>
plat::Pixmap GreyShape(int size, F f) {
    plat::Pixmap p(size, size);
    constexpr int kSamples = 4;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            double alpha = 0, value = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    const double u = ((x + (sx + 0.5) / kSamples) / size) * 2 - 1;
                    const double v = ((y + (sy + 0.5) / kSamples) / size) * 2 - 1;
                    const Shade s = f(u, v);
                    const double a = std::clamp(s.alpha, 0.0, 1.0);
                    alpha += a;
                    value += a * std::clamp(s.value, 0.0, 1.0);
                }
            const double n = kSamples * kSamples;
            const uint8_t grey = alpha > 0 ? uint8_t(std::lround(255.0 * value / alpha)) : 255;
            uint8_t* px = p.At(x, y);
            px[0] = px[1] = px[2] = grey;
            px[3] = uint8_t(std::lround(255.0 * alpha / n));
        }
    return p;
}

template <class Alpha>
plat::Pixmap WhiteShape(int size, Alpha alpha) {
    return GreyShape(size, [&](double u, double v) { return Shade{1.0, alpha(u, v)}; });
}

// A soft round glow, brightest in the middle.
plat::Pixmap Glow() {
    return WhiteShape(64, [](double u, double v) {
        const double d = std::sqrt(u * u + v * v);
        return d >= 1 ? 0.0 : std::pow(1 - d, 2.2);
    });
}

// A five-pointed star, its rim darker so that a tinted star keeps its outline
// on the pale window paper, with a faint halo.
plat::Pixmap Star() {
    return GreyShape(64, [](double u, double v) {
        const double d = std::sqrt(u * u + v * v);
        // The outline's distance at this angle: between the inner and the
        // outer radius, nearly straight along each edge.
        const double angle = std::atan2(u, -v); // 0 up, clockwise
        const double sector = 2 * std::numbers::pi / 5;
        double a = std::fmod(angle + 2 * std::numbers::pi, sector) / sector; // 0..1 across one point
        a = std::abs(a - 0.5) * 2;                                           // 1 at a point, 0 between
        const double outer = 0.92, inner = 0.40;
        const double edge = inner + (outer - inner) * std::pow(a, 1.6);
        if (d <= edge + 0.06) {
            const double body = d <= edge ? 1.0 : 1 - (d - edge) / 0.06;
            const double rim = std::clamp((d / edge - 0.62) / 0.38, 0.0, 1.0);
            return Shade{1.0 - 0.55 * rim, body};
        }
        return Shade{1.0, d >= 1 ? 0.0 : 0.30 * std::pow(1 - d, 2.0)};
    });
}

// A small bright point with a four-ray flare.
plat::Pixmap Spark() {
    return WhiteShape(32, [](double u, double v) {
        const double d = std::sqrt(u * u + v * v);
        const double core = std::exp(-(d * d) / 0.03);
        const double rayX = std::exp(-(v * v) / 0.004) * std::max(0.0, 1 - std::abs(u));
        const double rayY = std::exp(-(u * u) / 0.004) * std::max(0.0, 1 - std::abs(v));
        const double halo = d >= 1 ? 0.0 : 0.25 * std::pow(1 - d, 3.0);
        return std::max({core, rayX * 0.9, rayY * 0.9, halo});
    });
}

// Times in ms, speeds in pixels per second, angles in degrees with 0 up.
// Sizes scale the 64-pixel glow and star and the 32-pixel spark. The farm is
// bright green and the windows pale paper, on which added light washes out to
// white: colour comes from blended stars and puffs, light only from glows and
// sparks.
const char* const kEffectsXml = R"(<effects version="1">
  <shape name="glow" file="glow.png"/>
  <shape name="star" file="star.png"/>
  <shape name="spark" file="spark.png"/>

  <!-- The sparkle trail of a flying product: a glowing streak with golden
       stars that tumble down behind it. -->
  <effect name="Fly">
    <emitter shape="glow" blend="light" rate="170" life="300" lifespread="80"
             speed="18" speedspread="12" spread="360" sizestart="0.5" sizeend="0.1" sizespread="0.1"
             colorstart="#fff0a0" colorend="#ff9a20" alphastart="0.8" alphaend="0"/>
    <emitter shape="star" blend="alpha" rate="60" life="650" lifespread="150"
             speed="45" speedspread="30" spread="360" gravity="110"
             sizestart="0.38" sizeend="0.1" sizespread="0.08" rotationspread="180" spin="200" spinspread="140"
             colorstart="#ffe050" colorend="#ff8c1a" alphastart="1" alphaend="0"/>
    <emitter shape="spark" blend="light" rate="45" life="450" lifespread="120"
             speed="70" speedspread="40" spread="360"
             sizestart="0.9" sizeend="0.3" colorstart="#ffffff" colorend="#ffe890" alphastart="1" alphaend="0"/>
  </effect>

  <!-- Over the round-end window while its logo shows: a flash and a ring of
       stars at once, then festive stars in three colours until it is
       stopped. -->
  <effect name="End">
    <emitter shape="glow" blend="light" burst="1" life="700" sizestart="5" sizeend="9"
             colorstart="#fff0c0" colorend="#ffb040" alphastart="0.5" alphaend="0"/>
    <emitter shape="star" blend="alpha" burst="70" life="1500" lifespread="300"
             speed="420" speedspread="140" spread="360" gravity="260"
             sizestart="0.7" sizeend="0.25" sizespread="0.15" rotationspread="180" spin="160" spinspread="160"
             colorstart="#ffd040" colorend="#ff7a00" alphastart="1" alphaend="0"/>
    <emitter shape="star" blend="alpha" rate="26" life="1500" lifespread="300"
             speed="330" speedspread="90" spread="360" gravity="200"
             sizestart="0.6" sizeend="0.2" sizespread="0.1" rotationspread="180" spin="160" spinspread="160"
             colorstart="#ffc830" colorend="#ff7000" alphastart="1" alphaend="0"/>
    <emitter shape="star" blend="alpha" rate="22" life="1500" lifespread="300"
             speed="330" speedspread="90" spread="360" gravity="200"
             sizestart="0.55" sizeend="0.2" sizespread="0.1" rotationspread="180" spin="160" spinspread="160"
             colorstart="#ff5fb0" colorend="#d0206a" alphastart="1" alphaend="0"/>
    <emitter shape="star" blend="alpha" rate="22" life="1500" lifespread="300"
             speed="330" speedspread="90" spread="360" gravity="200"
             sizestart="0.55" sizeend="0.2" sizespread="0.1" rotationspread="180" spin="160" spinspread="160"
             colorstart="#4fb8ff" colorend="#2060d0" alphastart="1" alphaend="0"/>
    <emitter shape="spark" blend="light" rate="40" life="800" lifespread="200"
             speed="260" speedspread="120" spread="360" gravity="120"
             sizestart="1.2" sizeend="0.4" colorstart="#ffffff" colorend="#fff0a0" alphastart="1" alphaend="0"/>
  </effect>

  <!-- A finished line of a count-up: one pop of golden stars that ends by
       itself. -->
  <effect name="Star">
    <emitter shape="glow" blend="light" burst="1" life="380" sizestart="1.0" sizeend="2.2"
             colorstart="#fff0b0" colorend="#ffc040" alphastart="0.6" alphaend="0"/>
    <emitter shape="star" blend="alpha" burst="16" life="800" lifespread="150"
             speed="190" speedspread="70" spread="360" gravity="120"
             sizestart="0.6" sizeend="0.15" sizespread="0.1" rotationspread="180" spin="240" spinspread="120"
             colorstart="#ffcc30" colorend="#ff6a00" alphastart="1" alphaend="0"/>
    <emitter shape="spark" blend="light" burst="10" life="420" lifespread="100"
             speed="240" speedspread="80" spread="360"
             sizestart="1.0" sizeend="0.3" colorstart="#ffffff" colorend="#ffe080" alphastart="1" alphaend="0"/>
  </effect>

  <!-- Follows the trophy badge as it swoops in: a golden shower falling from
       it, with a soft glow around the badge. -->
  <effect name="Trophy">
    <emitter shape="glow" blend="light" rate="90" life="380" lifespread="80"
             speed="25" speedspread="15" spread="360" sizestart="1.3" sizeend="0.4" sizespread="0.2"
             colorstart="#fff2a0" colorend="#ffa020" alphastart="0.5" alphaend="0"/>
    <emitter shape="star" blend="alpha" rate="110" life="1300" lifespread="300"
             speed="110" speedspread="60" angle="180" spread="200" gravity="420"
             sizestart="0.45" sizeend="0.15" sizespread="0.1" rotationspread="180" spin="220" spinspread="160"
             colorstart="#ffe060" colorend="#ff8a00" alphastart="1" alphaend="0"/>
    <emitter shape="spark" blend="light" rate="70" life="700" lifespread="200"
             speed="90" speedspread="50" spread="360" gravity="260"
             sizestart="1.0" sizeend="0.3" colorstart="#ffffff" colorend="#ffe070" alphastart="1" alphaend="0"/>
  </effect>

  <!-- Follows the combo reward down to the money: a burst of stars in many
       colours round a bright core. -->
  <effect name="Combo">
    <emitter shape="glow" blend="light" rate="100" life="280" lifespread="60"
             speed="20" speedspread="15" spread="360" sizestart="0.9" sizeend="0.25"
             colorstart="#ffffff" colorend="#ff60c0" alphastart="0.7" alphaend="0"/>
    <emitter shape="star" blend="alpha" rate="60" life="650" lifespread="150"
             speed="200" speedspread="80" spread="360" gravity="150"
             sizestart="0.55" sizeend="0.15" rotationspread="180" spin="260" spinspread="140"
             colorstart="#ff4fd0" colorend="#a020ff" alphastart="1" alphaend="0"/>
    <emitter shape="star" blend="alpha" rate="60" life="650" lifespread="150"
             speed="200" speedspread="80" spread="360" gravity="150"
             sizestart="0.55" sizeend="0.15" rotationspread="180" spin="260" spinspread="140"
             colorstart="#40d8ff" colorend="#2050ff" alphastart="1" alphaend="0"/>
    <emitter shape="star" blend="alpha" rate="60" life="650" lifespread="150"
             speed="200" speedspread="80" spread="360" gravity="150"
             sizestart="0.55" sizeend="0.15" rotationspread="180" spin="260" spinspread="140"
             colorstart="#ffe040" colorend="#ff5000" alphastart="1" alphaend="0"/>
    <emitter shape="spark" blend="light" rate="60" life="400" lifespread="100"
             speed="260" speedspread="100" spread="360"
             sizestart="1.0" sizeend="0.3" colorstart="#ffffff" colorend="#ffd0ff" alphastart="1" alphaend="0"/>
  </effect>

  <!-- Follows a delivered product to its customer card: a puff of straw-gold
       chaff with a few glints. -->
  <effect name="Harvest">
    <emitter shape="glow" blend="alpha" rate="120" life="600" lifespread="120"
             speed="40" speedspread="25" spread="360" sizestart="0.6" sizeend="1.4" sizespread="0.2"
             colorstart="#fff2b8" colorend="#d8a048" alphastart="0.75" alphaend="0"/>
    <emitter shape="glow" blend="light" rate="60" life="250" lifespread="60"
             speed="15" speedspread="10" spread="360" sizestart="0.4" sizeend="0.1"
             colorstart="#ffffff" colorend="#fff0a0" alphastart="0.8" alphaend="0"/>
    <emitter shape="star" blend="alpha" rate="60" life="750" lifespread="150"
             speed="70" speedspread="40" spread="360" gravity="140"
             sizestart="0.42" sizeend="0.1" rotationspread="180" spin="180" spinspread="120"
             colorstart="#ffd84a" colorend="#c07818" alphastart="1" alphaend="0"/>
    <emitter shape="spark" blend="light" rate="35" life="400" lifespread="100"
             speed="50" speedspread="30" spread="360"
             sizestart="0.8" sizeend="0.3" colorstart="#ffffff" colorend="#fff0b0" alphastart="1" alphaend="0"/>
  </effect>
</effects>
)";

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 || std::string(argv[1]) != "--out") {
        std::fprintf(stderr, "usage: zf-make-effects --out PATH/effects.eff\n");
        return 2;
    }
    const std::string out = argv[2];
    try {
        const std::vector<tlArchiveMember> shapes = {
            {"glow.png", plat::EncodePng(Glow())},
            {"star.png", plat::EncodePng(Star())},
            {"spark.png", plat::EncodePng(Spark())},
        };
        for (const auto& shape : shapes)
            if (shape.bytes.empty()) throw std::runtime_error("cannot encode " + shape.name);
        if (!WriteEffectsFile(out, kEffectsXml, shapes)) throw std::runtime_error("cannot write " + out);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zf-make-effects: %s\n", e.what());
        return 1;
    }
    return 0;
}
