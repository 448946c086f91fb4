/*
 * Supplies the workbook tests with input files and with ways to inspect what was saved. A small
 * workbook is assembled as a map from part name to bytes, which a test may alter before it is
 * zipped; reading a zip gives the same kind of map, so parts can be compared byte for byte.
 * Templates and spreadsheet-made files serve as real input, and a Python script reads results
 * independently of the layer under test. The helpers keep no state between calls, so tests stay
 * separate as long as each uses its own folder.
 */
#include "workbook_test_support.h"

#include <zip.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <stdexcept>

namespace wbtest {

// Unpacks every entry into memory under its name. The archive order is lost, because the map sorts
// by name.
Parts readZip(const QString& path) {
    Parts parts;
    int error = 0;
    zip_t* archive = zip_open(path.toLocal8Bit().constData(), ZIP_RDONLY, &error);
    if (!archive) throw std::runtime_error("not a zip: " + path.toStdString());
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    // The entry count is signed while the calls that take an index want an unsigned number, hence
    // the casts.
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat);
        // The size in the entry's record is the unpacked one, so the buffer can be made to measure
        // before reading.
        std::string bytes(static_cast<size_t>(stat.size), '\0');
        zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        // An entry of length zero has nothing to read and stays an empty string in the map.
        if (!bytes.empty()) zip_fread(file, bytes.data(), stat.size);
        zip_fclose(file);
        // The name belongs to the archive, so it is copied into the map key while the archive is
        // still open.
        parts[stat.name] = std::move(bytes);
    }
    // Discarding closes the archive without writing anything, which suits one that was only read.
    zip_discard(archive);
    return parts;
}

void writeZip(const QString& path, const Parts& parts) {
    int error = 0;
    // Truncating makes libzip ignore what an existing file held, so a fixture written twice to one
    // path has no entries left from the first time.
    zip_t* archive = zip_open(path.toLocal8Bit().constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) throw std::runtime_error("cannot create " + path.toStdString());
    for (const auto& [name, bytes] : parts) {
        // The final 0 tells libzip not to free the buffer. It keeps a pointer to the caller's
        // bytes, so parts must stay alive and unchanged until zip_close.
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    }
    // The data is compressed and written here, not in the loop, so this is where a full disk or an
    // unwritable folder shows.
    if (zip_close(archive) != 0) throw std::runtime_error("cannot write " + path.toStdString());
}

std::string readFile(const QString& path) {
    QFile file(path);
    // A file that cannot be opened gives the same empty string as an empty file; a caller that
    // needs to tell them apart must check for itself.
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll().toStdString();
}

void writeFile(const QString& path, const std::string& bytes) {
    QFile file(path);
    // Opening for writing empties an existing file. The data is flushed when the QFile goes out of
    // scope at the end of the function.
    if (!file.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write " + path.toStdString());
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// Runs the reader script once with the path and one argument per query, and returns the JSON
// object it prints. No shell is involved, so spaces in a path or query need no quoting.
QJsonObject readBack(const QString& path, const QStringList& queries) {
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 QStringList{QStringLiteral(BREMLO_WORKBOOK_READER), path} + queries);
    // The wait is limited to two minutes and also returns false when Python could not be started.
    // The exit code means something only after the process has finished, so it is tested second.
    if (!python.waitForFinished(120000) || python.exitCode() != 0)
        throw std::runtime_error("openpyxl could not read " + path.toStdString() + ": " +
                                 python.readAllStandardError().toStdString());
    // Output that is no JSON object gives an empty object, whose lookups yield 0 or an empty
    // string, so a check against such a value cannot tell it from a real answer.
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

QString freshTemplate(const QString& folder, const QString& name) {
    const QString target = QDir(folder).filePath(name);
    // QFile::copy refuses to overwrite, so a copy left from an earlier call must go first. The
    // result is ignored because the file is usually absent.
    QFile::remove(target);
    if (!QFile::copy(QDir(QStringLiteral(BREMLO_TEMPLATE_SET)).filePath(name), target))
        throw std::runtime_error("no template " + name.toStdString());
    // A copy takes over the permissions of its source. Setting owner read and write lets a test
    // save in place even when the template itself is read-only.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return target;
}

QString excelMade(const QString& name) {
    const QString path = QStringLiteral(BREMLO_SHARED_TESTDATA "/excel-made/") + name;
    // An empty path stands for a missing file, and callers use it to skip the test or leave the
    // file out.
    return QFileInfo::exists(path) ? path : QString();
}

namespace {

const char* kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
// This address has two uses: it is the namespace behind the r: prefix, and with a slash and a kind
// added it becomes the type of a relationship.
const char* kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char* kPackageRel = "http://schemas.openxmlformats.org/package/2006/relationships";

std::string xmlHead() {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
}

// The kind "chart" gives a type ending in /relationships/chart. A target is relative to the folder
// of the part that owns the list, or counted from the package root when it starts with a slash;
// the fixture uses both forms. The arguments go in unescaped, so they must not contain XML special
// characters.
std::string rel(const std::string& id, const std::string& kind, const std::string& target) {
    return "<Relationship Id=\"" + id + "\" Type=\"" + kRel + "/" + kind + "\" Target=\"" + target + "\"/>";
}

std::string rels(const std::string& body) {
    return xmlHead() + "<Relationships xmlns=\"" + kPackageRel + "\">" + body + "</Relationships>";
}

// The pieces are joined in the order the chart schema asks for: the title before the plot area,
// and the plot before its axes. An empty title leaves the element out altogether, which gives a
// chart without a title.
std::string chartPart(const std::string& plot, const std::string& title, const std::string& axes) {
    return xmlHead() +
           "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
           "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" xmlns:r=\"" +
           kRel + "\"><c:chart>" + title + "<c:autoTitleDeleted val=\"0\"/><c:plotArea><c:layout/>" + plot +
           axes + "</c:plotArea><c:plotVisOnly val=\"1\"/></c:chart></c:chartSpace>";
}

// The point count is fixed at 2, so points must hold two entries and ref should cover two cells,
// as A2:A3 does.
std::string numRef(const std::string& ref, const std::string& points) {
    return "<c:numRef><c:f>" + ref +
           "</c:f><c:numCache><c:formatCode>General</c:formatCode><c:ptCount val=\"2\"/>" + points +
           "</c:numCache></c:numRef>";
}

// The scaling argument is the inner XML of c:scaling. The two axes of a chart must name each
// other: one made with id 10 and cross 20 needs a partner with id 20 and cross 10.
std::string axis(const char* kind, int id, int cross, const std::string& scaling) {
    return std::string("<c:") + kind + "><c:axId val=\"" + std::to_string(id) + "\"/><c:scaling>" + scaling +
           "</c:scaling><c:delete val=\"0\"/><c:axPos val=\"b\"/><c:crossAx val=\"" + std::to_string(cross) +
           "\"/></c:" + kind + ">";
}

}  // namespace

// Each call builds a new map and returns it by value, so a test can erase or rewrite parts without
// affecting others.
Parts fixtureParts() {
    Parts p;
    const std::string ct = "application/vnd.openxmlformats-officedocument.";
    // Part names in the content type list start with a slash, while the map keys and zip entries
    // do not, so the slash is added here.
    auto override = [&](const std::string& part, const std::string& type) {
        return "<Override PartName=\"/" + part + "\" ContentType=\"" + ct + type + "\"/>";
    };
    p["[Content_Types].xml"] =
        xmlHead() + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">" +
        "<Default Extension=\"rels\" "
        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>" +
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>" +
        override("xl/workbook.xml", "spreadsheetml.sheet.main+xml") +
        override("xl/worksheets/sheet1.xml", "spreadsheetml.worksheet+xml") +
        override("xl/worksheets/sheet2.xml", "spreadsheetml.worksheet+xml") +
        override("xl/chartsheets/sheet1.xml", "spreadsheetml.chartsheet+xml") +
        override("xl/drawings/drawing2.xml", "drawing+xml") +
        override("xl/styles.xml", "spreadsheetml.styles+xml") +
        override("xl/sharedStrings.xml", "spreadsheetml.sharedStrings+xml") +
        override("xl/calcChain.xml", "spreadsheetml.calcChain+xml") +
        override("xl/drawings/drawing1.xml", "drawing+xml") +
        override("xl/charts/chart1.xml", "drawingml.chart+xml") +
        override("xl/charts/chart2.xml", "drawingml.chart+xml") + "</Types>";
    p["_rels/.rels"] = rels(rel("rId1", "officeDocument", "xl/workbook.xml"));
    // The sheets are listed as Ark1, Graf, Ark2. Worksheet 1 therefore goes through rId2 to
    // sheet2.xml, and worksheet 2 passes over Graf and goes through rId1 to sheet1.xml.
    p["xl/workbook.xml"] = xmlHead() + "<workbook xmlns=\"" + kMain + "\" xmlns:r=\"" + kRel +
                           "\"><sheets><sheet name=\"Ark1\" sheetId=\"3\" r:id=\"rId2\"/>"
                           "<sheet name=\"Graf\" sheetId=\"4\" r:id=\"rId6\"/><sheet name=\"Ark2\" "
                           "sheetId=\"1\" r:id=\"rId1\"/></sheets><calcPr calcId=\"191029\"/></workbook>";
    // Ark1 lives in sheet2.xml and Ark2 in sheet1.xml: position counts, not part names or ids.
    p["xl/_rels/workbook.xml.rels"] =
        rels(rel("rId1", "worksheet", "worksheets/sheet1.xml") +
             rel("rId2", "worksheet", "/xl/worksheets/sheet2.xml") + rel("rId3", "styles", "styles.xml") +
             rel("rId4", "sharedStrings", "sharedStrings.xml") + rel("rId5", "calcChain", "calcChain.xml") +
             rel("rId6", "chartsheet", "chartsheets/sheet1.xml"));
    // A chart sheet between the two worksheets: it does not count as a worksheet position.
    p["xl/chartsheets/sheet1.xml"] =
        xmlHead() + "<chartsheet xmlns=\"" + kMain + "\" xmlns:r=\"" + kRel +
        "\"><sheetViews><sheetView workbookViewId=\"0\"/></sheetViews><drawing r:id=\"rId1\"/>"
        "</chartsheet>";
    p["xl/chartsheets/_rels/sheet1.xml.rels"] = rels(rel("rId1", "drawing", "../drawings/drawing2.xml"));
    // The chart sheet's drawing holds no frames, so it adds no chart that could disturb the
    // numbering.
    p["xl/drawings/drawing2.xml"] =
        xmlHead() +
        "<xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\"/>";
    // There are two cell formats: index 0 is plain and index 1 has number format 2, which shows
    // two decimals. B1 of Ark1 uses index 1.
    p["xl/styles.xml"] =
        xmlHead() + "<styleSheet xmlns=\"" + kMain +
        "\"><fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
        "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill "
        "patternType=\"gray125\"/></fill></fills><borders count=\"1\"><border/></borders>"
        "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"
        "</cellStyleXfs><cellXfs count=\"2\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" "
        "borderId=\"0\" xfId=\"0\"/><xf numFmtId=\"2\" fontId=\"0\" fillId=\"0\" borderId=\"0\" "
        "xfId=\"0\" applyNumberFormat=\"1\"/></cellXfs></styleSheet>";
    // The single entry has index 0, which is the value stored in A1 of Ark1, a cell of type s.
    p["xl/sharedStrings.xml"] =
        xmlHead() + "<sst xmlns=\"" + kMain + "\" count=\"1\" uniqueCount=\"1\"><si><t>Tid</t></si></sst>";
    // C2 holds the text of a shared formula for C2:C3, and C3 has only its group number. The
    // formula of C3 is A2+1 moved down one row, so A3+1, or 2 + 1 = 3. Clearing or overwriting C2
    // would take away the text C3 depends on.
    p["xl/worksheets/sheet2.xml"] =
        xmlHead() + "<worksheet xmlns=\"" + kMain + "\" xmlns:r=\"" + kRel +
        "\"><dimension ref=\"A1:C3\"/><sheetData>"
        "<row r=\"1\" spans=\"1:2\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" s=\"1\"><v>7</v></c></row>"
        "<row r=\"2\" spans=\"1:3\"><c r=\"A2\"><v>1.5</v></c><c r=\"B2\"><f>A2*2</f><v>3</v></c>"
        "<c r=\"C2\"><f t=\"shared\" ref=\"C2:C3\" si=\"0\">A2+1</f><v>2.5</v></c></row>"
        "<row r=\"3\" spans=\"1:3\"><c r=\"A3\"><v>2</v></c><c r=\"C3\"><f t=\"shared\" "
        "si=\"0\"/><v>3</v></c></row>"
        "</sheetData><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
        "footer=\"0.3\"/></worksheet>";
    // The 3 is the sheetId of Ark1, not its position. C2 and C3 have no i and take it from B2, so
    // removing the first entry affects those after it.
    p["xl/calcChain.xml"] = xmlHead() + "<calcChain xmlns=\"" + kMain +
                            "\"><c r=\"B2\" i=\"3\"/><c r=\"C2\"/><c r=\"C3\"/></calcChain>";
    p["xl/worksheets/sheet1.xml"] =
        xmlHead() + "<worksheet xmlns=\"" + kMain + "\" xmlns:r=\"" + kRel +
        "\"><dimension ref=\"A1\"/><sheetData/><drawing r:id=\"rId1\"/></worksheet>";
    p["xl/worksheets/_rels/sheet1.xml.rels"] = rels(rel("rId1", "drawing", "../drawings/drawing1.xml"));
    // The frames differ in the relationship id alone; position, size and shape id are the same.
    // Nothing but their order in the drawing can decide which chart is number 1.
    auto frame = [](const std::string& id) {
        return "<xdr:twoCellAnchor><xdr:from><xdr:col>0</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>0</"
               "xdr:row>"
               "<xdr:rowOff>0</xdr:rowOff></xdr:from><xdr:to><xdr:col>8</xdr:col><xdr:colOff>0</xdr:colOff>"
               "<xdr:row>15</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:to><xdr:graphicFrame macro=\"\">"
               "<xdr:nvGraphicFramePr><xdr:cNvPr id=\"2\" name=\"Diagram\"/><xdr:cNvGraphicFramePr/>"
               "</xdr:nvGraphicFramePr><xdr:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"0\" "
               "cy=\"0\"/></xdr:xfrm>"
               "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/chart\">"
               "<c:chart xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" r:id=\"" +
               id +
               "\"/></a:graphicData></a:graphic></xdr:graphicFrame><xdr:clientData/></xdr:twoCellAnchor>";
    };
    // The first frame names rId2: document order counts, not relationship ids.
    p["xl/drawings/drawing1.xml"] =
        xmlHead() +
        "<xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\" "
        "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" xmlns:r=\"" +
        kRel + "\">" + frame("rId2") + frame("rId1") + "</xdr:wsDr>";
    // Together with the frame order this makes chart 1 the line chart in chart2.xml and chart 2
    // the scatter chart in chart1.xml.
    p["xl/drawings/_rels/drawing1.xml.rels"] =
        rels(rel("rId1", "chart", "../charts/chart1.xml") + rel("rId2", "chart", "../charts/chart2.xml"));
    const std::string points = "<c:pt idx=\"0\"><c:v>1.5</c:v></c:pt><c:pt idx=\"1\"><c:v>2</c:v></c:pt>";
    // The plot names axis 10 first, but the value axis 20 comes first in the list of axes. Code
    // that took the first axis element would set the minimum on the wrong one.
    p["xl/charts/chart2.xml"] = chartPart(
        "<c:lineChart><c:grouping val=\"standard\"/><c:ser><c:idx val=\"0\"/><c:order val=\"0\"/><c:cat>" +
            numRef("Ark1!$A$2:$A$3", points) + "</c:cat><c:val>" + numRef("Ark1!$C$2:$C$3", points) +
            "</c:val></c:ser><c:axId val=\"10\"/><c:axId val=\"20\"/></c:lineChart>",
        "<c:title><c:tx><c:rich><a:bodyPr/><a:lstStyle/><a:p><a:pPr><a:defRPr sz=\"1400\"/></a:pPr><a:r>"
        "<a:rPr lang=\"nb-NO\" b=\"1\"/><a:t>Linje</a:t></a:r></a:p></c:rich></c:tx><c:overlay "
        "val=\"0\"/></c:title>",
        axis("valAx", 20, 10, "<c:orientation val=\"minMax\"/>") +
            axis("catAx", 10, 20, "<c:orientation val=\"minMax\"/>"));
    // Both axes of a scatter chart are value axes, so the element name cannot tell X from Y. The
    // first id in the plot, 30, is the X axis, although it is listed second. One reference quotes
    // the sheet name and the other does not; both mean Ark1.
    p["xl/charts/chart1.xml"] = chartPart(
        "<c:scatterChart><c:scatterStyle val=\"lineMarker\"/><c:ser><c:idx val=\"0\"/><c:order "
        "val=\"0\"/><c:xVal>" +
            numRef("'Ark1'!$A$2:$A$3", points) + "</c:xVal><c:yVal>" + numRef("Ark1!$C$2:$C$3", points) +
            "</c:yVal></c:ser><c:axId val=\"30\"/><c:axId val=\"40\"/></c:scatterChart>",
        "",
        axis("valAx", 40, 30, "<c:orientation val=\"minMax\"/>") +
            axis("valAx", 30, 40, "<c:orientation val=\"minMax\"/><c:max val=\"10\"/>"));
    return p;
}

// Returning the path lets a test pass the call straight to Workbook::open. The same folder and
// name replace the earlier file.
QString writeFixture(const QString& folder, const Parts& parts, const QString& name) {
    const QString path = QDir(folder).filePath(name);
    writeZip(path, parts);
    return path;
}

}  // namespace wbtest
