#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "analysis/least_squares.h"

namespace bremlo {

// The models of a capacity q against the cycle number N:
// linear q = q1 · (1 − a·N / 100), a in % per cycle;
// exponential q = q∞ + (q1 − q∞) · e^(−k·(N − 1));
// residual capacity q = q_1 · (1 / (1 / (1 − X_r) + k·(N − 1)) + X_r), on the capacity relative to
// the first point's q_1 (so that it is 1 at the first cycle).
enum class StabilityModel { Linear, Exponential, Residual };
inline constexpr StabilityModel kStabilityModels[] = {StabilityModel::Linear, StabilityModel::Exponential,
                                                      StabilityModel::Residual};

// "lineær", "eksponentiell", "restkapasitet": in the program's language when shown, otherwise as files keep
// them.
QString modelName(StabilityModel model, bool shown = true);
// The parameters' names in the order of StabilityFit::estimates: "q1", "a (%/syklus)", ...
std::vector<QString> parameterNames(StabilityModel model);

// A figure with its standard error and 95 % interval.
struct Estimate {
    double value = 0;
    double error = 0;
    double low = 0;
    double high = 0;
};

struct StabilityFit {
    StabilityModel model = StabilityModel::Linear;
    QString failure;  // why there is no fit; empty when there is
    LeastSquaresFit fit;
    double reference = 0;  // the residual-capacity model's q_1
    std::vector<Estimate> estimates;
    std::optional<double> aicc;
    int points = 0;

    bool ok() const { return failure.isEmpty(); }
    // The fitted capacity at cycle N with its 95 % confidence band.
    Estimate at(double cycle) const;
    // The fitted capacity at cycle N in % of the fitted capacity at cycle 1.
    Estimate retention(double cycle) const;
    // The cycle number where the retention reaches `percent`; empty with the reason when the fit
    // never gets there.
    std::optional<Estimate> cycleAtRetention(double percent, QString& reason) const;
};

// Fits one model to (cycle, capacity); a failure leaves the fit empty with its reason.
StabilityFit fitStability(StabilityModel model, const std::vector<double>& cycles,
                          const std::vector<double>& capacity);

// What the summary asks of the stability: every model, the best by AICc or the one chosen, and
// from it the retention after `cyclesAhead` cycles and the cycles from the last one until 80 %.
enum class ModelChoice { Best, Linear, Exponential, Residual };
inline constexpr int kDefaultCyclesAhead = 100;
inline constexpr double kRetentionLimit = 80;

struct StabilityAnalysis {
    std::vector<StabilityFit> fits;  // in the order of kStabilityModels
    std::optional<std::size_t> chosen;
    QString failure;  // why no model was chosen
    int cyclesAhead = kDefaultCyclesAhead;
    double lastCycle = 0;
    std::optional<Estimate> retention;   // % at cycle cyclesAhead
    std::optional<Estimate> cyclesLeft;  // cycles after the last one until kRetentionLimit
    QString cyclesLeftFailure;

    const StabilityFit* chosenFit() const { return chosen ? &fits[*chosen] : nullptr; }
};
StabilityAnalysis analyseStability(const std::vector<double>& cycles, const std::vector<double>& capacity,
                                   ModelChoice choice = ModelChoice::Best,
                                   int cyclesAhead = kDefaultCyclesAhead);

}  // namespace bremlo
