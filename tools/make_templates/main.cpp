// make_templates FOLDER: writes the workbook templates into FOLDER, keeping any that are there already.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <functional>

#include "core/error.h"
#include "core/program_files.h"
#include "export/workbook/template_finish.h"
#include "template_writer.h"

using bremlo::templates::CombinedMode;

namespace {

struct Template {
    // Borrowed, not copied: the characters must outlive the table and end in a null, since they
    // are read as a C string.
    const char* name;
    bool macroEnabled;
    // Takes the path to write to; an empty return means success, any other text is the problem to
    // report.
    std::function<QString(const QString&)> write;
};

}  // namespace

// Exits with 2 on a wrong argument count and 1 when the folder or a template fails; templates that
// were already there count as success.
int main(int argc, char** argv) {
    QTextStream err(stderr);
    QTextStream out(stdout);
    if (argc != 2) {
        err << "Bruk: make_templates MAPPE\n";
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(folder)) {
        err << "Kan ikke opprette mappen " << folder << "\n";
        return 1;
    }
    const Template templates[] = {
        {bremlo::plainFileName(bremlo::kSingleCycleTemplate).data(), false,
         bremlo::templates::writeCycleTemplate},
        {bremlo::plainFileName(bremlo::kAdsorptionTemplate).data(), true,
         [](const QString& p) {
             return bremlo::templates::writeCombinedTemplate(p, CombinedMode::Adsorption);
         }},
        {bremlo::plainFileName(bremlo::kDesorptionTemplate).data(), true,
         [](const QString& p) {
             return bremlo::templates::writeCombinedTemplate(p, CombinedMode::Desorption);
         }},
    };
    // Written beside the targets first, so a template appears whole or not at all.
    QTemporaryDir scratch(QDir(folder).filePath(QStringLiteral(".make_templates-XXXXXX")));
    // Inside the target folder, the scratch folder shares its file system, so the final rename
    // need not copy. Its destructor removes leftovers on every return.
    if (!scratch.isValid()) {
        err << "Kan ikke lage en midlertidig mappe i " << folder << "\n";
        return 1;
    }
    int failures = 0;
    for (const Template& t : templates) {
        const QString target = QDir(folder).filePath(QString::fromLatin1(t.name));
        if (QFileInfo::exists(target)) {
            out << t.name << ": finnes fra før, beholdes\n";
            continue;
        }
        const QString plain = scratch.filePath(QStringLiteral("plain.xlsx"));
        const QString made = scratch.filePath(QString::fromLatin1(t.name));
        // Each round reuses the name plain.xlsx, so the previous template's workbook is cleared
        // first.
        QFile::remove(plain);
        QString problem = t.write(plain);
        if (problem.isEmpty()) {
            // The writer returns its problem but finishTemplate throws; catching here turns both
            // into one text and lets the remaining templates go on.
            try {
                bremlo::xlsx::finishTemplate(
                    plain, made, QString::fromLatin1(bremlo::templates::kPlaceholderSheet),
                    QString::fromLatin1(bremlo::templates::kDataSheet), t.macroEnabled);
            } catch (const bremlo::Error& e) {
                problem = e.text();
            }
        }
        // QFile::rename never overwrites: a target that appeared since the check above is kept and
        // reported as a failure.
        if (problem.isEmpty() && !QFile::rename(made, target))
            problem = QStringLiteral("kan ikke flyttes på plass");
        if (!problem.isEmpty()) {
            err << t.name << ": " << problem << "\n";
            ++failures;
            continue;
        }
        out << t.name << ": laget\n";
    }
    // One failure among three still gives 1, though the other two are in place.
    return failures == 0 ? 0 : 1;
}
