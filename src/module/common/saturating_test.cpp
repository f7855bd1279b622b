/*
 * Checks saturating sums, products and one-and-a-half times a number, both on ordinary values and
 * where a long long runs out.
 */
#include "module/common/saturating.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

TEST(Saturating, SumsAndProductsStayAtTheEndsOfTheRange) {
    struct Case {
        long long a, b, sum, product;
    };
    // LLONG_MIN times -1 is one more than LLONG_MAX and so saturates, while LLONG_MAX plus
    // LLONG_MIN is exactly -1.
    const Case cases[] = {
        {2, 3, 5, 6},
        {-4, 3, -1, -12},
        {LLONG_MAX, 1, LLONG_MAX, LLONG_MAX},
        {LLONG_MAX, 8, LLONG_MAX, LLONG_MAX},
        {LLONG_MAX, -1, LLONG_MAX - 1, -LLONG_MAX},
        {LLONG_MIN, -1, LLONG_MIN, LLONG_MAX},
        {-LLONG_MAX, 8, -LLONG_MAX + 8, LLONG_MIN},
        {LLONG_MIN, LLONG_MIN, LLONG_MIN, LLONG_MAX},
        {LLONG_MAX, LLONG_MIN, -1, LLONG_MIN},
        {0, LLONG_MIN, LLONG_MIN, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SaturatedSum(c.a, c.b), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ(SaturatedProduct(c.a, c.b), c.product) << c.a << " x " << c.b;
    }
}

TEST(Saturating, HalfAgainIsTheFloorOfOneAndAHalfTimes) {
    // Small enough for a double to hold n × 1.5 exactly; -3 gives -4.5 and so -5.
    for (long long n : {0LL, 1LL, 2LL, 3LL, 25LL, 150LL, -1LL, -2LL, -3LL, -25LL, 9999999LL})
        EXPECT_EQ(FloorOfHalfAgain(n), static_cast<long long>(std::floor(static_cast<double>(n) * 1.5))) << n;
    EXPECT_EQ(FloorOfHalfAgain(LLONG_MAX), LLONG_MAX);
    EXPECT_EQ(FloorOfHalfAgain(LLONG_MIN), LLONG_MIN);
    // The largest case that still fits: with k = LLONG_MAX / 3, 2k + k is 3k, one below LLONG_MAX.
    EXPECT_EQ(FloorOfHalfAgain(LLONG_MAX / 3 * 2), LLONG_MAX / 3 * 3);
}

}  // namespace
