// The distributions the fairness tests, the backtest and the ticket check need. Boost.Math
// computes them; its headers stay behind this interface.
#pragma once
#include <array>

namespace sortaval::stats {

// P(X >= x) for X chi-squared with df degrees of freedom (df >= 1).
double ChiSquaredSurvival(double x, int df);
// P(|Z| >= |z|) for Z standard normal.
double NormalTwoSided(double z);
// P(X >= k) and P(X <= k) for X binomial with n trials of chance p.
double BinomialAtLeast(int k, int n, double p);
double BinomialAtMost(int k, int n, double p);
// The k-quantile of the binomial law: the least count c with P(X <= c) >= q.
int BinomialQuantile(double q, int n, double p);

// How many of a fair draw's six numbers are among six given ones: P(k), k = 0..6, the
// hypergeometric law C(6, k) C(38, 6 - k) / C(44, 6).
const std::array<double, 7>& MatchLaw();

// The possible draws of 6 of 44: C(44, 6).
constexpr long long kPossibleDraws = 7059052;
// Mean and variance of the matches of one ticket with a fair draw.
constexpr double kExpectedMatches = 36.0 / 44.0;
constexpr double kMatchVariance = 6.0 * (6.0 / 44.0) * (38.0 / 44.0) * (38.0 / 43.0);

}  // namespace sortaval::stats
