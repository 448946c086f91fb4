// The date-time text reader on arbitrary text, and the round trip of a date-time through its text,
// in a comma locale and a dot locale.

#include <QLocale>
#include <cstring>

#include "core/civil_time.h"
#include "core/regional.h"
#include "fuzz/fuzz_input.h"

namespace {

using bremlo::DateTime;
using bremlo::Regional;

using bremlo::fuzz::regional;

const std::int64_t kFirst = DateTime::fromCivil(1, 1, 1)->seconds();
const std::int64_t kLast = DateTime::fromCivil(9999, 12, 31, 23, 59, 59)->seconds();

QString describe(DateTime t, const QString& text) {
    return QStringLiteral("seconds %1, text \"%2\"").arg(t.seconds()).arg(text);
}

// Whatever the reader accepts is a valid date-time whose own text reads back to it.
void checkReadText(const Regional& r, const QString& text) {
    const std::optional<DateTime> read = r.parseDateTime(text);
    if (!read) return;
    FUZZ_CHECK(read->seconds() >= kFirst && read->seconds() <= kLast, describe(*read, text));
    const QString written = r.dateTimeText(*read);
    const std::optional<DateTime> again = r.parseDateTime(written);
    FUZZ_CHECK(again && *again == *read,
               describe(*read, text) + QStringLiteral(" written \"%1\"").arg(written));
}

// Any date-time of years 1 to 9999 reads back from its own text.
void checkRoundTrip(const Regional& r, std::uint64_t raw) {
    const std::uint64_t span = static_cast<std::uint64_t>(kLast - kFirst) + 1;
    const DateTime t = DateTime::fromSeconds(kFirst + static_cast<std::int64_t>(raw % span));
    const QString text = r.dateTimeText(t);
    const std::optional<DateTime> read = r.parseDateTime(text);
    FUZZ_CHECK(read && *read == t, describe(t, text));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 256) return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    std::uint64_t raw = 0;
    std::memcpy(&raw, data, std::min(size, sizeof raw));
    for (int which = 0; which < 2; ++which) {
        checkReadText(regional(which), text);
        checkRoundTrip(regional(which), raw);
    }
    return 0;
}
