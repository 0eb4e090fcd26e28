#pragma once
// The uneven vertical scale of the upper coefficient plot: the values 0..0.1, where the c's of a
// calm market lie, get the lower half of the plot, and 0.1..1 the upper half.

namespace pricemaps {

// The height at which a coefficient value y is shown: 5·y below 0.1, 0.5 + (y − 0.1)·5/9 from
// 0.1 on. Continuous, 0.1 lies at 0.5 and 1 at 1.
double UnevenScale(double y);

// The coefficient value shown at height Y: Y/5 below 0.5, 0.1 + (Y − 0.5)·9/5 from 0.5 on.
double UnevenScaleInverse(double Y);

}  // namespace pricemaps
