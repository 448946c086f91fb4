// Prepares a program folder: the configuration file, the empty template database keyed with its
// password, and a working database copied from the template. The folder is made when missing;
// existing files are kept.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include "core/c_numeric.h"
#include "core/config.h"
#include "core/error.h"
#include "core/program_files.h"
#include "core/program_folder.h"
#include "store/schema.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    bremlo::useCNumbers();
    QTextStream err(stderr);
    if (argc != 2) {
        err << "bruk: bremlo-make-db MAPPE\n";
        return 2;
    }
    try {
        const QString folder = QString::fromLocal8Bit(argv[1]);
        if (!QDir().mkpath(folder)) {
            err << "Kan ikke lage mappen " << folder << "\n";
            return 1;
        }
        const bremlo::Config config = bremlo::Config::loadOrCreate(folder);
        const bremlo::ProgramFolder programFolder(folder);
        const QString templateFile = programFolder.file(QLatin1String(bremlo::kTemplateDatabaseFile));
        if (!QFile::exists(templateFile)) bremlo::createTemplateDatabase(templateFile, config.password);
        const QString dataFile = programFolder.file(QLatin1String(bremlo::kDatabaseFile));
        if (!QFile::exists(dataFile) && !QFile::copy(templateFile, dataFile)) {
            err << "Kan ikke kopiere malen til " << dataFile << "\n";
            return 1;
        }
    } catch (const bremlo::Error& e) {
        err << e.text() << "\n";
        return 1;
    }
    return 0;
}
