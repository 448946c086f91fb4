#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/civil_time.h"
#include "cycles/cycle_finder.h"
#include "cycles/kept_search.h"
#include "cycles/run_cutter.h"

namespace bremlo {

// The kept cycle search carried on over a table that grows at its end: the lines stored before it
// started are searched once, from the kept blocks as the finder searches them where they are kept,
// and each later read takes only the lines stored since, so that its runs and turning points stay
// those of a search of the whole table. It asks nothing.
class LiveSearch {
  public:
    // nullopt when no search is kept or the table has no line. With `keptBlocks` false, the lines
    // stored are read by the search's query even where blocks are kept. Throws Error.
    static std::optional<LiveSearch> start(Session& session, bool keptBlocks = true);

    // Reads the lines stored after the last one read. Throws Error.
    void readNewLines();

    const KeptSearch& search() const { return search_; }
    // The closed runs so far, in order.
    const std::vector<FoundRun>& runs() const { return cutter_->result().runs; }
    // The time of the table's last line, as of the last read.
    DateTime lastLineTime() const { return lastTime_; }
    // The turning-point file's line for the first `count` closed runs.
    QString turningPointText(std::size_t count) const;
    // What the finder hands the figures for the first `count` closed runs, with the open run when
    // `withOpenRun`.
    FoundCycles found(std::size_t count, bool withOpenRun) const;

  private:
    LiveSearch(Session& session, KeptSearch search, DateTime searchStart);
    // Searches the lines stored so far from the kept blocks; false, having cut nothing, when none
    // are kept or only the search's query answers exactly.
    bool readKeptBlocks();
    void readLastLine();

    Session* session_;
    KeptSearch search_;
    DateTime searchStart_;
    std::unique_ptr<RunCutter> cutter_;
    std::int64_t lastId_ = 0;
    DateTime lastTime_;
};

}  // namespace bremlo
