#include <QTextStream>

#include "batch/batch_context.h"
#include "batch/command_list.h"

namespace bremlo::batch {
namespace {

int runStatus(BatchContext& context) {
    context.finish();
    ScriptedWindow& window = context.window();
    QString out;
    QTextStream stream(&out);
    stream << window.caption() << '\n';
    const QStringList entries = window.columnEntries();
    for (int i = 0; i < entries.size(); ++i)
        stream << (i == window.selectedColumn() ? "*" : " ") << entries.at(i) << '\n';
    stream << (window.isAdsorption() ? "adsorpsjon" : "desorpsjon") << '\n';
    for (int i = 0; i < 6; ++i) {
        const auto field = static_cast<Field>(i);
        stream << fieldName(field) << '=' << window.fieldText(field) << '\n';
    }
    stream.flush();
    QTextStream(stdout) << out;
    return kExitDone;
}

// One row per command; each subsystem adds its own.
const BatchCommand kCommands[] = {
    {"status", "status", runStatus},
    {"import", "import FIL [--no]", runImport},
    {"graph",
     "graph [--x minutes|line|clock] [--log] [--columns BOKSTAVER] [--png FIL] [--svg FIL] [--pdf FIL] "
     "[--size BxH] [--points FIL]",
     runGraph},
    {"cycles", "cycles [--offset TEKST] [--threshold TEKST] [--no] [--baseline-minutes N] [--zero V]",
     runCycles},
    {"summary",
     "summary [--name TEKST] [--baseline-minutes N] [--zero V] [--flow Q --feed Y --mass M [--blank T]]",
     runSummary},
    {"title-combined", "title-combined [--title TEKST | --cancel]", runTitleCombined},
    {"title-single", "title-single [--title TEKST | --cancel]", runTitleSingle},
    {"export-single", "export-single [--name TEKST] [--no]", runExportSingle},
    {"export-combined", "export-combined [--name TEKST] [--period TEKST] [--no]", runExportCombined},
};

}  // namespace

const BatchCommand* findCommand(const QString& name) {
    for (const BatchCommand& command : kCommands)
        if (name == QLatin1String(command.name)) return &command;
    return nullptr;
}

QString usageText() {
    QString text = QStringLiteral(
        "bruk: bremlo-batch [--folder MAPPE] [--column OVERSKRIFT | --letter X] [--mode "
        "adsorpsjon|desorpsjon]\n"
        "                   [--set TextN=TEKST]... KOMMANDO [valg]\n"
        "kommandoer:\n");
    for (const BatchCommand& command : kCommands)
        text += QStringLiteral("  %1\n").arg(QLatin1String(command.usage));
    return text;
}

}  // namespace bremlo::batch
