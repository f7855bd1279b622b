#include "platform/clock.h"

#include <time.h>

#include <cstdint>
#include <cstring>
#include <deque>
#include <random>

namespace {

struct RandomState {
    std::mt19937_64 generator;    // the one generator, seeded by RandomSeed
    std::deque<double> scripted;  // values a test wants returned first
};

RandomState randomState;

timespec ReadClock(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return now;
}

}  // namespace

// Through clock_gettime and localtime_r, so a clock faked for tests (libfaketime) is honoured.
double TimeOfDay() {
    timespec now = ReadClock(CLOCK_REALTIME);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + now.tv_nsec / 1e9;
}

int DayOfMonth() {
    timespec now = ReadClock(CLOCK_REALTIME);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    return local.tm_mday;
}

double MonotonicSeconds() {
    timespec now = ReadClock(CLOCK_MONOTONIC);
    return static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9;
}

// Every bit of the seed counts, so two seeds a fraction of a second apart give different runs.
void RandomSeed(double seed) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &seed, sizeof bits);
    randomState.generator.seed(bits);
}

// 53 random bits scaled into [0, 1); never 1.
double RandomFraction() {
    if (!randomState.scripted.empty()) {
        double value = randomState.scripted.front();
        randomState.scripted.pop_front();
        return value;
    }
    return static_cast<double>(randomState.generator() >> 11) * 0x1.0p-53;
}

void RandomScriptForTest(const std::vector<double>& fractions) {
    randomState.scripted.assign(fractions.begin(), fractions.end());
}

void RandomResetForTest() {
    randomState = RandomState{};
}
