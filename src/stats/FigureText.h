// The figures of the fairness tests, the backtest and the ticket check as text, in the forms
// the data tool prints them, so that the window's tool shows the very same digits.
#pragma once
#include <string>

namespace sortaval::stats {

// A p-value: four significant digits, tiny ones in exponent form ("0.3242", "1", "9.9e-05").
std::string PValueText(double p);
// v with decimals digits after the point ("0.8182" for 4).
std::string DecimalsText(double v, int decimals);
// The fair count of draws with k matches (k = 3..6) as the tickets table prints it: k decimals.
std::string FairCountText(int k, double v);

}  // namespace sortaval::stats
