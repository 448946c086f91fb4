// Following a log as it is written: the rows equal those of an import of the final file, a line
// without its break waits, a file changed under the follow stops it, and a follow goes on from what
// the database holds, also after the batch tool was killed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <charconv>
#include <cstdio>
#include <random>

#include "log_generator.h"
#include "store/database.h"
#include "store/follow_command.h"
#include "store/followed_log.h"
#include "store/import_command.h"
#include "support/test_program.h"

using namespace bremlo;
using namespace bremlo::test;

void PrintTo(const QString& text, std::ostream* out) {
    *out << text.toStdString();
}

namespace {

QByteArray generatedLog(std::int64_t lines, std::uint64_t seed = 1) {
    tools::LogShape shape;
    shape.lines = lines;
    shape.seed = seed;
    shape.cycles = 3;
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    tools::writeLog(shape, out);
    std::fclose(out);
    QByteArray log(buffer, static_cast<qsizetype>(size));
    std::free(buffer);
    return log;
}

QString exact(const FieldValue& value) {
    const FieldValue::Storage& v = value.storage();
    if (const auto* d = std::get_if<double>(&v)) {
        char text[32];
        const auto end = std::to_chars(text, text + sizeof text, *d).ptr;
        return QStringLiteral("r") + QString::fromLatin1(text, end - text);
    }
    if (const auto* i = std::get_if<std::int64_t>(&v)) return QStringLiteral("i%1").arg(*i);
    if (const auto* t = std::get_if<QString>(&v)) return QStringLiteral("t") + *t;
    return QStringLiteral("null");
}

// Every row and field of a query, each value with its kind.
QStringList dump(Connection& connection, const QString& query) {
    QStringList rows;
    for (RecordSet rs = connection.openRecordSet(query); !rs.eof(); rs.moveNext()) {
        QStringList fields;
        for (int i = 0;; ++i) {
            try {
                fields << exact(rs.value(i));
            } catch (const Error&) {
                break;
            }
        }
        rows << fields.join(QLatin1Char('|'));
    }
    return rows;
}

QStringList storedTable(Connection& connection) {
    return dump(connection, QStringLiteral("Select * from DataLinjer order by ID")) +
           dump(connection, QStringLiteral("Select Antall, ForsteID, SisteID from DataLinjer_Antall")) +
           dump(connection,
                QStringLiteral("Select Kolonne, Storrelse, ForsteID, hex(Blokker) from DataLinjer_Blokker "
                               "order by Kolonne, Storrelse, ForsteID")) +
           dump(connection, QStringLiteral("Select Kolonne, Storrelse, ForsteID, hex(Blokk) from "
                                           "DataLinjer_SisteBlokk order by Kolonne, Storrelse")) +
           dump(connection, QStringLiteral("Select * from DataLinjer_Blokkdekning"));
}

void append(const QString& file, const QByteArray& bytes) {
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::Append));
    ASSERT_EQ(out.write(bytes), bytes.size());
}

// The table and column file of a plain import of content.
struct Imported {
    QStringList table;
    QByteArray columns;
};

Imported plainImport(const QByteArray& content) {
    TestProgram program;
    program.start();
    program.folder.writeFile(QStringLiteral("\\logg.csv"), content);
    program.window.setOpenFileAnswer(program.folder.file(QStringLiteral("\\logg.csv")));
    EXPECT_EQ(chooseAndImportLog(*program.session), Outcome::Done);
    return {storedTable(program.session->connection()),
            program.folder.readFile(QStringLiteral("\\Kolonner.txt"))};
}

class Follow : public ::testing::Test {
  protected:
    void SetUp() override {
        program.start();
        log = program.folder.file(QStringLiteral("\\logg.csv"));
    }

    Connection& db() { return program.session->connection(); }

    // Follows the log; each wait runs the next step, and the follow ends when none is left.
    Outcome follow(std::vector<std::function<void()>> steps) {
        std::size_t next = 0;
        program.window.clearTranscript();
        program.window.setOpenFileAnswer(log);
        program.window.setFileWaitHandler([&](const QString& file) {
            EXPECT_EQ(file, log);
            if (next == steps.size()) return false;
            steps[next++]();
            return true;
        });
        return chooseAndFollowLog(*program.session);
    }

    TestProgram program;
    QString log;
};

const QByteArray kHeading = "\"Tid\",\"ms\",\"H2\",\"CO2\",\r\n";

QByteArray line(int second, const char* value = "1.5E-10") {
    return QStringLiteral("2012/12/03 10:15:%1,0,%2,3.5,\r\n")
        .arg(second, 2, 10, QLatin1Char('0'))
        .arg(QLatin1String(value))
        .toLatin1();
}

}  // namespace

// A file's content, ended with a break when its last line has none: a follow stores only lines
// with their break.
QByteArray endedContent(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QByteArray content = file.readAll();
    if (!content.endsWith('\n') && !content.endsWith('\r')) content += "\r\n";
    return content;
}

// A log written in random chunks that split lines, fields and the CR LF of a break: followed round
// by round, it ends as an import of the final file, byte for byte. The generated log, and where the
// shared test data is at hand the analyser's export and a rig's export of the residual gas analyser.
TEST_F(Follow, ALogWrittenInChunksEndsAsItsImport) {
    struct Log {
        QByteArray whole;
        qint64 lines;
        qsizetype first;  // the first chunk holds the heading
    };
    std::vector<Log> logs{{generatedLog(20000), 20001, 300}};
    for (const char* real : {"/real-analyser/tga-ms-export.asc", "/real-rig/200217-test1.csv"}) {
        const QString path = QStringLiteral(BREMLO_SHARED_TESTDATA) + QLatin1String(real);
        if (QFileInfo::exists(path)) logs.push_back({endedContent(path), -1, 4000});
    }
    std::mt19937_64 random(7);
    for (const auto& l : logs) {
        const QByteArray& whole = l.whole;
        std::vector<qsizetype> cuts;
        for (qsizetype at = l.first; at < whole.size();
             at += std::uniform_int_distribution<qsizetype>(1, whole.size() / 20)(random))
            cuts.push_back(at);
        cuts.push_back(whole.size());
        program.folder.writeFile(QStringLiteral("\\logg.csv"), whole.left(cuts.front()));
        std::vector<std::function<void()>> steps;
        for (std::size_t i = 1; i < cuts.size(); ++i)
            steps.push_back([&, i] { append(log, whole.mid(cuts[i - 1], cuts[i] - cuts[i - 1])); });
        steps.push_back([] {});  // one more round reads the last chunk

        ASSERT_EQ(follow(steps), Outcome::Done);
        const Imported expected = plainImport(whole);
        EXPECT_GT(expected.table.size(), 100);
        EXPECT_EQ(storedTable(db()), expected.table);
        EXPECT_EQ(program.folder.readFile(QStringLiteral("\\Kolonner.txt")), expected.columns);
        EXPECT_TRUE(
            program.window.transcript().first().startsWith(QStringLiteral("? Fila %1 består av").arg(log)));
        const qint64 lines = l.lines > 0 ? l.lines : AntallLinjer(log);
        EXPECT_EQ(program.window.transcript().last(),
                  QStringLiteral("Antall linjer importert: %1").arg(countText(lines)));
        EXPECT_EQ(program.window.caption(),
                  captionText(dump(db(), QStringLiteral("Select ID from DataLinjer")).size()));
    }
}

// Only lines with their break are stored: a half-written last line waits for its end.
TEST_F(Follow, AHalfWrittenLastLineWaitsForItsBreak) {
    program.folder.writeFile(QStringLiteral("\\logg.csv"), kHeading + line(1) + line(2).left(20));
    std::vector<qint64> seen;
    const auto rows = [&] {
        seen.push_back(db().openRecordSet(QStringLiteral("Select count(*) from DataLinjer")).integerValue(0));
    };
    ASSERT_EQ(follow({[&] {
                          rows();
                          append(log, line(2).mid(20, 10));
                      },
                      [&] {
                          rows();
                          append(log, line(2).mid(30) + line(3).left(5));
                      },
                      [&] { rows(); }}),
              Outcome::Done);
    rows();
    EXPECT_EQ(seen, (std::vector<qint64>{1, 1, 2, 2}));
    EXPECT_EQ(storedTable(db()), plainImport(kHeading + line(1) + line(2)).table);
}

// A file that shrinks, is replaced, gets another first line or is deleted stops the follow with its
// message, and what is stored stays as it was.
TEST_F(Follow, AFileChangedUnderTheFollowStopsIt) {
    const struct {
        LogChange change;
        std::function<void(const QString&)> make;
    } cases[] = {
        {LogChange::Smaller,
         [](const QString& file) { ASSERT_TRUE(QFile::resize(file, QFile(file).size() - 3)); }},
        {LogChange::Replaced,
         [](const QString& file) {
             QFile::remove(file + QStringLiteral(".ny"));
             QFile copy(file + QStringLiteral(".ny"));
             ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
             copy.write(kHeading + line(1) + line(2) + line(3) + line(4));
             copy.close();
             ASSERT_EQ(::rename(QFile::encodeName(copy.fileName()).constData(),
                                QFile::encodeName(file).constData()),
                       0);
         }},
        {LogChange::Replaced,
         [](const QString& file) {
             QFile same(file);
             ASSERT_TRUE(same.open(QIODevice::ReadWrite));
             same.write("\"Tod\"");
         }},
        {LogChange::Deleted, [](const QString& file) { ASSERT_TRUE(QFile::remove(file)); }},
    };
    for (const auto& c : cases) {
        program.folder.writeFile(QStringLiteral("\\logg.csv"), kHeading + line(1));
        QStringList before;
        ASSERT_EQ(follow({[&] { append(log, line(2)); },
                          [&] {
                              before = storedTable(db());
                              c.make(log);
                          },
                          [] { ADD_FAILURE() << "followed on after the change"; }}),
                  Outcome::Failed);
        EXPECT_TRUE(before.filter(QStringLiteral("t2012/12/03  10:15:02")).size() == 1);
        EXPECT_EQ(storedTable(db()), before);
        EXPECT_EQ(program.window.transcript().last(), logChangeText(c.change, log));
    }
}

// The next follow of the same file goes on from what is stored, without asking and without storing a
// line twice; another file is imported anew.
TEST_F(Follow, TheNextFollowOfTheFileGoesOnFromWhatIsStored) {
    program.folder.writeFile(QStringLiteral("\\logg.csv"), kHeading + line(1) + line(2).left(7));
    ASSERT_EQ(follow({}), Outcome::Done);
    append(log, line(2).mid(7) + line(3));
    ASSERT_EQ(follow({[&] { append(log, line(4)); }}), Outcome::Done);
    EXPECT_FALSE(program.window.transcript().first().startsWith(QStringLiteral("?")));
    EXPECT_EQ(storedTable(db()), plainImport(kHeading + line(1) + line(2) + line(3) + line(4)).table);
    EXPECT_EQ(program.window.transcript().last(),
              QStringLiteral("Antall linjer importert: %1").arg(countText(5)));

    // A plain import keeps no followed log: the follow after it imports again.
    program.window.setOpenFileAnswer(log);
    ASSERT_EQ(chooseAndImportLog(*program.session), Outcome::Done);
    ASSERT_EQ(follow({}), Outcome::Done);
    EXPECT_TRUE(program.window.transcript().first().startsWith(QStringLiteral("? Fila")));
    EXPECT_EQ(storedTable(db()), plainImport(kHeading + line(1) + line(2) + line(3) + line(4)).table);
}

// bremlo-batch follow killed (SIGKILL) while the log grows: the next follow of the file goes on
// from what was committed, and the rows end as those of an import of the final file.
TEST(FollowBatch, AKilledFollowGoesOnFromWhatWasCommitted) {
    const TestFolder folder;
    const QByteArray whole = generatedLog(6000, 3);
    const QString log = folder.file(QStringLiteral("\\logg.csv"));
    folder.writeFile(QStringLiteral("\\logg.csv"), whole.left(whole.size() / 4));

    QProcess follower;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LANG"), QStringLiteral("nb_NO.UTF-8"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("nb_NO.UTF-8"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    follower.setProcessEnvironment(environment);
    follower.start(QStringLiteral(BREMLO_BATCH),
                   {QStringLiteral("--folder"), folder.path(), QStringLiteral("follow"), log,
                    QStringLiteral("--interval"), QStringLiteral("0.01")});
    ASSERT_TRUE(follower.waitForStarted());
    // The import is in place once the working database is another file and no temporary is left.
    const auto inode = [](const QString& file) {
        struct stat info {};
        return ::stat(QFile::encodeName(file).constData(), &info) == 0 ? info.st_ino : ino_t{0};
    };
    const QString database = folder.file(QStringLiteral("\\Data.mdb"));
    const ino_t before = inode(database);
    for (int i = 0;
         i < 3000 && (inode(database) == before || QFile::exists(database + QStringLiteral(".import"))); ++i)
        ::usleep(10000);
    ASSERT_NE(inode(database), before) << follower.readAllStandardError().toStdString();
    std::mt19937_64 random(11);
    qsizetype at = whole.size() / 4;
    for (int i = 0; i < 40 && at < whole.size() / 2; ++i) {
        const qsizetype next =
            qMin(whole.size() / 2, at + std::uniform_int_distribution<qsizetype>(1, 9000)(random));
        append(log, whole.mid(at, next - at));
        at = next;
        ::usleep(static_cast<useconds_t>(std::uniform_int_distribution<int>(0, 20000)(random)));
    }
    ::kill(static_cast<pid_t>(follower.processId()), SIGKILL);
    follower.waitForFinished();
    append(log, whole.mid(at));

    const BatchRun again =
        runBatchTool(QStringLiteral(BREMLO_BATCH), folder.path(),
                     {QStringLiteral("follow"), log, QStringLiteral("--interval"), QStringLiteral("0.05"),
                      QStringLiteral("--until-idle"), QStringLiteral("0.3")},
                     QStringLiteral("nb_NO.UTF-8"));
    EXPECT_EQ(again.status, 0) << again.err.toStdString();
    EXPECT_FALSE(again.out.startsWith(QStringLiteral("?"))) << again.out.toStdString();
    EXPECT_TRUE(again.out.endsWith(QStringLiteral("Antall linjer importert: %1\n").arg(countText(6001))))
        << again.out.toStdString();

    TestProgram reader;
    reader.folder.writeFile(QStringLiteral("\\Data.mdb"), folder.readFile(QStringLiteral("\\Data.mdb")));
    reader.start();
    EXPECT_EQ(storedTable(reader.session->connection()), plainImport(whole).table);
}
