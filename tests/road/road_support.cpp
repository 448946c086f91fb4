/*
 * Prepares the input of the road tests, runs the batch tool as a child process and reads back what
 * it left behind. A test typically fills a folder with templates and a generated log, calls
 * runBatch one or more times, and then looks at the exit status, the workbooks, the text files or
 * the stored rows. Failures in the file and process helpers are recorded in the running test, and
 * those that return a value then return a default one, so a caller that needs the result has to
 * check it.
 */
#include "road/road_support.h"

#include <gtest/gtest.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <cstdio>

#include "store/database.h"

namespace bremlo::test {

void copyTemplates(const TestFolder& folder) {
    for (const char* name : {"Mal_Sykluser.xlsx", "Mal_Alle_Adsorpsjon.xlsm", "Mal_Alle_Desorpsjon.xlsm"}) {
        const QString from = QStringLiteral(BREMLO_PROGRAM_DIR "/") + QLatin1String(name);
        const QString to = folder.path() + QLatin1Char('/') + QLatin1String(name);
        // QFile::copy does not overwrite, so an older copy has to go first. The result is ignored
        // because there may be none.
        QFile::remove(to);
        ASSERT_TRUE(QFile::copy(from, to)) << "missing template " << from.toStdString();
        // The copy takes over the permissions of its source. Setting them to 0644 keeps a template
        // from a read-only folder writable for its owner and readable for a child that runs as
        // another user.
        QFile::setPermissions(to, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther |
                                      QFileDevice::ReadGroup);
    }
}

tools::LogFacts writeGeneratedLog(const QString& path, const tools::LogShape& shape) {
    std::FILE* out = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (out == nullptr) {
        // ADD_FAILURE and not ASSERT, since the ASSERT macros return without a value and fit only
        // void functions.
        ADD_FAILURE() << "cannot write " << path.toStdString();
        return {};
    }
    const tools::LogFacts facts = tools::writeLog(shape, out);
    std::fclose(out);
    return facts;
}

tools::LogFacts writeGeneratedLog(const QString& path, std::int64_t lines, int cycles) {
    tools::LogShape shape;
    shape.lines = lines;
    shape.cycles = cycles;
    return writeGeneratedLog(path, shape);
}

BatchRun runBatch(const QString& folder, const QStringList& args, const ChildSetup& setup) {
    // A child runs in its locale for real: a machine that lacks it fails the test, never passes it.
    if (!setup.extra.contains(QStringLiteral("LOCPATH"))) {
        // newlocale only loads the locale and leaves this process's own unchanged. With LOCPATH in
        // the extra environment the child looks for its locales in another place, so this probe
        // would say nothing about it and is skipped.
        const locale_t loaded = newlocale(LC_ALL_MASK, setup.locale.toLatin1().constData(), locale_t{});
        if (loaded == locale_t{}) {
            ADD_FAILURE() << "the C library cannot load the locale " << setup.locale.toStdString()
                          << ": install the package locales and generate it (scripts/install-deps)";
            return {};
        }
        freelocale(loaded);
    }
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), setup.locale);
    environment.insert(QStringLiteral("LANG"), setup.locale);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Inserted last, so a value in extra wins over the locale and platform settings above and over
    // the inherited environment.
    environment.insert(setup.extra);
    process.setProcessEnvironment(environment);
    const QString executable = setup.executable.isEmpty() ? QStringLiteral(BREMLO_BATCH) : setup.executable;
    // The prefix comes first and so becomes the program that is started, for example: setpriv
    // --reuid=65534 ... bremlo-batch --folder X import log.csv. With an empty prefix it is the
    // batch tool itself.
    QStringList command = setup.prefix;
    command << executable;
    if (setup.withFolder) command << QStringLiteral("--folder") << folder;
    command << args;
    process.start(command.first(), command.mid(1));
    BatchRun run;
    // Ten minutes at most. The wait also returns false when the program could not be started.
    if (!process.waitForFinished(600000)) {
        ADD_FAILURE() << "the batch tool did not finish: " << command.join(QLatin1Char(' ')).toStdString();
        process.kill();
        process.waitForFinished();
        return run;
    }
    // The exit code means nothing after a crash; -1 keeps a crashed child from passing for status
    // 0.
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

std::optional<QStringList> unprivilegedPrefix() {
    if (::geteuid() != 0) return QStringList{};
    const QStringList prefix{QStringLiteral("setpriv"), QStringLiteral("--reuid=65534"),
                             QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups")};
    QProcess probe;
    // Runs the harmless command true through the whole prefix, so a missing setpriv and a refused
    // change of user both end in nullopt.
    probe.start(prefix.first(), prefix.mid(1) + QStringList{QStringLiteral("true")});
    if (!probe.waitForFinished(10000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
        return std::nullopt;
    return prefix;
}

void openParentsToAll(const QString& path) {
    QDir dir(QFileInfo(path).absoluteFilePath());
    // The path itself is opened too, then each folder above it. For /tmp/a/b with /tmp as
    // temporary folder, b and a are changed and /tmp is left alone.
    while (!dir.isRoot() && dir.absolutePath() != QDir::tempPath()) {
        ::chmod(QFile::encodeName(dir.absolutePath()).constData(), 0755);
        if (!dir.cdUp()) break;
    }
}

namespace {

QJsonObject runReader(const QString& script, const QStringList& args) {
    const QString out = runPython(QStringLiteral(BREMLO_SOURCE_DIR "/tests/export/") + script, args);
    // Output that is not JSON parses to a null document, whose object is empty.
    return QJsonDocument::fromJson(out.toUtf8()).object();
}

}  // namespace

QJsonObject readWorkbookCells(const QString& workbook, int maxRow) {
    return runReader(QStringLiteral("read_export.py"), {workbook, QString::number(maxRow)});
}

QJsonObject readWorkbookTitles(const QString& workbook) {
    return runReader(QStringLiteral("chart_title_workbook.py"), {QStringLiteral("read"), workbook});
}

QStringList fileLines(const TestFolder& folder, const QString& name) {
    const QByteArray content = folder.readFile(name);
    if (content.isEmpty()) return {};
    QStringList lines = QString::fromUtf8(content).split(QStringLiteral("\r\n"));
    // The text "a\r\nb\r\n" splits into a, b and an empty piece after the last line break, which
    // is no line. Only that one is dropped, so a blank line at the end of the file still counts.
    if (lines.last().isEmpty()) lines.removeLast();
    return lines;
}

qint64 storedRows(TestProgram& program) {
    // A test that has only run children has no session yet; one that is already open is used
    // again.
    if (!program.session) program.start();
    RecordSet count =
        program.session->connection().openRecordSet(QStringLiteral("select count(*) as n from DataLinjer"));
    return static_cast<qint64>(count.field(QStringLiteral("n")).toDouble());
}

}  // namespace bremlo::test
