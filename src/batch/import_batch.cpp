#include <QFileInfo>

#include "batch/command_list.h"
#include "store/import_command.h"

namespace bremlo::batch {

// import FILE [--no]: the file stands for the one chosen in the dialog; --no answers Nei to the
// question whether to start.
int runImport(BatchContext& context) {
    const bool no = context.takeFlag(QStringLiteral("--no"));
    const QString file = context.takeArgument(QStringLiteral("FIL"));
    context.finish();
    ScriptedWindow& window = context.window();
    window.setOpenFileAnswer(QFileInfo(file).absoluteFilePath());
    window.setQuestionAnswer(!no);
    return exitStatus(chooseAndImportLog(context.session()));
}

}  // namespace bremlo::batch
