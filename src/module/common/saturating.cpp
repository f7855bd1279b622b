#include "module/common/saturating.h"

#include <climits>

long long SaturatedSum(long long a, long long b) {
    long long sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? LLONG_MAX : LLONG_MIN;
}

long long SaturatedProduct(long long a, long long b) {
    long long product = 0;
    if (!__builtin_mul_overflow(a, b, &product)) return product;
    return (a < 0) == (b < 0) ? LLONG_MAX : LLONG_MIN;
}

// n + floor(n / 2): the division rounds towards zero, so an odd negative n takes one more off.
long long FloorOfHalfAgain(long long n) {
    const long long half = n / 2 - (n % 2 < 0 ? 1 : 0);
    return SaturatedSum(n, half);
}
