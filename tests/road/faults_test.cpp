// Bad input and faults tried on purpose through the batch tool: each ends in a clear message and
// leaves the working database, the column file, the templates and the output folder as the
// README's table "When things go wrong" promises.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include "core/regional.h"
#include "core/textfiles.h"
#include "road/road_support.h"
#include "store/database.h"

using namespace bremlo;
using namespace bremlo::test;

namespace {

QByteArray digest(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(&file);
    return hash.result().toHex();
}

// A program folder with the templates and a small generated log imported, its cycles found.
class Prepared {
  public:
    Prepared() {
        copyTemplates(program.folder);
        const QString log = program.folder.path() + QStringLiteral("/first.csv");
        writeGeneratedLog(log, 1500, 2);
        EXPECT_EQ(batch({QStringLiteral("import"), log}).status, 0);
        EXPECT_EQ(batch({"--mode", "adsorpsjon", "cycles", "--offset", "1"}).status, 0);
        kept = snapshot();
    }
    BatchRun batch(const QStringList& args, const ChildSetup& setup = {}) const {
        return runBatch(program.folder.path(), args, setup);
    }
    QString path(const QString& name) const { return program.folder.path() + QLatin1Char('/') + name; }
    // The files that a failed command must leave as they were.
    QMap<QString, QByteArray> snapshot() const {
        QMap<QString, QByteArray> files;
        for (const char* name : {"Data.mdb", "Kolonner.txt", "SnuPunkter.txt", "Mal_Sykluser.xlsx",
                                 "Mal_Alle_Adsorpsjon.xlsm", "Mal_Alle_Desorpsjon.xlsm"})
            files.insert(QLatin1String(name), digest(path(QLatin1String(name))));
        return files;
    }
    QStringList outputFiles() const {
        return QDir(path(QStringLiteral("Data_Bearbeidet"))).entryList(QDir::Files);
    }
    QStringList leftovers() const {
        return QDir(program.folder.path())
            .entryList({QStringLiteral("*.import"), QStringLiteral("*.tmp*")}, QDir::Files);
    }
    // The caption line of a fresh start-up.
    QString caption() const { return batch({QStringLiteral("status")}).out.section(QLatin1Char('\n'), 0, 0); }

    TestProgram program;
    QMap<QString, QByteArray> kept;
};

// Starts the batch tool importing log in a child and waits until the new database has grown to
// `bytes`, the child has ended or half a minute has passed.
void startImportUntil(QProcess& child, const Prepared& folder, const QString& log, qint64 bytes) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    child.start(QStringLiteral(BREMLO_BATCH),
                {QStringLiteral("--folder"), folder.program.folder.path(), QStringLiteral("import"), log});
    ASSERT_TRUE(child.waitForStarted());
    const QString partial = folder.path(QStringLiteral("Data.mdb.import"));
    for (int i = 0; i < 3000 && QFileInfo(partial).size() < bytes && child.state() == QProcess::Running; ++i)
        QThread::msleep(10);
}

// A data line whose fourth field begins with a NUL byte.
QByteArray nulLine() {
    static const char line[] =
        "2012/12/03 10:15:30,0,1.0E-10,\0"
        "2.0E-11,\r\n";
    return QByteArray(line, sizeof(line) - 1);
}

// A prefix that makes writes past `bytes` fail with EFBIG instead of killing the child.
QStringList fileSizeLimit(qint64 bytes) {
    return {QStringLiteral("bash"), QStringLiteral("-c"),      QStringLiteral("trap '' XFSZ; exec \"$@\""),
            QStringLiteral("bash"), QStringLiteral("prlimit"), QStringLiteral("--fsize=%1").arg(bytes)};
}

void chownTree(const QString& path, uid_t uid) {
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), uid, uid), 0);
    QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) ASSERT_EQ(::chown(QFile::encodeName(it.next()).constData(), uid, uid), 0);
}

}  // namespace

// Logs that are not what the import expects: each is read to its end or refused, with a message.
TEST(BadLogs, EachEndsWithAMessageAndTheNextStartUpWorks) {
    struct Case {
        const char* name;
        std::function<void(const QString& path)> write;
        int status;
        QStringList said;  // texts the output holds
        bool keepsDatabase;
    };
    const QByteArray heading = "\"Tid\",\"ms\",\"H2\",\"CO2\",\r\n";
    const std::vector<Case> cases{
        {"random bytes",
         [](const QString& path) {
             QByteArray bytes(200000, '\0');
             QRandomGenerator random(7);
             for (char& c : bytes) c = static_cast<char>(random.bounded(256));
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(bytes);
         },
         0,
         {QStringLiteral("linjer ble ikke lagret")},
         false},
        {"a NUL byte",
         [&](const QString& path) {
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(heading + nulLine() + "2012/12/03 10:15:33,0,1.0E-10,2.0E-11,\r\n");
         },
         0,
         {QStringLiteral("Antall linjer importert:   3")},
         false},
        {"a heading of 40 fields",
         [](const QString& path) {
             QStringList fields;
             for (int i = 1; i <= 40; ++i) fields << QStringLiteral("\"G%1\"").arg(i);
             QStringList values{QStringLiteral("2012/12/03 10:15:30"), QStringLiteral("0")};
             for (int i = 3; i <= 40; ++i) values << QStringLiteral("1.5E-10");
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write((fields.join(',') + ",\r\n" + values.join(',') + ",\r\n" +
                      "2012/12/03 10:15:33,0,1.0E-10,2.0E-11,\r\n")
                         .toUtf8());
         },
         0,
         {QStringLiteral("1 linje ble ikke lagret: 1 med feil antall felt")},
         false},
        {"a line of 2 GB",
         [&](const QString& path) {
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(heading + "2012/12/03 10:15:30,0,1.0E-10,2.0E-11,\r\n2012/12/03 10:15:33,0,");
             ASSERT_TRUE(f.resize(qint64(2) << 30));  // sparse: the line runs on in NUL bytes
             f.seek(f.size());
             f.write(",\r\n");
         },
         1,
         {QStringLiteral("en linje er lengre enn 64 MB"),
          QStringLiteral("Databasen og kolonnelista er som før importen.")},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prepared folder;
        const QString before = folder.caption();
        const QString log = folder.path(QStringLiteral("bad.csv"));
        c.write(log);
        const QByteArray logDigest = digest(log);
        const BatchRun run = folder.batch({QStringLiteral("import"), log});
        EXPECT_EQ(run.status, c.status) << run.out.toStdString() << run.err.toStdString();
        for (const QString& text : c.said) EXPECT_TRUE(run.out.contains(text)) << run.out.toStdString();
        EXPECT_EQ(digest(log), logDigest) << "the log is never changed";
        EXPECT_TRUE(folder.leftovers().isEmpty()) << folder.leftovers().join(' ').toStdString();
        const BatchRun status = folder.batch({QStringLiteral("status")});
        EXPECT_EQ(status.status, 0) << status.err.toStdString();
        if (c.keepsDatabase) {
            EXPECT_EQ(folder.snapshot(), folder.kept);
            EXPECT_EQ(status.out.section('\n', 0, 0), before);
        }
        QFile::remove(log);
    }
}

// What the odd logs store: a NUL byte is a character like any other, and a heading of 40 fields
// names the columns up to the 29th (letter Å).
TEST(BadLogs, NulFieldsStoreZeroAndLongHeadingsStopAtTheLastLetter) {
    Prepared folder;
    const QString log = folder.path(QStringLiteral("nul.csv"));
    {
        QFile f(log);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\"Tid\",\"ms\",\"H2\",\"CO2\",\r\n" + nulLine() +
                "2012/12/03 10:15:33,0,1.0E-10,2.0E-11,\r\n");
    }
    ASSERT_EQ(folder.batch({QStringLiteral("import"), log}).status, 0);
    folder.program.start();
    RecordSet rows = folder.program.session->connection().openRecordSet(
        QStringLiteral("select C, D from DataLinjer order by ID"));
    ASSERT_FALSE(rows.eof());
    EXPECT_DOUBLE_EQ(rows.field(QStringLiteral("C")).toDouble(), 1.0E-10);
    EXPECT_DOUBLE_EQ(rows.field(QStringLiteral("D")).toDouble(), 0.0);
    rows.moveNext();
    ASSERT_FALSE(rows.eof());
    EXPECT_DOUBLE_EQ(rows.field(QStringLiteral("D")).toDouble(), 2.0E-11);
    folder.program.session.reset();

    QStringList fields;
    for (int i = 1; i <= 40; ++i) fields << QStringLiteral("G%1").arg(i);
    folder.program.folder.writeFile(QStringLiteral("\\wide.csv"), (fields.join(',') + ",\r\n").toUtf8());
    ASSERT_EQ(folder.batch({QStringLiteral("import"), folder.path(QStringLiteral("wide.csv"))}).status, 0);
    const QStringList columns = fileLines(folder.program.folder, QStringLiteral("\\Kolonner.txt"));
    ASSERT_EQ(columns.size(), 27);
    EXPECT_EQ(columns.first(), QStringLiteral("G3                    [C]"));
    EXPECT_EQ(columns.last(), QStringLiteral("G29                    [Å]"));
}

TEST(Faults, DamagedWorkingDatabaseStopsTheStartAndSaysHowToRecover) {
    Prepared folder;
    {
        QFile db(folder.path(QStringLiteral("Data.mdb")));
        ASSERT_TRUE(db.open(QIODevice::ReadWrite));
        db.seek(db.size() / 3);
        db.write(QByteArray(70000, '\x5a'));
    }
    const BatchRun run = folder.batch({QStringLiteral("status")});
    EXPECT_EQ(run.status, 3);
    EXPECT_TRUE(run.err.contains(QStringLiteral(
        "Arbeidsdatabasen kan ikke brukes. Lukk programmet, kopier Template.mdb til Data.mdb")))
        << run.err.toStdString();
    // Doing what the message says brings the program back.
    ASSERT_TRUE(QFile::remove(folder.path(QStringLiteral("Data.mdb"))));
    ASSERT_TRUE(
        QFile::copy(folder.path(QStringLiteral("Template.mdb")), folder.path(QStringLiteral("Data.mdb"))));
    EXPECT_EQ(folder.batch({QStringLiteral("import"), folder.path(QStringLiteral("first.csv"))}).status, 0);
    EXPECT_TRUE(folder.caption().startsWith(QStringLiteral("Ravlin -  1 500 poster")));
}

// Broken templates: the export and the chart-title command fail with their messages, write no
// workbook and change no template.
TEST(Faults, BrokenTemplatesAreLeftAsTheyWereAndNoWorkbookIsWritten) {
    struct Case {
        const char* name;
        std::function<void(const Prepared&)> breakTemplate;
    };
    const std::vector<Case> cases{
        {"not a zip",
         [](const Prepared& f) {
             f.program.folder.writeFile(QStringLiteral("\\Mal_Sykluser.xlsx"), "ikke en arbeidsbok\r\n");
         }},
        {"its first chart missing",
         [](const Prepared& f) {
             runPython(QStringLiteral(BREMLO_SOURCE_DIR "/tests/export/chart_title_workbook.py"),
                       {QStringLiteral("drop-chart"), f.path(QStringLiteral("Mal_Sykluser.xlsx")),
                        QStringLiteral("1")});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prepared folder;
        c.breakTemplate(folder);
        const QMap<QString, QByteArray> broken = folder.snapshot();
        const BatchRun exported = folder.batch({"export-single", "--name", "brutt"});
        EXPECT_EQ(exported.status, 1);
        EXPECT_TRUE(exported.out.contains(QStringLiteral(
            "Det har oppstått en feil. Sjekk at du har oppgitt gyldige intervaller og tidspunkt.")))
            << exported.out.toStdString();
        EXPECT_TRUE(folder.outputFiles().isEmpty()) << folder.outputFiles().join(' ').toStdString();
        const BatchRun titled = folder.batch({"title-single", "--title", "Ny"});
        EXPECT_EQ(titled.status, 1);
        EXPECT_TRUE(titled.out.endsWith(QStringLiteral("Feil\n"))) << titled.out.toStdString();
        EXPECT_EQ(folder.snapshot(), broken);
        EXPECT_TRUE(folder.leftovers().isEmpty());
    }
}

TEST(Faults, ReadOnlyProgramFolderIsReportedAndNothingChanges) {
    const std::optional<QStringList> unprivileged = unprivilegedPrefix();
    if (!unprivileged) GTEST_SKIP() << "running as root and setpriv cannot drop to nobody here";
    Prepared folder;
    openParentsToAll(folder.program.folder.path());
    QDirIterator it(folder.program.folder.path(), QDir::Files | QDir::Hidden);
    while (it.hasNext())
        QFile::setPermissions(it.next(),
                              QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    ASSERT_EQ(::chmod(QFile::encodeName(folder.program.folder.path()).constData(), 0555), 0);
    const BatchRun run = folder.batch({QStringLiteral("import"), folder.path(QStringLiteral("first.csv"))},
                                      {QStringLiteral("nb_NO.UTF-8"), *unprivileged, {}, {}, true});
    ::chmod(QFile::encodeName(folder.program.folder.path()).constData(), 0700);
    EXPECT_EQ(run.status, 3);
    EXPECT_TRUE(run.err.contains(QStringLiteral("Bremlo kan ikke skrive i programmappen")))
        << run.err.toStdString();
    EXPECT_EQ(folder.snapshot(), folder.kept);
}

TEST(Faults, ReadOnlyOutputFolderFailsTheExportWithItsMessage) {
    const std::optional<QStringList> unprivileged = unprivilegedPrefix();
    if (!unprivileged) GTEST_SKIP() << "running as root and setpriv cannot drop to nobody here";
    Prepared folder;
    const QString output = folder.path(QStringLiteral("Data_Bearbeidet"));
    ASSERT_TRUE(QDir().mkdir(output));
    openParentsToAll(folder.program.folder.path());
    if (!unprivileged->isEmpty()) chownTree(folder.program.folder.path(), 65534);
    ASSERT_EQ(::chmod(QFile::encodeName(output).constData(), 0555), 0);
    const ChildSetup asUser{QStringLiteral("nb_NO.UTF-8"), *unprivileged, {}, {}, true};
    for (const QStringList& args : {QStringList{"export-single", "--name", "ro"},
                                    QStringList{"--mode", "adsorpsjon", "export-combined", "--name", "ro"}}) {
        const BatchRun run = folder.batch(args, asUser);
        EXPECT_EQ(run.status, 1) << run.out.toStdString() << run.err.toStdString();
        EXPECT_TRUE(run.out.contains(QStringLiteral("Det har oppstått en feil."))) << run.out.toStdString();
    }
    ::chmod(QFile::encodeName(output).constData(), 0755);
    if (!unprivileged->isEmpty()) chownTree(folder.program.folder.path(), 0);
    EXPECT_TRUE(folder.outputFiles().isEmpty());
    EXPECT_EQ(folder.snapshot(), folder.kept);
}

// A full disk, made by a file-size limit on the child: the import keeps the database and the
// column file, the export leaves no half-written workbook, the chart title leaves the template.
TEST(Faults, FullDiskDuringImportAndSaveKeepsWhatWasThere) {
    Prepared folder;
    const QString before = folder.caption();
    const QString log = folder.path(QStringLiteral("big.csv"));
    writeGeneratedLog(log, 30000);
    const ChildSetup full{QStringLiteral("nb_NO.UTF-8"), fileSizeLimit(1 << 20), {}, {}, true};

    const BatchRun imported = folder.batch({QStringLiteral("import"), log}, full);
    EXPECT_EQ(imported.status, 1) << imported.out.toStdString() << imported.err.toStdString();
    EXPECT_TRUE(imported.out.contains(QStringLiteral("Importen ble avbrutt:"))) << imported.out.toStdString();
    EXPECT_TRUE(imported.out.contains(QStringLiteral("Databasen og kolonnelista er som før importen.")));
    EXPECT_EQ(folder.snapshot(), folder.kept);
    EXPECT_TRUE(folder.leftovers().isEmpty()) << folder.leftovers().join(' ').toStdString();
    EXPECT_EQ(folder.caption(), before);

    const ChildSetup small{QStringLiteral("nb_NO.UTF-8"), fileSizeLimit(100000), {}, {}, true};
    const BatchRun exported = folder.batch({"export-single", "--name", "full"}, small);
    EXPECT_EQ(exported.status, 1) << exported.out.toStdString();
    EXPECT_TRUE(exported.out.contains(QStringLiteral("Det har oppstått en feil.")));
    EXPECT_TRUE(folder.outputFiles().isEmpty()) << folder.outputFiles().join(' ').toStdString();
    const BatchRun titled = folder.batch({"title-single", "--title", "Full"}, small);
    EXPECT_EQ(titled.status, 1);
    EXPECT_TRUE(titled.out.endsWith(QStringLiteral("Feil\n"))) << titled.out.toStdString();
    EXPECT_EQ(folder.snapshot(), folder.kept);
    EXPECT_TRUE(folder.leftovers().isEmpty()) << folder.leftovers().join(' ').toStdString();
}

// Killed while the lines go in: the next start-up opens the database as it was before the import,
// and the next import cleans up and goes through.
TEST(Faults, ImportKilledHalfWayLeavesTheEarlierDatabase) {
    Prepared folder;
    const QString before = folder.caption();
    const QString log = folder.path(QStringLiteral("large.csv"));
    writeGeneratedLog(log, 600000);

    QProcess child;
    startImportUntil(child, folder, log, 4 << 20);
    ASSERT_EQ(child.state(), QProcess::Running) << "the import ended before it could be killed";
    ASSERT_GE(QFileInfo(folder.path(QStringLiteral("Data.mdb.import"))).size(), 4 << 20)
        << "the import never got going";
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    child.waitForFinished();

    const BatchRun status = folder.batch({QStringLiteral("status")});
    EXPECT_EQ(status.status, 0) << status.err.toStdString();
    EXPECT_EQ(status.out.section('\n', 0, 0), before);
    EXPECT_EQ(folder.snapshot(), folder.kept);

    EXPECT_EQ(folder.batch({QStringLiteral("import"), log}).status, 0);
    EXPECT_TRUE(folder.caption().startsWith(QStringLiteral("Ravlin -  600 000 poster")));
    EXPECT_TRUE(folder.leftovers().isEmpty()) << folder.leftovers().join(' ').toStdString();
}

// A log must be a regular file: a FIFO or a folder is refused before the question, so the import
// never waits on a reader that does not come.
TEST(Faults, LogThatIsNoRegularFileIsRefusedBeforeTheQuestion) {
    Prepared folder;
    const QString fifo = folder.path(QStringLiteral("fifo.csv"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString directory = folder.path(QStringLiteral("mappe.csv"));
    ASSERT_TRUE(QDir().mkdir(directory));
    for (const QString& log : {fifo, directory}) {
        SCOPED_TRACE(log.toStdString());
        const BatchRun run = folder.batch({QStringLiteral("import"), log});
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.out.contains(
            QStringLiteral("Fila «%1» er ikke en vanlig fil og kan ikke importeres.").arg(log)))
            << run.out.toStdString();
        EXPECT_FALSE(run.out.contains(QStringLiteral("Vil du starte importen?"))) << run.out.toStdString();
        EXPECT_EQ(folder.snapshot(), folder.kept);
    }
}

// The closing count comes from the read that stored the lines: a log deleted and replaced while
// it goes in still ends the import with its own count and the new lines in place.
TEST(Faults, LogDeletedWhileItGoesInIsStillImported) {
    Prepared folder;
    const QString log = folder.path(QStringLiteral("large.csv"));
    writeGeneratedLog(log, 600000);
    const int lines = AntallLinjer(log);

    QProcess child;
    startImportUntil(child, folder, log, 1 << 20);
    ASSERT_EQ(child.state(), QProcess::Running) << "the import ended before the log could be deleted";
    ASSERT_TRUE(QFile::remove(log));
    folder.program.folder.writeFile(QStringLiteral("\\large.csv"), "Tid,ms,H2,\r\n");
    ASSERT_TRUE(child.waitForFinished(300000));
    const QString out = QString::fromUtf8(child.readAllStandardOutput());
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Antall linjer importert: ") + countText(lines)))
        << out.toStdString();
    EXPECT_FALSE(out.contains(QStringLiteral("Importen ble avbrutt"))) << out.toStdString();
    EXPECT_TRUE(folder.caption().startsWith(QStringLiteral("Ravlin -  600 000 poster")));
    EXPECT_TRUE(folder.leftovers().isEmpty()) << folder.leftovers().join(' ').toStdString();
}

// The program folder's own files, under their names or through a link, are never taken as the log:
// the import's temporary would be deleted before it is read.
TEST(Faults, ProgramFolderFilesAreRefusedAsTheLog) {
    Prepared folder;
    folder.program.folder.writeFile(QStringLiteral("\\Data.mdb.import"), "etterlatt");
    const QTemporaryDir elsewhere;
    const QString link = elsewhere.path() + QStringLiteral("/logg.csv");
    ASSERT_TRUE(QFile::link(folder.path(QStringLiteral("Data.mdb")), link));
    for (const QString& log :
         {folder.path(QStringLiteral("Data.mdb.import")), folder.path(QStringLiteral("Kolonner.txt")),
          folder.path(QStringLiteral("Bremlo.ini")), link}) {
        SCOPED_TRACE(log.toStdString());
        const QByteArray before = digest(log);
        const BatchRun run = folder.batch({QStringLiteral("import"), log});
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.out.contains(
            QStringLiteral("Fila «%1» er en av Bremlos egne filer i programmappen og kan ikke importeres.")
                .arg(log)))
            << run.out.toStdString();
        EXPECT_FALSE(run.out.contains(QStringLiteral("Vil du starte importen?")));
        EXPECT_EQ(digest(log), before);
        EXPECT_EQ(folder.snapshot(), folder.kept);
    }
}
