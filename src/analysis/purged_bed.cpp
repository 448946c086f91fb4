/*
 * Works out the figures of one breakthrough cycle on a bed purged beforehand. Lines before Start
 * give the zero level and the stretch before the next run gives the feed level; each is a median
 * with a noise σ. Those two levels scale the readings to θ, from 0 at the zero level to 1 at the
 * feed level. θ then feeds both the integral for the stoichiometric time and the crossings at 5,
 * 50 and 95 %. Figures are filled in step by step, so an early return leaves the later ones unset.
 */
#include "analysis/purged_bed.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "store/database.h"
#include "store/schema.h"

namespace bremlo {
namespace {

// Brings a median absolute deviation up to the standard deviation it stands for when the noise is
// normal.
constexpr double kMadScale = 1.4826;
// The median's standard error for normal noise over n values, per σ.
constexpr double kMedianError = 1.2533;

// A line with the analysed value and, when a carrier column is given and holds one, the carrier's.
struct BedLine {
    ValueLine line;
    std::optional<double> carrier;
};

// Relies on the column order of the queries below: ID, time, value, then the carrier, which exists
// only when `withCarrier` is set. Rows keep the order of the query.
std::vector<BedLine> linesOf(Statement& statement, bool withCarrier) {
    std::vector<BedLine> lines;
    while (statement.step()) {
        // A line without an integer time can't be placed on the time axis, so it is left out.
        if (statement.columnType(1) != ValueType::Integer) continue;
        BedLine l{{statement.columnInteger(0), DateTime::fromSeconds(statement.columnInteger(1)),
                   statement.columnDouble(2)},
                  std::nullopt};
        if (withCarrier && statement.columnType(3) != ValueType::Null) l.carrier = statement.columnDouble(3);
        lines.push_back(l);
    }
    return lines;
}

// The median and the noise σ (1.4826 · the median absolute deviation) of the values; none for none.
struct Level {
    double value = 0;
    double sigma = 0;
    std::size_t count = 0;
};
// Takes a copy because the values are overwritten by their deviations. For 1, 2, 3, 4, 10 the
// median is 3, the deviations are 2, 1, 0, 1, 7 with median 1, and σ is 1.4826; the outlier hardly
// counts.
std::optional<Level> levelOf(std::vector<double> values) {
    const std::optional<double> m = median(values);
    if (!m) return std::nullopt;
    for (double& v : values) v = std::fabs(v - *m);
    return Level{*m, kMadScale * *median(values), values.size()};
}

}  // namespace

CycleFigures purgedBedFigures(Connection& connection, const QString& letter, const FoundRun& run,
                              std::int64_t previousLastId, const AnalysisSettings& settings,
                              int medianLines) {
    const bool withCarrier = !settings.carrier.isEmpty();
    // A column name can't be bound as a parameter and goes into the SQL text, so it is checked
    // first.
    if (withCarrier) requireValueColumn(settings.carrier);
    const QString columns = withCarrier ? QStringLiteral("ID, DatoTid, %1, %2").arg(letter, settings.carrier)
                                        : QStringLiteral("ID, DatoTid, %1").arg(letter);
    CycleFigures figures;
    figures.shape = QString::fromUtf8(kPurgedBedShape);
    figures.start = run.first.time;
    figures.turningPoint = run.turningPoint;
    if (run.turningLine) figures.turningValue = run.turningLine->value;

    // The purge: the B minutes before Start, after the previous cycle.
    const auto baselineSeconds = std::llround(settings.baselineMinutes * 60);
    Statement back(connection,
                   QStringLiteral("Select %1 from DataLinjer where ID < ?1 and ID > ?2 and %2 is not "
                                  "null order by ID desc")
                       .arg(columns, letter));
    back.bind(1, run.first.id);
    back.bind(2, previousLastId);
    std::vector<double> purge, purgeCarrier;
    for (const BedLine& l : linesOf(back, withCarrier)) {
        // Lines come newest first, so the first one too old ends the purge. One exactly at the
        // limit still counts.
        if (secondCount(l.line.time, run.first.time) > baselineSeconds) break;
        purge.push_back(l.line.value);
        if (l.carrier) purgeCarrier.push_back(*l.carrier);
    }
    // From Start to the last line before the next run.
    Statement on(connection,
                 QStringLiteral("Select %1 from DataLinjer where ID >= ?1 and ID < ?2 and %2 is not "
                                "null order by ID")
                     .arg(columns, letter));
    on.bind(1, run.first.id);
    on.bind(2, run.nextFirst.id);
    const std::vector<BedLine> lines = linesOf(on, withCarrier);
    if (lines.empty()) return figures;
    // Provisional: it stands if no feed level is found, and is otherwise moved back to the end of
    // the window.
    figures.end = lines.back().line.time;

    // The feed level: the feed minutes before the next run, after the run's last line.
    const auto feedSeconds = std::llround(settings.feedMinutes * 60);
    std::vector<double> feed, feedCarrier;
    // Index of the earliest feed line; the line count means none found yet. Time is measured back
    // from the last line read, not from the next run's first.
    std::size_t feedFrom = lines.size();
    for (std::size_t j = lines.size(); j-- > 0;) {
        const BedLine& l = lines[j];
        if (l.line.id <= run.last.id || secondCount(l.line.time, lines.back().line.time) > feedSeconds) break;
        feedFrom = j;
        feed.push_back(l.line.value);
        if (l.carrier) feedCarrier.push_back(*l.carrier);
    }
    const std::optional<Level> f = levelOf(feed);
    const std::optional<Level> z = purge.empty() ? std::nullopt : levelOf(purge);
    if (!f) return figures;
    // Without purge lines the zero from the settings is used, and it then adds nothing to the
    // uncertainty.
    const double zero = z ? z->value : settings.zero;
    figures.zeroLevel = zero;
    figures.baseline = f->value;
    figures.baselineAtStart = f->value;
    figures.baselineAtEnd = f->value;
    figures.noise = f->sigma;
    figures.plateau = f->value;
    // The window: from Start to the last line before the feed stretch.
    const std::size_t windowEnd = std::max<std::size_t>(feedFrom, 1);
    figures.end = lines[windowEnd - 1].line.time;
    figures.durationMinutes = static_cast<double>(secondCount(figures.start, figures.end)) / 60.0;
    // The remark doesn't stop the calculation; the figures below are still worked out.
    if (static_cast<int>(windowEnd) < settings.noiseLines || f->value - zero < settings.noiseDepth * f->sigma)
        figures.remark = QString::fromUtf8(kNoiseRemark);
    const double span = f->value - zero;
    // Written as a negation so that NaN also stops here, before the divisions by `span`.
    if (!(span > 0)) return figures;

    // The carrier's share of the feed level, (1 − y) / (1 − y0), gives the outlet flow: a line before
    // the carrier reaches the outlet (below half its level) takes the inlet's.
    std::optional<double> carrierSpan, carrierZero;
    if (withCarrier) {
        if (const auto fc = levelOf(feedCarrier)) {
            // A purge without carrier readings counts as a carrier level of 0.
            carrierZero = purgeCarrier.empty() ? 0.0 : levelOf(purgeCarrier)->value;
            if (fc->value - *carrierZero > 0) carrierSpan = fc->value - *carrierZero;
        }
    }
    const auto thetaOf = [&](const BedLine& l) { return (l.line.value - zero) / span; };
    // The part of the feed held back at this line. With θ 0.5 and a carrier share of 1.25 the flow
    // ratio is 0.8, giving 1 − 0.4 = 0.6. Without a usable carrier level the ratio stays 1.
    const auto takenOf = [&](const BedLine& l) {
        double flow = 1;
        if (carrierSpan && l.carrier) {
            const double share = (*l.carrier - *carrierZero) / *carrierSpan;
            if (share >= 0.5) flow = 1 / share;
        }
        return 1 - thetaOf(l) * flow;
    };

    // τ = Σ w · (1 − θ · Fout/Fin) over the window's trapezoids.
    std::vector<double> weights(windowEnd, 0.0);
    // Each interval gives half its minutes to both its ends: lines at 0, 1 and 3 minutes weigh
    // 0.5, 1.5 and 1. A window of one line weighs 0, so τ is 0.
    for (std::size_t j = 0; j + 1 < windowEnd; ++j) {
        const double dt = static_cast<double>(secondCount(lines[j].line.time, lines[j + 1].line.time)) / 60.0;
        weights[j] += dt / 2;
        weights[j + 1] += dt / 2;
    }
    double tau = 0, sumW2 = 0, byFeed = 0, byZero = 0, sumW = 0;
    for (std::size_t j = 0; j < windowEnd; ++j) {
        tau += weights[j] * takenOf(lines[j]);
        sumW += weights[j];
        sumW2 += weights[j] * weights[j];
        // How far τ moves per unit of change in the feed level, and below in the zero level, at a
        // flow ratio of 1.
        byFeed += weights[j] * (lines[j].line.value - zero) / (span * span);
        byZero += weights[j] * (f->value - lines[j].line.value) / (span * span);
    }
    figures.stoichiometricTime = tau;
    figures.area = tau * span;
    const double uFeed = kMedianError * f->sigma / std::sqrt(static_cast<double>(f->count));
    const double uZero = z ? kMedianError * z->sigma / std::sqrt(static_cast<double>(z->count)) : 0;
    // Noise differs from line to line and adds in squares, while an error in the feed level shifts
    // the whole window alike and so scales with its total length.
    figures.areaUncertainty = std::sqrt(f->sigma * f->sigma * sumW2 + std::pow(uFeed * sumW, 2));
    figures.timeUncertainty = std::sqrt(f->sigma * f->sigma * sumW2 / (span * span) +
                                        std::pow(uFeed * byFeed, 2) + std::pow(uZero * byZero, 2));

    // Breakthroughs from Start: the running median of θ over every line up to the next run.
    std::vector<ValueLine> front;
    std::vector<double> theta;
    // Takes in the feed stretch too, beyond the window used for τ, so that a late crossing can
    // still be found.
    for (const BedLine& l : lines) {
        front.push_back(l.line);
        theta.push_back(thetaOf(l));
    }
    const std::vector<double> medians = runningMedian(theta, medianLines);
    const auto holdSeconds = std::llround(settings.holdMinutes * 60);
    const auto minutes = [](double seconds) { return seconds / 60.0; };
    if (const auto t = sustainedCrossing(front, medians, 0.05, holdSeconds))
        figures.breakthrough5 = minutes(*t);
    if (const auto t = sustainedCrossing(front, medians, 0.50, holdSeconds))
        figures.breakthrough50 = minutes(*t);
    if (const auto t = sustainedCrossing(front, medians, 0.95, holdSeconds))
        figures.breakthrough95 = minutes(*t);
    if (figures.breakthrough5 && figures.breakthrough95)
        figures.frontWidth = *figures.breakthrough95 - *figures.breakthrough5;

    // τ integrated only up to the 5 % breakthrough, in minutes, from the unsmoothed values.
    std::optional<double> tau5;
    if (figures.breakthrough5) {
        const double until = *figures.breakthrough5 * 60;
        double sum = 0;
        for (std::size_t j = 0; j + 1 < lines.size(); ++j) {
            const double t0 = static_cast<double>(secondCount(figures.start, lines[j].line.time));
            const double t1 = static_cast<double>(secondCount(figures.start, lines[j + 1].line.time));
            if (t0 >= until) break;
            const double g0 = takenOf(lines[j]);
            double g1 = takenOf(lines[j + 1]);
            double end = t1;
            if (t1 > until) {
                // Cuts the last trapezoid at the breakthrough by interpolation. With lines at 60
                // and 120 s, values 1.0 and 0.8 and the limit at 90 s, the end value is 0.9 and
                // 0.5 · 1.9 / 2 = 0.475 minutes are added. Here t0 < until < t1, so the divisor is
                // above zero.
                g1 = g0 + (g1 - g0) * (until - t0) / (t1 - t0);
                end = until;
            }
            sum += (end - t0) / 60 * (g0 + g1) / 2;
        }
        tau5 = sum;
    }
    if (settings.experiment) {
        const Experiment& e = *settings.experiment;
        // Amount fed per minute and unit of mass; `blank` is in minutes and comes off the time
        // first. At 0.2 per minute, τ 12 and blank 2 give an uptake of 2.
        const double perMinute = e.flow * e.feed / (molarVolume(settings) * e.mass);
        figures.uptake = perMinute * (tau - e.blank);
        figures.uptakeUncertainty = perMinute * *figures.timeUncertainty;
        if (tau5) figures.dynamicCapacity = perMinute * (*tau5 - e.blank);
    }
    return figures;
}

}  // namespace bremlo
