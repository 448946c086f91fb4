#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace bremlo {

class Session;

// The largest gap between two lines of one run of the cycle finder, in whole seconds: a longer one
// closes the run. A log sampled more sparsely than this splits every run into single lines.
inline constexpr std::int64_t kDefaultRunGapSeconds = 10;
inline constexpr std::int64_t kLongestRunGapSeconds = 86400;

// The gap of a text: a whole number of seconds from 1 to kLongestRunGapSeconds; nullopt otherwise.
std::optional<std::int64_t> parseRunGap(const QString& text);
// The gap kept as gapSeconds under [cycles] in "Bremlo.ini"; kDefaultRunGapSeconds when none is kept.
// Throws Error naming the line when it holds no gap.
std::int64_t loadRunGap(const Session& session);
// Keeps the gap in "Bremlo.ini"; the default removes the line. Throws FileError.
void saveRunGap(const Session& session, std::int64_t seconds);
// The refusal of a text that is no gap, for the window and the command line.
QString runGapRefusal(const QString& text);

}  // namespace bremlo
