#pragma once

#include <QString>
#include <cstddef>
#include <functional>
#include <vector>

namespace bremlo {

// A model y = f(x; p) with its gradient in the parameters: `value` writes ∂f/∂p_j into
// gradient[j] and returns f.
using ModelFunction = std::function<double(double x, const double* parameters, double* gradient)>;

// A non-linear least-squares fit (GSL's trust-region Levenberg–Marquardt), with the covariance of
// its parameters scaled by the residual variance RSS / (n − p).
struct LeastSquaresFit {
    QString failure;  // why there is no fit ("Tilpasningen konvergerte ikke."); empty when there is
    std::vector<double> parameters;
    std::vector<double> covariance;  // p × p, row by row
    double rss = 0;
    std::size_t points = 0;

    bool ok() const { return failure.isEmpty(); }
    double error(std::size_t j) const;  // the standard error of parameter j
    // The two-sided 95 % quantile of Student's t for this fit's degrees of freedom.
    double quantile95() const;
    // The standard error of g(p) by the delta method, g's gradient taken by central differences.
    double errorOf(const std::function<double(const double*)>& g) const;
};

// Fits `model` of `start.size()` parameters to the points (x[i], y[i]). Needs more points than
// parameters; never throws for data that cannot be fitted, it says why in `failure`.
LeastSquaresFit fitLeastSquares(const std::vector<double>& x, const std::vector<double>& y,
                                const ModelFunction& model, std::vector<double> start);

// The text of a fit that has too few points: "For få punkter (3, minst 5)."
QString tooFewPointsText(std::size_t points, std::size_t least);

}  // namespace bremlo
