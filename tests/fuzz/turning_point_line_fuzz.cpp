// The turning-point file: any content reads without harm, and what was read (or any list of
// date-times) written as a line reads back the same, in a comma locale and a dot locale.

#include <QLocale>
#include <cstring>

#include "core/textfiles.h"
#include "cycles/turning_point_file.h"
#include "fuzz/fuzz_input.h"

namespace {

using bremlo::DateTime;
using bremlo::Regional;

using bremlo::fuzz::regional;

void checkWrittenReadsBack(const QList<DateTime>& points, const Regional& r) {
    const QString fileName = bremlo::fuzz::scratchFolder() + QStringLiteral("/Written.txt");
    const QString line = bremlo::turningPointLine(points, r);
    bremlo::SkrivTilFil(fileName, line);
    const std::optional<QList<DateTime>> read = bremlo::readTurningPoints(fileName, r);
    FUZZ_CHECK(read && *read == points, QStringLiteral("line \"%1\"").arg(line));
}

// Up to 32 date-times of years 1 to 9999 from the input's bytes, eight at a time.
QList<DateTime> pointsFromBytes(const std::uint8_t* data, std::size_t size) {
    static const std::int64_t first = DateTime::fromCivil(1, 1, 1)->seconds();
    static const std::int64_t last = DateTime::fromCivil(9999, 12, 31, 23, 59, 59)->seconds();
    const auto span = static_cast<std::uint64_t>(last - first) + 1;
    QList<DateTime> points;
    for (std::size_t at = 0; at + 8 <= size && points.size() < 32; at += 8) {
        std::uint64_t raw = 0;
        std::memcpy(&raw, data + at, sizeof raw);
        points.append(DateTime::fromSeconds(first + static_cast<std::int64_t>(raw % span)));
    }
    return points;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096) return 0;
    const QString fileName = bremlo::fuzz::writeScratchFile(QStringLiteral("SnuPunkter.txt"),
                                                            bremlo::fuzz::inputBytes(data, size));
    const QList<DateTime> fromBytes = pointsFromBytes(data, size);
    for (int which = 0; which < 2; ++which) {
        const Regional& r = regional(which);
        if (const std::optional<QList<DateTime>> read = bremlo::readTurningPoints(fileName, r))
            checkWrittenReadsBack(*read, r);
        if (!fromBytes.isEmpty()) checkWrittenReadsBack(fromBytes, r);
    }
    return 0;
}
