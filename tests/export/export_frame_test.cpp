// The steps both exports share: preconditions, questions, the loop's ends and the failure path.
#include <gtest/gtest.h>
#include <QDate>
#include <QFile>

#include "export_fixture.h"

using namespace bremlo;
using namespace bremlo::test;

namespace {

// In the cases below this text follows the questions when the export fails after them, and stands
// alone when it fails before it can ask.
const QString kFailed =
    QStringLiteral("Det har oppstått en feil. Sjekk at du har oppgitt gyldige intervaller og tidspunkt.");

// Builds the transcript line of the run-count question together with its answer. The count is
// text, so a negative one goes in as it is: question(Export::Single, "-1") gives "? Vil du lage
// excel-filer for -1 run? -> Ja".
QString question(Export kind, const QString& count, bool yes = true) {
    const QString text = kind == Export::Single ? QStringLiteral("Vil du lage excel-filer for %1 run?")
                                                : QStringLiteral("Vil du lage en samlefil for %1 run?");
    return QStringLiteral("? ") + text.arg(count) +
           (yes ? QStringLiteral(" -> Ja") : QStringLiteral(" -> Nei"));
}

// The suggested name holds today's date, so the expected line is built at the call and not kept as
// a constant. The default answer "r" is what gives the files of the table names such as r_1.xlsx.
QString nameInput(const QString& answer = QStringLiteral("r")) {
    return QStringLiteral("? Filnavn: Angi filnavn [%1_] -> %2")
        .arg(QDate::currentDate().toString(QStringLiteral("ddMMyyyy")), answer);
}

// The two closing texts differ only in the exclamation mark, which the transcript comparison does
// notice.
QString finished(Export kind) {
    return kind == Export::Single ? QStringLiteral("Eksporten er ferdig!")
                                  : QStringLiteral("Eksporten er ferdig");
}

// One row serves both exports. Fields, preparation and transcript are shared, while outcome and
// files are given for each export, because the two part ways once the loop has begun.
struct FrameCase {
    const char* name;
    // In order: minutes before the turning point, minutes after it, first cycle, last cycle. An
    // empty list leaves the fixture's defaults, with which the export asks about 3 runs.
    ExportFields fields;
    int columns;
    // Runs before the transcript is cleared, so nothing it causes on the window counts as output
    // of the export.
    std::function<void(ExportProgram&)> prepare;
    Outcome single;
    // A function of the export, since the question and the closing text depend on it.
    std::function<QStringList(Export)> transcript;
    // The whole expected content of the output folder, including files that were there before the
    // export.
    QStringList singleFiles;
    Outcome combined;
    QStringList combinedFiles;
};

void threeCycles(ExportProgram& p) {
    p.insertCycles(3);
}

// The rows follow the order of the export's own steps: preconditions, the two questions, then the
// loop. Each name becomes part of a GoogleTest name, so it must be unique and hold only letters,
// digits or underscores.
const FrameCase kCases[] = {
    {"NoTurningPointFileComesFirstEvenWithoutData",
     {},
     0,
     [](ExportProgram&) {},
     Outcome::Refused,
     [](Export) { return QStringList{QStringLiteral("Du må først finne antall sykluser")}; },
     {},
     Outcome::Refused,
     {}},
    {"NoDataImported",
     {},
     0,
     [](ExportProgram& p) { p.writeTurningPoints({cycleTurningPoint(1)}); },
     Outcome::Refused,
     [](Export) { return QStringList{QStringLiteral("Ingen data importert")}; },
     {},
     Outcome::Refused,
     {}},
    {"NoToTheRunCount",
     {},
     10,
     [](ExportProgram& p) {
         // The data must be there, or a precondition would refuse the export before the question
         // is reached.
         threeCycles(p);
         p.window.setQuestionAnswer(false);
     },
     Outcome::Declined,
     [](Export k) { return QStringList{question(k, QStringLiteral("3"), false)}; },
     {},
     Outcome::Declined,
     {}},
    {"CancelledFileName",
     {},
     10,
     [](ExportProgram& p) {
         threeCycles(p);
         // No value stands for a cancelled input, which ends the export as Declined, just like a
         // No to the count.
         p.window.setInputAnswer(QStringLiteral("Filnavn"), std::nullopt);
     },
     Outcome::Declined,
     [](Export k) {
         return QStringList{question(k, QStringLiteral("3")),
                            nameInput().replace(QStringLiteral("-> r"), QStringLiteral("-> (Avbryt)"))};
     },
     {},
     Outcome::Declined,
     {}},
    {"FirstCycleAboveLastExportsNothing",
     {"10", "120", "5", "3"},
     10,
     threeCycles,
     Outcome::Done,
     [](Export k) {
         // The count is last - first + 1, here 3 - 5 + 1 = -1. It is asked about unchanged, the
         // loop makes no pass, and the export still ends as Done.
         return QStringList{question(k, QStringLiteral("-1")), nameInput(), finished(k)};
     },
     {},
     Outcome::Done,
     {}},
    {"LastCycleBelowOneMakesNoPass",
     {"10", "120", "1", "0"},
     10,
     threeCycles,
     Outcome::Done,
     [](Export k) {
         return QStringList{question(k, QStringLiteral("0")), nameInput(), finished(k)};
     },
     {},
     Outcome::Done,
     {}},
    {"LastCycleBeyondSixteenBits",
     {"10", "120", "1", "40000"},
     10,
     threeCycles,
     Outcome::Failed,
     [](Export k) {
         // 40000 lies above 32767, the largest signed 16-bit number, yet the question shows it in
         // full. The failure comes after both questions and before any file, even for the three
         // cycles that exist.
         return QStringList{question(k, QStringLiteral("40000")), nameInput(), kFailed};
     },
     {},
     Outcome::Failed,
     {}},
    {"MoreCyclesThanTurningPoints",
     {"10", "120", "1", "4"},
     10,
     threeCycles,
     Outcome::Failed,
     [](Export k) {
         // The single export saves run by run, so runs 1 to 3 are on disk when run 4 finds no
         // turning point. The combined export leaves nothing behind.
         return QStringList{question(k, QStringLiteral("4")), nameInput(), kFailed};
     },
     {"r_1.xlsx", "r_2.xlsx", "r_3.xlsx"},
     Outcome::Failed,
     {}},
    {"MinutesAfterNotANumber",
     {"10", "ti", "1", "3"},
     10,
     threeCycles,
     Outcome::Failed,
     [](Export k) {
         // The count needs only the cycle fields, so both questions are asked before the bad
         // minutes make the export fail.
         return QStringList{question(k, QStringLiteral("3")), nameInput(), kFailed};
     },
     {},
     Outcome::Failed,
     {}},
    {"FirstCycleNotANumber",
     {"10", "120", "en", "3"},
     10,
     threeCycles,
     Outcome::Failed,
     [](Export) { return QStringList{kFailed}; },
     {},
     Outcome::Failed,
     {}},
    {"ZeroDateTurningPoint",
     {},
     10,
     [](ExportProgram& p) {
         p.insertCycles(3);
         // Must come after insertCycles, which brings turning points of its own; these replace
         // them and leave run 2 without one.
         p.writeTurningPoints({cycleTurningPoint(1), DateTime(), cycleTurningPoint(3)});
     },
     Outcome::Done,
     [](Export k) {
         // The combined export fails on a run without a turning point, whereas the single one
         // passes over it and names it after the closing text.
         if (k != Export::Single) return QStringList{question(k, QStringLiteral("3")), nameInput(), kFailed};
         return QStringList{
             question(k, QStringLiteral("3")), nameInput(), finished(k),
             QStringLiteral("1 av 3 run ble ikke eksportert:\nRun 2 har ikke noe snupunkt (et run "
                            "på bare én linje får ikke noe).")};
     },
     {"r_1.xlsx", "r_3.xlsx"},
     Outcome::Failed,
     {}},
    {"OutputFolderPresentKeepsItsFiles",
     {},
     10,
     [](ExportProgram& p) {
         threeCycles(p);
         QDir(p.folder.path()).mkdir(QStringLiteral("Data_Bearbeidet"));
         p.folder.writeFile(QStringLiteral("\\Data_Bearbeidet\\notater.txt"), "behold\r\n");
     },
     Outcome::Done,
     [](Export k) {
         return QStringList{question(k, QStringLiteral("3")), nameInput(), finished(k)};
     },
     {"notater.txt", "r_1.xlsx", "r_2.xlsx", "r_3.xlsx"},
     Outcome::Done,
     {"notater.txt", "r_Samlefil.xlsm"}},
};

class FrameTest : public testing::TestWithParam<std::tuple<FrameCase, Export>> {};

// A case by its name, so that the test list shows the case, not its bytes.
void PrintTo(const std::tuple<FrameCase, Export>& param, std::ostream* out) {
    *out << std::get<0>(param).name << (std::get<1>(param) == Export::Single ? ", single" : ", combined");
}

}  // namespace

TEST_P(FrameTest, EndsAsExpected) {
    const auto& [c, kind] = GetParam();
    ExportProgram program(c.fields, c.columns);
    program.window.setAdsorption(true);
    c.prepare(program);
    // From here on the transcript holds only what the export itself shows.
    program.window.clearTranscript();

    const Outcome outcome = program.run(kind);

    EXPECT_EQ(outcome, kind == Export::Single ? c.single : c.combined);
    EXPECT_EQ(program.window.transcript(), c.transcript(kind));
    EXPECT_EQ(program.outputEntries(), kind == Export::Single ? c.singleFiles : c.combinedFiles);
    // Checked for every ending, so that no refusal, cancel or failure leaves the window busy.
    EXPECT_FALSE(program.window.busy());
    EXPECT_TRUE(program.templatesUnchanged());
    // Only one case puts this file there. If an export deleted it, the comparison of the folder's
    // entries above would already fail.
    if (QFile::exists(program.output(QStringLiteral("notater.txt")))) {
        EXPECT_EQ(program.folder.readFile(QStringLiteral("\\Data_Bearbeidet\\notater.txt")),
                  QByteArray("behold\r\n"));
    }
}

// Twelve rows times two exports give 24 tests, named like
// Exports/FrameTest.EndsAsExpected/NoDataImported_Single.
INSTANTIATE_TEST_SUITE_P(Exports, FrameTest,
                         testing::Combine(testing::ValuesIn(kCases),
                                          testing::Values(Export::Single, Export::Combined)),
                         [](const testing::TestParamInfo<FrameTest::ParamType>& param) {
                             return std::string(std::get<0>(param.param).name) +
                                    (std::get<1>(param.param) == Export::Single ? "_Single" : "_Combined");
                         });

TEST(ExportFrame, OutputFolderNameTakenByAFileFails) {
    for (const Export kind : {Export::Single, Export::Combined}) {
        ExportProgram program;
        program.window.setAdsorption(true);
        program.insertCycles(3);
        program.folder.writeFile(QStringLiteral("\\Data_Bearbeidet"), "fil\r\n");
        program.window.clearTranscript();
        EXPECT_EQ(program.run(kind), Outcome::Failed);
        // No question comes before the failure, so the output folder is dealt with before the run
        // count is asked.
        EXPECT_EQ(program.window.transcript(), QStringList{kFailed});
        EXPECT_EQ(program.folder.readFile(QStringLiteral("\\Data_Bearbeidet")), QByteArray("fil\r\n"));
    }
}

TEST(ExportFrame, EmptyTable) {
    for (const Export kind : {Export::Single, Export::Combined}) {
        ExportProgram program;
        program.window.setAdsorption(true);
        // A turning point but no lines. Unlike the case NoDataImported, which has 0 columns, this
        // gets past the preconditions and is noticed only after both questions.
        program.writeTurningPoints({cycleTurningPoint(1)});
        program.window.clearTranscript();
        const Outcome outcome = program.run(kind);
        const QString last = kind == Export::Single ? kFailed : QStringLiteral("Finnes det data i tabellen?");
        EXPECT_EQ(outcome, kind == Export::Single ? Outcome::Failed : Outcome::Refused);
        EXPECT_EQ(program.window.transcript(),
                  (QStringList{question(kind, QStringLiteral("3")), nameInput(), last}));
        EXPECT_TRUE(program.outputEntries().isEmpty());
        EXPECT_FALSE(program.window.busy());
    }
}

TEST(ExportFrame, RefusesBaseNamesThatNameNoFileInTheOutputFolder) {
    const QString names[] = {QStringLiteral("a/b"),  QStringLiteral("a\\b"), QStringLiteral(".."),
                             QStringLiteral(". ."),  QStringLiteral("a:b"),  QStringLiteral("tab\tnavn"),
                             QStringLiteral("a*?b"), QStringLiteral("   "),  QString(300, QLatin1Char('n'))};
    for (const Export kind : {Export::Single, Export::Combined}) {
        ExportProgram program;
        program.window.setAdsorption(true);
        program.insertCycles(1);
        program.setFields({"10", "120", "1", "1"});
        for (const QString& name : names) {
            SCOPED_TRACE(name.toStdString());
            program.window.setInputAnswer(QStringLiteral("Filnavn"), name);
            program.window.clearTranscript();
            EXPECT_EQ(program.run(kind), Outcome::Refused);
            // Count question, name input, refusal. This is an ASSERT because the next check reads
            // the third entry.
            ASSERT_EQ(program.window.transcript().size(), 3);
            EXPECT_TRUE(program.window.transcript().at(2).startsWith(QLatin1String("Filnavnet ")))
                << program.window.transcript().at(2).toStdString();
            EXPECT_TRUE(program.outputEntries().isEmpty());
            EXPECT_FALSE(program.window.busy());
        }
        // Dots inside a name are only dots.
        program.window.setInputAnswer(QStringLiteral("Filnavn"), QStringLiteral("a..b"));
        EXPECT_EQ(program.run(kind), Outcome::Done);
        EXPECT_EQ(program.outputEntries(),
                  QStringList{kind == Export::Single ? QStringLiteral("a..b_1.xlsx")
                                                     : QStringLiteral("a..b_Samlefil.xlsm")});
        // Empties the folder, so that the single entry counted below can only be the file with the
        // long name.
        QFile::remove(program.output(program.outputEntries().front()));
        // The longest name taken still leaves the save room for its temporary file beside the output.
        const QString longest(kind == Export::Single ? 229 : 226, QLatin1Char('n'));
        program.window.setInputAnswer(QStringLiteral("Filnavn"), longest);
        // With their endings the file names come to 229 + 7 = 236 characters for "_1.xlsx" and 226
        // + 14 = 240 for "_Samlefil.xlsm".
        EXPECT_EQ(program.run(kind), Outcome::Done);
        EXPECT_EQ(program.outputEntries().size(), 1);
    }
}
