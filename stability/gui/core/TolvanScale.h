#pragma once

// Diagram scale of the stability graphics: the plot length per unit of a
// quantity whose largest value v should reach at most xmax, rounded so that
// the axis value 1 / scale is 1, 1.25, 2, 2.5 or 5 times a power of ten.
// A value or half-width that is not positive gives 1.
float RoundedScale(double v, double xmax);
