// The clock, the calendar and the random generator.
#pragma once

#include <vector>

// Local time of day in seconds since midnight, with fractions.
double TimeOfDay();
// Day of the month, 1-31, local time.
int DayOfMonth();
// A monotonic clock in seconds, for the one-second tick.
double MonotonicSeconds();

// The one random generator: uniform fractions in [0, 1).
void RandomSeed(double seed);
double RandomFraction();
// Makes RandomFraction return these values in order (then the seeded generator again). For tests.
void RandomScriptForTest(const std::vector<double>& fractions);
// The generator as at the start of the program, with no script. For tests.
void RandomResetForTest();
