// Batch commands that retitle the template charts: title-combined and title-single.
#include "batch/command_list.h"

#include <QCoreApplication>
#include "export/chart_titles.h"

namespace bremlo::batch {
namespace {

// Presets the answer of the "Tittel" input box from --title TEXT or --cancel; without either the
// box takes its default, the current title.
void presetTitleAnswer(BatchContext& context) {
    const std::optional<QString> title = context.takeOption(QStringLiteral("--title"));
    const bool cancel = context.takeFlag(QStringLiteral("--cancel"));
    context.finish();
    if (title && cancel)
        throw UsageError(QCoreApplication::translate("Bremlo", "--title og --cancel kan ikke brukes sammen"));
    if (title) context.window().setInputAnswer(QCoreApplication::translate("Bremlo", "Tittel"), *title);
    if (cancel)
        context.window().setInputAnswer(QCoreApplication::translate("Bremlo", "Tittel"), std::nullopt);
}

}  // namespace

int runTitleCombined(BatchContext& context) {
    presetTitleAnswer(context);
    return exitStatus(retitleCombinedChart(context.session()));
}

int runTitleSingle(BatchContext& context) {
    presetTitleAnswer(context);
    return exitStatus(retitleSingleCycleCharts(context.session()));
}

}  // namespace bremlo::batch
