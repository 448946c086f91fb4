// The system's and the database engine's common English texts reach the user in Norwegian, with
// the original words kept for the details.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/error.h"
#include "core/system_text.h"
#include "core/textfiles.h"

using namespace bremlo;

// A known text is replaced as a whole: "Write error: " does not survive in front of "disken er
// full". A text that is not recognised, such as the syntax error, comes back unchanged.
TEST(SystemText, CommonTextsInNorwegianOthersAsTheyAre) {
    const struct {
        const char* original;
        const char* norwegian;
    } cases[] = {
        {"No such file or directory", "fila eller mappen finnes ikke"},
        {"Permission denied", "du har ikke tilgang til fila"},
        {"Write error: No space left on device", "disken er full"},
        {"database or disk is full", "databasen eller disken er full"},
        {"file is encrypted or is not a database", "fila er ikke en database, eller passordet passer ikke"},
        {"database is locked", "databasen er låst av et annet program"},
        {"near \"Selectx\": syntax error", "near \"Selectx\": syntax error"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(norwegianSystemText(QString::fromUtf8(c.original)), QString::fromUtf8(c.norwegian))
            << c.original;
}

TEST(SystemText, AMissingFileIsNamedInNorwegianWithTheOriginalKept) {
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("finnes-ikke.txt"));
    try {
        AntallLinjer(missing);
        // Reached when nothing was thrown; without it the test would pass with no check made.
        FAIL() << "counted the lines of a missing file";
    } catch (const FileError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("fila eller mappen finnes ikke")))
            << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(missing));
        // The original is the system's text alone. The file name belongs to text(), and
        // failureDetails puts the two together on separate lines.
        EXPECT_EQ(e.original(), QStringLiteral("No such file or directory"));
        EXPECT_EQ(failureDetails(e),
                  e.text() + QStringLiteral("\nOpprinnelig melding: No such file or directory"));
    }
}

// On Linux /dev/full can be opened, but writing to it fails for lack of space, so no real disk has
// to be filled. The append must get its bytes out to the device before it returns: text left in a
// buffer would look like a successful write.
TEST(SystemText, AFullDiskIsNamedInNorwegian) {
    try {
        SkrivTilFilAppend(QStringLiteral("/dev/full"), QStringLiteral("en linje"));
        FAIL() << "wrote to a full disk";
    } catch (const FileError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("disken er full"))) << e.text().toStdString();
        EXPECT_TRUE(e.original().contains(QStringLiteral("No space left on device")))
            << e.original().toStdString();
    }
}
