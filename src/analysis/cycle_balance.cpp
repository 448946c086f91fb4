/*
 * Integrates a desorption peak into a time in minutes, and turns such a time into an amount set
 * against the cycle's uptake. The balance reads both from the figures, so they must be filled in
 * before it runs.
 */
#include "analysis/cycle_balance.h"

#include <QStringList>

namespace bremlo {

std::optional<double> peakTime(const std::vector<ValueLine>& lines, const std::vector<double>& base,
                               double zero) {
    if (lines.size() < 2 || base.size() != lines.size()) return std::nullopt;
    double sum = 0;
    for (std::size_t j = 0; j < lines.size(); ++j) {
        // Negated so that a NaN level also gives no time.
        if (!(base[j] - zero > 0)) return std::nullopt;
        double weight = 0;
        if (j > 0) weight += static_cast<double>(secondCount(lines[j - 1].time, lines[j].time)) / 120.0;
        if (j + 1 < lines.size())
            weight += static_cast<double>(secondCount(lines[j].time, lines[j + 1].time)) / 120.0;
        sum += weight * (lines[j].value - base[j]) / (base[j] - zero);
    }
    return sum;
}

void balanceFigures(CycleFigures& figures, const AnalysisSettings& settings) {
    if (!settings.experiment || !figures.desorptionTime) return;
    const Experiment& e = *settings.experiment;
    figures.desorbed = e.flow * e.feed * *figures.desorptionTime / (molarVolume(settings) * e.mass);
    if (!figures.uptake) return;
    figures.residual = *figures.uptake - *figures.desorbed;
    if (*figures.uptake == 0) return;
    figures.closure = *figures.desorbed / *figures.uptake * 100;
    if (*figures.closure < 95 || *figures.closure > 105) {
        QStringList remarks;
        // Joined by the same separator isNoise splits on, so a noise remark is still recognised.
        if (!figures.remark.isEmpty()) remarks << figures.remark;
        remarks << QString::fromUtf8(kClosureRemark);
        figures.remark = remarks.join(QStringLiteral(", "));
    }
}

}  // namespace bremlo
