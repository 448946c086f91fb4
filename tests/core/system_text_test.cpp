// The system's and the database engine's common English texts reach the user in Norwegian, with
// the original words kept for the details.
#include <gtest/gtest.h>
#include <locale.h>

#include <QTemporaryDir>
#include <cerrno>
#include <cstring>

#include "core/error.h"
#include "core/system_text.h"
#include "core/textfiles.h"

using namespace bremlo;

// One table for every cause: a text of the engine, a text of the system in English or in the C
// library's language, and an error number for a read, a write or either.
TEST(SystemText, EveryCauseComesFromOneTable) {
    // An empty original sends the case to systemErrorText with its number and use; otherwise the
    // text goes to norwegianSystemText, and the other two fields are not read except for the
    // failure message.
    struct Case {
        QString original;  // a text, or empty for the error number
        int errorNumber;
        FileUse use;
        const char* norwegian;
    };
    // Number 0 and FileUse::Any only fill the fields that a text case does not need.
    const auto text = [](const char* original, const char* norwegian) {
        return Case{QString::fromUtf8(original), 0, FileUse::Any, norwegian};
    };
    const auto number = [](int errorNumber, FileUse use, const char* norwegian) {
        return Case{QString(), errorNumber, use, norwegian};
    };
    // A known phrase is found inside a longer text ("Write error: ..."), and names such as
    // dataLinjer are left out of the answer. A text that is not known, like the syntax error,
    // comes back unchanged. For numbers, Reading and Writing give a full sentence with its stop,
    // Any a fragment without one; EACCES also changes its words with the use. ENOTCONN has no
    // words of its own and is given by its symbol.
    const Case cases[] = {
        text("No such file or directory", "fila eller mappen finnes ikke"),
        text("Permission denied", "du har ikke tilgang til fila"),
        text("Write error: No space left on device", "disken er full"),
        text("database or disk is full", "databasen eller disken er full"),
        text("file is encrypted or is not a database",
             "fila er ikke en database, eller passordet passer ikke"),
        text("database is locked", "databasen er låst av et annet program"),
        text("database disk image is malformed", "databasefila er skadet"),
        text("no such table: dataLinjer",
             "databasen mangler en tabell programmet trenger; den er ikke en arbeidsdatabase"),
        text("no such column: M", "databasen mangler en kolonne programmet trenger"),
        text("Is a directory", "det er en mappe, ikke en fil"),
        text("Too many open files in system", "systemet har for mange filer åpne"),
        {QString::fromLocal8Bit(std::strerror(EISDIR)), 0, FileUse::Any, "det er en mappe, ikke en fil"},
        {QString::fromLocal8Bit(std::strerror(EROFS)), 0, FileUse::Any, "disken er skrivebeskyttet"},
        text("near \"Selectx\": syntax error", "near \"Selectx\": syntax error"),
        number(ENOSPC, FileUse::Writing, "disken er full. Gjør plass på disken og prøv igjen."),
        number(EDQUOT, FileUse::Writing, "disken er full. Gjør plass på disken og prøv igjen."),
        number(EACCES, FileUse::Writing, "du har ikke skrivetilgang."),
        number(EACCES, FileUse::Reading, "du har ikke lesetilgang."),
        number(EROFS, FileUse::Writing, "disken er skrivebeskyttet."),
        number(EISDIR, FileUse::Writing, "det er en mappe, ikke en fil."),
        number(ENOTDIR, FileUse::Writing, "en del av navnet er ikke en mappe."),
        number(ENAMETOOLONG, FileUse::Writing, "navnet er for langt."),
        number(EFBIG, FileUse::Writing, "fila blir større enn disken eller systemet tillater."),
        number(EIO, FileUse::Reading, "disken kunne ikke leses eller skrives."),
        number(EISDIR, FileUse::Any, "det er en mappe, ikke en fil"),
        number(ENOTCONN, FileUse::Any, "systemet meldte feilen ENOTCONN"),
        number(ENOTCONN, FileUse::Writing, "systemet meldte feilen ENOTCONN."),
    };
    for (const Case& c : cases) {
        const QString said =
            c.original.isEmpty() ? systemErrorText(c.errorNumber, c.use) : norwegianSystemText(c.original);
        // The number is printed too, since the original is empty in the cases that go by number.
        EXPECT_EQ(said, QString::fromUtf8(c.norwegian)) << c.original.toStdString() << " " << c.errorNumber;
    }
}

// Every error number of the system is said in Norwegian, for a read, a write or either: by the
// table's words, or by its symbol, never by the system's English text.
TEST(SystemText, NoErrorNumberIsSaidInEnglish) {
    // A locale object of its own gives the English texts whatever language the process runs in,
    // without changing the locale of the process.
    const locale_t english = ::newlocale(LC_ALL_MASK, "C", locale_t{});
    ASSERT_NE(english, locale_t{});
    // The count starts at 1 because 0 means no error.
    for (int number = 1; number < 134; ++number) {
        const QString systemText = QString::fromUtf8(::strerror_l(number, english));
        for (const FileUse use : {FileUse::Any, FileUse::Reading, FileUse::Writing}) {
            const QString said = systemErrorText(number, use);
            // Case is ignored, so an English text is also found when its first letter was changed
            // to fit into a sentence.
            EXPECT_FALSE(said.contains(systemText, Qt::CaseInsensitive)) << said.toStdString();
            // Both sides are booleans: a stop must be there for a read or a write, and must be
            // missing for Any, whose words are put into other sentences.
            EXPECT_EQ(said.endsWith(QLatin1Char('.')), use != FileUse::Any) << said.toStdString();
        }
    }
    ::freelocale(english);
}

// The Norwegian text is for the user and carries the path; the system's own words are kept apart
// in original() and joined to it only in the details.
TEST(SystemText, AMissingFileIsNamedInNorwegianWithTheOriginalKept) {
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("finnes-ikke.txt"));
    try {
        AntallLinjer(missing);
        // Reached only if nothing was thrown. FAIL records the failure and returns, so the handler
        // below does not take it for the expected error.
        FAIL() << "counted the lines of a missing file";
    } catch (const FileError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("fila eller mappen finnes ikke")))
            << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(missing));
        EXPECT_EQ(e.original(), QStringLiteral("No such file or directory"));
        // The details are the user's text, a line break, and the original words after a fixed
        // Norwegian label.
        EXPECT_EQ(failureDetails(e),
                  e.text() + QStringLiteral("\nOpprinnelig melding: No such file or directory"));
    }
}

TEST(SystemText, AFullDiskIsNamedInNorwegian) {
    try {
        // On Linux /dev/full can be opened, but writes to it fail with ENOSPC, so the error comes
        // from the write and not from the opening. The appending call suits this, since a
        // replacing save goes through a temporary file beside its target.
        SkrivTilFilAppend(QStringLiteral("/dev/full"), QStringLiteral("en linje"));
        FAIL() << "wrote to a full disk";
    } catch (const FileError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("disken er full"))) << e.text().toStdString();
        // The system's phrase may stand among other words here, so it is searched for and not
        // compared whole.
        EXPECT_TRUE(e.original().contains(QStringLiteral("No space left on device")))
            << e.original().toStdString();
    }
}
