/*
 * Builds the program folder and the made-up measurements the export tests run on, starts either
 * export, and reads the results back. A test constructs the program with its templates, inserts
 * lines and turning points, calls run, and then inspects the output folder or a workbook's
 * contents. Workbooks are read by Python scripts that print JSON, so the checks do not go through
 * the export's own code. The expected values come from the same time-based functions that filled
 * the table, which lets a test compute what a row must hold. A byte copy of the templates, taken
 * before the program starts, shows afterwards whether an export changed them.
 */
#include "export_fixture.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

#include "core/regional.h"
#include "export/combined_export.h"
#include "export/single_cycle_export.h"

namespace bremlo::test {
namespace {

// The templates the build's own generator made, copied into each folder.
QString templateFolder() {
    return QStringLiteral(BREMLO_TEMPLATE_SET);
}

}  // namespace

// With columns at 0 no column file is written, which gives the state before an import. Templates
// and column file are in place before start().
ExportProgram::ExportProgram(const ExportFields& fields, int columns) {
    for (const char* name : kTemplateNames) {
        const QString target = folder.file(QLatin1String(name));
        // The names begin with a backslash, the form folder.file takes. name + 1 drops it, so
        // "\Mal_Sykluser.xlsx" is looked up as "Mal_Sykluser.xlsx" in the build's template folder.
        QFile::copy(templateFolder() + QLatin1Char('/') + QLatin1String(name + 1), target);
    }
    keepTemplates();
    QStringList headings;
    // Ten columns give CO2, then Masse 41 to Masse 49, since the number is i + 40 and i = 0 is
    // taken by CO2.
    for (int i = 0; i < columns; ++i)
        headings.append(i == 0 ? QStringLiteral("CO2") : QStringLiteral("Masse %1").arg(i + 40));
    if (columns > 0) writeColumnFile(folder, headings);
    start();
    setFields(fields);
    window.setInputAnswer(QStringLiteral("Filnavn"), QStringLiteral("r"));
}

void ExportProgram::setFields(const ExportFields& fields) {
    window.setFieldText(Field::Text1, fields.text1);
    window.setFieldText(Field::Text2, fields.text2);
    window.setFieldText(Field::Text4, fields.text4);
    window.setFieldText(Field::Text6, fields.text6);
}

// The points are written in the program's regional date format on one line, parted by exclamation
// marks. A default DateTime goes in like the others, which is how tests make a run without a
// usable turning point.
void ExportProgram::writeTurningPoints(const QList<DateTime>& points) {
    QStringList texts;
    for (const DateTime& point : points) texts.append(session->regional().dateTimeText(point));
    folder.writeFile(QStringLiteral("\\SnuPunkter.txt"), texts.join(QLatin1Char('!')).toUtf8() + "\r\n");
}

Outcome ExportProgram::run(Export kind) {
    return kind == Export::Single ? exportSingleCycleWorkbooks(*session) : exportCombinedWorkbook(*session);
}

QList<DateTime> ExportProgram::insertCycles(int count) {
    // Both ends are included, hence the + 1: two cycles give 3 * 200 + 1 = 601 lines, minute 0 to
    // minute 600, with the turning points at minutes 200 and 400.
    insert(evenLines(cyclesStart(), (count + 1) * 200 + 1, 60, cycleValues));
    QList<DateTime> points;
    for (int k = 1; k <= count; ++k) points.append(cycleTurningPoint(k));
    writeTurningPoints(points);
    return points;
}

// An output folder that does not exist gives an empty list just like an empty one, so tests may
// call this after an export that stopped before making the folder.
QStringList ExportProgram::outputEntries() const {
    return QDir(output(QString()))
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Output that is not valid JSON gives an empty object, in which each lookup is undefined.
QJsonObject ExportProgram::read(const QString& name, int maxRow) const {
    const QString out = runPython(QStringLiteral(BREMLO_SOURCE_DIR "/tests/export/read_export.py"),
                                  {output(name), QString::number(maxRow)});
    return QJsonDocument::fromJson(out.toUtf8()).object();
}

// The answers are keyed by the query text itself, so the answer to "print:1" is found under
// "print:1".
QJsonObject readWorkbook(const QString& path, const QStringList& queries) {
    const QString out = runPython(QStringLiteral(BREMLO_SOURCE_DIR "/tests/export/workbook/read_workbook.py"),
                                  QStringList{path} + queries);
    return QJsonDocument::fromJson(out.toUtf8()).object();
}

QStringList strictXmlProblems(const QString& path) {
    QStringList problems;
    const QJsonArray found =
        readWorkbook(path, {QStringLiteral("strict")}).value(QLatin1String("strict")).toArray();
    for (const QJsonValue problem : found) problems << problem.toString();
    return problems;
}

bool ExportProgram::templatesUnchanged() const {
    for (auto it = templates_.begin(); it != templates_.end(); ++it)
        if (folder.readFile(it.key()) != it.value()) return false;
    return true;
}

DateTime cyclesStart() {
    return at(2024, 3, 1, 8, 0, 0);
}
// Cycle numbers start at 1: turning point 1 is at 11:20 and turning point 2 at 14:40. Cycle 0
// would give the first line's time.
DateTime cycleTurningPoint(int cycle) {
    return cyclesStart().addMinutes(200 * cycle);
}

// The ordinary values stay below 20 (phase 199 gives 19.9), so the 100 and the 90 stand out as the
// peaks of a cycle. Minute 391 has phase 191 and gives 19.1.
double cycleC(DateTime t) {
    const std::int64_t phase = (t.seconds() - cyclesStart().seconds()) / 60 % 200;
    if (phase == 180) return 100;
    if (phase == 80) return 90;
    return static_cast<double>(phase) / 10;
}

// The minutes in D differ from line to line, so one cell tells which line a row came from. The
// empty K followed by a filled L lets a test tell a missing reading from a column the export does
// not copy.
std::vector<std::optional<double>> cycleValues(DateTime t) {
    const double minutes = static_cast<double>(t.seconds() - cyclesStart().seconds()) / 60;
    return {cycleC(t), minutes, 2.5, 1, 2, 3, 4, 5, std::nullopt, 42};
}

// Ordering by ID makes the first inserted line win when several share a time. A time without a
// line fails the test and gives an empty text, so no value is read past the end of the record set.
QString ExportProgram::lineText(DateTime t) {
    RecordSet line = session->connection().openRecordSet(
        QStringLiteral("Select DatoTid_Tekst from DataLinjer where DatoTid = %1 order by ID")
            .arg(t.seconds()));
    EXPECT_FALSE(line.eof()) << "no line at " << t.seconds();
    return line.eof() ? QString() : line.value(0).toText();
}

// Inserting under a name already present replaces its bytes, so a later call moves the point of
// comparison for templatesUnchanged.
void ExportProgram::keepTemplates() {
    for (const char* name : kTemplateNames)
        templates_.insert(QLatin1String(name), folder.readFile(QLatin1String(name)));
}

// The last line lies (count - 1) steps after first: 21 lines at 30 seconds span 600 seconds.
std::vector<Line> evenLines(DateTime first, int count, int stepSeconds,
                            const std::function<std::vector<std::optional<double>>(DateTime)>& values) {
    std::vector<Line> lines;
    lines.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        // The cast makes the product 64 bits wide before the multiplication, so a long series
        // cannot overflow an int.
        const DateTime t = first.addSeconds(static_cast<std::int64_t>(i) * stepSeconds);
        lines.push_back(Line{t, values(t), QString()});
    }
    return lines;
}

}  // namespace bremlo::test
