// The laws the stats layer needs, computed by Boost.Math behind a small interface.
#include "stats/Distributions.h"

#include <algorithm>
#include <boost/math/distributions/binomial.hpp>
#include <boost/math/distributions/chi_squared.hpp>
#include <boost/math/distributions/hypergeometric.hpp>
#include <boost/math/distributions/normal.hpp>
#include <cmath>

namespace sortaval::stats {

namespace bm = boost::math;

// The upper tail is asked for as a complement, not as 1 - cdf, so very small p-values keep their
// digits. All of the law's mass lies at or above 0, hence 1 for x <= 0.
double ChiSquaredSurvival(double x, int df) {
    if (x <= 0) return 1.0;
    return bm::cdf(bm::complement(bm::chi_squared_distribution<double>(df), x));
}

double NormalTwoSided(double z) {
    return 2.0 * bm::cdf(bm::complement(bm::normal_distribution<double>(), std::fabs(z)));
}

// The complement at k - 1 is P(X > k - 1), which for whole counts is P(X >= k). The two early
// returns keep k - 1 within 0..n - 1.
double BinomialAtLeast(int k, int n, double p) {
    if (k <= 0) return 1.0;
    if (k > n) return 0.0;
    return bm::cdf(bm::complement(bm::binomial_distribution<double>(n, p), k - 1));
}

double BinomialAtMost(int k, int n, double p) {
    if (k < 0) return 0.0;
    if (k >= n) return 1.0;
    return bm::cdf(bm::binomial_distribution<double>(n, p), k);
}

int BinomialQuantile(double q, int n, double p) {
    // The least c with P(X <= c) >= q, by bisection: P(X <= c) grows with c.
    const bm::binomial_distribution<double> law(n, p);
    int low = 0, high = n;
    while (low < high) {
        const int c = low + (high - low) / 2;
        if (bm::cdf(law, c) >= q)
            high = c;
        else
            low = c + 1;
    }
    return low;
}

// Computed on the first call and kept; the initialisation of a local static is thread-safe, so
// simulation threads may share the table.
const std::array<double, 7>& MatchLaw() {
    static const std::array<double, 7> law = [] {
        std::array<double, 7> l{};
        const bm::hypergeometric_distribution<double> h(6, 6, 44);
        for (unsigned k = 0; k <= 6; ++k) l[k] = bm::pdf(h, k);
        return l;
    }();
    return law;
}

}  // namespace sortaval::stats
