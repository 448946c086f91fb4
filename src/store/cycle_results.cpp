/*
 * Deletes two derived files in turn, passing over one that is absent because QFile::remove would
 * count it as a failure, and throws at the first that cannot be removed.
 */
#include "store/cycle_results.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include "core/error.h"
#include "core/program_folder.h"
#include "core/textfiles.h"

namespace bremlo {

void removeCycleResults(const ProgramFolder& folder) {
    for (const char* name : {kTurningPointFile, kCycleDataFile}) {
        const QString path = folder.file(QLatin1String(name));
        QFile file(path);
        if (!QFileInfo::exists(path) || file.remove()) continue;
        throw fileError(QCoreApplication::translate("Bremlo", "slette"), path, file.errorString());
    }
}

}  // namespace bremlo
