/*
 * Fills in a cycle's fitted figures in stages, each needing more settings than the one before. The
 * Yoon–Nelson fit comes first, because the Thomas form and the Bohart–Adams fit build on its
 * result. The stoichiometric and breakthrough times must already be in the figures when
 * addFitFigures is called.
 */
#include "analysis/cycle_fits.h"

namespace bremlo {

void addFitFigures(CycleFigures& figures, const CurvePoints& curve, const AnalysisSettings& settings) {
    const CurvePoints points = pointsUntilHeld(curve, 0.99, settings.holdMinutes);
    const YoonNelsonFit fit = fitYoonNelson(points);
    figures.fitK = fit.k;
    figures.fitKError = fit.kError;
    figures.fitTau = fit.tau;
    figures.fitTauError = fit.tauError;
    figures.fitRSquared = fit.rSquared;
    figures.fitRmse = fit.rmse;
    figures.fitPoints = fit.points;
    figures.fitRemark = fit.failure;
    // A stoichiometric time of 55 minutes against a fitted 50 gives 10 percent.
    if (fit.tau && figures.stoichiometricTime)
        figures.capacityDifference = (*figures.stoichiometricTime - *fit.tau) / *fit.tau * 100;

    // Stays empty without an experiment, which later rules out the Bohart–Adams fit.
    std::optional<double> c0;
    if (const auto& e = settings.experiment) {
        c0 = feedConcentration(e->feed, settings.molarMass, molarVolume(settings));
        const ThomasFigures thomas = thomasOf(fit, *c0, e->flow, e->mass, settings.molarMass);
        figures.thomasK = thomas.kTh;
        figures.thomasQ0 = thomas.q0;
        figures.thomasQ0Molar = thomas.q0Molar;
    }
    if (!settings.bedLength) return;
    const BedFigures bed = bedFiguresOf(*settings.bedLength, figures.breakthrough5, figures.breakthrough95,
                                        figures.stoichiometricTime);
    figures.unusedBedLength = bed.unusedLength;
    figures.transferZone = bed.transferZone;
    figures.bedUtilisation = bed.utilisation;
    if (!settings.velocity || !c0 || !fit.k) return;
    const BohartAdamsFit bohart = fitBohartAdams(points, fit, *settings.bedLength, *settings.velocity, *c0);
    figures.bohartK = bohart.kBA;
    figures.bohartN0 = bohart.n0;
    // Reached only with a fitted k; the text replaces the Yoon–Nelson remark set above.
    if (!bohart.failure.isEmpty()) figures.fitRemark = QStringLiteral("Bohart–Adams: %1").arg(bohart.failure);
}

}  // namespace bremlo
