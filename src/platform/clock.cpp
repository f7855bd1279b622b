#include "platform/clock.h"
double TimeOfDay() { return 0; }
int DayOfMonth() { return 1; }
double MonotonicSeconds() { return 0; }
void RandomSeed(double) {}
double RandomFraction() { return 0; }
void RandomScriptForTest(const std::vector<double>&) {}
