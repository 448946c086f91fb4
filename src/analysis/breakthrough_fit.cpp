/*
 * Fits an S-shaped curve to breakthrough points and turns the fit into column figures.
 * fitYoonNelson estimates start values from the points and hands them with the logistic model to
 * fitLeastSquares; thomasOf rescales its result, and fitBohartAdams uses it as the start for a
 * second fit on the curve's foot, so the whole-curve fit must come first. pointsUntilHeld cuts off
 * a curve's tail, and bedFiguresOf works from times alone. A fit that cannot be made returns empty
 * figures and a text in `failure`.
 */
#include "analysis/breakthrough_fit.h"

#include <cmath>

#include "analysis/least_squares.h"

namespace bremlo {
namespace {

// The points a front needs between θ = 0.05 and 0.95 to be fitted.
constexpr std::size_t kLeastFrontPoints = 4;
// The fraction of the feed at the foot's top for the Bohart–Adams fit.
constexpr double kFootLevel = 0.15;

// The first point from index `from` on whose θ reaches `level`; empty when none does.
std::optional<std::size_t> firstReaching(const CurvePoints& c, double level, std::size_t from = 0) {
    for (std::size_t i = from; i < c.theta.size(); ++i)
        if (c.theta[i] >= level) return i;
    return std::nullopt;
}

// Interpolates linearly between point i − 1 and point i, where i is the first at or above the
// level: θ 0.4 at 10 min and 0.6 at 12 min cross 0.5 at 11 min. The first point has no neighbour
// before it and equal θ would divide by zero, so both give the point's own time.
double crossingTime(const CurvePoints& c, std::size_t i, double level) {
    if (i == 0 || c.theta[i] == c.theta[i - 1]) return c.t[i];
    const double f = (level - c.theta[i - 1]) / (c.theta[i] - c.theta[i - 1]);
    return c.t[i - 1] + f * (c.t[i] - c.t[i - 1]);
}

// With u = k·(τ − t), dθ/du is −θ·(1 − θ); the chain rule multiplies it by τ − t for k and by k
// for τ. The order p[0] = k, p[1] = τ must match the start values and the parameter indexes in
// both fits.
double logistic(double t, const double* p, double* gradient) {
    const double theta = yoonNelson(t, p[0], p[1]);
    const double slope = theta * (1 - theta);
    gradient[0] = -slope * (p[1] - t);
    gradient[1] = -slope * p[0];
    return theta;
}

}  // namespace

// With level 0.95 and a hold of 5 min, θ of 0.2, 0.96, 0.97 and 0.98 at 0, 10, 12 and 16 min holds
// from 10 min, as 16 − 10 ≥ 5, and the first two points are kept.
CurvePoints pointsUntilHeld(const CurvePoints& curve, double level, double holdMinutes) {
    const std::size_t n = curve.t.size();
    std::size_t end = n;
    std::optional<std::size_t> from;
    for (std::size_t i = 0; i < n; ++i) {
        // A dip below the level starts the wait anew. The negated comparison makes a NaN count as
        // a dip.
        if (!(curve.theta[i] >= level)) {
            from.reset();
            continue;
        }
        if (!from) from = i;
        if (curve.t[i] - curve.t[*from] >= holdMinutes) {
            end = *from + 1;
            break;
        }
    }
    CurvePoints points;
    points.t.assign(curve.t.begin(), curve.t.begin() + static_cast<std::ptrdiff_t>(end));
    points.theta.assign(curve.theta.begin(), curve.theta.begin() + static_cast<std::ptrdiff_t>(end));
    return points;
}

double yoonNelson(double t, double k, double tau) {
    return 1 / (1 + std::exp(k * (tau - t)));
}

YoonNelsonFit fitYoonNelson(const CurvePoints& curve) {
    YoonNelsonFit result;
    const std::size_t n = curve.t.size();
    result.points = static_cast<int>(n);
    if (n < kLeastCurvePoints) {
        result.failure = tooFewPointsText(n, kLeastCurvePoints);
        return result;
    }
    const std::optional<std::size_t> half = firstReaching(curve, 0.5);
    // An index of 0 means the curve starts at or above one half, so the rise from below was not
    // recorded.
    if (!half || *half == 0) {
        result.failure = QStringLiteral("Kurven går ikke fra under til over 50 % i punktene.");
        return result;
    }
    // A front that rises between two or three lines has no shape to fit: k is not bounded.
    std::size_t rising = 0;
    for (const double v : curve.theta) rising += v > 0.05 && v < 0.95 ? 1 : 0;
    if (rising < kLeastFrontPoints) {
        result.failure = QStringLiteral("Fronten har for få punkter mellom 5 % og 95 % (%1, minst %2).")
                             .arg(rising)
                             .arg(kLeastFrontPoints);
        return result;
    }
    // Start from the interpolated 50 % time and the 10–90 % width: t90 − t10 = 2 · ln 9 / k.
    const double tau0 = crossingTime(curve, *half, 0.5);
    // Walks back from the half point, so an early spike above 0.1 that falls again is not taken
    // for the front's start.
    std::size_t low = *half;
    while (low > 0 && curve.theta[low - 1] >= 0.1) --low;
    // A curve that never goes below 0.1, or never reaches 0.9, lends its first or last time
    // instead.
    const double t10 = low > 0 ? crossingTime(curve, low, 0.1) : curve.t.front();
    const std::optional<std::size_t> high = firstReaching(curve, 0.9, *half);
    const double t90 = high ? crossingTime(curve, *high, 0.9) : curve.t.back();
    // Times of 40 and 62 min give 4.394 / 22 ≈ 0.2 per minute. A width that is not positive cannot
    // be divided by, so a steep guess from the half time replaces it.
    const double k0 = t90 > t10 ? 2 * std::log(9.0) / (t90 - t10) : 10 / std::max(tau0, 1e-3);

    const LeastSquaresFit fit = fitLeastSquares(curve.t, curve.theta, logistic, {k0, tau0});
    if (!fit.ok()) {
        result.failure = fit.failure;
        return result;
    }
    // A converged fit is still refused when k is not positive, since the curve would not rise, or
    // when τ falls outside the measured times.
    if (!(fit.parameters[0] > 0) || fit.parameters[1] < curve.t.front() ||
        fit.parameters[1] > curve.t.back()) {
        result.failure = QStringLiteral("Tilpasningen ga ingen stigende kurve innenfor punktene.");
        return result;
    }
    double mean = 0;
    for (const double v : curve.theta) mean += v;
    mean /= static_cast<double>(n);
    double total = 0;
    for (const double v : curve.theta) total += (v - mean) * (v - mean);
    result.k = fit.parameters[0];
    result.kError = fit.error(0);
    result.tau = fit.parameters[1];
    result.tauError = fit.error(1);
    if (total > 0) result.rSquared = 1 - fit.rss / total;
    result.rmse = std::sqrt(fit.rss / static_cast<double>(n));
    return result;
}

double feedConcentration(double feedFraction, double molarMass, double molarVolume) {
    return feedFraction * molarMass / molarVolume;
}

// fitYoonNelson sets k, τ and their errors together, so testing k covers the others. C0, flow and
// mass are taken as exact in the errors. With τ = 50, C0 = 0.2, flow 30 and mass 0.5, q0 is 600
// mg/g.
ThomasFigures thomasOf(const YoonNelsonFit& fit, double c0, double flow, double mass, double molarMass) {
    ThomasFigures t;
    if (!fit.k || !(c0 > 0) || !(mass > 0)) return t;
    t.kTh = *fit.k / c0;
    t.kThError = *fit.kError / c0;
    t.q0 = *fit.tau * c0 * flow / mass;
    t.q0Error = *fit.tauError * c0 * flow / mass;
    if (molarMass > 0) t.q0Molar = *t.q0 / molarMass;
    return t;
}

// For a 10 cm bed with t5 = 40, τ = 50 and t95 = 62 min, 2 cm are unused, the utilisation is 80 %
// and the transfer zone is 4.4 cm.
BedFigures bedFiguresOf(double length, std::optional<double> t5, std::optional<double> t95,
                        std::optional<double> tau) {
    BedFigures bed;
    if (!tau || !(*tau > 0) || !(length > 0)) return bed;
    if (t5) {
        bed.unusedLength = length * (1 - *t5 / *tau);
        bed.utilisation = *t5 / *tau * 100;
    }
    if (t5 && t95) bed.transferZone = length * (*t95 - *t5) / *tau;
    return bed;
}

BohartAdamsFit fitBohartAdams(const CurvePoints& curve, const YoonNelsonFit& whole, double length,
                              double velocity, double c0) {
    BohartAdamsFit result;
    const std::optional<std::size_t> half = firstReaching(curve, 0.5);
    // Goes back from the half point, or from the curve's end if there is none, to the last θ at or
    // below the foot level. Earlier points above that level stay in the foot.
    std::size_t end = half.value_or(curve.theta.size());
    while (end > 0 && !(curve.theta[end - 1] <= kFootLevel)) --end;
    CurvePoints foot;
    foot.t.assign(curve.t.begin(), curve.t.begin() + static_cast<std::ptrdiff_t>(end));
    foot.theta.assign(curve.theta.begin(), curve.theta.begin() + static_cast<std::ptrdiff_t>(end));
    result.points = static_cast<int>(end);
    if (end < kLeastCurvePoints) {
        result.failure = tooFewPointsText(end, kLeastCurvePoints);
        return result;
    }
    if (!(length > 0) || !(velocity > 0) || !(c0 > 0)) {
        result.failure = QStringLiteral("Sjiktlengden, hastigheten og fødekonsentrasjonen må være over 0.");
        return result;
    }
    if (!whole.k) {
        result.failure = whole.failure;
        return result;
    }
    // The same logistic serves here with k = k_BA·C0 and τ = N0·L/(U0·C0), which the lines below
    // solve for k_BA and N0.
    const LeastSquaresFit fit = fitLeastSquares(foot.t, foot.theta, logistic, {*whole.k, *whole.tau});
    if (!fit.ok()) {
        result.failure = fit.failure;
        return result;
    }
    // τ is not held to the foot's times, as the half time normally lies after its last point.
    if (!(fit.parameters[0] > 0)) {
        result.failure = QStringLiteral("Tilpasningen ga ingen stigende kurve innenfor punktene.");
        return result;
    }
    result.kBA = fit.parameters[0] / c0;
    result.kBAError = fit.error(0) / c0;
    result.n0 = fit.parameters[1] * velocity * c0 / length;
    result.n0Error = fit.error(1) * velocity * c0 / length;
    return result;
}

}  // namespace bremlo
