/*
 * Reads, checks and stores the run gap as one entry of the program's INI file. loadRunGap() puts
 * the stored text through parseRunGap(), so a value edited by hand meets the same limits as any
 * other text. A missing entry stands for the default, which is why saveRunGap() removes the key
 * instead of writing that number.
 */
#include "cycles/run_gap.h"

#include <QCoreApplication>
#include <QSettings>

#include "core/error.h"
#include "core/program_files.h"
#include "core/textfiles.h"
#include "store/session.h"

namespace bremlo {
namespace {

const QString kGapKey = QStringLiteral("cycles/gapSeconds");

}  // namespace

std::optional<std::int64_t> parseRunGap(const QString& text) {
    bool ok = false;
    // The conversion fails on empty text, fractions and numbers too large for 64 bits. " 15 "
    // gives 15, while "1.5", "0" and "86401" give nullopt.
    const qlonglong seconds = text.trimmed().toLongLong(&ok);
    if (!ok || seconds < 1 || seconds > kLongestRunGapSeconds) return std::nullopt;
    return seconds;
}

QString runGapRefusal(const QString& text) {
    return QCoreApplication::translate(
               "Bremlo", "«%1» er ikke et opphold i et løp: oppgi et helt antall sekunder fra 1 til %2.")
        .arg(text, QString::number(kLongestRunGapSeconds));
}

std::int64_t loadRunGap(const Session& session) {
    const QString fileName = session.file(QLatin1String(kConfigFile));
    const QSettings settings(fileName, QSettings::IniFormat);
    // Only a missing key falls back to the default; a present but unusable value throws below, so
    // a mistyped gap does not silently change the cut.
    if (!settings.contains(kGapKey)) return kDefaultRunGapSeconds;
    const QString text = settings.value(kGapKey).toString();
    if (const auto seconds = parseRunGap(text)) return *seconds;
    throw Error(QCoreApplication::translate(
                    "Bremlo",
                    "Linja gapSeconds=%1 under [cycles] i «%2» er ikke et opphold i et løp: den må "
                    "være et helt antall sekunder fra 1 til %3. Rett linja i fila, eller slett "
                    "den, så brukes %4 sekunder.")
                    .arg(text, fileName, QString::number(kLongestRunGapSeconds),
                         QString::number(kDefaultRunGapSeconds)));
}

void saveRunGap(const Session& session, std::int64_t seconds) {
    const QString fileName = session.file(QLatin1String(kConfigFile));
    QSettings settings(fileName, QSettings::IniFormat);
    if (seconds == kDefaultRunGapSeconds)
        settings.remove(kGapKey);
    else
        settings.setValue(kGapKey, QString::number(seconds));
    // setValue() and remove() change the settings in memory; sync() writes them out, so the status
    // tells of a write failure only after it.
    settings.sync();
    if (settings.status() != QSettings::NoError)
        throw fileError(QCoreApplication::translate("Bremlo", "skrive til"), fileName,
                        QStringLiteral("skrivefeil"));
}

}  // namespace bremlo
