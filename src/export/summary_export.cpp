/*
 * Saves the analysis to the output folder, either as a summary workbook or, for the settings
 * alone, as a method file. summaryCommand computes the figures and passes them to saveSummary,
 * while saveMethod needs no figures. Both saving functions ask for a base name, make the output
 * folder, write the file and tell the user its path. An Error raised while computing or writing is
 * caught here, shown in the session's window and turned into an Outcome, which is what the caller
 * acts on.
 */
#include "export/summary_export.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>

#include "analysis/cycle_summary.h"
#include "analysis/method_file.h"
#include "core/system_text.h"
#include "export/export_frame.h"
#include "export/summary_workbook.h"
#include "store/imported_log.h"
#include "store/line_count.h"
#include "store/session.h"

namespace bremlo {

namespace {

// The base name the user types for a file of the output folder: empty when none is given, nullopt
// when it is refused (with its message).
std::optional<QString> askBaseName(WindowPort& window, const QString& prompt, const QString& title,
                                   const char* suffix) {
    // Day, month and year run together before an underscore, so a name offered on the fifth of
    // March starts with 0503.
    const QString defaultName = QDate::currentDate().toString(QStringLiteral("ddMMyyyy")) + QLatin1Char('_');
    const QString baseName = window.inputBox(prompt, title, defaultName).value_or(QString());
    // A cancelled box and an emptied field both arrive here as an empty name, which the callers
    // report as Declined; nullopt is kept for a refused name.
    if (baseName.isEmpty()) return QString();
    if (const auto problem = baseNameProblem(baseName, QLatin1String(suffix))) {
        window.showMessage(*problem);
        return std::nullopt;
    }
    return baseName;
}

void makeOutputFolder(const Session& session) {
    const QString folder = session.file(QLatin1String(kOutputFolderName));
    // mkdir creates only the last level, so the parent folder must exist already; otherwise it
    // fails and the error is thrown.
    if (!MappeFinnes(folder) && !QDir().mkdir(folder))
        throw FileError(QCoreApplication::translate("Bremlo", "Kan ikke lage mappen %1")
                            .arg(QDir::toNativeSeparators(folder)));
}

void showFailure(WindowPort& window, const Error& e) {
    if (e.original().isEmpty())
        window.showMessage(e.text());
    else
        window.showDetailedMessage(e.text(), failureDetails(e));
}

}  // namespace

Outcome saveSummary(Session& session, const CycleData& data, const AnalysisSettings& settings,
                    const QString& methodName) {
    WindowPort& window = session.window();
    const std::optional<QString> baseName =
        askBaseName(window, QCoreApplication::translate("Bremlo", "Angi filnavn"),
                    QCoreApplication::translate("Bremlo", "Filnavn"), kSummarySuffix);
    // Both returns come before the folder is made, so a refused or declined name leaves nothing on
    // disk.
    if (!baseName) return Outcome::Refused;
    if (baseName->isEmpty()) return Outcome::Declined;
    try {
        makeOutputFolder(session);
        SummaryFacts facts{data.search,
                           settings,
                           columnHeading(session, data.search.letter),
                           QString::fromUtf8(kVersionText),
                           importedLogName(session.folder()),
                           countLines(session.connection()),
                           data.methods,
                           methodName};
        const QString path = outputFile(session, *baseName + QLatin1String(kSummarySuffix));
        BusyPointer busy(window, BusyScope::Application);
        writeSummaryWorkbook(path, data.figures, facts);
        // Cleared before the message, so the busy pointer is not still up while the result is
        // shown.
        busy.clear();
        window.showMessage(QCoreApplication::translate("Bremlo", "Sammendraget er lagret i %1")
                               .arg(QDir::toNativeSeparators(path)));
        return Outcome::Done;
    } catch (const Error& e) {
        showFailure(window, e);
        return Outcome::Failed;
    }
}

// Follows the same steps and gives the same outcomes as saveSummary, but writes the settings
// exactly as passed in, without the blank that summaryCommand puts into its copy.
Outcome saveMethod(Session& session, const AnalysisSettings& settings) {
    WindowPort& window = session.window();
    const std::optional<QString> baseName =
        askBaseName(window, QCoreApplication::translate("Bremlo", "Angi navn på metoden"),
                    QCoreApplication::translate("Bremlo", "Metode"), kMethodSuffix);
    if (!baseName) return Outcome::Refused;
    if (baseName->isEmpty()) return Outcome::Declined;
    try {
        makeOutputFolder(session);
        const QString path = outputFile(session, *baseName + QLatin1String(kMethodSuffix));
        writeMethodFile(path, settings);
        window.showMessage(QCoreApplication::translate("Bremlo", "Metoden er lagret i %1")
                               .arg(QDir::toNativeSeparators(path)));
        return Outcome::Done;
    } catch (const Error& e) {
        showFailure(window, e);
        return Outcome::Failed;
    }
}

Outcome summaryCommand(Session& session, const AnalysisSettings& settings, CycleData* written,
                       const QString& methodName) {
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
    // The blank measured on the blank log is the experiment's blank the sheet names.
    AnalysisSettings used = settings;
    if (data->blank && used.experiment) used.experiment->blank = data->blank->mean;
    const Outcome outcome = saveSummary(session, *data, used, methodName);
    // Moved only now, because saveSummary reads the figures by reference. The caller gets them
    // whatever the outcome of saving, also when the name was declined; the two early returns above
    // leave `written` untouched.
    if (written) *written = std::move(*data);
    return outcome;
}

}  // namespace bremlo
