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
#include <QSettings>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>

#include "core/regional.h"
#include "core/textfiles.h"
#include "cycles/turning_point_file.h"
#include "road/road_support.h"
#include "store/database.h"
#include "store/schema.h"

using namespace bremlo;
using namespace bremlo::test;

namespace {

// A file that cannot be opened gives an empty array, while an empty file that opens still gives
// the 40 hex digits of a hash over nothing. In a snapshot, a file that has vanished therefore
// differs from one that is still there, and a file missing both before and after counts as
// unchanged.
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
    // The order matters: the import needs the log, the cycle search needs the imported lines, and
    // the snapshot comes last so that it holds the state the tests start from. The checks are
    // EXPECT because gtest's fatal ASSERT cannot be used in a constructor, so a failed step here
    // is reported and the test body still runs.
    Prepared() {
        copyTemplates(program.folder);
        const QString log = program.folder.path() + QStringLiteral("/first.csv");
        writeGeneratedLog(log, 1500, 2);
        EXPECT_EQ(batch({QStringLiteral("import"), log}).status, 0);
        EXPECT_EQ(batch({"--mode", "adsorpsjon", "cycles", "--offset", "1"}).status, 0);
        kept = snapshot();
    }
    // Goes through runBatch with this folder. The setup gives the child its locale and a command
    // prefix, such as a file-size limit or another user, and the default leaves both empty.
    BatchRun batch(const QStringList& args, const ChildSetup& setup = {}) const {
        return runBatch(program.folder.path(), args, setup);
    }
    QString path(const QString& name) const { return program.folder.path() + QLatin1Char('/') + name; }
    // The files that a failed command must leave as they were.
    QMap<QString, QByteArray> snapshot() const {
        // Maps file name to content digest, so comparing two snapshots shows which file differs.
        // Only content counts: a change of permissions or of owner does not show, which is why
        // tests on rights ask for them separately.
        QMap<QString, QByteArray> files;
        // Bremlo.ini, the logs and the output folder are not in this list. A test that touches
        // those has to compare them itself.
        for (const char* name : {"Data.mdb", "Kolonner.txt", "SnuPunkter.txt", "Mal_Sykluser.xlsx",
                                 "Mal_Alle_Adsorpsjon.xlsm", "Mal_Alle_Desorpsjon.xlsm"})
            files.insert(QLatin1String(name), digest(path(QLatin1String(name))));
        return files;
    }
    // Without the Hidden flag a name that begins with a dot is not listed, and a folder that does
    // not exist gives an empty list too. Tests that look for hidden temporary files list the
    // folder themselves.
    QStringList outputFiles() const {
        return QDir(path(QStringLiteral("Data_Bearbeidet"))).entryList(QDir::Files);
    }
    // Looks only at the top level of the program folder and, as in outputFiles, skips names
    // beginning with a dot. What it finds in practice is a "Data.mdb.import" that an import failed
    // to clear away.
    QStringList leftovers() const {
        return QDir(program.folder.path())
            .entryList({QStringLiteral("*.import"), QStringLiteral("*.tmp*")}, QDir::Files);
    }
    // The caption line of a fresh start-up.
    QString caption() const { return batch({QStringLiteral("status")}).out.section(QLatin1Char('\n'), 0, 0); }

    // Public because tests also reach its folder to write files and its session to read the
    // database in this process. It is declared first, and the constructor body fills it before the
    // snapshot is taken.
    TestProgram program;
    // The digests right after the set-up. Tests compare a later snapshot with this one to show
    // that a failed command changed none of the six files.
    QMap<QString, QByteArray> kept;
};

// Starts the batch tool importing log in a child and waits until the new database has grown to
// `bytes`, the child has ended or half a minute has passed.
void startImportUntil(QProcess& child, const Prepared& folder, const QString& log, qint64 bytes) {
    // Starts from the system's environment, so that the child keeps its search path and the like,
    // and adds only Qt's offscreen platform, which needs no display.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    // The process is started directly and not through batch(), since the caller needs it while it
    // is still running, to kill it or to take its log away.
    child.start(QStringLiteral(BREMLO_BATCH),
                {QStringLiteral("--folder"), folder.program.folder.path(), QStringLiteral("import"), log});
    // An ASSERT in a helper ends only the helper, and the calling test goes on. The callers
    // therefore check the child themselves before they act on it.
    ASSERT_TRUE(child.waitForStarted());
    // The import builds the new database under this name beside the working one, so the size of
    // this file tells how far it has come.
    const QString partial = folder.path(QStringLiteral("Data.mdb.import"));
    // 3000 rounds of 10 ms make the half minute. The QFileInfo is built anew in each round because
    // one object would keep the size it read first; a file that does not exist yet counts as 0
    // bytes.
    for (int i = 0; i < 3000 && QFileInfo(partial).size() < bytes && child.state() == QProcess::Running; ++i)
        QThread::msleep(10);
}

// A data line whose fourth field begins with a NUL byte.
QByteArray nulLine() {
    // The literal is split after the NUL on purpose. Written in one piece, "\02" would be read as
    // a single octal escape, and the line would hold the byte 2 in place of a NUL followed by the
    // digit 2.
    static const char line[] =
        "2012/12/03 10:15:30,0,1.0E-10,\0"
        "2.0E-11,\r\n";
    // The length comes from sizeof, less the terminating NUL. Building the array from the pointer
    // alone would stop at the NUL inside the line and lose the rest of it.
    return QByteArray(line, sizeof(line) - 1);
}

// A prefix that makes writes past `bytes` fail with EFBIG instead of killing the child.
QStringList fileSizeLimit(qint64 bytes) {
    // An ignored signal stays ignored across exec, so the trap set in the shell still holds in the
    // tool, and a write past the limit returns an error the program can handle. The second "bash"
    // is only $0 of the script; prlimit and the command appended after it become "$@". The limit
    // applies to each file by itself, not to their sum.
    return {QStringLiteral("bash"), QStringLiteral("-c"),      QStringLiteral("trap '' XFSZ; exec \"$@\""),
            QStringLiteral("bash"), QStringLiteral("prlimit"), QStringLiteral("--fsize=%1").arg(bytes)};
}

// Sets owner and group to the same number, on the folder itself first and then on everything below
// it, hidden names included. Changing the owner to another user takes root, so callers use it only
// when the unprivileged prefix is not empty.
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
        // Shown through SCOPED_TRACE, so that a failed check in the loop tells which log it was.
        const char* name;
        std::function<void(const QString& path)> write;
        int status;
        QStringList said;  // texts the output holds
        // True for the logs that are refused as a whole. In the other cases the import goes
        // through and replaces the database, so a comparison with the snapshot would have to fail.
        bool keepsDatabase;
    };
    // The heading ends in a comma before the line break, as the data lines do, so that both have
    // the same number of fields.
    const QByteArray heading = "\"Tid\",\"ms\",\"H2\",\"CO2\",\r\n";
    const std::vector<Case> cases{
        {"random bytes",
         [](const QString& path) {
             QByteArray bytes(200000, '\0');
             // A fixed seed gives the same 200 000 bytes in each run, so a failure can be
             // repeated. The bytes span 0 to 255, line breaks included, so the file falls into
             // many lines.
             QRandomGenerator random(7);
             for (char& c : bytes) c = static_cast<char>(random.bounded(256));
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(bytes);
         },
         1,
         {QStringLiteral("ingen av linjene i fila kunne lagres."), QStringLiteral("linjer ble ikke lagret"),
          QStringLiteral("Databasen og kolonnelista er som før importen.")},
         true},
        {"a NUL byte",
         [&](const QString& path) {
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             // The heading, the line with the NUL and one ordinary line make the 3 lines the
             // message counts. The heading is part of that count, and the NUL neither ends the
             // file nor splits the line.
             f.write(heading + nulLine() + "2012/12/03 10:15:33,0,1.0E-10,2.0E-11,\r\n");
         },
         0,
         {QStringLiteral("Antall linjer importert:   3")},
         false},
        {"a heading of 40 fields",
         [](const QString& path) {
             QStringList fields;
             for (int i = 1; i <= 40; ++i) fields << QStringLiteral("\"G%1\"").arg(i);
             // The first two fields are the time and the milliseconds, and the loop adds fields 3
             // to 40, so this line has 40 values to match the 40 names. The line after it has only
             // 4, which makes it the one line that is reported as not stored.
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
             // The cast comes before the shift because 2 << 30 does not fit in a 32-bit int.
             ASSERT_TRUE(f.resize(qint64(2) << 30));  // sparse: the line runs on in NUL bytes
             // Resizing does not move the write position. Without the seek, the ending would land
             // straight after the second time stamp and make that a short line, with the NUL bytes
             // after it as another.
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
        // A new folder for each log, since the cases that succeed replace the database the others
        // are compared with.
        Prepared folder;
        // Taken before the bad log is imported, so that the later start-up can be held against it.
        const QString before = folder.caption();
        const QString log = folder.path(QStringLiteral("bad.csv"));
        c.write(log);
        // Taken once the log is written and before the tool sees it. Comparing afterwards shows
        // that the import only reads its source.
        const QByteArray logDigest = digest(log);
        const BatchRun run = folder.batch({QStringLiteral("import"), log});
        EXPECT_EQ(run.status, c.status) << run.out.toStdString() << run.err.toStdString();
        for (const QString& text : c.said) EXPECT_TRUE(run.out.contains(text)) << run.out.toStdString();
        EXPECT_EQ(digest(log), logDigest) << "the log is never changed";
        EXPECT_TRUE(folder.leftovers().isEmpty()) << folder.leftovers().join(' ').toStdString();
        // A separate start after the import, to show that even a refused log leaves a folder the
        // program can open.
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
    // Opens the database in this process, so that the stored values can be read directly and not
    // through the tool's printed text.
    folder.program.start();
    // Fields are stored under the letter of their position: the third field of a line is column C
    // and the fourth is D.
    RecordSet rows = folder.program.session->connection().openRecordSet(
        QStringLiteral("select C, D from DataLinjer order by ID"));
    ASSERT_FALSE(rows.eof());
    EXPECT_DOUBLE_EQ(rows.field(QStringLiteral("C")).toDouble(), 1.0E-10);
    // The fourth field is a NUL followed by "2.0E-11". The expected 0 shows that the NUL stays
    // part of the text and keeps it from being read as a number; had it been dropped, the value
    // would be 2.0E-11.
    EXPECT_DOUBLE_EQ(rows.field(QStringLiteral("D")).toDouble(), 0.0);
    rows.moveNext();
    ASSERT_FALSE(rows.eof());
    // The line after the odd one is read as usual, so the NUL does not disturb where the next line
    // begins.
    EXPECT_DOUBLE_EQ(rows.field(QStringLiteral("D")).toDouble(), 2.0E-11);
    // The next step runs the tool on the same folder, so this process lets go of its session
    // first.
    folder.program.session.reset();

    QStringList fields;
    // The names are numbered by position, which lets the checks below read the column letter
    // straight from the name. This log has a heading and no data, and the import still ends with
    // status 0.
    for (int i = 1; i <= 40; ++i) fields << QStringLiteral("G%1").arg(i);
    folder.program.folder.writeFile(QStringLiteral("\\wide.csv"), (fields.join(',') + ",\r\n").toUtf8());
    ASSERT_EQ(folder.batch({QStringLiteral("import"), folder.path(QStringLiteral("wide.csv"))}).status, 0);
    const QStringList columns = fileLines(folder.program.folder, QStringLiteral("\\Kolonner.txt"));
    // The time and the milliseconds get no line in the column file, so the first name is G3 with
    // letter C. With A as 1, Z is 26 and Æ, Ø and Å are 27 to 29, which leaves fields 3 to 29, or
    // 27 lines; G30 to G40 are not listed.
    ASSERT_EQ(columns.size(), 27);
    EXPECT_EQ(columns.first(), QStringLiteral("G3                    [C]"));
    EXPECT_EQ(columns.last(), QStringLiteral("G29                    [Å]"));
}

TEST(Faults, DamagedWorkingDatabaseStopsTheStartAndSaysHowToRecover) {
    Prepared folder;
    {
        // Every page after the first: the key still opens the file, and the first table read fails.
        QFile db(folder.path(QStringLiteral("Data.mdb")));
        ASSERT_TRUE(db.open(QIODevice::ReadWrite));
        // The first page is left as it was, because a damaged one would make the key itself fail
        // and test another path.
        db.seek(kCipherPageSize);
        // Writes exactly as many bytes as lie after the first page, so the file keeps its size and
        // only its content is wrong.
        db.write(QByteArray(db.size() - kCipherPageSize, '\x5a'));
    }
    const BatchRun run = folder.batch({QStringLiteral("status")});
    // Status 3 is what the tests in this file expect when the program stops at start-up; a command
    // that starts and then fails gives 1.
    EXPECT_EQ(run.status, 3);
    EXPECT_TRUE(run.err.contains(QStringLiteral(
        "Arbeidsdatabasen kan ikke brukes. Lukk programmet, kopier Template.mdb til Data.mdb")))
        << run.err.toStdString();
    // Doing what the message says brings the program back.
    ASSERT_TRUE(QFile::remove(folder.path(QStringLiteral("Data.mdb"))));
    // QFile::copy does not overwrite an existing file, so the damaged one had to be removed first.
    ASSERT_TRUE(
        QFile::copy(folder.path(QStringLiteral("Template.mdb")), folder.path(QStringLiteral("Data.mdb"))));
    // The first log still lies in the folder, so importing it again into the fresh copy should
    // bring back the same 1500 records.
    EXPECT_EQ(folder.batch({QStringLiteral("import"), folder.path(QStringLiteral("first.csv"))}).status, 0);
    EXPECT_TRUE(folder.caption().startsWith(QStringLiteral("Ravlin -  1 500 poster")));
}

// Causes the system or the database engine gives in English (or in the C library's language) are
// said in Norwegian under both regional settings; their own words go to the details only.
TEST(Faults, CausesOfTheSystemAndTheEngineAreSaidInNorwegian) {
    struct Case {
        const char* name;
        std::function<void(const Prepared&)> make;
        QStringList args;
        // Kept as UTF-8 and converted with fromUtf8 at the check, so that Norwegian letters would
        // come through whole.
        const char* norwegian;
        // Null where no details line is expected to be checked, as for the two paths that are
        // folders.
        const char* original;  // the engine's words, in the details
    };
    // A negative size stands for half of the present one, which is known only once the file
    // exists. The number is captured by value, since the returned function runs after this one has
    // ended.
    const auto resize = [](qint64 bytes) {
        return [bytes](const Prepared& f) {
            QFile db(f.path(QStringLiteral("Data.mdb")));
            ASSERT_TRUE(db.resize(bytes < 0 ? db.size() / 2 : bytes));
        };
    };
    // Makes a folder where the command expects to write a file, so that opening it fails with the
    // system's own error.
    const auto folderAt = [](const char* name) {
        return [name](const Prepared& f) { ASSERT_TRUE(QDir().mkpath(f.path(QLatin1String(name)))); };
    };
    // The two database cases fail in different ways. Half a file lacks pages that its own records
    // refer to, which the engine calls malformed. A file of 0 bytes is a valid, empty database to
    // SQLite, so it opens and fails only when the first table is looked up.
    const std::vector<Case> cases{
        {"a working database cut in half",
         resize(-1),
         {"status"},
         "databasefila er skadet",
         "database disk image is malformed"},
        {"an empty working database",
         resize(0),
         {"status"},
         "databasen mangler en tabell programmet trenger",
         "no such table: dataLinjer"},
        {"a points file that is a folder",
         folderAt("punkter.txt"),
         {"graph", "--points", "punkter.txt"},
         "det er en mappe, ikke en fil",
         nullptr},
        {"a picture that is a folder",
         folderAt("bilde.png"),
         {"graph", "--png", "bilde.png"},
         "det er en mappe, ikke en fil",
         nullptr},
    };
    for (const Case& c : cases) {
        Prepared folder;
        c.make(folder);
        QStringList args = c.args;
        // Only the graph commands have three arguments, and their third is a file name. It is made
        // a full path here because the folder is not known when the table is built.
        if (args.size() == 3) args[2] = folder.path(args[2]);
        // Both settings are tried because the C library gives its error texts in the language of
        // the locale, so the untranslated cause could come out in English or in Norwegian.
        for (const char* locale : {"nb_NO.UTF-8", "en_US.UTF-8"}) {
            SCOPED_TRACE(std::string(c.name) + " under " + locale);
            const BatchRun run = folder.batch(args, {QLatin1String(locale), {}, {}, {}, true});
            EXPECT_NE(run.status, 0);
            QStringList said, details;
            // Both streams are joined and sorted line by line: those beginning with "Detaljer: "
            // may quote the original cause, and the rest is the message, which may not.
            for (const QString& line : (run.out + run.err).split(QLatin1Char('\n')))
                (line.startsWith(QLatin1String("Detaljer: ")) ? details : said) << line;
            const QString message = said.join(QLatin1Char('\n'));
            EXPECT_TRUE(message.contains(QString::fromUtf8(c.norwegian))) << message.toStdString();
            // The first two come from the database engine. The last two are the C library's text
            // for a folder opened as a file, in English and in Norwegian.
            for (const char* english : {"malformed", "no such", "Is a directory", "Er en katalog"}) {
                EXPECT_FALSE(message.contains(QLatin1String(english))) << message.toStdString();
            }
            if (c.original != nullptr) {
                // Comparing whole lists demands exactly one details line with exactly these words,
                // so a cause that is reported twice fails as well.
                EXPECT_EQ(details, QStringList{QStringLiteral("Detaljer: ") + c.original});
            }
        }
    }
}

// Broken templates: the export and the chart-title command fail with their messages, write no
// workbook and change no template.
TEST(Faults, BrokenTemplatesAreLeftAsTheyWereAndNoWorkbookIsWritten) {
    struct Case {
        const char* name;
        // Changes Mal_Sykluser.xlsx in the prepared folder. The table covers a file that cannot be
        // opened as a workbook at all and one that opens but lacks a part the export needs.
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
        // Taken after the template was broken, since the snapshot from the set-up holds the sound
        // one. The tool must leave even a broken template byte for byte as it found it.
        const QMap<QString, QByteArray> broken = folder.snapshot();
        const BatchRun exported = folder.batch({"export-single", "--name", "brutt"});
        EXPECT_EQ(exported.status, 1);
        EXPECT_TRUE(exported.out.contains(QStringLiteral(
            "Det har oppstått en feil. Sjekk at du har oppgitt gyldige intervaller og tidspunkt.")))
            << exported.out.toStdString();
        EXPECT_TRUE(folder.outputFiles().isEmpty()) << folder.outputFiles().join(' ').toStdString();
        // Changing the title writes to the template itself, unlike the export, so this is the
        // command that could do harm to it.
        const BatchRun titled = folder.batch({"title-single", "--title", "Ny"});
        EXPECT_EQ(titled.status, 1);
        EXPECT_TRUE(titled.out.endsWith(QStringLiteral("Feil\n"))) << titled.out.toStdString();
        EXPECT_EQ(folder.snapshot(), broken);
        EXPECT_TRUE(folder.leftovers().isEmpty());
    }
}

TEST(Faults, ReadOnlyProgramFolderIsReportedAndNothingChanges) {
    // There are three outcomes: no value when root cannot drop its rights here, an empty prefix
    // when the tests already run as an ordinary user, and otherwise a prefix that starts the child
    // as another user. Root ignores permission bits, so without this the read-only folder would
    // not stop anything.
    const std::optional<QStringList> unprivileged = unprivilegedPrefix();
    if (!unprivileged) GTEST_SKIP() << "running as root and setpriv cannot drop to nobody here";
    Prepared folder;
    // The child may run as another user, who must be able to pass through the folders above to
    // reach this one.
    openParentsToAll(folder.program.folder.path());
    QDirIterator it(folder.program.folder.path(), QDir::Files | QDir::Hidden);
    // The files stay readable to everyone, so that the child fails on writing and not on reading.
    while (it.hasNext())
        QFile::setPermissions(it.next(),
                              QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    // Done after the files, and needed beside them: on Unix it is write access to the folder that
    // allows a file in it to be created, removed or replaced by a rename, whatever the rights of
    // the file itself.
    ASSERT_EQ(::chmod(QFile::encodeName(folder.program.folder.path()).constData(), 0555), 0);
    const BatchRun run = folder.batch({QStringLiteral("import"), folder.path(QStringLiteral("first.csv"))},
                                      {QStringLiteral("nb_NO.UTF-8"), *unprivileged, {}, {}, true});
    ::chmod(QFile::encodeName(folder.program.folder.path()).constData(), 0700);
    // The folder got its rights back before the checks, so that it can be cleaned up whether they
    // pass or not.
    EXPECT_EQ(run.status, 3);
    EXPECT_TRUE(run.err.contains(QStringLiteral("Bremlo kan ikke skrive i programmappen")))
        << run.err.toStdString();
    EXPECT_EQ(folder.snapshot(), folder.kept);
}

// A program folder that is missing, no folder, or holds neither database is said as such, and
// nothing is written into it; one without write rights keeps the advice on rights.
TEST(Faults, ProgramFolderMissingOrWithoutDatabasesIsSaidAsSuch) {
    const std::optional<QStringList> unprivileged = unprivilegedPrefix();
    struct Case {
        const char* name;
        std::function<void(const QString& folder)> make;
        // Holds %1 where the path belongs. The folder is new in each case, so its name is filled
        // in only at the check.
        QString said;
    };
    const std::vector<Case> cases{
        {"a folder that does not exist", [](const QString&) {},
         QStringLiteral("Programmappen «%1» finnes ikke. Sjekk navnet på mappen.")},
        {"a file",
         [](const QString& folder) {
             QFile f(folder);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         },
         QStringLiteral("Programmappen «%1» er ikke en mappe. Sjekk navnet på mappen.")},
        {"an empty folder", [](const QString& folder) { ASSERT_TRUE(QDir().mkdir(folder)); },
         QStringLiteral("Programmappen «%1» har verken Data.mdb eller Template.mdb. Kopier Template.mdb fra "
                        "Bremlos installasjon (mappen share/bremlo) til programmappen, både som "
                        "Template.mdb og som Data.mdb, og start på nytt.")},
        {"a folder without write rights",
         [](const QString& folder) {
             ASSERT_TRUE(QDir().mkdir(folder));
             ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
         },
         QStringLiteral("Bremlo kan ikke skrive i programmappen «%1». Sjekk at du har skrivetilgang til "
                        "mappen.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the last case has a message that begins this way, so the text itself picks the case
        // that needs a user without root's rights.
        const bool asUser = c.said.startsWith(QLatin1String("Bremlo kan ikke skrive"));
        if (asUser && !unprivileged) continue;  // root writes anywhere
        // A Prepared folder would not do, since these cases need a path that is missing, is a file
        // or is empty. The program folder is therefore a name inside a scratch folder, which is
        // removed with all it holds.
        QTemporaryDir scratch;
        ASSERT_TRUE(scratch.isValid());
        const QString folder = scratch.filePath(QStringLiteral("programmappe"));
        c.make(folder);
        // Comes after the folder is made, and only for the child that runs as another user; the
        // other cases run as the user who owns the scratch folder.
        if (asUser) openParentsToAll(folder);
        const BatchRun run =
            runBatch(folder, {QStringLiteral("status")},
                     {QStringLiteral("nb_NO.UTF-8"), asUser ? *unprivileged : QStringList{}, {}, {}, true});
        ::chmod(QFile::encodeName(folder).constData(), 0700);
        // For the folder that does not exist, the chmod just before simply fails, and its result
        // is not looked at.
        EXPECT_EQ(run.status, 3);
        EXPECT_TRUE(run.err.contains(c.said.arg(folder))) << run.err.toStdString();
        // The settings file stands for what a start would write into a usable folder. Its absence
        // shows that the program gave up before that.
        EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/Bremlo.ini")));
    }
}

TEST(Faults, ReadOnlyOutputFolderFailsTheExportWithItsMessage) {
    const std::optional<QStringList> unprivileged = unprivilegedPrefix();
    if (!unprivileged) GTEST_SKIP() << "running as root and setpriv cannot drop to nobody here";
    Prepared folder;
    const QString output = folder.path(QStringLiteral("Data_Bearbeidet"));
    // Made here, as the set-up runs no export; the folder has to exist before its rights can be
    // taken away.
    ASSERT_TRUE(QDir().mkdir(output));
    openParentsToAll(folder.program.folder.path());
    // The child must own the rest of the program folder, or it would be stopped at start-up with
    // status 3 and never reach the export. The number 65534 is the user nobody on common Linux
    // systems.
    if (!unprivileged->isEmpty()) chownTree(folder.program.folder.path(), 65534);
    // Even the owner gets no write access, so it does not matter that the child now owns the
    // folder.
    ASSERT_EQ(::chmod(QFile::encodeName(output).constData(), 0555), 0);
    const ChildSetup asUser{QStringLiteral("nb_NO.UTF-8"), *unprivileged, {}, {}, true};
    // The two exports use different templates and are separate commands, so each has to show that
    // it reports the failure.
    for (const QStringList& args : {QStringList{"export-single", "--name", "ro"},
                                    QStringList{"--mode", "adsorpsjon", "export-combined", "--name", "ro"}}) {
        const BatchRun run = folder.batch(args, asUser);
        EXPECT_EQ(run.status, 1) << run.out.toStdString() << run.err.toStdString();
        EXPECT_TRUE(run.out.contains(QStringLiteral("Det har oppstått en feil."))) << run.out.toStdString();
    }
    ::chmod(QFile::encodeName(output).constData(), 0755);
    // Hands the files back to root, who runs the test in this case, before they are compared.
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
    // 30 000 lines against the 1500 of the set-up, so that the new database outgrows the limit
    // below while the lines go in.
    writeGeneratedLog(log, 30000);
    // 1 << 20 is 1 048 576 bytes, or 1 MB for a single file. That is enough for the start-up, so
    // the failure comes from the import and gives status 1 and not 3.
    const ChildSetup full{QStringLiteral("nb_NO.UTF-8"), fileSizeLimit(1 << 20), {}, {}, true};

    const BatchRun imported = folder.batch({QStringLiteral("import"), log}, full);
    EXPECT_EQ(imported.status, 1) << imported.out.toStdString() << imported.err.toStdString();
    EXPECT_TRUE(imported.out.contains(QStringLiteral("Importen ble avbrutt:"))) << imported.out.toStdString();
    EXPECT_TRUE(imported.out.contains(QStringLiteral("Databasen og kolonnelista er som før importen.")));
    EXPECT_EQ(folder.snapshot(), folder.kept);
    // The half-built database is removed by the failed import itself, while the program still
    // runs, and not left for the next start.
    EXPECT_TRUE(folder.leftovers().isEmpty()) << folder.leftovers().join(' ').toStdString();
    EXPECT_EQ(folder.caption(), before);

    // A tighter limit of 100 000 bytes, which saving a workbook has to pass before it is finished.
    const ChildSetup small{QStringLiteral("nb_NO.UTF-8"), fileSizeLimit(100000), {}, {}, true};
    for (const QStringList& args :
         {QStringList{"export-single", "--name", "full"},
          QStringList{"--mode", "adsorpsjon", "export-combined", "--name", "full"}}) {
        const BatchRun exported = folder.batch(args, small);
        EXPECT_EQ(exported.status, 1) << exported.out.toStdString();
        EXPECT_TRUE(exported.out.contains(QStringLiteral("Det har oppstått en feil.")));
        // Hidden names are listed here, unlike in outputFiles(), because a save writes to a
        // temporary file whose name begins with a dot.
        const QStringList output = QDir(folder.path(QStringLiteral("Data_Bearbeidet")))
                                       .entryList(QDir::Files | QDir::Hidden | QDir::System);
        EXPECT_TRUE(output.isEmpty())
            << "no workbook, whole or half, and no temporary file: " << output.join(' ').toStdString();
    }
    // The title command saves the template under the same limit. The snapshot below shows that the
    // old template stays until a new one is complete.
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
    // 600 000 lines keep the import busy long enough to be caught in the middle of it.
    writeGeneratedLog(log, 600000);

    QProcess child;
    // 4 << 20 is 4 194 304 bytes, so by the time of the kill a good number of lines have been
    // written and not just an empty database with its tables.
    startImportUntil(child, folder, log, 4 << 20);
    ASSERT_EQ(child.state(), QProcess::Running) << "the import ended before it could be killed";
    // Separates an import that is slow to start from the case the test is about. Killing it before
    // any lines went in would pass without showing anything.
    ASSERT_GE(QFileInfo(folder.path(QStringLiteral("Data.mdb.import"))).size(), 4 << 20)
        << "the import never got going";
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    // Waits until the process is truly gone. SIGKILL gives it no chance to clean up, so what it
    // had on disk, the unfinished database among it, is what the next start meets.
    child.waitForFinished();

    const BatchRun status = folder.batch({QStringLiteral("status")});
    EXPECT_EQ(status.status, 0) << status.err.toStdString();
    EXPECT_EQ(status.out.section('\n', 0, 0), before);
    EXPECT_EQ(folder.snapshot(), folder.kept);

    // The same log is imported again over what the killed run left. Only after this run are the
    // leftovers checked, since it is the import that clears the old temporary.
    EXPECT_EQ(folder.batch({QStringLiteral("import"), log}).status, 0);
    EXPECT_TRUE(folder.caption().startsWith(QStringLiteral("Ravlin -  600 000 poster")));
    EXPECT_TRUE(folder.leftovers().isEmpty()) << folder.leftovers().join(' ').toStdString();
}

// A log must be a regular file: a FIFO or a folder is refused before the question, so the import
// never waits on a reader that does not come.
TEST(Faults, LogThatIsNoRegularFileIsRefusedBeforeTheQuestion) {
    Prepared folder;
    const QString fifo = folder.path(QStringLiteral("fifo.csv"));
    // Opening a FIFO for reading waits until someone opens it for writing, and nobody does here. A
    // tool that opened the log before checking its kind would hang this test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString directory = folder.path(QStringLiteral("mappe.csv"));
    ASSERT_TRUE(QDir().mkdir(directory));
    // No digest of the log is taken in this test, unlike in its neighbours, because digest() would
    // open the FIFO and wait in the same way.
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
    // Counted now, since the file is gone by the time the tool's own count can be compared with
    // it.
    const int lines = AntallLinjer(log);

    QProcess child;
    // 1 MB is a lower mark than in the test that kills the import, so more of the log is still
    // unread when it is deleted.
    startImportUntil(child, folder, log, 1 << 20);
    ASSERT_EQ(child.state(), QProcess::Running) << "the import ended before the log could be deleted";
    // On Unix this removes only the name. The child's open file goes on giving the old content to
    // its end.
    ASSERT_TRUE(QFile::remove(log));
    // The new file has the same name and a single line. If the tool opened the log again by name
    // to count it, it would report 1 line and not the full number.
    folder.program.folder.writeFile(QStringLiteral("\\large.csv"), "Tid,ms,H2,\r\n");
    // Allows 300 000 ms, or five minutes, since QProcess by default waits only 30 seconds.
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
    // Puts a file where an interrupted import would have left one, so that the path exists and can
    // be offered as a log.
    folder.program.folder.writeFile(QStringLiteral("\\Data.mdb.import"), "etterlatt");
    // The link lies in another folder under an innocent name, so comparing folder or file names
    // would not find it; it has to be followed to Data.mdb.
    const QTemporaryDir elsewhere;
    const QString link = elsewhere.path() + QStringLiteral("/logg.csv");
    ASSERT_TRUE(QFile::link(folder.path(QStringLiteral("Data.mdb")), link));
    for (const QString& log :
         {folder.path(QStringLiteral("Data.mdb.import")), folder.path(QStringLiteral("Kolonner.txt")),
          folder.path(QStringLiteral("Bremlo.ini")), link}) {
        SCOPED_TRACE(log.toStdString());
        // The snapshot covers neither the temporary nor Bremlo.ini, so the file offered as the log
        // is compared by itself. For the link this reads the database it points to.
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

namespace {

// A prefix that runs the child with `dir` on a small disk of its own that is full: the folder's
// files are copied onto it and the rest filled, leaving `spare` bytes. After the child, the names
// on that disk are printed below a line "--- disk". Nothing when this machine cannot mount one.
std::optional<QStringList> onFullDisk(const QString& dir, int spare = 0) {
    // The bind mount keeps the real files within reach at $m while the small disk covers $d, so
    // they can be copied across. Filling stops with an error once the 4 MB are used, which "||
    // true" lets pass under set -e. Then set +e lets the script go on after a failing child, print
    // the names and return the child's own status. The mounts belong to the child's namespace and
    // vanish with it, so the listing is the only view of what was written there.
    static const QString script = QStringLiteral(
        "set -e; d=\"$1\"; spare=\"$2\"; shift 2; m=$(mktemp -d); mount --bind \"$d\" \"$m\"; "
        "mount -t tmpfs -o size=4M tmpfs \"$d\"; cp -a \"$m\"/. \"$d\"/; umount \"$m\"; rmdir \"$m\"; "
        "head -c 64M /dev/zero > \"$d/.fill\" 2>/dev/null || true; "
        "if [ \"$spare\" -gt 0 ]; then truncate -s -\"$spare\" \"$d/.fill\"; fi; "
        "set +e; \"$@\"; status=$?; echo '--- disk'; ls -A \"$d\"; exit $status");
    // The first form needs root. The second makes a user namespace as well, in which an ordinary
    // user counts as root and may mount, where the system allows it.
    for (const QStringList& unshare : {QStringList{QStringLiteral("unshare"), QStringLiteral("-m")},
                                       QStringList{QStringLiteral("unshare"), QStringLiteral("-rm")}}) {
        // Tries a mount in the same kind of namespace, which leaves no trace on the machine. A
        // missing unshare, a refusal, a crash or more than ten seconds leads on to the next form.
        QProcess probe;
        probe.start(unshare.first(),
                    unshare.mid(1) + QStringList{QStringLiteral("bash"), QStringLiteral("-c"),
                                                 QStringLiteral("mount -t tmpfs tmpfs /mnt")});
        if (probe.waitForFinished(10000) && probe.exitStatus() == QProcess::NormalExit &&
            probe.exitCode() == 0)
            return unshare +
                   QStringList{
                       QStringLiteral("bash"), QStringLiteral("-c"), script, QStringLiteral("bash"), dir,
                       QString::number(spare)};
    }
    // Callers skip what they cannot test when they get no value, so a machine without these rights
    // does not report a failure.
    return std::nullopt;
}

QFileDevice::Permissions permissionsOf(const QString& path) {
    return QFileInfo(path).permissions();
}

// Equals mode 0600 as Qt reports it for a file of one's own: Qt gives the rights of the current
// user beside those of the owner, so both pairs are set. A comparison with the owner's bits alone
// would never match.
constexpr QFileDevice::Permissions kOwnerOnly =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;

}  // namespace

// A lock left by a crash, empty or garbage is taken over; one of another machine or one that cannot
// be read is named with what to do, and left as it is.
TEST(Faults, LockFilesNoLiveProcessHoldsAreTakenOverAndOthersNamed) {
    QProcess ended;
    ended.start(QStringLiteral("true"), {});
    ASSERT_TRUE(ended.waitForFinished());
    const QByteArray deadPid = QByteArray::number(ended.processId());
    struct Case {
        const char* name;
        std::function<void(const QString& lock)> make;
        // 0 means that the lock was taken over and the command ran; 3 means that the start was
        // refused and the lock left in place.
        int status;
        QStringList said;
    };
    // The content is captured by value, as the function is called long after the table was built.
    const auto write = [](const QByteArray& content) {
        return [content](const QString& lock) {
            QFile f(lock);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(content);
        };
    };
    const std::vector<Case> cases{
        {"empty", write(""), 0, {}},
        {"garbage", write("\x01\xff garbage\n\n"), 0, {}},
        {"a process of this machine that has ended",
         write("pid=" + deadPid + "\nhost=" + QSysInfo::machineHostName().toUtf8() + "\n"),
         0,
         {}},
        {"another machine",
         write("pid=1\nhost=laboratoriet-2\n"),
         3,
         {QStringLiteral("på maskinen «laboratoriet-2»"), QStringLiteral("/.bremlo.lock»"),
          QStringLiteral("Er Bremlo ikke i gang der lenger, kan du slette låsefila")}},
        {"a folder that cannot be read as a file",
         [](const QString& lock) { ASSERT_TRUE(QDir().mkdir(lock)); },
         3,
         {QStringLiteral("Låsefila «"), QStringLiteral("kan ikke leses: det er en mappe"),
          QStringLiteral("kan du slette låsefila")}},
        {"a FIFO",
         [](const QString& lock) { ASSERT_EQ(::mkfifo(QFile::encodeName(lock).constData(), 0600), 0); },
         3,
         {QStringLiteral("/.bremlo.lock» er ikke en vanlig fil, og Bremlo verken bruker eller sletter den."),
          QStringLiteral("kan du slette den og starte på nytt")}},
        {"a machine named with control characters",
         write("pid=1\nhost=lab\x1b]0;x\x07\x1b[2J\xe2\x80\xae"
               "2\n"),
         3,
         {QStringLiteral("på maskinen «lab\\x1b]0;x\\x07\\x1b[2J\\u202e2» (låsefila")}},
        {"a machine of a long name",
         write("pid=1\nhost=" + QByteArray(100000, 'x') + "\n"),
         3,
         {QStringLiteral("på maskinen «%1…» (låsefila").arg(QString(64, QLatin1Char('x')))}},
    };
    // One folder serves all the cases, so each has to leave it without a lock for the next.
    Prepared folder;
    const QString lock = folder.path(QStringLiteral(".bremlo.lock"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make(lock);
        const QFileInfo before(lock);
        const BatchRun run = folder.batch({QStringLiteral("status")});
        EXPECT_EQ(run.status, c.status) << run.err.toStdString();
        for (const QString& text : c.said) EXPECT_TRUE(run.err.contains(text)) << run.err.toStdString();
        // Keeps the message short whatever the lock holds; the host name of 100 000 letters would
        // otherwise fill the screen.
        EXPECT_LT(run.err.size(), 600);
        // Content of the lock file is shown as text, so an escape sequence in it never reaches the
        // terminal as a command.
        EXPECT_FALSE(run.err.contains(QLatin1Char('\x1b')));
        if (c.status == 0) {
            EXPECT_FALSE(QFileInfo::exists(lock)) << "released at the end";
        } else {
            EXPECT_TRUE(QFileInfo::exists(lock)) << "left for the user";
            EXPECT_EQ(QFileInfo(lock).size(), before.size());
            EXPECT_EQ(QFileInfo(lock).isFile(), before.isFile());
            // Only one of these two calls has an effect: rmdir takes the lock that is a folder,
            // and remove takes the file or the FIFO. Neither result is checked, since the other
            // call is bound to fail.
            QDir().rmdir(lock);
            QFile::remove(lock);
        }
        EXPECT_EQ(folder.snapshot(), folder.kept);
    }
}

// A full disk at start-up is said as such, not as missing permissions.
TEST(Faults, FullDiskAtStartUpSaysTheDiskIsFull) {
    Prepared folder;
    // No bytes are spared, so already the first write of the start-up fails.
    const std::optional<QStringList> full = onFullDisk(folder.program.folder.path());
    if (!full) GTEST_SKIP() << "no small disk can be mounted here";
    const BatchRun run =
        folder.batch({QStringLiteral("status")}, {QStringLiteral("nb_NO.UTF-8"), *full, {}, {}, true});
    EXPECT_EQ(run.status, 3) << run.out.toStdString();
    EXPECT_TRUE(
        run.err.contains(QStringLiteral("Bremlo kan ikke skrive i programmappen «%1»: disken er full.")
                             .arg(folder.program.folder.path())))
        << run.err.toStdString();
    // The word belongs to the advice on rights given for a folder that is read-only. With a full
    // disk it would send the user looking in the wrong place.
    EXPECT_FALSE(run.err.contains(QStringLiteral("skrivetilgang")));
    EXPECT_EQ(folder.snapshot(), folder.kept);
}

// The picture and the points of `graph` are whole files or none, and a failed write fails the command.
TEST(Faults, GraphFilesAreWrittenWholeOrTheCommandFails) {
    Prepared folder;
    // On Linux each write to /dev/full fails with "no space left", so this part needs no disk of
    // its own and runs on machines that cannot mount one.
    const BatchRun points = folder.batch({"graph", "--points", "/dev/full"});
    EXPECT_EQ(points.status, 1);
    EXPECT_TRUE(points.err.contains(QStringLiteral("Kan ikke skrive til fila «/dev/full»: disken er full.")))
        << points.err.toStdString();

    const QString pictures = folder.path(QStringLiteral("bilder"));
    ASSERT_TRUE(QDir().mkdir(pictures));
    // Only the pictures folder lies on the small disk, so the start-up succeeds in the program
    // folder. The 8192 spare bytes let the picture be begun and then fail part of the way, which
    // is when half a file could be left behind.
    const std::optional<QStringList> full = onFullDisk(pictures, 8192);
    if (!full) GTEST_SKIP() << "no small disk can be mounted here";
    const BatchRun png = folder.batch({"graph", "--png", pictures + QStringLiteral("/oversikt.png")},
                                      {QStringLiteral("nb_NO.UTF-8"), *full, {}, {}, true});
    EXPECT_EQ(png.status, 1) << png.out.toStdString();
    EXPECT_TRUE(png.err.contains(QStringLiteral("oversikt.png»: disken er full."))) << png.err.toStdString();
    // Takes what the wrapper printed after its marker line, which is the list of names on the
    // small disk. Only the file that filled it may be there.
    EXPECT_EQ(png.out.section(QStringLiteral("--- disk\n"), 1).split('\n', Qt::SkipEmptyParts),
              QStringList{QStringLiteral(".fill")})
        << "no picture, whole or half, and no temporary file";
}

// The summary workbook and the combined template's title on a full disk say so in Norwegian, and
// the workbook library's own lines stay off the terminal.
TEST(Faults, SummaryAndCombinedTitleOnAFullDiskSayTheDiskIsFull) {
    Prepared folder;
    const QString output = folder.path(QStringLiteral("Data_Bearbeidet"));
    // The small disk is mounted on this folder, so it has to exist before the child starts.
    ASSERT_TRUE(QDir().mkdir(output));
    const std::optional<QStringList> full = onFullDisk(output);
    if (!full) GTEST_SKIP() << "no small disk can be mounted here";
    const BatchRun summary =
        folder.batch({"summary", "--name", "full"}, {QStringLiteral("nb_NO.UTF-8"), *full, {}, {}, true});
    EXPECT_EQ(summary.status, 1) << summary.out.toStdString();
    EXPECT_TRUE(summary.out.contains(QStringLiteral("full_Sammendrag.xlsx»: disken er full.")))
        << summary.out.toStdString();
    // These two checks look for the library's own wording on the streams where it could slip
    // through beside the Norwegian message.
    EXPECT_FALSE(summary.err.contains(QStringLiteral("[ERROR]"))) << summary.err.toStdString();
    EXPECT_FALSE(summary.out.contains(QStringLiteral("ZIP"))) << summary.out.toStdString();
    EXPECT_EQ(summary.out.section(QStringLiteral("--- disk\n"), 1).split('\n', Qt::SkipEmptyParts),
              QStringList{QStringLiteral(".fill")})
        << "no workbook, whole or half, and no temporary file";

    // The workbook is built in the temporary folder first: full there, the library fails, and its
    // lines reach the details at most.
    const QString temporary = folder.path(QStringLiteral("tmp"));
    ASSERT_TRUE(QDir().mkdir(temporary));
    // The prefix ends in "env TMPDIR=...", which runs inside the wrapper and points the tool at
    // the full disk for its temporary files, while the output folder has room. The result of
    // onFullDisk is used without a check, as the same probe has already succeeded above.
    const BatchRun built = folder.batch({"summary", "--name", "full"},
                                        {QStringLiteral("nb_NO.UTF-8"),
                                         *onFullDisk(temporary) + QStringList{"env", "TMPDIR=" + temporary},
                                         {},
                                         {},
                                         true});
    EXPECT_EQ(built.status, 1) << built.out.toStdString();
    EXPECT_TRUE(built.out.contains(QStringLiteral("full_Sammendrag.xlsx»: disken er full.")))
        << built.out.toStdString() << built.err.toStdString();
    // Qt may print its own warnings about standard paths in such an environment, and those are let
    // through. Any other line must be marked as details.
    for (const QString& line : built.err.split('\n', Qt::SkipEmptyParts))
        EXPECT_TRUE(line.startsWith(QStringLiteral("Detaljer: ")) ||
                    line.startsWith(QStringLiteral("QStandardPaths")))
            << line.toStdString();
    EXPECT_TRUE(folder.outputFiles().isEmpty()) << folder.outputFiles().join(' ').toStdString();

    // Here the whole program folder is on the small disk, because the template lies there. The 65
    // 536 spare bytes are for the files of the start-up, so that the command gets as far as saving
    // the template.
    const std::optional<QStringList> fullFolder = onFullDisk(folder.program.folder.path(), 65536);
    const BatchRun titled = folder.batch({"--mode", "adsorpsjon", "title-combined", "--title", "Full"},
                                         {QStringLiteral("nb_NO.UTF-8"), *fullFolder, {}, {}, true});
    EXPECT_EQ(titled.status, 1) << titled.out.toStdString() << titled.err.toStdString();
    EXPECT_TRUE(titled.out.contains(QStringLiteral("Mal_Alle_Adsorpsjon.xlsm»: disken er full.")))
        << titled.out.toStdString();
    EXPECT_EQ(folder.snapshot(), folder.kept);
}

// "Bremlo.ini": one that cannot be read stops the start (its password may differ from the default),
// one others can read is made owner-only, an empty password is said once.
TEST(Faults, ConfigurationFileUnreadableOpenOrWithoutPassword) {
    Prepared folder;
    const QString ini = folder.path(QStringLiteral("Bremlo.ini"));
    // Opens the file to group and others, as a file made by hand under a common umask would be.
    // The start must tighten it and still succeed.
    ASSERT_EQ(::chmod(QFile::encodeName(ini).constData(), 0644), 0);
    EXPECT_EQ(folder.batch({QStringLiteral("status")}).status, 0);
    EXPECT_EQ(permissionsOf(ini), kOwnerOnly);

    // Read after the first start, so that it is the file as the program keeps it, with the
    // password that opens the database.
    const QByteArray content = folder.program.folder.readFile(QStringLiteral("\\Bremlo.ini"));
    {
        // QSettings writes the file at the latest when it is destroyed, so the block makes sure
        // the empty password is on disk before the tool starts.
        QSettings settings(ini, QSettings::IniFormat);
        settings.setValue(QStringLiteral("database/password"), QString());
    }
    const BatchRun empty = folder.batch({QStringLiteral("status")});
    EXPECT_EQ(empty.status, 3);
    // Counted, not just looked for, so that a message printed by two layers is caught.
    EXPECT_EQ(empty.err.count(QStringLiteral("Kan ikke åpne databasen")), 1) << empty.err.toStdString();
    EXPECT_TRUE(empty.err.contains(QStringLiteral("passordet er tomt."))) << empty.err.toStdString();
    // The working password goes back before the next part; otherwise the start would stop on the
    // empty password and not on the missing right to read.
    folder.program.folder.writeFile(QStringLiteral("\\Bremlo.ini"), content);

    const std::optional<QStringList> unprivileged = unprivilegedPrefix();
    // From here on the test needs a user whom permission bits stop. The checks above have run by
    // then and count even when the rest is skipped.
    if (!unprivileged) GTEST_SKIP() << "running as root and setpriv cannot drop to nobody here";
    openParentsToAll(folder.program.folder.path());
    if (!unprivileged->isEmpty()) chownTree(folder.program.folder.path(), 65534);
    // Mode 0 shuts out the owner too. The folder still belongs to the child, which could thus
    // replace the file, and the last checks show that it does not.
    ASSERT_EQ(::chmod(QFile::encodeName(ini).constData(), 0), 0);
    const BatchRun unreadable = folder.batch({QStringLiteral("status")},
                                             {QStringLiteral("nb_NO.UTF-8"), *unprivileged, {}, {}, true});
    ::chmod(QFile::encodeName(ini).constData(), 0600);
    if (!unprivileged->isEmpty()) chownTree(folder.program.folder.path(), 0);
    EXPECT_EQ(unreadable.status, 3);
    EXPECT_TRUE(unreadable.err.contains(
        QStringLiteral("Kan ikke lese fila «%1»: du har ikke lesetilgang. Bremlo starter ikke uten den")
            .arg(ini)))
        << unreadable.err.toStdString();
    EXPECT_EQ(folder.program.folder.readFile(QStringLiteral("\\Bremlo.ini")), content) << "never replaced";
    EXPECT_EQ(folder.snapshot(), folder.kept);
}

// The working database is its owner's alone: made so by the import, and tightened at start-up.
TEST(Faults, WorkingDatabaseIsReadableByItsOwnerOnly) {
    Prepared folder;
    const QString data = folder.path(QStringLiteral("Data.mdb"));
    // The set-up imported a log, so this file is the one an import has put in place and not the
    // first copy of the template.
    EXPECT_EQ(permissionsOf(data), kOwnerOnly) << "as the import made it";
    ASSERT_EQ(::chmod(QFile::encodeName(data).constData(), 0644), 0);
    EXPECT_EQ(folder.batch({QStringLiteral("status")}).status, 0);
    EXPECT_EQ(permissionsOf(data), kOwnerOnly);
    // The snapshot compares content, so together with the check above it shows that only the
    // rights were changed.
    EXPECT_EQ(folder.snapshot(), folder.kept);
}

// A column file that cannot be read: start-up names it and says what to do, and the import writes it
// afresh.
TEST(Faults, ColumnFileWithAnOverlongLineIsNamedAndTheImportReplacesIt) {
    Prepared folder;
    const QString columns = folder.path(QStringLiteral("Kolonner.txt"));
    {
        QFile f(columns);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("CO2");
        // 65 << 20 is 68 157 440 bytes, just over the 64 MB limit of 67 108 864. There is no line
        // break in it, so the whole file is one line.
        ASSERT_TRUE(f.resize(qint64(65) << 20));  // sparse: one line of NUL bytes
    }
    const BatchRun status = folder.batch({QStringLiteral("status")});
    // Unlike a damaged database, an unreadable column file does not stop the start: the command
    // succeeds and the warning comes on standard output.
    EXPECT_EQ(status.status, 0) << status.err.toStdString();
    EXPECT_TRUE(status.out.contains(
        QStringLiteral("Kan ikke lese fila «%1»: en linje er lengre enn 64 MB").arg(columns)))
        << status.out.toStdString();
    EXPECT_TRUE(
        status.out.contains(QStringLiteral("Importer loggen på nytt, så skrives kolonnefila på nytt")));
    EXPECT_EQ(folder.batch({QStringLiteral("import"), folder.path(QStringLiteral("first.csv"))}).status, 0);
    // The same log gives the same columns, so the file must come out identical to the one made by
    // the set-up.
    EXPECT_EQ(digest(columns), folder.kept.value(QStringLiteral("Kolonner.txt")))
        << "as the import writes it";
}

// Names the program owns that are symbolic links out of the folder are replaced, never written
// through: the settings file, the turning-point file, an export's workbook and the lock.
TEST(Faults, SymbolicLinksAtTheProgramsNamesAreReplacedNotWrittenThrough) {
    Prepared folder;
    TestFolder outside;
    const QString output = folder.path(QStringLiteral("Data_Bearbeidet"));
    ASSERT_TRUE(QDir().mkdir(output));
    // The order is relied on below, where entry 0 is the settings file and entry 2 the workbook.
    // The name "lenke_1.xlsx" is the one the export further down writes for "--name lenke".
    const QStringList names{
        folder.path(QStringLiteral("Oppsett.txt")), folder.path(QStringLiteral("SnuPunkter.txt")),
        output + QStringLiteral("/lenke_1.xlsx"), folder.path(QStringLiteral(".bremlo.lock"))};
    QStringList targets;
    for (int i = 0; i < names.size(); ++i) {
        targets << outside.path() + QStringLiteral("/annen-fil-%1").arg(i);
        outside.writeFile(QStringLiteral("\\annen-fil-%1").arg(i), "ikke røres\r\n");
        // A link cannot be made where a name already exists, as the turning-point file does after
        // the set-up. For names that do not exist this has no effect.
        QFile::remove(names.at(i));
        ASSERT_TRUE(QFile::link(targets.last(), names.at(i)));
    }
    // The two commands together write to all four names: this one rewrites the turning points, the
    // next writes the workbook, and each start takes the lock.
    EXPECT_EQ(folder.batch({"--mode", "adsorpsjon", "cycles", "--offset", "1"}).status, 0);
    const BatchRun exported = folder.batch({"export-single", "--name", "lenke"});
    EXPECT_EQ(exported.status, 0) << exported.out.toStdString() << exported.err.toStdString();
    for (int i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names.at(i).toStdString());
        EXPECT_EQ(outside.readFile(QStringLiteral("\\annen-fil-%1").arg(i)), "ikke røres\r\n");
        // This also holds for a name that no longer exists, as with the lock once the tool has
        // ended. That is why the two checks after the loop ask separately whether the settings
        // file and the workbook are real files.
        EXPECT_FALSE(QFileInfo(names.at(i)).isSymLink());
    }
    EXPECT_TRUE(QFileInfo(names.at(0)).isFile());
    EXPECT_TRUE(QFileInfo(names.at(2)).isFile());
}

// A turning-point file written under one regional setting is read under another where its form
// cannot be mistaken, and in the ISO form; a form another setting reads differently is refused.
TEST(Faults, TurningPointFileOfAnotherRegionalSettingIsReadWhereItCannotBeMistaken) {
    Prepared folder;  // its turning points written under nb_NO: "03.12.2012 10:15:30"
    const QString written = folder.program.folder.readFile(QStringLiteral("\\SnuPunkter.txt"));
    // Makes sure that the file really is in the dotted Norwegian form; without that, the run under
    // the American setting would not test anything.
    ASSERT_TRUE(written.contains(QLatin1Char('.'))) << written.toStdString();
    const ChildSetup american{QStringLiteral("en_US.UTF-8"), {}, {}, {}, true};
    // The export reads the turning points from the file, so a workbook in the output folder shows
    // that the dotted form was understood under en_US.
    const BatchRun exported = folder.batch({"export-single", "--name", "us"}, american);
    EXPECT_EQ(exported.status, 0) << exported.out.toStdString();
    EXPECT_FALSE(folder.outputFiles().isEmpty());

    struct Case {
        const char* text;
        const char* locale;
        // False means that the text must be refused, because another regional setting would take
        // it for a different day.
        bool read;
    };
    const std::vector<Case> cases{
        {"2012-12-03 10:15:30", "nb_NO", true},
        {"03.12.2012 10:15:30", "en_US", true},
        {"12/3/2012 10:15:30 AM", "nb_NO", true},
        {"03/12/2012 10:15:30", "nb_NO", true},  // only the British form has no AM or PM
        // A date alone is 3 December in the British form and 12 March in the American one.
        {"03/12/2012", "nb_NO", false},
        {"03/12/2012 10:15:30", "en_GB", true},
        {"12/3/2012 10:15:30 AM", "en_GB", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + c.locale);
        // Calls the parser directly, so that each pair of text and locale is tested without a
        // folder and a child of its own.
        const auto t = parseTurningPoint(QLatin1String(c.text), Regional(QLocale(QLatin1String(c.locale))));
        ASSERT_EQ(t.has_value(), c.read);
        if (t) {
            // The five texts that are accepted must all give the same moment, 3 December 2012 at
            // 10:15:30. A swap of day and month would give 12 March and fail here.
            EXPECT_EQ(*t, *DateTime::fromCivil(2012, 12, 3, 10, 15, 30));
        }
    }
}

// A combined run longer than the chart's ranges reach ends through the failure path, as the
// single-cycle export does, and writes no workbook.
TEST(Faults, CombinedRunLongerThanTheChartReachesIsRefused) {
    // Does not use Prepared, whose log of 1500 lines is far too short; this test imports a log of
    // its own shape.
    TestProgram program;
    copyTemplates(program.folder);
    const QString log = program.folder.path() + QStringLiteral("/long.csv");
    // 100 000 lines at one second apart in a single cycle give one run of 100 000 points, almost
    // 28 hours long.
    tools::LogShape shape;
    shape.lines = 100000;
    shape.stepSeconds = 1;
    shape.cycles = 1;
    writeGeneratedLog(log, shape);
    const auto batch = [&](const QStringList& args) { return runBatch(program.folder.path(), args); };
    ASSERT_EQ(batch({QStringLiteral("import"), log}).status, 0);
    ASSERT_EQ(batch({"--mode", "adsorpsjon", "cycles", "--offset", "1"}).status, 0);
    const BatchRun run = batch({"--mode", "adsorpsjon", "--set", "Text2=600", "--set", "Text6=1",
                                "export-combined", "--name", "lang"});
    EXPECT_EQ(run.status, 1) << run.out.toStdString() << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("Det har oppstått en feil."))) << run.out.toStdString();
    EXPECT_TRUE(
        QDir(program.folder.path() + QStringLiteral("/Data_Bearbeidet")).entryList(QDir::Files).isEmpty());
}

// A save killed before its rename (here by the file-size limit's signal) leaves its temporary
// file; the next start removes it, in the program folder and the output folder, and nothing else.
TEST(Faults, TemporaryFilesOfKilledSavesGoAtTheNextStart) {
    Prepared folder;
    const QString output = folder.path(QStringLiteral("Data_Bearbeidet"));
    ASSERT_TRUE(QDir().mkdir(output));
    // A hidden file of the user's whose name resembles a temporary one. The clean-up has to
    // recognise its own files by more than the leading dot.
    folder.program.folder.writeFile(QStringLiteral("\\.notater.txt.backup"), "brukerens");
    // Unlike fileSizeLimit(), there is no trap here: SIGXFSZ keeps its default action and kills
    // the tool at the first write past 100 000 bytes, before it can tidy up.
    const ChildSetup killed{QStringLiteral("nb_NO.UTF-8"),
                            {QStringLiteral("prlimit"), QStringLiteral("--fsize=100000")},
                            {},
                            {},
                            true};
    // Lists names with a leading dot, which is how the temporary files of a save, the lock and the
    // user's own file all look.
    const auto hidden = [](const QString& path) {
        return QDir(path).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System);
    };
    const BatchRun exported = folder.batch({"export-single", "--name", "a"}, killed);
    EXPECT_NE(exported.status, 0) << exported.out.toStdString() << exported.err.toStdString();
    // Proves that the killed export did leave something behind, since the clean-up checked below
    // would otherwise have nothing to remove.
    ASSERT_EQ(hidden(output).size(), 1);
    // Does two things at once: its start clears what the export left in the output folder, and its
    // own save of the template is then killed and leaves a new temporary file in the program
    // folder.
    EXPECT_NE(folder.batch({"title-single", "--title", "Drept"}, killed).status, 0);
    EXPECT_EQ(hidden(output), QStringList()) << "removed as the killed title command started";
    // The three are the user's file, the temporary file of the title command and the lock.
    EXPECT_EQ(hidden(folder.program.folder.path()).size(), 3)  // with the lock the killed child left
        << hidden(folder.program.folder.path()).join(' ').toStdString();

    EXPECT_EQ(folder.batch({QStringLiteral("status")}).status, 0);
    // The start has removed the temporary file and taken over the dead process's lock, which it
    // released at its end, so only the user's file remains.
    EXPECT_EQ(hidden(folder.program.folder.path()), QStringList{QStringLiteral(".notater.txt.backup")});
    EXPECT_EQ(folder.snapshot(), folder.kept);
}

// "Bremlo.ini" and "Data.mdb" as links to files others can read: each is replaced by an owner-only
// copy at the start, and the files they pointed to are never written or changed.
TEST(Faults, ConfigurationAndDatabaseLinksAreReplacedByOwnerOnlyCopies) {
    Prepared folder;
    const QString before = folder.caption();
    const QTemporaryDir outside;
    for (const char* name : {"Bremlo.ini", "Data.mdb"}) {
        SCOPED_TRACE(name);
        const QString link = folder.path(QLatin1String(name));
        const QString target = outside.path() + QLatin1Char('/') + QLatin1String(name);
        // The real file is moved out and a link put in its place, so the program still finds its
        // content under the usual name.
        ASSERT_TRUE(QFile::rename(link, target));
        ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0644), 0);
        ASSERT_TRUE(QFile::link(target, link));
        const QByteArray content = digest(target);

        // Asking for the caption starts the tool, and it is this start that replaces the link. The
        // checks on the link must therefore come after it.
        EXPECT_EQ(folder.caption(), before);
        EXPECT_FALSE(QFileInfo(link).isSymLink());
        EXPECT_EQ(permissionsOf(link), kOwnerOnly);
        EXPECT_EQ(digest(link), content);
        // An import writes the database anew, which would be the moment to reach the outside file
        // if the link were still followed.
        EXPECT_EQ(folder.batch({QStringLiteral("import"), folder.path(QStringLiteral("first.csv"))}).status,
                  0);
        EXPECT_EQ(digest(target), content) << "never written through";
        // chmod follows links, so tightening the rights through the link would have turned 0644
        // into 0600 on the outside file. The mask keeps only the permission bits and leaves out
        // the file type.
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0644U);
    }
}
