/*
 * Opens a workbook package, hands out its worksheets and charts on demand and puts the edits back
 * when it is saved. Workbook and Worksheet are thin fronts: WorkbookData owns the package, the
 * workbook document, the styles and the loaded sheets and charts, and each Worksheet edits the
 * model in its SheetData. Edits wait there until preparePackage calls writeChangesIntoPackage,
 * which turns them into part texts; after that the package is written. Sheet and chart data point
 * back to their WorkbookData, so references handed out must not be used after the workbook is
 * gone.
 */
#include "export/workbook/workbook.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

#include "export/workbook/calc_chain.h"
#include "export/workbook/chart_caches.h"
#include "export/workbook/content_types.h"
#include "export/workbook/document_properties.h"
#include "export/workbook/part_names.h"
#include "export/workbook/print_area.h"
#include "export/workbook/relationships.h"
#include "export/workbook/workbook_data.h"
#include "export/workbook/workbook_errors.h"
#include "export/workbook/xml.h"

namespace bremlo::xlsx {

using detail::ChartData;
using detail::SheetData;
using detail::WorkbookData;

namespace {

QString q(const std::string& text) {
    return QString::fromStdString(text);
}

void parsePart(const Package& package, const std::string& part, pugi::xml_document& doc) {
    const std::string problem = xml::parse(doc, package.read(part));
    if (!problem.empty()) throw errors::malformedXml(package.path(), q(part), q(problem));
}

// Rows and columns count from 1. The check has to come before the model is touched, since a cell
// stores its column in 16 bits and a larger number would be cut off.
void checkCell(int row, int column) {
    if (row < 1 || row > kMaxRows || column < 1 || column > kMaxColumns)
        throw errors::cellOutOfRange(row, column);
}

bool isHexDigit(QChar c) {
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

// "_xHHHH_" at text[i]: the shape spreadsheet programs read as the character HHHH.
bool looksLikeEscape(const QString& text, qsizetype i) {
    // The length is tested first, so the later at() calls stay inside the text; the shape is seven
    // characters long.
    if (i + 7 > text.size() || text.at(i) != QLatin1Char('_') || text.at(i + 1) != QLatin1Char('x') ||
        text.at(i + 6) != QLatin1Char('_'))
        return false;
    for (qsizetype k = i + 2; k < i + 6; ++k) {
        if (!isHexDigit(text.at(k))) return false;
    }
    return true;
}

QString escapeOf(char16_t u) {
    // The character 0x0B becomes _x000B_: hexadecimal, upper case, filled up to four digits.
    return QStringLiteral("_x%1_").arg(QString::number(u, 16).toUpper().rightJustified(4, QLatin1Char('0')));
}

// Text as the package may hold it: characters XML cannot carry are written as _xHHHH_, as spreadsheet
// programs read them, and the underscore of a text that already has that shape as _x005F_, so that it
// reads back as typed. A lone surrogate, which no program can read back, becomes U+FFFD.
std::string cellText(const QString& text) {
    QString clean;
    clean.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        // A carriage return is escaped as well, because an XML parser turns a bare one into a line
        // feed. Tab and line feed pass through.
        if ((u < 0x20 && u != '\t' && u != '\n') || u == 0xFFFE || u == 0xFFFF) {
            clean += escapeOf(u);
        } else if (looksLikeEscape(text, i)) {
            // Just the underscore is replaced and the rest follows unchanged: a typed _x0041_ is
            // stored as _x005F_x0041_ and is read back as _x0041_, not as A.
            clean += escapeOf(u'_');
        } else if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            clean += c;
            // Both halves of a pair are taken in one step; otherwise the low half would come up
            // next and be replaced as a lone surrogate.
            clean += text.at(++i);
        } else if (c.isSurrogate()) {
            clean += QChar(QChar::ReplacementCharacter);
        } else {
            clean += c;
        }
    }
    return clean.toStdString();
}

// The target is written as given, so it must be an absolute name or one relative to the folder of
// sourcePart. The .rels part is created when the part has none yet.
void addRelationship(Package& package, const std::string& sourcePart, const std::string& type,
                     const std::string& target) {
    const std::string relsPart = relsPartOf(sourcePart);
    pugi::xml_document doc;
    if (package.has(relsPart)) {
        parsePart(package, relsPart, doc);
    } else {
        xml::parse(doc,
                   "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"/>");
    }
    pugi::xml_node root = doc.document_element();
    auto taken = [&root](const std::string& id) {
        for (pugi::xml_node n = root.first_child(); n; n = n.next_sibling()) {
            if (id == n.attribute("Id").value()) return true;
        }
        return false;
    };
    // Takes the lowest free number: with rId1 and rId3 present the new one is rId2.
    int free = 1;
    while (taken("rId" + std::to_string(free))) ++free;
    // The new element takes the root's prefix so that it lands in the same namespace as its
    // siblings.
    pugi::xml_node rel = root.append_child((std::string(xml::prefixOf(root)) + "Relationship").c_str());
    rel.append_attribute("Id") = ("rId" + std::to_string(free)).c_str();
    rel.append_attribute("Type") = type.c_str();
    rel.append_attribute("Target") = target.c_str();
    package.replace(relsPart, xml::serialize(doc));
}

}  // namespace

// ---- Workbook ----

Workbook::Workbook(std::unique_ptr<WorkbookData> data) : d_(std::move(data)) {}
// Moving passes on the pointer while WorkbookData stays where it is, so the back pointers in its
// sheets and charts remain valid. These members are defaulted here because destroying through
// unique_ptr needs the complete type.
Workbook::Workbook(Workbook&&) noexcept = default;
Workbook& Workbook::operator=(Workbook&&) noexcept = default;
Workbook::~Workbook() = default;

// Reads the workbook part and the relationships and checks that each worksheet part exists; the
// sheets themselves are parsed on first use. A problem throws before a Workbook exists.
Workbook Workbook::open(const QString& path) {
    auto data = std::make_unique<WorkbookData>(Package::open(path));
    Package& package = data->package;
    if (!package.has(kContentTypesPart))
        throw errors::partMissing(path, QString::fromLatin1(kContentTypesPart));

    const std::vector<Relationship> rootRels = readRelationships(package, "");
    const Relationship* office = findByKind(rootRels, "officeDocument");
    // A package without that relationship is tried at the customary place.
    data->workbookPart = office ? office->target : std::string("xl/workbook.xml");
    if (!package.has(data->workbookPart)) throw errors::partMissing(path, q(data->workbookPart));
    parsePart(package, data->workbookPart, data->workbookDoc);

    const std::vector<Relationship> rels = readRelationships(package, data->workbookPart);
    if (const Relationship* styles = findByKind(rels, "styles")) data->stylesPart = styles->target;
    pugi::xml_node sheets = xml::child(data->workbookDoc.document_element(), "sheets");
    int index = -1;
    for (pugi::xml_node n = sheets.first_child(); n; n = n.next_sibling()) {
        if (xml::localName(n) != "sheet") continue;
        // Counted before chart sheets are skipped, because localSheetId counts them too. With a
        // worksheet, a chart sheet and a worksheet, the worksheets get the indexes 0 and 2 but the
        // positions 1 and 2.
        ++index;
        const Relationship* rel = findById(rels, xml::attribute(n, "id").value());
        if (!rel) {
            throw errors::damaged(path,
                                  QCoreApplication::translate("Bremlo", "arket «%1» peker ikke på noen del.")
                                      .arg(QString::fromUtf8(n.attribute("name").value())));
        }
        if (!isKind(*rel, "worksheet")) continue;  // chart sheets and the like are not counted
        if (!package.has(rel->target)) throw errors::partMissing(path, q(rel->target));
        data->sheets.push_back(
            {n.attribute("name").value(), n.attribute("sheetId").as_uint(0), rel->target, index});
    }
    // One empty slot per worksheet, filled by WorkbookData::worksheet.
    data->loaded.resize(data->sheets.size());
    return Workbook(std::move(data));
}

Worksheet& Workbook::worksheet(int position) {
    return d_->worksheet(position);
}

QString Workbook::path() const {
    return d_->package.path();
}

// Brings the package up to date with all edits and then fits its main content type to the file
// name. With release set, the sheets and charts are freed on the way, so the workbook cannot be
// used afterwards. A name ending in neither .xlsm nor .xlsx leaves the type alone.
void Workbook::preparePackage(const QString& path, bool release) {
    d_->writeChangesIntoPackage(path != d_->package.path(), release);
    // The spreadsheet program refuses a package whose main type is not the one its name promises.
    const bool macroName = path.endsWith(QLatin1String(".xlsm"), Qt::CaseInsensitive);
    const bool plainName = path.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive);
    const auto isOfType = [this](const char* type) {
        const auto parts = partsOfType(d_->package, type);
        return std::find(parts.begin(), parts.end(), d_->workbookPart) != parts.end();
    };
    if (macroName && isOfType(kPlainWorkbookType)) {
        setOverride(d_->package, d_->workbookPart, kMacroWorkbookType);
    } else if (plainName && isOfType(kMacroWorkbookType) &&
               !findByKind(readRelationships(d_->package, d_->workbookPart), "vbaProject")) {
        setOverride(d_->package, d_->workbookPart, kPlainWorkbookType);
    }
}

// Applies the edits to the package as a save would, but leaves its path alone, so a later save()
// still goes to the old file.
QByteArray Workbook::packageBytes(const QString& path) {
    preparePackage(path);
    return d_->package.write();
}

void Workbook::saveAs(const QString& path) {
    preparePackage(path);
    d_->package.writeTo(path);
    // Set after the write, so when writing throws, the workbook still belongs to its former file.
    d_->package.setPath(path);
}

// However this ends, d_ is null afterwards: no other method may be called on the workbook, and its
// Worksheet and Chart references are dead. In return, the models and the finished file need not be
// in memory together.
void Workbook::saveAsAndClose(const QString& path) {
    try {
        preparePackage(path, true);
    } catch (...) {
        d_.reset();  // some of its sheets and charts are gone already
        throw;
    }
    // Only the package's parts are needed from here: the sheets, charts and styles go before it is written.
    const Package package = std::move(d_->package);
    // The package has been moved out, so this frees the rest without losing what is about to be
    // written.
    d_.reset();
    package.writeTo(path);
}

void Workbook::save() {
    saveAs(d_->package.path());
}

// ---- WorkbookData ----

Worksheet& WorkbookData::worksheet(int position) {
    if (position < 1 || position > static_cast<int>(sheets.size()))
        throw errors::sheetMissing(package.path(), position);
    // Positions count from 1, slots from 0. The slot is filled last, so a sheet that fails to load
    // leaves it empty and the next call tries again. Later calls return the same object with its
    // edits.
    std::unique_ptr<Worksheet>& slot = loaded[static_cast<size_t>(position - 1)];
    if (!slot) {
        auto data = std::make_unique<SheetData>();
        data->book = this;
        data->position = position;
        data->entry = sheets[static_cast<size_t>(position - 1)];
        const std::string problem = data->model.load(package.read(data->entry.part));
        if (!problem.empty()) throw errors::malformedXml(package.path(), q(data->entry.part), q(problem));
        slot.reset(new Worksheet(std::move(data)));
    }
    return *slot;
}

Chart& WorkbookData::chart(SheetData& sheet, int index) {
    // The list of chart parts is looked up once per sheet. A sheet without a drawing stores an
    // empty list, so it is not searched again either.
    if (!sheet.chartParts) {
        std::vector<std::string> parts;
        const std::vector<Relationship> rels = readRelationships(package, sheet.entry.part);
        if (const Relationship* drawing = findByKind(rels, "drawing")) {
            if (!package.has(drawing->target)) throw errors::partMissing(package.path(), q(drawing->target));
            pugi::xml_document doc;
            parsePart(package, drawing->target, doc);
            const std::vector<Relationship> drawingRels = readRelationships(package, drawing->target);
            // Chart frames in document order; the fallback copy of alternate content is not a second frame.
            struct Walker : pugi::xml_tree_walker {
                std::vector<std::string> ids;
                bool for_each(pugi::xml_node& node) override {
                    if (node.type() != pugi::node_element) return true;
                    // The parent is checked so that just the reference inside a drawing frame
                    // counts, not some other element that is also called chart.
                    if (xml::localName(node) == "chart" && xml::localName(node.parent()) == "graphicData") {
                        for (pugi::xml_node up = node.parent(); up; up = up.parent()) {
                            if (xml::localName(up) == "Fallback") return true;
                        }
                        ids.emplace_back(xml::attribute(node, "id").value());
                    }
                    return true;
                }
            } walker;
            doc.traverse(walker);
            for (const std::string& id : walker.ids) {
                const Relationship* rel = findById(drawingRels, id);
                if (!rel)
                    throw errors::damaged(
                        package.path(),
                        QCoreApplication::translate("Bremlo", "et diagram i %1 peker ikke på noen del.")
                            .arg(q(drawing->target)));
                parts.push_back(rel->target);
            }
        }
        // Stored after every id was resolved; an error on the way leaves it unset instead of half
        // filled.
        sheet.chartParts = std::move(parts);
    }
    if (index < 1 || index > static_cast<int>(sheet.chartParts->size()))
        throw errors::chartMissing(package.path(), sheet.position, index);
    // Charts are kept by part name, so two frames that show the same part share one Chart and its
    // edits.
    const std::string& part = (*sheet.chartParts)[static_cast<size_t>(index - 1)];
    // Only a chart that loaded enters the map: the save walks every entry in it.
    if (const auto known = charts.find(part); known != charts.end()) return *known->second;
    if (!package.has(part)) throw errors::partMissing(package.path(), q(part));
    auto data = std::make_unique<ChartData>();
    data->book = this;
    data->part = part;
    parsePart(package, part, data->doc);
    // Checked before the map gets an entry, so a part of another kind leaves no trace there.
    if (xml::localName(data->doc.document_element()) != "chartSpace" ||
        !xml::child(data->doc.document_element(), "chart"))
        throw errors::damaged(
            package.path(),
            QCoreApplication::translate("Bremlo", "delen %1 er ikke et diagram.").arg(q(part)));
    std::unique_ptr<Chart>& slot = charts[part];
    slot.reset(new Chart(std::move(data)));
    return *slot;
}

// The styles are parsed at the first date that needs a format; a workbook that gets no dates keeps
// its styles part untouched. For a package without one, writeChangesIntoPackage later adds the new
// part.
Styles& WorkbookData::stylesForWriting() {
    if (!styles) {
        styles = std::make_unique<Styles>();
        if (!stylesPart.empty() && package.has(stylesPart)) {
            const std::string problem = styles->load(package.read(stylesPart));
            if (!problem.empty()) throw errors::malformedXml(package.path(), q(stylesPart), q(problem));
        } else {
            styles->loadEmpty();
        }
    }
    return *styles;
}

// Turns the edits into part texts, in an order that matters: sheets first, because they yield the
// changed ranges and lost formulas that the workbook settings, calculation chain and chart caches
// depend on, and charts last, once their stale caches are gone. Without release it can run again
// at the next save, as the models keep their content.
void WorkbookData::writeChangesIntoPackage(bool newFile, bool release) {
    RemovedFormulas removed;
    std::vector<ChangedCells> changed;
    int droppedSharedStrings = 0;
    for (const auto& sheet : loaded) {
        if (!sheet) continue;
        SheetData& data = dataOf(*sheet);
        droppedSharedStrings += data.model.droppedSharedStrings();
        if (!data.model.modified()) continue;
        package.replace(data.entry.part, [&data](const PartSink& sink) { data.model.serialize(sink); });
        // Holds a pointer into the sheet's model, so the sheets must stay alive until the chart
        // caches have been checked.
        changed.push_back({data.entry.name, &data.model.changedColumns()});
        if (!data.model.removedFormulas().empty()) {
            // Grouped by sheetId, the number by which the calculation chain names a sheet, and not
            // by its position.
            auto& list = removed[data.entry.sheetId];
            list.insert(list.end(), data.model.removedFormulas().begin(), data.model.removedFormulas().end());
        }
    }

    if (styles && styles->changed()) {
        if (stylesPart.empty() || !package.has(stylesPart)) {
            stylesPart = "xl/styles.xml";
            // A new part needs both a relationship from the workbook and a content type, or
            // programs would not find it. The target styles.xml read from xl/workbook.xml gives
            // xl/styles.xml.
            addRelationship(package, workbookPart,
                            "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles",
                            "styles.xml");
            setOverride(package, stylesPart,
                        "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml");
        }
        package.replace(stylesPart, styles->serialize());
    }

    if (!changed.empty()) {
        // The formulas of the workbook show values for the new data once it is opened.
        pugi::xml_node root = workbookDoc.document_element();
        pugi::xml_node calcPr = xml::child(root, "calcPr");
        if (!calcPr) {
            pugi::xml_node after;
            // In schema order, so the last one found is the element calcPr has to follow.
            for (const char* name : {"sheets", "functionGroups", "externalReferences", "definedNames"}) {
                if (pugi::xml_node n = xml::child(root, name)) after = n;
            }
            const std::string name = std::string(xml::prefixOf(root)) + "calcPr";
            calcPr = after ? root.insert_child_after(name.c_str(), after) : root.append_child(name.c_str());
        }
        if (!calcPr.attribute("fullCalcOnLoad")) calcPr.append_attribute("fullCalcOnLoad");
        calcPr.attribute("fullCalcOnLoad") = "1";
        workbookDirty = true;
    }
    // The flag is also set by print areas and titles, which change this part without changing a
    // cell.
    if (workbookDirty) package.replace(workbookPart, xml::serialize(workbookDoc));
    // The models count from the time they were loaded, so just the difference since the last save
    // is passed on: 5 dropped before the first save and 7 in total by the second gives 5, then 2.
    lowerSharedStringCount(package, workbookPart, droppedSharedStrings - sharedStringsAccounted);
    sharedStringsAccounted = droppedSharedStrings;
    stampDocumentProperties(package, newFile);

    if (!removed.empty()) {
        // The chain is found by its relationship, or by its content type where a writer left that out.
        const std::vector<Relationship> rels = readRelationships(package, workbookPart);
        const Relationship* chain = findByKind(rels, "calcChain");
        std::string part = chain ? chain->target : std::string();
        if (part.empty()) {
            const auto typed = partsOfType(package, kCalcChainContentType);
            if (!typed.empty()) part = typed.front();
        }
        if (!part.empty() && package.has(part)) {
            const auto mended = mendCalcChain(package.read(part), removed);
            // Without a mended chain the part goes, together with its relationship and content
            // type, so that nothing refers to a missing part. The chain is optional, and programs
            // build a new one.
            if (mended) {
                package.replace(part, *mended);
            } else {
                package.remove(part);
                // chain is null when the part was found by its content type; then there is no
                // relationship to drop.
                if (chain) removeRelationship(package, workbookPart, chain->id);
                removeOverride(package, part);
            }
        }
    }

    if (!changed.empty()) {
        // Goes through all chart parts of the package, since a chart nobody asked for may also
        // show changed cells.
        for (const std::string& part : partsOfType(package, kChartContentType)) {
            if (!package.has(part)) continue;
            const auto known = charts.find(part);
            if (known != charts.end()) {
                // A loaded chart is mended in its own document and marked, then written in the
                // loop at the end. Working on the package's text instead would miss the edits made
                // since loading.
                ChartData& data = dataOf(*known->second);
                if (dropStaleCaches(data.doc, changed, data.filledRefs)) data.dirty = true;
                continue;
            }
            pugi::xml_document doc;
            if (!xml::parse(doc, package.read(part)).empty()) continue;  // not ours to mend
            if (dropStaleCaches(doc, changed)) package.replace(part, xml::serialize(doc));
        }
    }
    if (release) {
        // The earliest point for this: changed points into the sheets' models up to here.
        for (std::unique_ptr<Worksheet>& sheet : loaded) sheet.reset();
    }
    for (auto& [part, chart] : charts) {
        ChartData& data = dataOf(*chart);
        if (data.dirty) package.replace(part, detail::serializeChart(data));
        // Each chart is freed as soon as its text is in the package, which keeps the peak of
        // memory low. The map keeps null entries, so the whole WorkbookData must be dropped
        // afterwards, as saveAsAndClose does.
        if (release) chart.reset();
    }
}

// ---- Worksheet ----

Worksheet::Worksheet(std::unique_ptr<SheetData> data) : d_(std::move(data)) {}
Worksheet::~Worksheet() = default;

void Worksheet::setText(int row, int column, const QString& text) {
    checkCell(row, column);
    // The cell's present format is passed along, so a value written into a template looks as the
    // template intends.
    d_->model.setText(row, column, cellText(text), d_->model.styleAt(row, column));
}

void Worksheet::setNumber(int row, int column, double value) {
    checkCell(row, column);
    const std::uint32_t style = d_->model.styleAt(row, column);
    if (std::isfinite(value)) {
        d_->model.setNumber(row, column, value, style);
    } else {
        // A cell's number cannot be infinite or NaN, so the cell shows the error a failed
        // calculation would give.
        d_->model.setError(row, column, "#NUM!", style);
    }
}

// The value counts days, with the time as the fraction: 45000.5 is noon of day 45000.
void Worksheet::setDateTime(int row, int column, double serialDays) {
    checkCell(row, column);
    if (!std::isfinite(serialDays)) {
        // Passed on to become an error cell; the styles are not loaded for it.
        setNumber(row, column, serialDays);
        return;
    }
    // The date format is derived from the cell's own, so its other formatting carries over, and a
    // cell that already shows a date keeps its format.
    const std::uint32_t style = d_->book->stylesForWriting().dateTimeStyle(d_->model.styleAt(row, column));
    d_->model.setNumber(row, column, serialDays, style);
}

void Worksheet::clear(int row, int column) {
    checkCell(row, column);
    d_->model.clear(row, column);
}

// The corners may come in any order: row 9, column 15 and row 1, column 1 give $A$1:$O$9.
void Worksheet::setPrintArea(int firstRow, int firstColumn, int lastRow, int lastColumn) {
    checkCell(firstRow, firstColumn);
    checkCell(lastRow, lastColumn);
    // The namespace is needed, because inside the class the plain name means this member and not
    // the free function.
    xlsx::setPrintArea(d_->book->workbookDoc, d_->entry.index, d_->entry.name,
                       CellRange{{std::min(firstRow, lastRow), std::min(firstColumn, lastColumn)},
                                 {std::max(firstRow, lastRow), std::max(firstColumn, lastColumn)}});
    // Without the flag the new name would stay in memory, as a save rewrites the workbook part
    // just when it is marked or cells changed.
    d_->book->workbookDirty = true;
}

void Worksheet::setPrintTitles(int rows, int columns) {
    xlsx::setPrintTitles(d_->book->workbookDoc, d_->entry.index, d_->entry.name, rows, columns);
    d_->book->workbookDirty = true;
}

void Worksheet::fitToPageWidth() {
    // Asking for the element marks the model as modified, so the sheet is written at the next save
    // even when no cell was touched.
    xlsx::fitToPageWidth(d_->model.worksheetElement());
}

Chart& Worksheet::chart(int index) {
    return d_->book->chart(*d_, index);
}

}  // namespace bremlo::xlsx
