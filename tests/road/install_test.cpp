// The installed program: `cmake --install` into a temporary prefix, then the installed batch tool
// works on its per-user program folder, seeded from the installed share folder.
#include <gtest/gtest.h>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "road/road_support.h"

using namespace bremlo;
using namespace bremlo::test;

namespace {

// Every file under a folder, relative to it.
QStringList filesUnder(const QString& root) {
    QStringList files;
    // Only files are listed, hidden ones included, so an empty folder leaves no trace in the
    // result.
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) files << QDir(root).relativeFilePath(it.next());
    // The iterator gives files in no fixed order. Sorting lets two listings of the same folder be
    // compared with ==, as the test does with the prefix before and after the runs.
    files.sort();
    return files;
}

// The environment of one user of the installed program.
ChildSetup userOf(const QString& prefix, const QString& home) {
    // Without withFolder, runBatch leaves out --folder and does not use its folder argument, which
    // is why the test passes {} there. The tool then has to find its program folder through the
    // environment set here.
    ChildSetup setup;
    setup.executable = prefix + QStringLiteral("/bin/bremlo-batch");
    setup.withFolder = false;
    // All three variables are set because the child also inherits this process's environment: an
    // XDG variable inherited from there would count before HOME and lead the child to the real
    // user's folders.
    setup.extra.insert(QStringLiteral("HOME"), home);
    setup.extra.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    setup.extra.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    return setup;
}

}  // namespace

TEST(InstalledProgram, InstallsTheProgramItsTemplatesAndItsMenuEntryAndWorksPerUser) {
    QTemporaryDir prefixDir;
    const QString prefix = prefixDir.path();
    QProcess install;
    // The build folder is installed with the same CMake as an administrator would use, but under
    // the temporary prefix, so the test needs no rights outside it.
    install.start(
        QStringLiteral(BREMLO_CMAKE),
        {QStringLiteral("--install"), QStringLiteral(BREMLO_BUILD_DIR), QStringLiteral("--prefix"), prefix});
    ASSERT_TRUE(install.waitForFinished(120000));
    ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();

    // Taken before the tool has run for the first time, so that the comparison after the runs can
    // show what they did to the prefix.
    const QStringList installed = filesUnder(prefix);
    for (const char* expected :
         {"bin/bremlo", "bin/bremlo-batch", "share/applications/bremlo.desktop",
          "share/icons/hicolor/scalable/apps/bremlo.svg", "share/bremlo/Template.mdb",
          "share/bremlo/Mal_Sykluser.xlsx", "share/bremlo/Mal_Alle_Adsorpsjon.xlsm",
          "share/bremlo/Mal_Alle_Desorpsjon.xlsm", "share/metainfo/bremlo.metainfo.xml",
          "share/man/man1/bremlo-batch.1.gz", "share/doc/bremlo/copyright"})
        EXPECT_TRUE(installed.contains(QLatin1String(expected)))
            << expected << " in " << installed.join(' ').toStdString();
    QFile desktop(prefix + QStringLiteral("/share/applications/bremlo.desktop"));
    ASSERT_TRUE(desktop.open(QIODevice::ReadOnly));
    const QString desktopText = QString::fromUtf8(desktop.readAll());
    for (const char* line :
         {"[Desktop Entry]", "Type=Application", "Name=Bremlo", "Exec=bremlo", "Icon=bremlo"})
        EXPECT_TRUE(desktopText.contains(QLatin1String(line))) << line;
    QFile icon(prefix + QStringLiteral("/share/icons/hicolor/scalable/apps/bremlo.svg"));
    ASSERT_TRUE(icon.open(QIODevice::ReadOnly));
    EXPECT_TRUE(icon.readAll().contains("<svg"));
    // The licence the linked parts allow, in the package's copyright file and its AppStream entry.
    QFile copyright(prefix + QStringLiteral("/share/doc/bremlo/copyright"));
    ASSERT_TRUE(copyright.open(QIODevice::ReadOnly));
    EXPECT_TRUE(copyright.readAll().contains("License: GPL-3+"));
    QFile metainfo(prefix + QStringLiteral("/share/metainfo/bremlo.metainfo.xml"));
    ASSERT_TRUE(metainfo.open(QIODevice::ReadOnly));
    EXPECT_TRUE(metainfo.readAll().contains("<project_license>GPL-3.0-or-later</project_license>"));

    // One user's whole road, in the folder of its own.
    QTemporaryDir homeDir;
    const QString home = homeDir.path();
    const ChildSetup user = userOf(prefix, home);
    const QString log = home + QStringLiteral("/logg.csv");
    // The log holds 3000 lines with two cycles, and the export further down is expected to leave
    // one workbook for each: inst_1.xlsx and inst_2.xlsx.
    writeGeneratedLog(log, 3000, 2);
    // Each call is a process of its own, so what the import reads reaches the next two commands
    // only through the files under home. The order matters: import, then cycles, then export.
    const BatchRun imported = runBatch({}, {QStringLiteral("import"), log}, user);
    ASSERT_EQ(imported.status, 0) << imported.out.toStdString() << imported.err.toStdString();
    EXPECT_EQ(runBatch({}, {"--mode", "adsorpsjon", "cycles", "--offset", "1"}, user).status, 0);
    const BatchRun exported = runBatch({}, {"--mode", "adsorpsjon", "export-single", "--name", "inst"}, user);
    EXPECT_EQ(exported.status, 0) << exported.out.toStdString();

    // This is XDG_DATA_HOME from userOf plus the folder the program makes for itself. Nothing in
    // the test creates it, so the files below come from the runs.
    const QString folder = home + QStringLiteral("/.local/share/Bremlo");
    const QStringList own = filesUnder(folder);
    for (const char* expected :
         {"Data.mdb", "Template.mdb", "Bremlo.ini", "Kolonner.txt", "SnuPunkter.txt", "Oppsett.txt",
          "Mal_Sykluser.xlsx", "Mal_Alle_Adsorpsjon.xlsm", "Mal_Alle_Desorpsjon.xlsm",
          "Data_Bearbeidet/inst_1.xlsx", "Data_Bearbeidet/inst_2.xlsx"})
        EXPECT_TRUE(own.contains(QLatin1String(expected)))
            << expected << " in " << own.join(' ').toStdString();
    // The listings hold relative names, so a file that a run adds to the prefix or removes from it
    // makes them differ.
    EXPECT_EQ(filesUnder(prefix), installed) << "the installed files stay as installed";

    // Another user starts on an empty database of their own.
    QTemporaryDir otherDir;
    // The prefix is the same and only the home differs. Rows the first user imported would show
    // here if the two shared a database.
    const BatchRun other = runBatch({}, {QStringLiteral("status")}, userOf(prefix, otherDir.path()));
    EXPECT_EQ(other.status, 0) << other.err.toStdString();
    EXPECT_TRUE(other.out.startsWith(QStringLiteral("Ravlin -    poster i databasen")))
        << other.out.toStdString();
}
