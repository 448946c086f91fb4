#pragma once

#include <QString>
#include <cstddef>
#include <optional>
#include <vector>

namespace bremlo {

// The points of one breakthrough curve: t in minutes from the integration window's start, θ the
// outlet's fraction of the feed, (v − S0) / (G − S0).
struct CurvePoints {
    std::vector<double> t;
    std::vector<double> theta;
};

// The points from the first on up to the first one from which θ stays at or above `level` for
// `holdMinutes` (that one included); all of them when θ never holds there.
CurvePoints pointsUntilHeld(const CurvePoints& curve, double level, double holdMinutes);

// The Yoon–Nelson curve θ(t) = 1 / (1 + e^(k·(τ − t))).
double yoonNelson(double t, double k, double tau);

// A fit of the Yoon–Nelson curve: k in 1/min, τ in min, with their standard errors. Empty figures
// have the reason in `failure`.
struct YoonNelsonFit {
    QString failure;
    std::optional<double> k;
    std::optional<double> kError;
    std::optional<double> tau;
    std::optional<double> tauError;
    std::optional<double> rSquared;
    std::optional<double> rmse;
    int points = 0;
};

// Fits the Yoon–Nelson curve to the points by non-linear least squares. Needs at least
// kLeastCurvePoints points, some below θ = 0.5 and some at or above it, and four between θ = 0.05
// and 0.95.
inline constexpr std::size_t kLeastCurvePoints = 5;
YoonNelsonFit fitYoonNelson(const CurvePoints& curve);

// The feed's concentration C0 in mg/mL: the feed fraction y times the molar mass M (g/mol) over the
// molar volume Vm (mL/mmol) of the gas at its temperature and pressure.
double feedConcentration(double feedFraction, double molarMass, double molarVolume);

// The Thomas form of a Yoon–Nelson fit: k_Th = k / C0 in mL/(mg·min) and q0 = τ · C0 · Q / m in mg/g
// and mmol/g, with their standard errors; Q the flow in mL/min, m the mass in g.
struct ThomasFigures {
    std::optional<double> kTh;
    std::optional<double> kThError;
    std::optional<double> q0;  // mg/g
    std::optional<double> q0Error;
    std::optional<double> q0Molar;  // mmol/g
};
ThomasFigures thomasOf(const YoonNelsonFit& fit, double c0, double flow, double mass, double molarMass);

// The bed figures from the breakthrough times t5 and t95 and the stoichiometric time τ (all in
// min) for a bed of length L (cm): LUB = L · (1 − t5/τ), MTZ = L · (t95 − t5) / τ, and the bed's
// utilisation t5/τ in %. Each figure is empty when its times are missing or τ is not above 0.
struct BedFigures {
    std::optional<double> unusedLength;
    std::optional<double> transferZone;
    std::optional<double> utilisation;
};
BedFigures bedFiguresOf(double length, std::optional<double> t5, std::optional<double> t95,
                        std::optional<double> tau);

// The Bohart–Adams fit on the curve's foot (θ ≤ 0.15 before it first reaches 0.5):
// θ = 1 / (1 + e^(k_BA·N0·L/U0 − k_BA·C0·t)), k_BA in mL/(mg·min) and N0 in mg/mL of bed, for a bed
// of length L (cm), a superficial velocity U0 (cm/min) and the feed's C0 (mg/mL). It starts from
// the whole curve's Yoon–Nelson fit: on the foot the two models are one.
struct BohartAdamsFit {
    QString failure;
    std::optional<double> kBA;
    std::optional<double> kBAError;
    std::optional<double> n0;
    std::optional<double> n0Error;
    int points = 0;
};
BohartAdamsFit fitBohartAdams(const CurvePoints& curve, const YoonNelsonFit& whole, double length,
                              double velocity, double c0);

}  // namespace bremlo
