/*
 * Splits a stream of found lines into runs wherever two neighbouring lines lie further apart in
 * time than the gap. add() holds just the first and latest line of the open run; a line past the
 * gap closes that run, has the callback find its turning line and starts the next run itself.
 * openRun() changes nothing, so it can be called between lines, while take() moves the result out
 * and ends the cutter's use.
 */
#include "cycles/run_cutter.h"

#include <QCoreApplication>

#include <cstdlib>
#include <limits>

namespace bremlo {
namespace {

QString tooManyRunsText() {
    return QCoreApplication::translate(
        "Bremlo",
        "Mer enn 32 767 løp ligger under søkeverdien. Velg en søkeverdi lenger fra grunnlinjen, så støyen "
        "ikke deler opp løpene.");
}

}  // namespace

RunCutter::RunCutter(const Regional& regional, DateTime searchStart, std::int64_t gapSeconds,
                     ProgressShown* progress, TurningLine turningLine)
    : regional_(regional),
      searchStart_(searchStart),
      gapSeconds_(gapSeconds),
      progress_(progress),
      turningLine_(std::move(turningLine)) {}

void RunCutter::add(const ValueLine& line) {
    if (!started_) {
        started_ = true;
        runFirst_ = previous_ = line;
        result_.firstFound = line.time;
    }
    const DateTime t = line.time;
    // The distance counts in both directions, so a jump back in time closes the run too. With a
    // gap of 10, lines at 0, 10 and 21 seconds give a run of the first two, and the third starts a
    // new one.
    if (std::llabs(secondCount(previous_.time, t)) > gapSeconds_) {
        const DateTime runEnd = previous_.time;
        if (result_.cycles == 2) {
            const std::int64_t minutes = minuteCount(runEnd, t);
            if (minutes > std::numeric_limits<qint32>::max() || minutes < std::numeric_limits<qint32>::min())
                throw CycleFinderFailure(
                    QCoreApplication::translate(
                        "Bremlo", "Tiden mellom den andre og den tredje syklusen, %1 minutter, er for lang.")
                        .arg(minutes));
            result_.interval = static_cast<qint32>(minutes);
        }
        FoundRun run{runFirst_, previous_, line, DateTime(), std::nullopt};
        run.turningLine = turningLine_(runFirst_.time, runEnd);
        if (run.turningLine) run.turningPoint = run.turningLine->time;
        // A run without a turning line still adds an entry, from a default DateTime, so entries
        // and closed runs stay equal in number.
        result_.turningPoints += QLatin1Char('!') + regional_.dateTimeText(run.turningPoint);
        // Checked before the increment, which would otherwise leave the range of the 16-bit count.
        if (result_.cycles == std::numeric_limits<qint16>::max()) throw CycleFinderFailure(tooManyRunsText());
        ++result_.cycles;
        result_.runs.push_back(std::move(run));
        runFirst_ = line;
    }
    previous_ = line;
    if (progress_ != nullptr) progress_->set(secondCount(searchStart_, t));
}

std::optional<FoundRun> RunCutter::openRun(std::int64_t endId) const {
    if (!started_) return std::nullopt;
    FoundRun run{runFirst_, previous_, ValueLine{endId, DateTime(), 0}, DateTime(), std::nullopt};
    run.turningLine = turningLine_(runFirst_.time, previous_.time);
    if (run.turningLine) run.turningPoint = run.turningLine->time;
    return run;
}

ScanResult RunCutter::take(std::int64_t endId) {
    result_.open = openRun(endId);
    return std::move(result_);
}

}  // namespace bremlo
