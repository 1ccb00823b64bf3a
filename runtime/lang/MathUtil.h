#pragma once
// The original runtime's Math where it differs from <cmath>: round takes halves up (toward +∞,
// so round(-1.5) is -1), random can be seeded so that tests repeat, and % keeps the sign of the
// dividend. floor, ceil, min, max, sqrt, sin, cos and friends are the <cmath> functions.
// (The header is not called Math.h so that it can never be mistaken for <math.h>.)
#include <cstdint>

namespace rt::Math {

/// floor(x + 0.5) without its rounding slip: 2.5 gives 3, -2.5 gives -2, 0.49999999999999994
/// gives 0; NaN and infinities come back unchanged.
double round(double x);
/// Uniform in [0, 1).
double random();
/// Restarts the random sequence: the same seed gives the same numbers.
void seed(uint64_t value);
/// x % y: the remainder with the sign of x; NaN when y is 0.
double mod(double x, double y);

}  // namespace rt::Math
