// The package as a whole: what a save keeps, its format, its atomicity, and damaged input.

#include <gtest/gtest.h>

#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QTemporaryDir>
#include <functional>
#include <random>
#include <set>
#include <thread>

#include "export/workbook/package.h"
#include "export/workbook/workbook.h"
#include "workbook_test_support.h"

using bremlo::xlsx::Workbook;
using bremlo::xlsx::WorkbookError;

namespace {

// Takes whole packages through opening, a small edit and a save, then compares parts, bytes or
// error texts. The input is a generated template, an Excel-made file where the test data has them,
// or the fixture, whose parts are a map of strings that a test can spoil before zipping it. Most
// tests go through Workbook; the ones that write parts in pieces or into a pipe drive Package
// directly. Saved files are examined with readZip and readBack, or by opening them again.
const char* kMacroType = "application/vnd.ms-excel.sheet.macroEnabled.main+xml";

// Names of the parts whose bytes differ, or that only one side has; the document properties, which
// every save stamps, left out.
std::set<std::string> differingParts(const wbtest::Parts& a, const wbtest::Parts& b) {
    std::set<std::string> out;
    for (const auto& [name, bytes] : a) {
        // rfind with position 0 can match only at the start, which makes this a prefix test.
        if (name.rfind("docProps/", 0) == 0) continue;
        const auto other = b.find(name);
        if (other == b.end() || other->second != bytes) out.insert(name);
    }
    // Parts present on both sides were compared above, so this pass looks just for names that a
    // lacks.
    for (const auto& [name, bytes] : b) {
        if (!a.count(name)) out.insert(name);
    }
    return out;
}

}  // namespace

TEST(WorkbookPackage, SavingWithoutChangesKeepsEveryPart) {
    QTemporaryDir dir;
    QStringList sources = {wbtest::freshTemplate(dir.path(), QStringLiteral("Mal_Sykluser.xlsx")),
                           wbtest::freshTemplate(dir.path(), QStringLiteral("Mal_Alle_Adsorpsjon.xlsm")),
                           wbtest::writeFixture(dir.path(), wbtest::fixtureParts())};
    // excelMade gives an empty text when the shared folder is absent; the test then runs on the
    // templates and the fixture alone.
    for (const char* name : {"Book1.xlsx", "CalcChain.xlsx", "SharedStrings.xlsx"}) {
        if (const QString real = wbtest::excelMade(QString::fromLatin1(name)); !real.isEmpty())
            sources << real;
    }
    for (const QString& source : sources) {
        // The copy keeps the extension of its source, because the saved content type follows the
        // file name and would otherwise count as a difference.
        const QString copy =
            QDir(dir.path()).filePath(QStringLiteral("copy-") + QFileInfo(source).fileName());
        {
            Workbook book = Workbook::open(source);
            book.worksheet(1);  // reading a sheet and its charts is no change
            book.saveAs(copy);
        }
        EXPECT_EQ(differingParts(wbtest::readZip(source), wbtest::readZip(copy)), std::set<std::string>())
            << source.toStdString();
    }
}

TEST(WorkbookPackage, FillingChangesOnlyTheSheetTheWorkbookAndTheMovedCharts) {
    QTemporaryDir dir;
    const QString source = wbtest::freshTemplate(dir.path(), QStringLiteral("Mal_Sykluser.xlsx"));
    const QString target = QDir(dir.path()).filePath(QStringLiteral("Run_1.xlsx"));
    const QString closed = QDir(dir.path()).filePath(QStringLiteral("Run_1_closed.xlsx"));
    const std::string before = wbtest::readFile(source);
    // The same edits go through saveAs and saveAsAndClose, and the two files must hold equal parts
    // at the end.
    for (const bool close : {false, true}) {
        Workbook book = Workbook::open(source);
        book.worksheet(1).setNumber(1, 15, 90.5);
        book.worksheet(1).setText(2, 1, QStringLiteral("18.12.2026 10:00:00"));
        book.worksheet(2).chart(1).setCategoryAxisMinimum(90);
        if (close) {
            book.saveAsAndClose(closed);
        } else {
            book.saveAs(target);
            // The closed variant lacks this edit, so the comparison of the two files would show it
            // if it had reached the target.
            book.worksheet(1).setNumber(3, 3, 1);  // after the save: dropped with the workbook
        }
    }
    EXPECT_EQ(wbtest::readFile(source), before);  // the template is only read
    // The second chart was not touched, so its part must not appear here. Comparing sets makes a
    // failure print the names of the stray parts.
    EXPECT_EQ(differingParts(wbtest::readZip(source), wbtest::readZip(target)),
              (std::set<std::string>{"xl/worksheets/sheet1.xml", "xl/workbook.xml", "xl/charts/chart1.xml"}));
    EXPECT_EQ(differingParts(wbtest::readZip(target), wbtest::readZip(closed)), std::set<std::string>());
}

TEST(WorkbookPackage, MacroEnabledStaysSoWithItsMacroProjectByteForByte) {
    QTemporaryDir dir;
    const QString combined = wbtest::freshTemplate(dir.path(), QStringLiteral("Mal_Alle_Desorpsjon.xlsm"));
    wbtest::Parts template_ = wbtest::readZip(combined);
    // The combined template declares the macro-enabled type before any macro project is added,
    // which is why both sources below must keep it.
    EXPECT_NE(template_.at("[Content_Types].xml").find(kMacroType), std::string::npos);

    // The same template with a macro project, as a user may have saved it.
    std::string project(5000, '\0');
    // A fixed seed gives the same bytes on each run. They cover the full byte range, so handling
    // the part as text would damage it.
    std::mt19937 random(7);
    for (char& c : project) c = static_cast<char>(random() & 0xff);
    template_["xl/vbaProject.bin"] = project;
    std::string& types = template_["[Content_Types].xml"];
    // Declares the type by extension, which covers the added .bin part without an entry for its
    // own name.
    types.insert(types.find("</Types>"),
                 "<Default Extension=\"bin\" ContentType=\"application/vnd.ms-office.vbaProject\"/>");
    std::string& rels = template_["xl/_rels/workbook.xml.rels"];
    // The id has to be unique within this relationships part.
    rels.insert(rels.find("</Relationships>"),
                "<Relationship Id=\"rId99\" Type=\"http://schemas.microsoft.com/office/2006/relationships/"
                "vbaProject\" Target=\"vbaProject.bin\"/>");
    // The .xlsm name matters: the default fixture name ends in .xlsx, and the type follows the
    // name.
    const QString withMacros = wbtest::writeFixture(dir.path(), template_, QStringLiteral("macros.xlsm"));

    for (const QString& source : {combined, withMacros}) {
        // Both rounds save to this path, so the second replaces the file of the first.
        const QString target = QDir(dir.path()).filePath(QStringLiteral("out.xlsm"));
        {
            Workbook book = Workbook::open(source);
            book.worksheet(1).setNumber(2, 3, 1.5);
            book.worksheet(1).clear(3, 3);
            book.saveAs(target);
        }
        const wbtest::Parts saved = wbtest::readZip(target);
        EXPECT_NE(saved.at("[Content_Types].xml").find(kMacroType), std::string::npos);
        // Only this source has the part; for the other, at() would throw.
        if (source == withMacros) {
            EXPECT_EQ(saved.at("xl/vbaProject.bin"), project);
        }
        // The query asks for sheet 1, cells C2 to C2. The answer is keyed by cell name, with the
        // number at index 1 of the cell's array. Row 2, column 3 in setNumber is C2.
        const QJsonObject read = wbtest::readBack(target, {QStringLiteral("cells:1:C2:C2")});
        EXPECT_EQ(
            read[QStringLiteral("cells:1:C2:C2")].toObject()[QStringLiteral("C2")].toArray()[1].toDouble(),
            1.5);
    }
}

// A plain package under an .xlsm name (a combined template saved as .xlsx and renamed) is written
// with the type the name promises; a macro-enabled one without macros saved as .xlsx becomes plain.
TEST(WorkbookPackage, SavedTypeFollowsTheNewName) {
    QTemporaryDir dir;
    const QString plain = wbtest::freshTemplate(dir.path(), QStringLiteral("Mal_Sykluser.xlsx"));
    const QString renamed = QDir(dir.path()).filePath(QStringLiteral("Mal_Alle_Adsorpsjon.xlsm"));
    // Renaming leaves the bytes alone, so the content type inside is still the plain one.
    ASSERT_TRUE(QFile::rename(plain, renamed));
    const QString macroTarget = QDir(dir.path()).filePath(QStringLiteral("a_Samlefil.xlsm"));
    const QString plainTarget = QDir(dir.path()).filePath(QStringLiteral("b.xlsx"));
    Workbook::open(renamed).saveAs(macroTarget);
    EXPECT_NE(wbtest::readZip(macroTarget).at("[Content_Types].xml").find(kMacroType), std::string::npos);
    // Starts from the file just written, so the macro-enabled type checked above is what has to
    // disappear here.
    Workbook::open(macroTarget).saveAs(plainTarget);
    EXPECT_EQ(wbtest::readZip(plainTarget).at("[Content_Types].xml").find(kMacroType), std::string::npos);
}

TEST(WorkbookPackage, FailedSaveLeavesNoFileAndATemplateAsItWas) {
    QTemporaryDir dir;
    const QString source = wbtest::freshTemplate(dir.path(), QStringLiteral("Mal_Sykluser.xlsx"));
    const std::string before = wbtest::readFile(source);
    // The first target shows that saving does not create a missing folder.
    QStringList targets = {QDir(dir.path()).filePath(QStringLiteral("missing/Run_1.xlsx")),
                           QStringLiteral("/proc/bremlo-workbook-test.xlsx"),  // a read-only file system
                           dir.path()};                                        // a folder, not a file
    // A folder without write permission; root may write there all the same, so only for other users.
    const QString locked = QDir(dir.path()).filePath(QStringLiteral("locked"));
    QDir().mkpath(locked);
    // Read and execute let the owner list and enter the folder but not create a file in it.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    if (geteuid() != 0) targets << QDir(locked).filePath(QStringLiteral("Run_1.xlsx"));
    for (const QString& target : targets) {
        Workbook book = Workbook::open(source);
        book.worksheet(1).setNumber(2, 3, 1);
        try {
            book.saveAs(target);
            // ADD_FAILURE does not leave the test, so the remaining targets are still tried.
            ADD_FAILURE() << "saved into " << target.toStdString();
        } catch (const WorkbookError& e) {
            EXPECT_TRUE(e.text().startsWith(QStringLiteral("Kan ikke lagre arbeidsboka")))
                << e.text().toStdString();
        }
        // The folder target exists by itself, so its presence says nothing about the save.
        if (target != dir.path()) {
            EXPECT_FALSE(QFileInfo::exists(target));
        }
    }
    // A device that is full takes the package as it is written, and says why it failed.
    Workbook book = Workbook::open(source);
    book.worksheet(1).setNumber(2, 3, 1);
    try {
        // /dev/full can be opened, but writes to it fail for lack of space, so the error arises
        // while writing and not while opening.
        book.saveAsAndClose(QStringLiteral("/dev/full"));
        ADD_FAILURE() << "saved into /dev/full";
    } catch (const WorkbookError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("disken er full"))) << e.text().toStdString();
    }
    EXPECT_EQ(wbtest::readFile(source), before);
    // Hidden files are included so that a leftover temporary file would show. Folders are not
    // listed, so "locked" does not count.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Mal_Sykluser.xlsx")});
}

TEST(WorkbookPackage, SaveRewritesItsOwnFileAndSaveAsReplacesAnExistingOne) {
    QTemporaryDir dir;
    const QString source = wbtest::freshTemplate(dir.path(), QStringLiteral("Mal_Sykluser.xlsx"));
    const QString target = QDir(dir.path()).filePath(QStringLiteral("Run_1.xlsx"));
    // Not a workbook at all: saveAs must replace the old content without needing to read it.
    wbtest::writeFile(target, "an older run");
    {
        Workbook book = Workbook::open(source);
        // The ampersand has to be escaped in XML, or opening the target again below would meet a
        // malformed part.
        book.worksheet(1).setText(1, 1, QStringLiteral("Time&Date"));
        book.worksheet(1).setNumber(1, 15, 12);
        book.saveAs(target);
    }
    {
        Workbook book = Workbook::open(target);
        book.worksheet(1).setNumber(1, 15, 13);
        book.save();
        EXPECT_EQ(book.path(), target);
    }
    // O is the 15th column, so O1 is the cell that setNumber(1, 15, ...) wrote: first 12, then 13
    // over it.
    const QString query = QStringLiteral("cells:1:O1:O1");
    EXPECT_EQ(
        wbtest::readBack(target, {query})[query].toObject()[QStringLiteral("O1")].toArray()[1].toDouble(),
        13.0);
}

namespace {

// One row of the table below. An empty use means that opening must already fail; otherwise use
// triggers the error, for damage that is noticed when a sheet or chart is asked for.
struct Damage {
    const char* what;
    std::function<void(wbtest::Parts&)> spoil;  // applied to the fixture's parts
    std::function<void(Workbook&)> use;         // what then fails, when opening did not
    const char* expected;                       // part of the error text
};

// The second chart of sheet 2 is chart1.xml, so this lookup goes through the drawing, its
// relationships and that part, whichever of them a row has spoiled.
void useSecondChart(Workbook& book) {
    book.worksheet(2).chart(2);
}

}  // namespace

TEST(WorkbookPackage, DamagedPackagesGiveAnErrorWithAClearText) {
    // In the fixture the first worksheet is sheet2.xml and the second is sheet1.xml, so a row that
    // spoils sheet2.xml asks for worksheet(1). The expected texts name the damaged part or value,
    // so that an error from another cause does not pass for the right one.
    const Damage damages[] = {
        {"no content types", [](wbtest::Parts& p) { p.erase("[Content_Types].xml"); }, nullptr,
         "delen [Content_Types].xml mangler"},
        {"no workbook part", [](wbtest::Parts& p) { p.erase("xl/workbook.xml"); }, nullptr,
         "delen xl/workbook.xml mangler"},
        {"sheet part missing", [](wbtest::Parts& p) { p.erase("xl/worksheets/sheet1.xml"); }, nullptr,
         "delen xl/worksheets/sheet1.xml mangler"},
        {"malformed workbook", [](wbtest::Parts& p) { p["xl/workbook.xml"].resize(120); }, nullptr,
         "delen xl/workbook.xml er ikke gyldig XML"},
        {"malformed sheet", [](wbtest::Parts& p) { p["xl/worksheets/sheet2.xml"] += "<row>"; },
         [](Workbook& b) { b.worksheet(1); }, "delen xl/worksheets/sheet2.xml er ikke gyldig XML"},
        {"sheet without cell data",
         [](wbtest::Parts& p) { p["xl/worksheets/sheet1.xml"] = "<worksheet xmlns=\"x\"/>"; },
         [](Workbook& b) { b.worksheet(2); }, "sheetData"},
        {"bad cell reference",
         [](wbtest::Parts& p) {
             std::string& s = p["xl/worksheets/sheet2.xml"];
             // Swaps the letter and digit in a reference of the same 6 characters; the error must
             // quote the bad text.
             s.replace(s.find("r=\"A2\""), 6, "r=\"2A\"");
         },
         [](Workbook& b) { b.worksheet(1); }, "2A"},
        {"no sheet 2", [](wbtest::Parts&) {}, [](Workbook& b) { b.worksheet(3); }, "ark nummer 3"},
        {"chart part missing", [](wbtest::Parts& p) { p.erase("xl/charts/chart1.xml"); }, useSecondChart,
         "delen xl/charts/chart1.xml mangler"},
        {"malformed chart", [](wbtest::Parts& p) { p["xl/charts/chart1.xml"] = "<c:chartSpace"; },
         useSecondChart, "delen xl/charts/chart1.xml er ikke gyldig XML"},
        {"chart frame without relationship",
         [](wbtest::Parts& p) { p.erase("xl/drawings/_rels/drawing1.xml.rels"); }, useSecondChart,
         "peker ikke"},
        {"drawing missing", [](wbtest::Parts& p) { p.erase("xl/drawings/drawing1.xml"); }, useSecondChart,
         "delen xl/drawings/drawing1.xml mangler"},
        {"pie chart has no category axis",
         [](wbtest::Parts& p) {
             // A well-formed chart without axes: the row is about setting the minimum, not about
             // reading the part.
             p["xl/charts/chart1.xml"] =
                 "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\"><c:chart>"
                 "<c:plotArea><c:pieChart/></c:plotArea></c:chart></c:chartSpace>";
         },
         [](Workbook& b) { b.worksheet(2).chart(2).setCategoryAxisMinimum(1); }, "ingen kategoriakse"},
    };
    QTemporaryDir dir;
    for (const Damage& damage : damages) {
        // Fresh parts for each row, so that one damage does not carry over into the next. The file
        // itself is written to the same path again.
        wbtest::Parts parts = wbtest::fixtureParts();
        damage.spoil(parts);
        const QString path = wbtest::writeFixture(dir.path(), parts);
        try {
            Workbook book = Workbook::open(path);
            // Calling an empty std::function would throw std::bad_function_call, which the handler
            // below does not catch.
            ASSERT_TRUE(damage.use) << damage.what << ": opened";
            damage.use(book);
            ADD_FAILURE() << damage.what << ": no error";
        } catch (const WorkbookError& e) {
            EXPECT_TRUE(e.text().contains(QString::fromUtf8(damage.expected)))
                << damage.what << ": " << e.text().toStdString();
        }
    }
}

TEST(WorkbookPackage, FilesThatAreNoWorkbookGiveAnError) {
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("x.xlsx"));
    const std::string zipBytes = wbtest::readFile(wbtest::writeFixture(dir.path(), wbtest::fixtureParts()));
    // A zip file keeps its directory at the end, so cutting off the second half loses it although
    // the start still looks like a zip.
    const std::pair<const char*, std::string> files[] = {
        {"text", "Time&Date;C;D\n"}, {"empty", ""}, {"cut short", zipBytes.substr(0, zipBytes.size() / 2)}};
    for (const auto& [what, bytes] : files) {
        wbtest::writeFile(base, bytes);
        try {
            Workbook::open(base);
            ADD_FAILURE() << what;
        } catch (const WorkbookError& e) {
            EXPECT_TRUE(e.text().contains(QStringLiteral("er ikke en arbeidsbok"))) << what;
        }
    }
    // Only the type of the error is checked here, since the text tested above is about files that
    // exist.
    EXPECT_THROW(Workbook::open(dir.filePath(QStringLiteral("absent.xlsx"))), WorkbookError);
}

TEST(WorkbookPackage, APartWrittenInPiecesReadsBackWholeOrStreamed) {
    QTemporaryDir dir;
    const QString path = wbtest::writeFixture(dir.path(), wbtest::fixtureParts());
    // About 6 MB of letters that compress poorly, so that the compressed stream fills more than one
    // of its blocks.
    std::vector<std::string> pieces{"<a>", ""};
    std::mt19937 random(7);
    for (int i = 0; i < 100; ++i) {
        std::string piece = "<b>";
        // 58 characters from 'A' (65) reach 'z' (122), so neither '<' nor '&' can occur and the
        // tags around them stay the only markup.
        for (int k = 0; k < 60000; ++k) piece += static_cast<char>('A' + random() % 58);
        pieces.push_back(piece + "</b>");
    }
    pieces.emplace_back("</a>");
    std::string expected;
    for (const std::string& piece : pieces) expected += piece;

    // The part of about 6 MB is far over the limit of 10 bytes, so the second round takes the path
    // for parts too large to be held whole.
    for (const std::size_t wholeUpTo : {bremlo::xlsx::kWholePartBytes, std::size_t(10)}) {
        // Opened anew for each limit; the outputs go to other names, so the fixture never contains
        // the added part.
        auto package = bremlo::xlsx::Package::open(path);
        package.replace(
            "xl/pieces.xml",
            [&pieces](const bremlo::xlsx::PartSink& sink) {
                // The pieces include an empty one near the start, which must neither end the part
                // nor disturb it.
                for (const std::string& piece : pieces) sink(piece);
            },
            wholeUpTo);
        // Read before anything is saved, so the replaced content must be available from the
        // package itself.
        EXPECT_EQ(package.read("xl/pieces.xml"), expected) << wholeUpTo;
        // Built in memory, and written straight into the file; read through libzip, which checks the
        // stored size and checksum.
        const QString saved = dir.filePath(QStringLiteral("pieces-%1.xlsx").arg(wholeUpTo));
        bremlo::xlsx::writeFileAtomically(saved, package.write());
        EXPECT_EQ(bremlo::xlsx::Package::open(saved).read("xl/pieces.xml"), expected) << wholeUpTo;
        const QString streamed = dir.filePath(QStringLiteral("streamed-%1.xlsx").arg(wholeUpTo));
        package.writeTo(streamed);
        EXPECT_EQ(bremlo::xlsx::Package::open(streamed).read("xl/pieces.xml"), expected) << wholeUpTo;
        // Both ways of writing must give a file of the same length.
        EXPECT_EQ(QFileInfo(streamed).size(), QFileInfo(saved).size());
    }
}

// A pipe cannot seek: the package built in memory goes into it as a whole.
TEST(WorkbookPackage, APackageWrittenIntoAPipeIsWhole) {
    QTemporaryDir dir;
    auto package = bremlo::xlsx::Package::open(wbtest::writeFixture(dir.path(), wbtest::fixtureParts()));
    package.replace("xl/added.xml", std::string("<added/>"));
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    std::string received;
    // A pipe holds a limited amount, so something must drain it while the package is written;
    // otherwise the write could block for good.
    std::thread reader([&] {
        char block[4096];
        // read returns 0 once the write end is closed, which ends the loop. That is why the write
        // end is closed before join.
        for (ssize_t n; (n = ::read(ends[0], block, sizeof block)) > 0;) received.append(block, n);
    });
    // The result is kept and asserted after join: an ASSERT that returned here would destroy a
    // thread that is still joinable, and that ends the program.
    const bool written = package.write(ends[1]);
    ::close(ends[1]);
    reader.join();
    ::close(ends[0]);
    ASSERT_TRUE(written);
    const QString copy = dir.filePath(QStringLiteral("from-pipe.xlsx"));
    wbtest::writeFile(copy, received);
    // write() is called a second time on the same package and must produce the same length.
    EXPECT_EQ(received.size(), static_cast<std::size_t>(package.write().size()));
    EXPECT_EQ(bremlo::xlsx::Package::open(copy).read("xl/added.xml"), "<added/>");
}

TEST(WorkbookPackage, OversizePartIsRefusedBeforeItIsRead) {
    QTemporaryDir dir;
    wbtest::Parts parts = wbtest::fixtureParts();
    std::string& sheet = parts["xl/worksheets/sheet2.xml"];
    // 257 * 1024 * 1024 is 269,484,032 spaces inside an XML comment. The sheet stays well-formed,
    // so its size is the one thing wrong with it, and the spaces compress to a small file.
    sheet.insert(sheet.find("</worksheet>"), "<!--" + std::string(257u * 1024 * 1024, ' ') + "-->");
    const QString path = wbtest::writeFixture(dir.path(), parts);
    // Frees the large string before the workbook is opened; the sheet reference must not be used
    // after this.
    parts.clear();
    // Outside the try block: opening has to succeed, and the refusal comes when the sheet is asked
    // for.
    Workbook book = Workbook::open(path);
    try {
        book.worksheet(1);
        FAIL() << "read";
    } catch (const WorkbookError& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("for stor"))) << e.text().toStdString();
    }
}

TEST(WorkbookPackage, EntitiesOfADocumentTypeAreNeverExpanded) {
    QTemporaryDir dir;
    wbtest::Parts parts = wbtest::fixtureParts();
    std::string& sheet = parts["xl/worksheets/sheet2.xml"];
    // A document type must stand before the root element. The entity points to a local file whose
    // content would appear in the cell if it were expanded.
    sheet.insert(sheet.find("<worksheet"),
                 "<!DOCTYPE worksheet [<!ENTITY secret SYSTEM \"file:///etc/hostname\">]>");
    // "<v>1.5</v>" is 10 characters long.
    sheet.replace(sheet.find("<v>1.5</v>"), 10, "<v>&secret;</v>");
    const QString path = wbtest::writeFixture(dir.path(), parts);
    {
        Workbook book = Workbook::open(path);
        // An edit to an unrelated cell, I9, so that the sheet is written anew; an unchanged sheet
        // keeps its bytes and would prove nothing.
        book.worksheet(1).setNumber(9, 9, 1);
        book.save();
    }
    const std::string saved = wbtest::readZip(path).at("xl/worksheets/sheet2.xml");
    const std::string host = wbtest::readFile(QStringLiteral("/etc/hostname"));
    // The last byte, normally the newline, is dropped from the search: "ab" and a newline are 3
    // bytes and look for "ab". A shorter name could occur in the XML by chance.
    if (host.size() > 2) {
        EXPECT_EQ(saved.find(host.substr(0, host.size() - 1)), std::string::npos);
    }
}

TEST(WorkbookPackage, DeeplyNestedCellContentIsWrittenBackWhole) {
    QTemporaryDir dir;
    wbtest::Parts parts = wbtest::fixtureParts();
    std::string nested;
    // With 200,000 levels, code that calls itself once per level could run out of stack. The
    // insert is 600,000 + 4 + 800,000 bytes.
    for (int i = 0; i < 200000; ++i) nested += "<x>";
    nested += "deep";
    for (int i = 0; i < 200000; ++i) nested += "</x>";
    std::string& sheet = parts["xl/worksheets/sheet2.xml"];
    sheet.insert(sheet.find("<v>1.5</v>"), nested);
    const QString path = wbtest::writeFixture(dir.path(), parts);
    {
        Workbook book = Workbook::open(path);
        // Changing another cell makes the sheet be written out again, nested content included.
        book.worksheet(1).setNumber(9, 9, 1);
        book.save();
    }
    const std::string saved = wbtest::readZip(path).at("xl/worksheets/sheet2.xml");
    // This text occurs only at the innermost levels, so finding it shows that the writer got to
    // the bottom.
    EXPECT_NE(saved.find("<x><x>deep</x></x>"), std::string::npos);
    // Reading the sheet again fails if opening and closing tags no longer match.
    EXPECT_NO_THROW(Workbook::open(path).worksheet(1));
}
