/*
 * Fits a non-linear model to points with GSL and derives standard errors from the result.
 * fitLeastSquares passes the points and the model to GSL through Data; residuals and jacobian are
 * the callbacks that GSL calls while it iterates. The scaled covariance it stores is what error
 * and errorOf work from, so these and quantile95 are meant for a fit whose ok() holds. Failures
 * come back as text in the fit.
 */
#include "analysis/least_squares.h"

#include <gsl/gsl_blas.h>
#include <gsl/gsl_cdf.h>
#include <gsl/gsl_errno.h>
#include <gsl/gsl_multifit_nlinear.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace bremlo {
namespace {

constexpr std::size_t kMostIterations = 200;
constexpr double kStepTolerance = 1e-9;
constexpr double kGradientTolerance = 1e-8;

// Borrows the points and the model, so it must not outlive the fitLeastSquares call. gradient is
// scratch space with one slot per parameter, overwritten at each model call by both callbacks.
struct Data {
    const std::vector<double>& x;
    const std::vector<double>& y;
    const ModelFunction& model;
    std::vector<double> gradient;
};

// The residual is model minus measurement. The measurement is constant in the parameters, so
// jacobian can use the model's gradient with its sign unchanged.
int residuals(const gsl_vector* p, void* context, gsl_vector* f) {
    Data& data = *static_cast<Data*>(context);
    for (std::size_t i = 0; i < data.x.size(); ++i)
        gsl_vector_set(f, i, data.model(data.x[i], p->data, data.gradient.data()) - data.y[i]);
    return GSL_SUCCESS;
}

int jacobian(const gsl_vector* p, void* context, gsl_matrix* j) {
    Data& data = *static_cast<Data*>(context);
    for (std::size_t i = 0; i < data.x.size(); ++i) {
        data.model(data.x[i], p->data, data.gradient.data());
        for (std::size_t k = 0; k < data.gradient.size(); ++k) gsl_matrix_set(j, i, k, data.gradient[k]);
    }
    return GSL_SUCCESS;
}

struct WorkspaceFree {
    void operator()(gsl_multifit_nlinear_workspace* w) const { gsl_multifit_nlinear_free(w); }
};
struct MatrixFree {
    void operator()(gsl_matrix* m) const { gsl_matrix_free(m); }
};

bool allFinite(const std::vector<double>& values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

}  // namespace

// The variances lie on the diagonal: with two parameters, parameter 1 is at index 1 · 2 + 1 = 3.
double LeastSquaresFit::error(std::size_t j) const {
    const std::size_t p = parameters.size();
    return std::sqrt(covariance[j * p + j]);
}

// 0.975 leaves 2.5 % in each tail. Five points and two parameters leave 3 degrees of freedom and
// give about 3.18. The subtraction is unsigned, so points must exceed the parameters, as
// fitLeastSquares requires.
double LeastSquaresFit::quantile95() const {
    return gsl_cdf_tdist_Pinv(0.975, static_cast<double>(points - parameters.size()));
}

double LeastSquaresFit::errorOf(const std::function<double(const double*)>& g) const {
    const std::size_t p = parameters.size();
    std::vector<double> gradient(p);
    std::vector<double> at = parameters;
    for (std::size_t j = 0; j < p; ++j) {
        // The step follows the parameter's own uncertainty: an error of 0.5 gives h = 0.00005.
        // With a zero error the parameter's size is used, and the floor of 1e-12 keeps h from
        // being zero.
        const double scale = error(j) > 0 ? error(j) : std::max(std::fabs(parameters[j]), 1e-12);
        const double h = 1e-4 * scale;
        at[j] = parameters[j] + h;
        const double up = g(at.data());
        at[j] = parameters[j] - h;
        const double down = g(at.data());
        at[j] = parameters[j];
        gradient[j] = (up - down) / (2 * h);
    }
    double variance = 0;
    for (std::size_t a = 0; a < p; ++a)
        for (std::size_t b = 0; b < p; ++b) variance += gradient[a] * covariance[a * p + b] * gradient[b];
    // Rounding can leave a tiny negative sum, which the square root must not see.
    return std::sqrt(std::max(variance, 0.0));
}

QString tooFewPointsText(std::size_t points, std::size_t least) {
    return QStringLiteral("For få punkter (%1, minst %2).").arg(points).arg(least);
}

LeastSquaresFit fitLeastSquares(const std::vector<double>& x, const std::vector<double>& y,
                                const ModelFunction& model, std::vector<double> start) {
    // GSL's default handler aborts the program; every status is read here instead.
    static const gsl_error_handler_t* const previous = gsl_set_error_handler_off();
    (void)previous;

    LeastSquaresFit fit;
    const std::size_t n = x.size();
    const std::size_t p = start.size();
    fit.points = n;
    // As many points as parameters is still too few, since the variance below divides by n - p.
    if (n <= p) {
        fit.failure = tooFewPointsText(n, p + 1);
        return fit;
    }
    if (!allFinite(x) || !allFinite(y) || !allFinite(start)) {
        fit.failure = QStringLiteral("Punktene eller startverdiene er ikke endelige tall.");
        return fit;
    }
    Data data{x, y, model, std::vector<double>(p)};
    gsl_multifit_nlinear_fdf fdf{};
    fdf.f = residuals;
    fdf.df = jacobian;
    fdf.fvv = nullptr;
    fdf.n = n;
    fdf.p = p;
    fdf.params = &data;
    std::unique_ptr<gsl_matrix, MatrixFree> covariance(gsl_matrix_alloc(p, p));
    std::unique_ptr<gsl_multifit_nlinear_workspace, WorkspaceFree> workspace;
    // The Cholesky solver is the fastest; QR takes over where its step fails (a nearly singular
    // Jacobian).
    int status = GSL_FAILURE;
    // Each solver begins again from start in a new workspace; reset frees the one before.
    for (const gsl_multifit_nlinear_solver* solver :
         {gsl_multifit_nlinear_solver_cholesky, gsl_multifit_nlinear_solver_qr}) {
        gsl_multifit_nlinear_parameters settings = gsl_multifit_nlinear_default_parameters();
        settings.solver = solver;
        workspace.reset(gsl_multifit_nlinear_alloc(gsl_multifit_nlinear_trust, &settings, n, p));
        if (!workspace || !covariance) {
            fit.failure = QStringLiteral("Det er ikke minne nok til tilpasningen.");
            return fit;
        }
        gsl_vector_view initial = gsl_vector_view_array(start.data(), p);
        int info = 0;
        status = gsl_multifit_nlinear_init(&initial.vector, &fdf, workspace.get());
        if (status == GSL_SUCCESS)
            status = gsl_multifit_nlinear_driver(kMostIterations, kStepTolerance, kGradientTolerance, 0.0,
                                                 nullptr, nullptr, &info, workspace.get());
        // No step from the start lowers the sum: the start is its minimum (a linear model's start).
        if (status == GSL_EMAXITER && info == GSL_ENOPROG && gsl_multifit_nlinear_niter(workspace.get()) <= 1)
            status = GSL_SUCCESS;
        // Many steps without getting there is no matter of the solver.
        if (status == GSL_SUCCESS || status == GSL_EMAXITER) break;
    }
    if (status != GSL_SUCCESS) {
        fit.failure = QStringLiteral("Tilpasningen konvergerte ikke.");
        return fit;
    }
    // Both vectors belong to the workspace and are valid only while it lives.
    const gsl_vector* solution = gsl_multifit_nlinear_position(workspace.get());
    const gsl_vector* residual = gsl_multifit_nlinear_residual(workspace.get());
    fit.parameters.assign(solution->data, solution->data + p);
    gsl_blas_ddot(residual, residual, &fit.rss);
    // GSL returns the covariance unscaled; the residual variance supplies the scale. An rss of 6
    // with five points and two parameters gives the factor 6 / 3 = 2.
    gsl_multifit_nlinear_covar(gsl_multifit_nlinear_jac(workspace.get()), 0.0, covariance.get());
    const double variance = fit.rss / static_cast<double>(n - p);
    fit.covariance.resize(p * p);
    for (std::size_t a = 0; a < p; ++a)
        for (std::size_t b = 0; b < p; ++b)
            fit.covariance[a * p + b] = gsl_matrix_get(covariance.get(), a, b) * variance;
    if (!allFinite(fit.parameters) || !std::isfinite(fit.rss) || !allFinite(fit.covariance)) {
        fit.failure = QStringLiteral("Tilpasningen ga ingen endelige parametere.");
        return fit;
    }
    // error takes the root of these entries, so a negative one fails the fit. The parameters are
    // already filled in by then, so callers must test ok() and not whether they are empty.
    for (std::size_t j = 0; j < p; ++j)
        if (!(fit.covariance[j * p + j] >= 0)) {
            fit.failure = QStringLiteral("Punktene bestemmer ikke alle parameterne.");
            return fit;
        }
    return fit;
}

}  // namespace bremlo
