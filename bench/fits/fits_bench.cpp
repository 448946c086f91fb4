// Times the fits of 1 000 cycles: per cycle the Yoon–Nelson fit of a generated front (τ 12 min,
// k·τ = 10, 4 s sampling, noise 0.5 % of the plateau), its Thomas form, the bed figures and the
// Bohart–Adams fit; then the three stability models over the 1 000 capacities, the best by AICc
// with its retention and cycles to 80 %. Prints "fits=<seconds> detail=<what came out>".
// Usage: bremlo-bench-fits
#include <QElapsedTimer>
#include <QTextStream>
#include <cmath>
#include <random>

#include "analysis/breakthrough_fit.h"
#include "analysis/cycle_stability.h"

using namespace bremlo;

int main() {
    constexpr int kCycles = 1000;
    std::mt19937_64 random(1);
    std::normal_distribution<double> normal;
    std::vector<CurvePoints> curves(kCycles);
    for (int c = 0; c < kCycles; ++c) {
        // The capacity falls by 0.02 % a cycle.
        const double tau = 12 * (1 - 0.0002 * c);
        for (int i = 0; i * 4 <= 30 * 60; ++i) {
            const double t = i * 4 / 60.0;
            curves[c].t.push_back(t);
            curves[c].theta.push_back(yoonNelson(t, 10 / tau, tau) + 0.005 * normal(random));
        }
    }
    const double c0 = feedConcentration(0.15, 44.01, 22.414);

    QElapsedTimer timer;
    timer.start();
    std::vector<double> cycles, capacity;
    int fitted = 0;
    double mtz = 0;
    for (int c = 0; c < kCycles; ++c) {
        const CurvePoints points = pointsUntilHeld(curves[c], 0.99, 1);
        const YoonNelsonFit fit = fitYoonNelson(points);
        if (!fit.k) continue;
        ++fitted;
        const ThomasFigures thomas = thomasOf(fit, c0, 50, 0.2, 44.01);
        const double spread = std::log(19.0) / *fit.k;
        const BedFigures bed = bedFiguresOf(5, *fit.tau - spread, *fit.tau + spread, *fit.tau);
        const BohartAdamsFit bohart = fitBohartAdams(points, fit, 5, 20, c0);
        if (bed.transferZone && bohart.kBA) mtz += *bed.transferZone;
        cycles.push_back(c + 1);
        capacity.push_back(*thomas.q0Molar);
    }
    const StabilityAnalysis stability = analyseStability(cycles, capacity);
    const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;

    QTextStream out(stdout);
    out << "fits=" << seconds << " detail=" << fitted << " of " << kCycles << " fitted, mean MTZ "
        << mtz / std::max(fitted, 1) << " cm, model "
        << (stability.chosenFit() ? modelName(stability.chosenFit()->model) : stability.failure)
        << ", retention after 100 cycles " << (stability.retention ? stability.retention->value : 0)
        << " %\n";
    return fitted == kCycles && stability.chosenFit() ? 0 : 1;
}
