/*
 * Supplies time, delays and random numbers. Time queries and delays go to the installed
 * ClockSource, or to the system when none is set. All random numbers come from one shared
 * generator, so each draw shifts those that follow.
 */
#include "platform/clock.h"

#include <chrono>
#include <ctime>
#include <random>
#include <thread>

namespace plat {
namespace {

ClockSource* g_source = nullptr;

std::chrono::steady_clock::time_point Start() {
    // Fixed on the first call, so steady time counts from the first query.
    static const auto start = std::chrono::steady_clock::now();
    return start;
}

int64_t SteadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now() - Start()).count();
}

int64_t SteadyUs() {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now() - Start()).count();
}

std::mt19937_64& Generator() {
    static std::mt19937_64 gen(12345);
    return gen;
}

} // namespace

int64_t MilliSecs() {
    return g_source ? g_source->NowMs() : SteadyMs();
}

int64_t MicroSecs() {
    return g_source ? g_source->NowUs() : SteadyUs();
}

void SetClockSource(ClockSource* source) {
    // Only the pointer is kept, so the source must outlive its use; null returns to the system
    // clocks.
    g_source = source;
}

LocalDateTime LocalNow() {
    if (g_source)
        if (auto local = g_source->LocalNow()) return *local;
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

void Delay(int ms) {
    // Widened before multiplying, so a long delay cannot overflow int.
    DelayMicros(int64_t(ms) * 1000);
}

void DelayMicros(int64_t us) {
    if (us <= 0) return;
    if (g_source) {
        g_source->SleepUs(us);
        return;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(us));
}

void SeedRnd(int64_t seed) {
    Generator().seed(static_cast<uint64_t>(seed));
}

int Rand(int lo, int hi) {
    if (lo > hi) std::swap(lo, hi);
    // Our own mapping rather than std::uniform_int_distribution, so that a seed
    // gives the same numbers with every standard library.
    const uint64_t span = uint64_t(int64_t(hi) - int64_t(lo)) + 1;
    // Both ends are included: for 1 to 6 the span is 6, and remainders 0 to 5 give 1 to 6.
    return int(int64_t(lo) + int64_t(Generator()() % span));
}

int Rand(int n) {
    return Rand(1, n);
}

double Rnd(double lo, double hi) {
    // Keeps the top 53 bits, which a double holds exactly, so unit is at least 0 and below 1.
    const double unit = double(Generator()() >> 11) * (1.0 / 9007199254740992.0);
    return lo + (hi - lo) * unit;
}

} // namespace plat
