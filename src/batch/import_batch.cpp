#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QTextStream>
#include <optional>

#include "analysis/cycle_summary.h"
#include "analysis/live_cycles.h"
#include "batch/command_list.h"
#include "store/import_command.h"

namespace bremlo::batch {

// import FILE [--no]: the file stands for the one chosen in the dialog; --no answers Nei to the
// question whether to start.
int runImport(BatchContext& context) {
    const bool no = context.takeFlag(QStringLiteral("--no"));
    const QString file = context.takeArgument(QCoreApplication::translate("Bremlo", "FIL"));
    context.finish();
    ScriptedWindow& window = context.window();
    window.setOpenFileAnswer(QFileInfo(file).absoluteFilePath());
    window.setQuestionAnswer(!no);
    return exitStatus(chooseAndImportLog(context.session()));
}

// blank-import FILE: the file stands for the one chosen in the dialog of "Importer blindprøve…".
int runBlankImport(BatchContext& context) {
    const QString file = context.takeArgument(QStringLiteral("FIL"));
    context.finish();
    return exitStatus(importBlankLog(context.session(), QFileInfo(file).absoluteFilePath()));
}

namespace {

// Seconds as given on the command line ("0.5" or "2"), in milliseconds; nullopt when absent.
std::optional<int> milliseconds(BatchContext& context, const QString& option) {
    const std::optional<QString> text = context.takeOption(option);
    if (!text) return std::nullopt;
    bool ok = false;
    const double seconds = QLocale::c().toDouble(*text, &ok);
    if (!ok || seconds < 0 || seconds > 86400)
        throw UsageError(QCoreApplication::translate("Bremlo", "%1 krever et antall sekunder, ikke «%2»")
                             .arg(option, *text));
    return static_cast<int>(seconds * 1000 + 0.5);
}

}  // namespace

// follow FILE [--interval S] [--until-idle S] [--no]: imports the file as import does, or goes on
// from what the database holds of it, then stores its new lines every S seconds (1 unless given)
// until it has not grown for the idle time (for ever without one).
int runFollow(BatchContext& context) {
    const bool no = context.takeFlag(QStringLiteral("--no"));
    const std::optional<int> interval = milliseconds(context, QStringLiteral("--interval"));
    const std::optional<int> idle = milliseconds(context, QStringLiteral("--until-idle"));
    const QString file = context.takeArgument(QCoreApplication::translate("Bremlo", "FIL"));
    context.finish();
    ScriptedWindow& window = context.window();
    window.setOpenFileAnswer(QFileInfo(file).absoluteFilePath());
    window.setQuestionAnswer(!no);
    window.setFollowTimes(interval.value_or(1000), idle);
    // Each closed cycle's line of figures as it closes, under the table's heading line once.
    bool headed = false;
    const Regional& regional = context.session().regional();
    return exitStatus(followLogWithCycles(context.session(), [&](const std::vector<CycleFigures>& figures) {
        QString table = figureTableText(figures, regional, kPrintedDigits);
        if (headed) table = table.mid(table.indexOf(QLatin1Char('\n')) + 1);
        headed = true;
        QTextStream out(stdout);
        out << table;
        out.flush();
    }));
}

}  // namespace bremlo::batch
