#include "export/summary_export.h"

#include <QDate>
#include <QDir>

#include "analysis/cycle_summary.h"
#include "core/system_text.h"
#include "export/export_frame.h"
#include "export/summary_workbook.h"
#include "store/imported_log.h"
#include "store/line_count.h"
#include "store/session.h"

namespace bremlo {

Outcome saveSummary(Session& session, const CycleData& data, const AnalysisSettings& settings) {
    WindowPort& window = session.window();
    const QString defaultName = QDate::currentDate().toString(QStringLiteral("ddMMyyyy")) + QLatin1Char('_');
    const QString baseName =
        window.inputBox(QStringLiteral("Angi filnavn"), QStringLiteral("Filnavn"), defaultName)
            .value_or(QString());
    if (baseName.isEmpty()) return Outcome::Declined;
    if (const auto problem = baseNameProblem(baseName, QLatin1String(kSummarySuffix))) {
        window.showMessage(*problem);
        return Outcome::Refused;
    }
    try {
        const QString folder = session.file(QLatin1String(kOutputFolderName));
        if (!MappeFinnes(folder) && !QDir().mkdir(folder))
            throw FileError(QStringLiteral("Kan ikke lage mappen %1").arg(QDir::toNativeSeparators(folder)));
        SummaryFacts facts{data.search,
                           settings,
                           columnHeading(session, data.search.letter),
                           QString::fromUtf8(kVersionText),
                           importedLogName(session.folder()),
                           countLines(session.connection()),
                           data.methods};
        const QString path = outputFile(session, baseName + QLatin1String(kSummarySuffix));
        BusyPointer busy(window, BusyScope::Application);
        writeSummaryWorkbook(path, data.figures, facts);
        busy.clear();
        window.showMessage(QStringLiteral("Sammendraget er lagret i %1").arg(QDir::toNativeSeparators(path)));
        return Outcome::Done;
    } catch (const Error& e) {
        if (e.original().isEmpty())
            window.showMessage(e.text());
        else
            window.showDetailedMessage(e.text(), failureDetails(e));
        return Outcome::Failed;
    }
}

Outcome summaryCommand(Session& session, const AnalysisSettings& settings, CycleData* written) {
    WindowPort& window = session.window();
    std::optional<CycleData> data;
    try {
        data = figuresAnew(session, settings);
    } catch (const Error& e) {
        window.showMessage(e.text());
        return Outcome::Failed;
    }
    if (!data) {
        window.showMessage(QString::fromUtf8(kNoCyclesText));
        return Outcome::Refused;
    }
    const Outcome outcome = saveSummary(session, *data, settings);
    if (written) *written = std::move(*data);
    return outcome;
}

}  // namespace bremlo
