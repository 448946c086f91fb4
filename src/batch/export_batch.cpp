// The two workbook exports without a window.
#include "batch/command_list.h"

#include <QCoreApplication>
#include "export/combined_export.h"
#include "export/single_cycle_export.h"

namespace bremlo::batch {
namespace {

// --name answers "Angi filnavn", --no answers Nei to the run-count question.
void takeCommonAnswers(BatchContext& context) {
    // Answers are set before the export starts, since it asks its questions while it runs.
    ScriptedWindow& window = context.window();
    if (const auto name = context.takeOption(QStringLiteral("--name")))
        window.setInputAnswer(QCoreApplication::translate("Bremlo", "Filnavn"), *name);
    // Set in either case: true, meaning Ja, unless --no was given.
    window.setQuestionAnswer(!context.takeFlag(QStringLiteral("--no")));
}

}  // namespace

// Does not take --period, so finish refuses that option here before any export begins.
int runExportSingle(BatchContext& context) {
    takeCommonAnswers(context);
    context.finish();
    return exitStatus(exportSingleCycleWorkbooks(context.session()));
}

int runExportCombined(BatchContext& context) {
    takeCommonAnswers(context);
    // Filed under the translated text, so the language must be installed before this runs.
    if (const auto period = context.takeOption(QStringLiteral("--period")))
        context.window().setInputAnswer(QCoreApplication::translate("Bremlo", "Periode"), *period);
    context.finish();
    return exitStatus(exportCombinedWorkbook(context.session()));
}

}  // namespace bremlo::batch
