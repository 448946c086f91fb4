#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/civil_time.h"
#include "store/line_blocks.h"

namespace bremlo {

// One line of the table: its ID, time and value in the analysed column.
struct ValueLine {
    std::int64_t id = 0;
    DateTime time;
    double value = 0;
};

// A closed run of found lines as the cycle finder's scan cuts it, with the first found line of the
// run after it (which closed it) and the run's turning-point line (none for an empty window).
struct FoundRun {
    ValueLine first;
    ValueLine last;
    ValueLine nextFirst;
    DateTime turningPoint;
    std::optional<ValueLine> turningLine;
};

// Lines the search read of IDs first to last, in ID order: every line of them with a value in the
// column, each with a time in whole seconds.
struct ReadLines {
    std::int64_t firstId = 0;
    std::int64_t lastId = 0;
    std::shared_ptr<const std::vector<ValueLine>> lines;
};

// What the search read that the figures would read again: the kept blocks of its column (none when
// it walked the table) and lines of it.
struct SearchReads {
    std::shared_ptr<const KeptBlocks> blocks;
    std::vector<ReadLines> lines;
};

}  // namespace bremlo
