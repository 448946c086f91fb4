// The text-file helpers and file names of the program folder, on real files.
#include <gtest/gtest.h>

#include <sys/time.h>
#include <QDir>
#include <cerrno>
#include <functional>
#include <stdexcept>

#include "core/error.h"
#include "core/file_write.h"
#include "core/program_folder.h"
#include "core/textfiles.h"
#include "support/test_program.h"

using namespace bremlo;
using bremlo::test::TestFolder;

// The last bracket pair counts, which is why a heading may hold brackets of its own: "m/z [44]"
// followed by blanks and "[D]" gives D, not 44. No complete pair and an empty pair both give an
// empty string, so the result doesn't tell them apart.
TEST(HentKode, TextBetweenTheLastBrackets) {
    const struct {
        QString text;
        QString code;
    } cases[] = {
        {QStringLiteral("abc"), QString()},
        {QStringLiteral("a[b"), QString()},
        {QStringLiteral("a]b"), QString()},
        {QStringLiteral("x[1]y[2]"), QStringLiteral("2")},
        {QStringLiteral("[]"), QString()},
        {QStringLiteral("CO2") + QString(20, QLatin1Char(' ')) + QStringLiteral("[E]"), QStringLiteral("E")},
        {QStringLiteral("m/z [44]") + QString(20, QLatin1Char(' ')) + QStringLiteral("[D]"),
         QStringLiteral("D")},
        {QStringLiteral("Temp") + QString(20, QLatin1Char(' ')) + QStringLiteral("[Å]"), QStringLiteral("Å")},
    };
    for (const auto& c : cases) EXPECT_EQ(HentKode(c.text), c.code) << c.text.toStdString();
}

// CR LF, a lone CR and a lone LF each end one line. Text after the last break counts as a line
// too, but a break at the very end starts no new one. In "a\r\r\nb" the first CR ends "a", the CR
// LF ends an empty line and "b" is the third.
TEST(AntallLinjer, CountsLinesWhateverTheirEnding) {
    const struct {
        const char* content;
        int lines;
    } cases[] = {
        {"", 0},          {"a\r\nb\r\nc\r\n", 3}, {"a\r\nb\r\nc", 3},
        {"a\rb\rc\r", 3}, {"a\nb\nc", 3},         {"a\r\n\r\nc\r\n", 3},  // an empty line in between counts
        {"\r\n", 1},      {"a\r\r\nb", 3},  // a lone CR before CR LF ends an empty line
    };
    const TestFolder folder;
    for (const auto& c : cases) {
        folder.writeFile(QStringLiteral("\\lines.txt"), c.content);
        EXPECT_EQ(AntallLinjer(folder.file(QStringLiteral("\\lines.txt"))), c.lines)
            << QByteArray(c.content).toPercentEncoding().constData();
    }
}

TEST(AntallLinjer, CountsAcrossTheBlocksItReads) {
    // A CR LF split between the first block of 1 MiB and the next, then lines of every length up to
    // two blocks of the byte search, with every ending and empty lines after some.
    QByteArray content((1 << 20) - 1, 'x');
    content += "\r\n";
    int lines = 1;
    const char* const endings[] = {"\r\n", "\n", "\r"};
    for (int i = 0; i < 3000; ++i) {
        content += QByteArray(i % 37 + 1, 'y');
        content += endings[i % 3];
        ++lines;
        if (i % 3 != 2 && i % 5 == 0) {
            content += endings[i % 3];
            ++lines;
        }
    }
    content += "tail";
    ++lines;
    const TestFolder folder;
    folder.writeFile(QStringLiteral("\\lines.txt"), content);
    EXPECT_EQ(AntallLinjer(folder.file(QStringLiteral("\\lines.txt"))), lines);
}

TEST(AntallLinjer, CountsALargeFileInPartsAsOne) {
    // Past 4 MiB the count is split in parts at whole MiB: a CR LF stands across every MiB, with lines
    // of every ending between.
    constexpr int kMiB = 1 << 20;
    QByteArray content;
    int lines = 0;
    const char* const endings[] = {"\r\n", "\n", "\r"};
    for (int mib = 1; mib <= 5; ++mib) {
        for (int i = 0; content.size() < mib * kMiB - 200; ++i) {
            content += QByteArray(i % 37 + 1, 'y');
            content += endings[i % 3];
            ++lines;
        }
        content += QByteArray(mib * kMiB - 1 - content.size(), 'x');
        content += "\r\n";
        ++lines;
    }
    content += "tail";
    ++lines;
    const TestFolder folder;
    folder.writeFile(QStringLiteral("\\lines.txt"), content);
    EXPECT_EQ(AntallLinjer(folder.file(QStringLiteral("\\lines.txt"))), lines);
}

// Counting throws for a file that isn't there, whereas HentFraFil below answers with an empty
// string.
TEST(AntallLinjer, MissingFileFails) {
    const TestFolder folder;
    EXPECT_THROW(AntallLinjer(folder.file(QStringLiteral("\\Mangler.csv"))), FileError);
}

// A file that isn't there, an empty file and an empty first line all give the same empty string,
// so a caller who must know which it was has to ask separately.
TEST(HentFraFil, FirstLineOrEmpty) {
    const TestFolder folder;
    const QString name = folder.file(QStringLiteral("\\first.txt"));
    EXPECT_EQ(HentFraFil(name), QString());  // missing
    folder.writeFile(QStringLiteral("\\first.txt"), "");
    EXPECT_EQ(HentFraFil(name), QString());
    folder.writeFile(QStringLiteral("\\first.txt"), "\r\nsecond\r\n");
    EXPECT_EQ(HentFraFil(name), QString());
    folder.writeFile(QStringLiteral("\\first.txt"), "one\ntwo\n");
    EXPECT_EQ(HentFraFil(name), QStringLiteral("one"));
}

TEST(DecodeLine, Utf8WhenValidElseWindows1252) {
    // Plain ASCII has the same bytes in both encodings, so the choice between them makes no
    // difference here.
    EXPECT_EQ(decodeLine("Temperatur"), QStringLiteral("Temperatur"));
    EXPECT_EQ(decodeLine("Tid mellom min. punkt \xc3\xa6\xc3\xb8\xc3\xa5"),
              QStringLiteral("Tid mellom min. punkt æøå"));
    // Windows-1252: æ ø å, the euro sign and the en dash of the 0x80..0x9F range.
    EXPECT_EQ(decodeLine("\xe6\xf8\xe5 \x80 \x96"), QStringLiteral("æøå € –"));
    // One bad byte makes the whole line Windows-1252, also its valid-looking pairs.
    EXPECT_EQ(decodeLine("\xc3\xa6 \xe6"), QStringLiteral("Ã¦ æ"));
}

// The text is written as UTF-8 with one CR LF after it. The second write is much shorter than the
// first, so leftovers of the old line would show if the file were not replaced as a whole.
// SkrivTilFilAppend then keeps what is there and adds its line at the end.
TEST(SkrivTilFil, WritesOneLineWithCrLfAndReplaces) {
    const TestFolder folder;
    const QString name = folder.file(QStringLiteral("\\Oppsett.txt"));
    SkrivTilFil(name, QStringLiteral("1!30!200!230!10!120"));
    EXPECT_EQ(folder.readFile(QStringLiteral("\\Oppsett.txt")), QByteArray("1!30!200!230!10!120\r\n"));
    SkrivTilFil(name, QStringLiteral("æ"));
    EXPECT_EQ(folder.readFile(QStringLiteral("\\Oppsett.txt")), QByteArray("\xc3\xa6\r\n"));
    SkrivTilFilAppend(name, QStringLiteral("b"));
    EXPECT_EQ(folder.readFile(QStringLiteral("\\Oppsett.txt")), QByteArray("\xc3\xa6\r\nb\r\n"));
    // The pattern also takes names that go on after ".txt", and the Hidden filter adds names that
    // start with a dot, so a temporary file beside the target would be listed under such a name.
    EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("*.txt*")}, QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Oppsett.txt")});  // no temporary file left behind
}

namespace {

// Sets the file's (never a link's target's) last change `minutes` before now.
void ageBy(const QString& path, int minutes) {
    struct timeval now {};
    ::gettimeofday(&now, nullptr);
    now.tv_sec -= minutes * 60;
    const struct timeval times[2] = {now, now};
    ASSERT_EQ(::lutimes(QFile::encodeName(path).constData(), times), 0) << path.toStdString();
}

}  // namespace

// The temporary files a killed save left are removed by the next save into their folder: only
// regular files of the saves' own names, older than this process and the folder's lock.
TEST(SkrivTilFil, RemovesWhatAKilledSaveLeftAndNothingElse) {
    const TestFolder folder;
    const TestFolder outside;
    const QString reserved = reserveTemporaryBeside(outside.file(QStringLiteral("\\a_12.xlsx")));
    EXPECT_TRUE(isTemporaryName(QFileInfo(reserved).fileName())) << reserved.toStdString();
    enum Kind { File, Link, Folder };
    struct Entry {
        const char* name;
        Kind kind;
        int minutesOld;
        bool removed;
    };
    const Entry entries[] = {
        {".a_12.xlsx.bremlo-yo4p1", File, 60, true},
        {".Syklusdata.txt.bremlo-1jqa3", File, 60, true},
        {".Bremlo.ini.bremlo-0000z", File, 20, true},
        {".Oppsett.txt.bremlo-42okj", File, 0, false},  // a save that may be running
        {".b.xlsx.bremlo-abcde", Link, 60, false},      // neither the link nor what it points to
        {".c.xlsx.bremlo-abcde", Folder, 60, false},
        {"d.xlsx.bremlo-abcde", File, 60, false},
        {".e.xlsx.bremlo-ABCDE", File, 60, false},
        {".f.xlsx.bremlo-123456", File, 60, false},
        {".notater.txt.backup", File, 60, false},
        {".bremlo-abcde", File, 60, false},
        {"Syklusdata.txt", File, 60, false},
    };
    const QString target = outside.file(QStringLiteral("\\mål.xlsx"));
    outside.writeFile(QStringLiteral("\\mål.xlsx"), "ikke røres");
    ageBy(target, 60);
    for (const Entry& entry : entries) {
        const QString path = folder.path() + QLatin1Char('/') + QLatin1String(entry.name);
        if (entry.kind == File) folder.writeFile(QLatin1Char('\\') + QLatin1String(entry.name), "x");
        if (entry.kind == Link) {
            ASSERT_TRUE(QFile::link(target, path));
        }
        if (entry.kind == Folder) {
            ASSERT_TRUE(QDir().mkdir(path));
        }
        if (entry.minutesOld > 0) ageBy(path, entry.minutesOld);
    }
    SkrivTilFil(folder.file(QStringLiteral("\\Oppsett.txt")), QStringLiteral("1!30!200!230!10!120"));
    const QStringList left =
        QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const Entry& entry : entries)
        EXPECT_EQ(left.contains(QLatin1String(entry.name)), !entry.removed) << entry.name;
    EXPECT_EQ(outside.readFile(QStringLiteral("\\mål.xlsx")), "ikke røres");

    // A live holder of the folder's lock that took it half an hour ago may be saving what is younger.
    const TestFolder locked;
    locked.writeFile(QStringLiteral("\\.bremlo.lock"), "pid=1\n");
    ageBy(locked.file(QStringLiteral("\\.bremlo.lock")), 30);
    for (const auto& [name, minutes] :
         {std::pair{"\\.g.xlsx.bremlo-aaaaa", 60}, std::pair{"\\.h.xlsx.bremlo-bbbbb", 20}}) {
        locked.writeFile(QLatin1String(name), "x");
        ageBy(locked.file(QLatin1String(name)), minutes);
    }
    removeLeftTemporaries(locked.path());
    EXPECT_EQ(QDir(locked.path()).entryList({QStringLiteral(".*.bremlo-*")}, QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral(".h.xlsx.bremlo-bbbbb")});
}

TEST(SkrivTilFil, AppendCreatesTheFile) {
    const TestFolder folder;
    SkrivTilFilAppend(folder.file(QStringLiteral("\\SnuPunkter.txt")), QStringLiteral("a"));
    EXPECT_EQ(folder.readFile(QStringLiteral("\\SnuPunkter.txt")), QByteArray("a\r\n"));
}

// A folder that already has the target's name makes the write fail whatever rights the user has;
// taking away write permission would not stop a test run as root.
TEST(SkrivTilFil, UnwritableTargetFailsAndLeavesItAlone) {
    const TestFolder folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Oppsett.txt")));
    EXPECT_THROW(SkrivTilFil(folder.file(QStringLiteral("\\Oppsett.txt")), QStringLiteral("x")), FileError);
    EXPECT_TRUE(QFileInfo(folder.file(QStringLiteral("\\Oppsett.txt"))).isDir());
}

// A writer that fails part-way, by a failed write or by throwing, leaves the old file whole and no
// temporary file beside it.
TEST(WriteFileAtomically, AWriterThatFailsLeavesTheOldFile) {
    const TestFolder folder;
    const QString target = folder.file(QStringLiteral("\\Oppsett.txt"));
    writeFileAtomically(target, QByteArray("gammel"));
    const auto half = [](int fd) { return writeWhole(fd, "ny", 2); };
    const std::function<bool(int)> writers[] = {
        [&](int fd) {
            half(fd);
            errno = ENOSPC;
            return false;
        },
        [&](int fd) -> bool {
            half(fd);
            throw std::runtime_error("stopp");
        },
    };
    for (const auto& writer : writers) {
        try {
            writeFileAtomically(target, writer);
            ADD_FAILURE() << "written";
        } catch (const WriteError& e) {
            EXPECT_TRUE(e.reason().startsWith(QStringLiteral("disken er full"))) << e.reason().toStdString();
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "stopp");
        }
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray("gammel"));
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("Oppsett")),
                  QStringList{QStringLiteral("Oppsett.txt")});
    }
}

// Being there is not enough: the folder and the file whose name starts with a dot both exist and
// still give false. A name in other letter case is found.
TEST(FilFinnes, OnlyOrdinaryVisibleFiles) {
    const TestFolder folder;
    folder.writeFile(QStringLiteral("\\Kolonner.txt"), "x\r\n");
    folder.writeFile(QStringLiteral("\\.skjult.txt"), "x\r\n");
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Data_Bearbeidet")));
    EXPECT_TRUE(FilFinnes(folder.file(QStringLiteral("\\Kolonner.txt"))));
    EXPECT_TRUE(FilFinnes(folder.file(QStringLiteral("\\KOLONNER.TXT"))));
    EXPECT_FALSE(FilFinnes(folder.file(QStringLiteral("\\.skjult.txt"))));
    EXPECT_FALSE(FilFinnes(folder.file(QStringLiteral("\\Data_Bearbeidet"))));
    EXPECT_FALSE(FilFinnes(folder.file(QStringLiteral("\\Oppsett.txt"))));
}

// Each part of the path is matched by itself and backslashes become slashes. In
// "\data_bearbeidet\Ny.xlsx" the folder takes its spelling from the disk, while Ny.xlsx, which
// isn't there yet, keeps the spelling asked for.
TEST(ProgramFolder, ResolvesNamesWithoutRegardToCase) {
    const TestFolder folder;
    folder.writeFile(QStringLiteral("\\SnuPunkter.txt"), "x\r\n");
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Data_Bearbeidet")));
    const ProgramFolder program(folder.path());
    EXPECT_EQ(program.file(QStringLiteral("\\Snupunkter.txt")),
              folder.path() + QStringLiteral("/SnuPunkter.txt"));
    EXPECT_EQ(program.file(QStringLiteral("\\data_bearbeidet\\Ny.xlsx")),
              folder.path() + QStringLiteral("/Data_Bearbeidet/Ny.xlsx"));
    // A name that matches nothing keeps its own spelling, so that it can be created.
    EXPECT_EQ(program.file(QStringLiteral("\\Ny.txt")), folder.path() + QStringLiteral("/Ny.txt"));
}
