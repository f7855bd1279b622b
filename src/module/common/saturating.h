// Whole-number arithmetic on amounts that come from host files (the item tables, the player
// records): a result that a long long cannot hold stays at the nearest end of its range instead of
// wrapping, so a hostile table can never turn a reward into a loss. Callers then fit the result to
// the field it goes into.
#pragma once

long long SaturatedSum(long long a, long long b);
long long SaturatedProduct(long long a, long long b);
// The whole part (floor) of n × 1.5, exact for every n, saturated.
long long FloorOfHalfAgain(long long n);
