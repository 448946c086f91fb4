#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "analysis/breakthrough_fit.h"
#include "analysis/cycle_stability.h"

using namespace bremlo;

namespace {

// A Yoon–Nelson front of k·τ = 10 (τ 12 min) sampled every 4 s for 30 min, with normal noise of
// `noise` of the plateau.
CurvePoints yoonNelsonFront(std::uint64_t seed, double noise, double tau = 12, double k = 10.0 / 12) {
    std::mt19937_64 random(seed);
    std::normal_distribution<double> normal;
    CurvePoints c;
    for (int i = 0; i * 4 <= 30 * 60; ++i) {
        const double t = i * 4 / 60.0;
        c.t.push_back(t);
        c.theta.push_back(yoonNelson(t, k, tau) + noise * normal(random));
    }
    return c;
}

double relative(double value, double truth) {
    return std::fabs(value / truth - 1);
}

// A capacity per cycle 1..n from `truth` with normal noise of `noise` of the first cycle's.
template <class Truth>
void decay(int n, double noise, std::uint64_t seed, Truth truth, std::vector<double>& cycles,
           std::vector<double>& capacity) {
    std::mt19937_64 random(seed);
    std::normal_distribution<double> normal;
    for (int c = 1; c <= n; ++c) {
        cycles.push_back(c);
        capacity.push_back(truth(c) + noise * truth(1) * normal(random));
    }
}

}  // namespace

TEST(BreakthroughFit, YoonNelsonOverFiftySeeds) {
    const double k = 10.0 / 12;
    for (std::uint64_t seed = 1; seed <= 50; ++seed) {
        const CurvePoints points = pointsUntilHeld(yoonNelsonFront(seed, 0.005), 0.99, 1);
        const YoonNelsonFit fit = fitYoonNelson(points);
        ASSERT_TRUE(fit.k && fit.tau) << "seed " << seed << ": " << fit.failure.toStdString();
        EXPECT_LT(relative(*fit.k, k), 0.01) << "seed " << seed << ": k " << *fit.k;
        EXPECT_LT(relative(*fit.tau, 12), 0.002) << "seed " << seed << ": tau " << *fit.tau;
        // The stated errors are of the size of the scatter, and the curve explains nearly all of θ.
        EXPECT_GT(*fit.kError, 0);
        EXPECT_LT(std::fabs(*fit.k - k), 4 * *fit.kError) << "seed " << seed;
        EXPECT_LT(std::fabs(*fit.tau - 12), 4 * *fit.tauError) << "seed " << seed;
        EXPECT_GT(*fit.rSquared, 0.999);
        EXPECT_NEAR(*fit.rmse, 0.005, 0.001);
        EXPECT_EQ(fit.points, static_cast<int>(points.t.size()));
    }
}

TEST(BreakthroughFit, PointsEndWhereThetaHoldsAtTheLevel) {
    const CurvePoints curve{{0, 1, 2, 3, 4, 5, 6}, {0, 0.5, 0.995, 0.98, 0.991, 0.999, 0.992}};
    EXPECT_EQ(pointsUntilHeld(curve, 0.99, 1.5).t.size(), 5u);  // held from t = 4 on
    EXPECT_EQ(pointsUntilHeld(curve, 0.99, 10).t.size(), 7u);   // never held that long: all
    EXPECT_EQ(pointsUntilHeld(curve, 0.4, 0).t.size(), 2u);
}

TEST(BreakthroughFit, FailuresLeaveTheFiguresEmptyWithTheirReason) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* what;
        CurvePoints curve;
    } cases[] = {
        {"too few points", {{0, 1, 2}, {0, 0.5, 1}}},
        {"never reaches 50 %", {{0, 1, 2, 3, 4, 5}, {0, 0.01, 0.02, 0.1, 0.2, 0.3}}},
        {"starts above 50 %", {{0, 1, 2, 3, 4, 5}, {0.6, 0.7, 0.8, 0.9, 1, 1}}},
        {"not a number", {{0, 1, 2, 3, 4, 5}, {0, 0.1, nan, 0.6, 0.9, 1}}},
    };
    for (const auto& c : cases) {
        const YoonNelsonFit fit = fitYoonNelson(c.curve);
        EXPECT_FALSE(fit.k || fit.tau || fit.kError || fit.rSquared || fit.rmse) << c.what;
        EXPECT_FALSE(fit.failure.isEmpty()) << c.what;
        const ThomasFigures thomas = thomasOf(fit, 0.3, 50, 0.2, 44.01);
        EXPECT_FALSE(thomas.kTh || thomas.q0) << c.what;
    }
    EXPECT_EQ(fitYoonNelson({{0, 1, 2}, {0, 0.5, 1}}).failure,
              QStringLiteral("For få punkter (3, minst 5)."));
}

TEST(BreakthroughFit, ThomasIsTheYoonNelsonFitPerConcentration) {
    YoonNelsonFit fit;
    fit.k = 0.8;
    fit.kError = 0.01;
    fit.tau = 12;
    fit.tauError = 0.02;
    // 15 % CO2 at 0 °C and 1 atm, 50 mL/min over 0.2 g.
    const double c0 = feedConcentration(0.15, 44.01, 22.414);
    EXPECT_NEAR(c0, 0.15 * 44.01 / 22.414, 1e-15);
    const ThomasFigures t = thomasOf(fit, c0, 50, 0.2, 44.01);
    EXPECT_DOUBLE_EQ(*t.kTh, 0.8 / c0);
    EXPECT_DOUBLE_EQ(*t.kThError, 0.01 / c0);
    EXPECT_DOUBLE_EQ(*t.q0, 12 * c0 * 50 / 0.2);
    EXPECT_DOUBLE_EQ(*t.q0Error, 0.02 * c0 * 50 / 0.2);
    // In mmol/g it is the uptake's formula with τ_fit: Q · y · τ / (Vm · m).
    EXPECT_NEAR(*t.q0Molar, 50 * 0.15 * 12 / (22.414 * 0.2), 1e-12);
}

TEST(BreakthroughFit, BedFiguresOfAFiveCentimetreBed) {
    // k·τ = 10: t5 = τ − ln 19 / k and t95 = τ + ln 19 / k, from the fit of a noisy front.
    const YoonNelsonFit fit = fitYoonNelson(pointsUntilHeld(yoonNelsonFront(7, 0.005), 0.99, 1));
    const double spread = std::log(19.0) / *fit.k;
    const BedFigures bed = bedFiguresOf(5, *fit.tau - spread, *fit.tau + spread, *fit.tau);
    EXPECT_LT(relative(*bed.unusedLength, 1.472), 0.005) << *bed.unusedLength;
    EXPECT_LT(relative(*bed.transferZone, 2.944), 0.005) << *bed.transferZone;
    EXPECT_NEAR(*bed.utilisation, 100 - 1.472 / 5 * 100, 0.5);

    const BedFigures noT95 = bedFiguresOf(5, 8.0, std::nullopt, 12.0);
    EXPECT_TRUE(noT95.unusedLength && !noT95.transferZone);
    const BedFigures noTau = bedFiguresOf(5, 8.0, 15.0, 0.0);
    EXPECT_FALSE(noTau.unusedLength || noTau.transferZone || noTau.utilisation);
}

TEST(BreakthroughFit, BohartAdamsOnTheFootOfTheFront) {
    const double c0 = feedConcentration(0.15, 44.01, 22.414);
    const double length = 5, velocity = 20, k = 10.0 / 12;
    const CurvePoints front = yoonNelsonFront(3, 0.001);
    const BohartAdamsFit fit = fitBohartAdams(front, fitYoonNelson(front), length, velocity, c0);
    ASSERT_TRUE(fit.kBA && fit.n0) << fit.failure.toStdString();
    EXPECT_LT(relative(*fit.kBA, k / c0), 0.05) << *fit.kBA;
    EXPECT_LT(relative(*fit.n0, 12 * velocity * c0 / length), 0.02) << *fit.n0;
    EXPECT_GT(fit.points, 100);

    const BohartAdamsFit noBed = fitBohartAdams(front, fitYoonNelson(front), 0, velocity, c0);
    EXPECT_FALSE(noBed.kBA || noBed.n0);
    EXPECT_FALSE(noBed.failure.isEmpty());
}

TEST(CycleStability, LinearDecayOverThirtyCycles) {
    std::vector<double> cycles, capacity;
    decay(
        30, 0.002, 11, [](double n) { return 0.45 * (1 - 0.40 * n / 100); }, cycles, capacity);
    const StabilityAnalysis s = analyseStability(cycles, capacity, ModelChoice::Linear, 100);
    ASSERT_TRUE(s.chosenFit()) << s.failure.toStdString();
    const Estimate a = s.chosenFit()->estimates[1];
    EXPECT_NEAR(a.value, 0.40, 0.02);
    EXPECT_LT(a.low, 0.40);
    EXPECT_GT(a.high, 0.40);
    // Retention after 100 cycles: (1 − 0.4) / (1 − 0.004); 80 % at cycle (1 − 0.8 · 0.996) · 250.
    ASSERT_TRUE(s.retention && s.cyclesLeft);
    EXPECT_NEAR(s.retention->value, 60 / 0.996, 1.0);
    EXPECT_LT(s.retention->low, 60 / 0.996);
    EXPECT_GT(s.retention->high, 60 / 0.996);
    EXPECT_NEAR(s.cyclesLeft->value, (1 - 0.8 * 0.996) * 250 - 30, 1.0);
    EXPECT_LT(s.cyclesLeft->low, s.cyclesLeft->value);
    // A fit has its AICc, or says why there is none (the exponential's best on a straight line lies
    // at k → 0); the band holds the truth inside the cycles.
    for (const StabilityFit& f : s.fits)
        EXPECT_TRUE(f.ok() ? f.aicc.has_value() : !f.failure.isEmpty()) << modelName(f.model).toStdString();
    EXPECT_TRUE(s.fits[0].ok() && s.fits[2].ok());
    const Estimate at15 = s.chosenFit()->at(15);
    EXPECT_LT(at15.low, 0.45 * 0.94);
    EXPECT_GT(at15.high, 0.45 * 0.94);
}

TEST(CycleStability, ResidualCapacityDecay) {
    const auto truth = [](double n) { return 1 / (1 / (1 - 0.075) + 0.52 * (n - 1)) + 0.075; };
    for (std::uint64_t seed = 1; seed <= 5; ++seed) {
        std::vector<double> cycles, capacity;
        decay(100, 0.002, seed, truth, cycles, capacity);
        const StabilityFit fit = fitStability(StabilityModel::Residual, cycles, capacity);
        ASSERT_TRUE(fit.ok()) << fit.failure.toStdString();
        EXPECT_LT(relative(fit.estimates[0].value, 0.52), 0.05) << "seed " << seed;
        EXPECT_LT(relative(fit.estimates[1].value, 0.075), 0.05) << "seed " << seed;
        // AICc prefers the model the data came from.
        const StabilityAnalysis s = analyseStability(cycles, capacity);
        ASSERT_TRUE(s.chosenFit());
        EXPECT_EQ(s.chosenFit()->model, StabilityModel::Residual) << "seed " << seed;
    }
}

TEST(CycleStability, ExponentialDecayToAPlateau) {
    std::vector<double> cycles, capacity;
    decay(
        40, 0.002, 5, [](double n) { return 70 + 30 * std::exp(-0.1 * (n - 1)); }, cycles, capacity);
    const StabilityAnalysis s = analyseStability(cycles, capacity);
    ASSERT_TRUE(s.chosenFit());
    EXPECT_EQ(s.chosenFit()->model, StabilityModel::Exponential);
    EXPECT_NEAR(s.chosenFit()->estimates[1].value, 70, 0.5);
    EXPECT_NEAR(s.chosenFit()->estimates[2].value, 0.1, 0.01);
    // It levels out at 70 % of the first cycle, so it never reaches 80 % only if q∞ is above it.
    ASSERT_TRUE(s.cyclesLeft);
    EXPECT_NEAR(s.cyclesLeft->value + 40, 1 - std::log(10.0 / 30) / 0.1, 1.0);
}

TEST(CycleStability, FitsThatCannotBeMadeSayWhy) {
    // Three cycles: too few for any model.
    const StabilityAnalysis few = analyseStability({1, 2, 3}, {1, 0.99, 0.98});
    EXPECT_FALSE(few.chosenFit());
    EXPECT_FALSE(few.retention || few.cyclesLeft);
    EXPECT_EQ(few.failure, QStringLiteral("For få punkter (3, minst 5)."));
    // A steady capacity never reaches 80 %.
    std::vector<double> cycles, capacity;
    decay(
        20, 0.002, 2, [](double) { return 100.0; }, cycles, capacity);
    const StabilityAnalysis steady = analyseStability(cycles, capacity, ModelChoice::Best);
    ASSERT_TRUE(steady.chosenFit());
    if (!steady.cyclesLeft) {
        EXPECT_FALSE(steady.cyclesLeftFailure.isEmpty());
    }
    // A chosen model that fails is named by its failure.
    const StabilityAnalysis none = analyseStability({1, 2, 3, 4, 5}, {0, 0, 0, 0, 0}, ModelChoice::Residual);
    EXPECT_FALSE(none.chosenFit());
    EXPECT_EQ(none.failure, QStringLiteral("Den første kapasiteten er ikke over 0."));
}
