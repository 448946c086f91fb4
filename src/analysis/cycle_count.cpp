/*
 * Runs the cycle search and turns its result into the text of the cycle data. Every entry ends in
 * the findCyclesWith that takes a settings function; it hands findCycles a callback that analyses
 * the found runs, gathers figures and method lines, and formats them.
 */
#include "analysis/cycle_count.h"

#include "analysis/analysis_settings.h"
#include "analysis/cycle_data_file.h"

namespace bremlo {

CycleData cycleDataFor(Connection& db, const Regional& regional, const FoundCycles& found,
                       const AnalysisSettings& asked) {
    AnalysisSettings settings = asked;
    // The gap the search used replaces the one asked for, so the method lines and the result state
    // the gap the runs came from.
    settings.runGapSeconds = found.gapSeconds;
    const CycleSearch search{found.letter,        found.adsorption,         found.threshold,
                             found.offsetMinutes, settings.baselineMinutes, settings.zero};
    // The purged bed's last front rises after the last run: the log's end closes it.
    std::vector<FoundRun> runs = found.runs;
    if (settings.shape == CycleShape::PurgedBed && found.openRun) runs.push_back(*found.openRun);
    AnalysedCycles cycles = analyseCycles(db, regional, found.letter, found.adsorption, runs, settings, {},
                                          WindowReading::Spans, found.reads);
    // Built before the return below, which moves the figures out of cycles and would leave none to
    // describe.
    std::vector<MethodLine> methods =
        methodLines(regional, settings, cycles.intervalSeconds, cycles.figures, cycles.correction);
    return {search,
            std::move(cycles.runs),
            std::move(cycles.figures),
            cycles.intervalSeconds,
            std::move(methods),
            settings.runGapSeconds,
            std::nullopt};
}

Outcome countCycles(Session& session) {
    return findCyclesWith(session, [&session] { return loadAnalysisSettings(session); });
}

Outcome findCyclesWith(Session& session, const AnalysisSettings& settings, const FinderReading& reading) {
    return findCyclesWith(
        session, [&settings] { return settings; }, reading);
}

Outcome findCyclesWith(Session& session, const std::function<AnalysisSettings()>& settingsOf,
                       const FinderReading& reading) {
    return findCycles(
        session,
        [&settingsOf, &session](Connection& db, const FoundCycles& found) {
            // The settings are fetched only when findCycles calls back. The callback holds
            // settingsOf and session by reference, so it must not outlive this call.
            return cycleDataText(cycleDataFor(db, session.regional(), found, settingsOf()));
        },
        reading);
}

}  // namespace bremlo
