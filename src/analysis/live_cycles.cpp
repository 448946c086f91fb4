#include "analysis/live_cycles.h"

#include <QCoreApplication>

#include <cmath>
#include "analysis/analysis_settings.h"
#include "analysis/cycle_count.h"

#include "core/file_write.h"
#include "core/system_text.h"
#include "core/textfiles.h"
#include "cycles/live_search.h"
#include "store/follow_command.h"

namespace bremlo {
namespace {

// The cycles of a followed log: the kept search carried on, its files written as cycles close.
class LiveCycles {
  public:
    LiveCycles(Session& session, const ClosedCycles& closed) : session_(session), closed_(closed) {}

    void start() {
        guarded([this] {
            search_ = LiveSearch::start(session_);
            if (search_) write(false);
        });
    }

    void appended() {
        guarded([this] {
            search_->readNewLines();
            write(false);
        });
    }

    void ended() {
        guarded([this] { write(true); });
    }

  private:
    // Runs step while the search goes on; a failure ends it with a message, the follow goes on.
    void guarded(const std::function<void()>& step) {
        if (failed_ || (!search_ && started_)) return;
        started_ = true;
        try {
            step();
        } catch (const std::exception& e) {
            failed_ = true;
            session_.window().showDetailedMessage(
                QCoreApplication::translate(
                    "Bremlo",
                    "Syklusene kan ikke følges videre, men loggen følges fortsatt. Finn syklusene "
                    "med «4. Finn antall sykluser» når følgingen er stoppet."),
                failureDetails(e), MessageIcon::Information);
        }
    }

    // Writes the files for the runs whose B minutes after are in the log, or for all of them at the
    // end; nothing when no further run is ready.
    void write(bool end) {
        const AnalysisSettings settings = loadAnalysisSettings(session_);
        const std::vector<FoundRun>& runs = search_->runs();
        std::size_t ready = shown_;
        if (end) {
            ready = runs.size();
        } else {
            const DateTime last = search_->lastLineTime();
            const auto after = static_cast<std::int64_t>(std::ceil(settings.baselineMinutes * 60));
            while (ready < runs.size() && runs[ready].nextFirst.time.addSeconds(after) <= last) ++ready;
        }
        const bool openRun = end && settings.shape == CycleShape::PurgedBed;
        if (ready == shown_ && !(end && (openRun || !written_))) return;
        if (ready == 0 && !openRun) return;
        const FoundCycles found = search_->found(ready, openRun);
        CycleData data = cycleDataFor(session_.connection(), session_.regional(), found, settings);
        SkrivTilFil(session_.file(QLatin1String(kTurningPointFile)), search_->turningPointText(ready));
        writeFileAtomically(session_.file(QLatin1String(kCycleDataFile)), cycleDataText(data));
        written_ = true;
        shown_ = ready;
        // A cycle merged into the one before it leaves fewer figures than runs.
        if (closed_ && data.figures.size() > told_) {
            closed_(std::vector<CycleFigures>(data.figures.begin() + static_cast<std::ptrdiff_t>(told_),
                                              data.figures.end()));
            told_ = data.figures.size();
        }
    }

    Session& session_;
    const ClosedCycles& closed_;
    std::optional<LiveSearch> search_;
    std::size_t shown_ = 0;  // closed runs in the files
    std::size_t told_ = 0;   // figures handed to closed_
    bool written_ = false;
    bool started_ = false;
    bool failed_ = false;
};

}  // namespace

Outcome followLogWithCycles(Session& session, const ClosedCycles& closed) {
    LiveCycles cycles(session, closed);
    FollowSteps steps;
    steps.started = [&cycles] { cycles.start(); };
    steps.appended = [&cycles] { cycles.appended(); };
    steps.ended = [&cycles] { cycles.ended(); };
    return chooseAndFollowLog(session, steps);
}

}  // namespace bremlo
