#include "platform/clock.h"

#include <gtest/gtest.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/test_state.h"

namespace {

using Random = PlatformTest;

TEST_F(Random, AScriptComesFirstThenTheSeededGeneratorAgain) {
    RandomSeed(43210.5);
    const double first = RandomFraction();
    const double second = RandomFraction();

    RandomSeed(43210.5);
    RandomScriptForTest({0.0, 0.999, 0.25});
    EXPECT_EQ(RandomFraction(), 0.0);
    EXPECT_EQ(RandomFraction(), 0.999);
    EXPECT_EQ(RandomFraction(), 0.25);
    EXPECT_EQ(RandomFraction(), first);  // the script took nothing from the generator
    EXPECT_EQ(RandomFraction(), second);
}

TEST_F(Random, FractionsLieInZeroToOneAndSeedsFarApartOnlyByFractionsDiffer) {
    RandomSeed(1000.25);
    double sum = 0;
    for (int i = 0; i < 100000; ++i) {
        double f = RandomFraction();
        ASSERT_GE(f, 0.0);
        ASSERT_LT(f, 1.0);
        sum += f;
    }
    EXPECT_NEAR(sum / 100000, 0.5, 0.01);

    RandomSeed(1000.25);
    double a = RandomFraction();
    RandomSeed(1000.26);
    EXPECT_NE(RandomFraction(), a);
}

TEST(Clock, TimeOfDayAndDayFollowTheLocalCalendar) {
    time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    double expected = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
    double seconds = TimeOfDay();
    EXPECT_GE(seconds, 0.0);
    EXPECT_LT(seconds, 86400.0);
    // The same second, or the next one when the clock ticked over (at midnight: back to 0).
    EXPECT_TRUE((seconds >= expected && seconds < expected + 2) || seconds < 2) << seconds << " " << expected;
    EXPECT_GE(DayOfMonth(), 1);
    EXPECT_LE(DayOfMonth(), 31);
    double before = MonotonicSeconds();
    EXPECT_GE(MonotonicSeconds(), before);
}

}  // namespace

namespace {

// Run by the test below inside a faked clock; prints what the clock says.
TEST(Clock, DISABLED_ReportForFakedClock) {
    printf("clock: %.3f %d\n", TimeOfDay(), DayOfMonth());
}

// The programs' clocks are driven by libfaketime in end-to-end tests, so the clock must read the
// time through the calls it replaces.
TEST(Clock, FollowsAFakedClock) {
    if (std::string(GRAVDEN_FAKETIME_LIBRARY).empty()) GTEST_SKIP() << "libfaketime not installed";
    std::string command =
        // A sanitizer runtime wants to come first; libfaketime must come first here.
        std::string("ASAN_OPTIONS=\"$ASAN_OPTIONS:verify_asan_link_order=0\" TZ=UTC ") +
        "LD_PRELOAD=" + GRAVDEN_FAKETIME_LIBRARY + " FAKETIME='@2020-01-05 10:20:30' /proc/" +
        std::to_string(getpid()) +
        "/exe --gtest_also_run_disabled_tests --gtest_filter=Clock.DISABLED_ReportForFakedClock 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char line[256];
    double seconds = -1;
    int day = -1;
    while (fgets(line, sizeof line, pipe) != nullptr)
        sscanf(line, "clock: %lf %d", &seconds, &day);
    pclose(pipe);
    EXPECT_GE(seconds, 10 * 3600 + 20 * 60 + 30);
    EXPECT_LT(seconds, 10 * 3600 + 20 * 60 + 40);
    EXPECT_EQ(day, 5);
}

}  // namespace
