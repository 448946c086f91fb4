/*
 * Fits three models of capacity loss over the cycles and uses one of them to tell how much
 * capacity is retained and when it reaches a limit. fitStability runs the least-squares fit from
 * several starting points, taken from startsOf, and keeps the best result with its AICc.
 * analyseStability fits each model, picks one by AICc or by the caller's choice, and then asks
 * that fit for retention and remaining cycles. The order of the parameters is shared by
 * capacityAt, cycleAtFraction, startsOf and parameterNames, so a change in one must be made in the
 * others.
 */
#include "analysis/cycle_stability.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <limits>

namespace bremlo {
namespace {

// Must agree with the number of gradient entries capacityAt sets and the length of the starting
// vectors.
std::size_t parameterCount(StabilityModel model) {
    return model == StabilityModel::Exponential ? 3 : 2;
}

// The model's capacity at cycle N and its gradient in the parameters; `reference` is the
// residual-capacity model's q_1.
double capacityAt(StabilityModel model, double reference, double n, const double* p, double* gradient) {
    switch (model) {
        case StabilityModel::Linear:
            // q(N) = q1 (1 - a N / 100), and the first gradient entry is that bracket, reused for
            // the value. With q1 = 2 and a = 0.5, cycle 10 gives 1.9. Cycle 1 gives slightly less
            // than q1, here 1.99.
            gradient[0] = 1 - p[1] * n / 100;
            gradient[1] = -p[0] * n / 100;
            return p[0] * gradient[0];
        case StabilityModel::Exponential: {
            // q(N) = q∞ + (q1 - q∞) e^(-k (N - 1)), so cycle 1 gives exactly q1 and late cycles
            // approach q∞ when k is positive.
            const double e = std::exp(-p[2] * (n - 1));
            gradient[0] = e;
            gradient[1] = 1 - e;
            gradient[2] = -(p[0] - p[1]) * (n - 1) * e;
            return p[1] + (p[0] - p[1]) * e;
        }
        case StabilityModel::Residual: {
            // q(N) = q_1 (1 / (1 / (1 - X_r) + k (N - 1)) + X_r). At cycle 1 the fraction is 1 -
            // X_r and the sum q_1 itself. X_r = 1 would divide by zero.
            const double fresh = 1 / (1 - p[1]);
            const double d = fresh + p[0] * (n - 1);
            gradient[0] = -reference * (n - 1) / (d * d);
            gradient[1] = reference * (1 - fresh * fresh / (d * d));
            return reference * (1 / d + p[1]);
        }
    }
    return 0;
}

double capacityAt(StabilityModel model, double reference, double n, const double* p) {
    // Room for the model with the most parameters; the gradient is thrown away.
    double gradient[3];
    return capacityAt(model, reference, n, p, gradient);
}

// The cycle where the capacity falls to `fraction` of the capacity at cycle 1; NaN when it never does.
double cycleAtFraction(StabilityModel model, double fraction, const double* p) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    switch (model) {
        case StabilityModel::Linear:
            // q1 cancels out, leaving N = (1 - f (1 - a / 100)) 100 / a. With a = 0.5 and f = 0.8
            // that is 0.204 * 200 = 40.8. Without a loss per cycle there is no such N.
            return p[1] > 0 ? (1 - fraction * (1 - p[1] / 100)) * 100 / p[1] : nan;
        case StabilityModel::Exponential: {
            // The ratio is the part of the decay still left at the wanted capacity. With q1 = 2,
            // q∞ = 1 and f = 0.8 it is 0.6, and k = 0.1 gives cycle 6.1. With q∞ = 1.7 it is
            // negative, as the capacity levels off above the limit. Equal q1 and q∞ fail the
            // comparisons too and give NaN.
            const double ratio = (fraction * p[0] - p[1]) / (p[0] - p[1]);
            return p[2] > 0 && ratio > 0 && ratio < 1 ? 1 - std::log(ratio) / p[2] : nan;
        }
        case StabilityModel::Residual:
            // Solved for N from 1 / (1 / (1 - X_r) + k (N - 1)) = f - X_r, which needs X_r below
            // f. With X_r = 0.3, k = 0.1 and f = 0.8 it is 1 + (2 - 1.43) / 0.1, about 6.7.
            return p[0] > 0 && p[1] < fraction && p[1] < 1
                       ? 1 + (1 / (fraction - p[1]) - 1 / (1 - p[1])) / p[0]
                       : nan;
    }
    return nan;
}

Estimate estimateOf(double value, double error, double quantile) {
    return {value, error, value - quantile * error, value + quantile * error};
}

// Starting points for the model's parameters, the likeliest first.
std::vector<std::vector<double>> startsOf(StabilityModel model, const std::vector<double>& n,
                                          const std::vector<double>& q) {
    const double size = static_cast<double>(n.size());
    double mn = 0, mq = 0;
    for (std::size_t i = 0; i < n.size(); ++i) {
        mn += n[i];
        mq += q[i];
    }
    mn /= size;
    mq /= size;
    // An ordinary straight-line regression of capacity on cycle; the linear model and the slow
    // exponential start from it.
    double sxy = 0, sxx = 0;
    for (std::size_t i = 0; i < n.size(); ++i) {
        sxy += (n[i] - mn) * (q[i] - mq);
        sxx += (n[i] - mn) * (n[i] - mn);
    }
    const double slope = sxx > 0 ? sxy / sxx : 0;
    const double intercept = mq - slope * mn;
    // At least 1, because the rates below are divided by it.
    const double span = std::max(1.0, n.back() - n.front());
    switch (model) {
        case StabilityModel::Linear:
            // The line rewritten in the model's terms: intercept 2 and slope -0.01 give q1 = 2 and
            // a = 0.5.
            return {{intercept, intercept != 0 ? -100 * slope / intercept : 0}};
        case StabilityModel::Exponential: {
            // Equal q1 and q∞ would make the gradient in k zero and leave the fit no direction for
            // k, hence the shift by a millionth.
            const double last = q.back() == q.front() ? q.back() - 1e-6 * std::fabs(q.back()) : q.back();
            // A nearly straight decay: q∞ far below, where the slope at cycle 1 points.
            const double slow = 0.3 / span;
            // The first rate leaves about 5 percent of the decay at the last cycle, since e^-3 is
            // 0.05, and the second is ten times faster. In the third, q1 - q∞ = -slope / slow, so
            // the curve leaves cycle 1 with the regression's slope.
            return {{q.front(), last, 3 / span},
                    {q.front(), last, 30 / span},
                    {intercept + slope, intercept + slope + slope / slow, slow}};
        }
        case StabilityModel::Residual: {
            // Divides by the first capacity, which fitStability has already required to be above 0
            // for this model.
            const double low = *std::min_element(q.begin(), q.end()) / q.front();
            // Half the lowest relative capacity, at most 0.9 so that 1 / (1 - xr) stays finite.
            const double xr = std::clamp(low / 2, 0.0, 0.9);
            std::vector<std::vector<double>> starts;
            if (n.size() > 1 && n[1] > n[0]) {
                const double r = q[1] / q.front();
                // Solves the model for k from the first two points. With r = 0.95, xr = 0.35 and
                // one cycle between them, k = 1.667 - 1.538, about 0.13. A capacity that did not
                // fall gives no positive k, and this start is skipped.
                const double k = (1 / std::max(r - xr, 1e-6) - 1 / (1 - xr)) / (n[1] - n[0]);
                if (std::isfinite(k) && k > 0) starts.push_back({k, xr});
            }
            starts.push_back({1 / span, xr});
            starts.push_back({0.1, xr});
            return starts;
        }
    }
    return {};
}

}  // namespace

QString modelName(StabilityModel model, bool shown) {
    // The names are marked with QT_TRANSLATE_NOOP because the translation tools cannot see text
    // passed in through a variable. With shown false the untranslated name is returned.
    const auto say = [shown](const char* text) {
        return shown ? QCoreApplication::translate("Bremlo", text) : QString::fromUtf8(text);
    };
    switch (model) {
        case StabilityModel::Linear:
            return say(QT_TRANSLATE_NOOP("Bremlo", "lineær"));
        case StabilityModel::Exponential:
            return say(QT_TRANSLATE_NOOP("Bremlo", "eksponentiell"));
        case StabilityModel::Residual:
            return say(QT_TRANSLATE_NOOP("Bremlo", "restkapasitet"));
    }
    return {};
}

std::vector<QString> parameterNames(StabilityModel model) {
    switch (model) {
        case StabilityModel::Linear:
            return {QStringLiteral("q1"), QCoreApplication::translate("Bremlo", "a (%/syklus)")};
        case StabilityModel::Exponential:
            return {QStringLiteral("q1"), QStringLiteral("q∞"),
                    QCoreApplication::translate("Bremlo", "k (1/syklus)")};
        case StabilityModel::Residual:
            return {QCoreApplication::translate("Bremlo", "k (1/syklus)"), QStringLiteral("X_r")};
    }
    return {};
}

Estimate StabilityFit::at(double cycle) const {
    const auto g = [&](const double* p) { return capacityAt(model, reference, cycle, p); };
    return estimateOf(g(fit.parameters.data()), fit.errorOf(g), fit.quantile95());
}

// Relative to the model's own capacity at cycle 1, not the first measured one. The quotient is
// passed to errorOf as one function, so that the parameters shared by numerator and denominator
// vary together.
Estimate StabilityFit::retention(double cycle) const {
    const auto g = [&](const double* p) {
        return capacityAt(model, reference, cycle, p) / capacityAt(model, reference, 1, p) * 100;
    };
    return estimateOf(g(fit.parameters.data()), fit.errorOf(g), fit.quantile95());
}

// reason is written only when nullopt is returned.
std::optional<Estimate> StabilityFit::cycleAtRetention(double percent, QString& reason) const {
    const auto g = [&](const double* p) { return cycleAtFraction(model, percent / 100, p); };
    const double value = g(fit.parameters.data());
    if (!std::isfinite(value)) {
        reason = QCoreApplication::translate("Bremlo", "Modellen kommer aldri ned til %1 %.").arg(percent);
        return std::nullopt;
    }
    const double error = fit.errorOf(g);
    if (!std::isfinite(error)) {
        reason = QCoreApplication::translate("Bremlo",
                                             "Usikkerheten kan ikke beregnes så nær grensen for modellen.");
        return std::nullopt;
    }
    return estimateOf(value, error, fit.quantile95());
}

StabilityFit fitStability(StabilityModel model, const std::vector<double>& cycles,
                          const std::vector<double>& capacity) {
    StabilityFit result;
    result.model = model;
    const std::size_t p = parameterCount(model);
    const std::size_t n = std::min(cycles.size(), capacity.size());
    result.points = static_cast<int>(n);
    // AICc needs n > p + 2 (the residual variance counts as a parameter).
    if (n < p + 3) {
        result.failure = tooFewPointsText(n, p + 3);
        return result;
    }
    const std::vector<double> x(cycles.begin(), cycles.begin() + static_cast<std::ptrdiff_t>(n));
    const std::vector<double> y(capacity.begin(), capacity.begin() + static_cast<std::ptrdiff_t>(n));
    // Written as a negation so that NaN is refused as well.
    if (model == StabilityModel::Residual && !(y.front() > 0)) {
        result.failure = QCoreApplication::translate("Bremlo", "Den første kapasiteten er ikke over 0.");
        return result;
    }
    // A fixed measured value, not a fitted parameter; the prediction methods need it again after
    // the fit.
    result.reference = y.front();
    const ModelFunction function = [model, reference = result.reference](double c, const double* q,
                                                                         double* g) {
        return capacityAt(model, reference, c, q, g);
    };
    std::optional<LeastSquaresFit> best;
    QString failure;
    // A poor start can end in a local minimum or fail, so the fit with the smallest residual sum
    // wins. A failure is reported only if no start succeeds, and then it is the first one.
    for (const std::vector<double>& start : startsOf(model, x, y)) {
        LeastSquaresFit fit = fitLeastSquares(x, y, function, start);
        if (!fit.ok()) {
            if (failure.isEmpty()) failure = fit.failure;
        } else if (!best || fit.rss < best->rss) {
            best = std::move(fit);
        }
    }
    if (!best) {
        result.failure = failure.isEmpty()
                             ? QCoreApplication::translate("Bremlo", "Tilpasningen konvergerte ikke.")
                             : failure;
        return result;
    }
    result.fit = std::move(*best);
    const double quantile = result.fit.quantile95();
    for (std::size_t j = 0; j < p; ++j)
        result.estimates.push_back(estimateOf(result.fit.parameters[j], result.fit.error(j), quantile));
    const double size = static_cast<double>(n);
    const double k = static_cast<double>(p + 1);
    // k counts the parameters and the residual variance. With 10 points and 2 parameters k is 3,
    // and the penalty is 6 + 24 / 6 = 10. A perfect fit has a residual sum of 0, whose logarithm
    // is not finite, so aicc stays empty.
    const double aicc = size * std::log(result.fit.rss / size) + 2 * k + 2 * k * (k + 1) / (size - k - 1);
    if (std::isfinite(aicc)) result.aicc = aicc;
    return result;
}

StabilityAnalysis analyseStability(const std::vector<double>& cycles, const std::vector<double>& capacity,
                                   ModelChoice choice, int cyclesAhead) {
    StabilityAnalysis analysis;
    analysis.cyclesAhead = cyclesAhead;
    if (!cycles.empty()) analysis.lastCycle = cycles.back();
    for (const StabilityModel model : kStabilityModels)
        analysis.fits.push_back(fitStability(model, cycles, capacity));
    if (choice == ModelChoice::Best) {
        for (std::size_t i = 0; i < analysis.fits.size(); ++i) {
            const StabilityFit& f = analysis.fits[i];
            // The comparison is strict, so on a tie the earlier model in kStabilityModels is kept.
            if (f.ok() && f.aicc && (!analysis.chosen || *f.aicc < *analysis.fits[*analysis.chosen].aicc))
                analysis.chosen = i;
        }
        // Covers fits that succeeded but have no AICc; the first of them is taken.
        if (!analysis.chosen) {
            for (std::size_t i = 0; i < analysis.fits.size() && !analysis.chosen; ++i)
                if (analysis.fits[i].ok()) analysis.chosen = i;
        }
        if (!analysis.chosen) analysis.failure = analysis.fits.front().failure;
    } else {
        // Relies on ModelChoice having Best as 0, followed by the models in the order of
        // kStabilityModels.
        const std::size_t i = static_cast<std::size_t>(choice) - 1;
        if (analysis.fits[i].ok())
            analysis.chosen = i;
        else
            analysis.failure = analysis.fits[i].failure;
    }
    const StabilityFit* fit = analysis.chosenFit();
    if (!fit) {
        analysis.cyclesLeftFailure = analysis.failure;
        return analysis;
    }
    const Estimate retention = fit->retention(cyclesAhead);
    if (std::isfinite(retention.value) && std::isfinite(retention.error)) analysis.retention = retention;
    // cyclesLeftFailure receives the reason when there is no such cycle or its error is not
    // finite.
    if (std::optional<Estimate> at = fit->cycleAtRetention(kRetentionLimit, analysis.cyclesLeftFailure)) {
        // A limit reached at cycle 40.8 after a last cycle of 30 leaves 10.8, and a limit already
        // passed gives a negative number. The error is unchanged, since subtracting a constant
        // does not affect it.
        at->value -= analysis.lastCycle;
        at->low -= analysis.lastCycle;
        at->high -= analysis.lastCycle;
        analysis.cyclesLeft = at;
    }
    return analysis;
}

}  // namespace bremlo
