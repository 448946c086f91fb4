// The chart operations: the minimum of the primary category axis and the chart title.

#include <QStringList>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "export/workbook/chart_caches.h"
#include "export/workbook/number_text.h"
#include "export/workbook/print_area.h"
#include "export/workbook/workbook_data.h"
#include "export/workbook/workbook_errors.h"
#include "export/workbook/xml.h"

namespace bremlo::xlsx {

using detail::ChartData;

namespace {

constexpr const char* kDrawingNamespace = "http://schemas.openxmlformats.org/drawingml/2006/main";

// Gives `local` the namespace prefix of `like`, colon included, so that a new element lands in its
// neighbour's namespace whatever prefix the part uses: beside `c:catAx`, "scaling" becomes
// "c:scaling".
std::string with(pugi::xml_node like, const char* local) {
    return std::string(xml::prefixOf(like)) + local;
}

// The primary category axis: the axis named by the first axis id of the first plot.
pugi::xml_node categoryAxis(const pugi::xml_document& doc) {
    // A missing element gives a null pugixml handle, and looking further from a null handle gives
    // null again. A part without a plot area thus ends in the empty result below, without a check
    // at each step.
    pugi::xml_node plotArea = xml::child(xml::child(doc.document_element(), "chart"), "plotArea");
    pugi::xml_node plot;
    for (pugi::xml_node n = plotArea.first_child(); n && !plot; n = n.next_sibling()) {
        const std::string_view name = xml::localName(n);
        // Plots are known by the ending of their name, as in "lineChart" or "scatterChart". The
        // loop stops at the first, which makes that plot the primary one.
        if (n.type() == pugi::node_element && name.size() > 5 && name.substr(name.size() - 5) == "Chart")
            plot = n;
    }
    const std::string id = xml::child(plot, "axId").attribute("val").value();
    if (id.empty()) return {};
    // The id decides, not the element's name: both axes of a scatter chart are valAx, so the name
    // alone could not tell x from y.
    for (pugi::xml_node n = plotArea.first_child(); n; n = n.next_sibling()) {
        const std::string_view name = xml::localName(n);
        if ((name == "catAx" || name == "valAx" || name == "dateAx" || name == "serAx") &&
            id == xml::child(n, "axId").attribute("val").value())
            return n;
    }
    return {};
}

// Reads the direct children in order, so text and line breaks keep their places; property elements
// add nothing.
QString paragraphText(pugi::xml_node paragraph) {
    QString text;
    for (pugi::xml_node n = paragraph.first_child(); n; n = n.next_sibling()) {
        const std::string_view name = xml::localName(n);
        if (name == "r" || name == "fld") text += QString::fromUtf8(xml::child(n, "t").text().get());
        if (name == "br") text += QLatin1Char('\n');
    }
    return text;
}

// Reads the first point of the stored copy and does not evaluate the formula. Without a cache the
// result is empty.
QString cachedText(pugi::xml_node strRef) {
    return QString::fromUtf8(xml::child(xml::child(xml::child(strRef, "strCache"), "pt"), "v").text().get());
}

// An automatic title shows the name of the only series.
QString automaticTitle(pugi::xml_node chart) {
    // A series without a name still adds an empty entry, so the size counts series rather than
    // names: one named and one nameless series give no automatic title.
    QStringList names;
    pugi::xml_node plotArea = xml::child(chart, "plotArea");
    for (pugi::xml_node plot = plotArea.first_child(); plot; plot = plot.next_sibling()) {
        for (pugi::xml_node ser = plot.first_child(); ser; ser = ser.next_sibling()) {
            if (xml::localName(ser) != "ser") continue;
            pugi::xml_node tx = xml::child(ser, "tx");
            if (pugi::xml_node ref = xml::child(tx, "strRef")) {
                names << cachedText(ref);
            } else {
                names << QString::fromUtf8(xml::child(tx, "v").text().get());
            }
        }
    }
    return names.size() == 1 ? names.front() : QString();
}

// The title as its paragraphs can hold it: a line break (line feed, or carriage return and line feed)
// starts a new paragraph; every other control character, and what XML cannot hold (U+FFFE, U+FFFF, a
// lone surrogate), becomes a blank.
QStringList titleParagraphs(const QString& title) {
    QString text;
    text.reserve(title.size());
    for (qsizetype i = 0; i < title.size(); ++i) {
        const QChar c = title.at(i);
        // Only the carriage return of a CR LF pair is dropped. A lone one goes on to the control
        // character test: "A\r\nB" gives the paragraphs "A" and "B", while "A\rB" gives the single
        // paragraph "A B".
        if (c == QLatin1Char('\r') && i + 1 < title.size() && title.at(i + 1) == QLatin1Char('\n')) continue;
        // A complete surrogate pair is copied here and both halves are passed over. Otherwise the
        // surrogate test below would turn each half into a blank.
        if (c.isHighSurrogate() && i + 1 < title.size() && title.at(i + 1).isLowSurrogate()) {
            text += c;
            text += title.at(++i);
            continue;
        }
        const bool blank = (c.category() == QChar::Other_Control && c != QLatin1Char('\n')) ||
                           c.isSurrogate() || c.unicode() == 0xFFFE || c.unicode() == 0xFFFF;
        text += blank ? QChar(QLatin1Char(' ')) : c;
    }
    // Empty pieces are kept, so the list has at least one entry even for an empty title, and
    // setTitle then writes at least one paragraph.
    return text.split(QLatin1Char('\n'));
}

}  // namespace

Chart::Chart(std::unique_ptr<ChartData> data) : d_(std::move(data)) {}
// Defined where ChartData is a complete type, as the deleter of unique_ptr requires.
Chart::~Chart() = default;

// Tells two cases apart: a chart whose category axis cannot be found throws, while an axis without
// a fixed minimum gives nullopt.
std::optional<double> Chart::categoryAxisMinimum() const {
    pugi::xml_node axis = categoryAxis(d_->doc);
    if (!axis) throw errors::noCategoryAxis(d_->book->package.path(), QString::fromStdString(d_->part));
    pugi::xml_attribute value = xml::child(xml::child(axis, "scaling"), "min").attribute("val");
    if (!value) return std::nullopt;
    return parseNumber(value.value());
}

void Chart::setCategoryAxisMinimum(double minimum) {
    pugi::xml_node axis = categoryAxis(d_->doc);
    if (!axis) throw errors::noCategoryAxis(d_->book->package.path(), QString::fromStdString(d_->part));
    pugi::xml_node scaling = xml::child(axis, "scaling");
    if (!scaling) {
        // The schema puts scaling straight after axId, and the order of elements is binding in a
        // chart part.
        pugi::xml_node id = xml::child(axis, "axId");
        scaling = id ? axis.insert_child_after(with(axis, "scaling").c_str(), id)
                     : axis.prepend_child(with(axis, "scaling").c_str());
    }
    pugi::xml_node min = xml::child(scaling, "min");
    if (!min) {
        // The order inside scaling is logBase, orientation, max, min, extLst.
        pugi::xml_node extLst = xml::child(scaling, "extLst");
        min = extLst ? scaling.insert_child_before(with(axis, "min").c_str(), extLst)
                     : scaling.append_child(with(axis, "min").c_str());
    }
    // Assigning to a null attribute does nothing in pugixml, so the attribute has to exist before
    // the value is set. pugixml copies the text, so the temporary string need not outlive the
    // statement.
    if (!min.attribute("val")) min.append_attribute("val");
    min.attribute("val") = numberText(minimum).c_str();
    d_->dirty = true;
}

// Tries the sources in turn: no title element gives an empty text, one without tx the automatic
// title, a cell reference its cached text, and rich text its paragraphs joined by line feeds. A
// title set as "A\r\nB" therefore reads back as "A\nB".
QString Chart::title() const {
    pugi::xml_node chart = xml::child(d_->doc.document_element(), "chart");
    pugi::xml_node title = xml::child(chart, "title");
    if (!title) return {};
    pugi::xml_node tx = xml::child(title, "tx");
    if (!tx) return automaticTitle(chart);
    if (pugi::xml_node ref = xml::child(tx, "strRef")) return cachedText(ref);
    QStringList paragraphs;
    pugi::xml_node rich = xml::child(tx, "rich");
    for (pugi::xml_node p = rich.first_child(); p; p = p.next_sibling()) {
        if (xml::localName(p) == "p") paragraphs << paragraphText(p);
    }
    return paragraphs.join(QLatin1Char('\n'));
}

// Builds a new rich text in front of the old tx and removes the old one last. A title taken from a
// cell becomes fixed text, since its reference goes with the old tx.
void Chart::setTitle(const QString& title) {
    pugi::xml_node root = d_->doc.document_element();
    pugi::xml_node chart = xml::child(root, "chart");
    const std::string c(xml::prefixOf(root));
    // Text elements belong to the drawing namespace and not to the chart's, so they need a prefix
    // of their own.
    const std::string a = xml::prefixFor(root, kDrawingNamespace, "a");

    pugi::xml_node titleNode = xml::child(chart, "title");
    if (!titleNode) {
        // The title has to be the first child of chart. Within it, tx is prepended further down
        // and so comes before this overlay, as the schema wants.
        titleNode = chart.prepend_child((c + "title").c_str());
        titleNode.append_child((c + "overlay").c_str()).append_attribute("val") = "0";
    }
    // The flag says that the title was removed on purpose, which would contradict the title being
    // set.
    if (pugi::xml_node deleted = xml::child(chart, "autoTitleDeleted")) deleted.attribute("val") = "0";

    // Keep the look of the old title: its body, paragraph and run properties.
    pugi::xml_node oldTx = xml::child(titleNode, "tx");
    pugi::xml_node oldRich = xml::child(oldTx, "rich");
    pugi::xml_node oldParagraph = xml::child(oldRich, "p");
    // Only the first run of the first paragraph lends its look, so a title with mixed formatting
    // becomes uniform. All of these handles are null for a new title or one taken from a cell, and
    // the defaults below then apply.
    pugi::xml_node oldRun = xml::child(oldParagraph, "r");
    pugi::xml_node tx = titleNode.prepend_child((c + "tx").c_str());
    pugi::xml_node rich = tx.append_child((c + "rich").c_str());
    if (pugi::xml_node body = xml::child(oldRich, "bodyPr")) {
        rich.append_copy(body);
    } else {
        rich.append_child((a + "bodyPr").c_str());
    }
    rich.append_child((a + "lstStyle").c_str());
    for (const QString& line : titleParagraphs(title)) {
        pugi::xml_node p = rich.append_child((a + "p").c_str());
        if (pugi::xml_node pPr = xml::child(oldParagraph, "pPr")) p.append_copy(pPr);
        // An empty line keeps its paragraph but gets no run, so a blank line between two others
        // survives.
        if (line.isEmpty()) continue;
        pugi::xml_node r = p.append_child((a + "r").c_str());
        if (pugi::xml_node rPr = xml::child(oldRun, "rPr")) {
            r.append_copy(rPr);
        } else {
            r.append_child((a + "rPr").c_str()).append_attribute("lang") = "nb-NO";
        }
        pugi::xml_node t = r.append_child((a + "t").c_str());
        t.text().set(line.toStdString().c_str());
    }
    // The old tx has to stay until here, because the loop above still copies properties out of it.
    if (oldTx) titleNode.remove_child(oldTx);
    d_->dirty = true;
}

// Removes a series only when its values are exactly one column and that column is not listed. With
// columns {2, 5}, a series over $C$2:$C$90 (column 3) goes and one over column B stays. A series
// whose reference cannot be read, or spans several columns or areas, stays too. The sheet's name
// is not compared.
void Chart::keepSeriesOfColumns(const std::vector<int>& columns) {
    pugi::xml_node plotArea = xml::child(xml::child(d_->doc.document_element(), "chart"), "plotArea");
    for (pugi::xml_node plot = plotArea.first_child(); plot; plot = plot.next_sibling()) {
        for (pugi::xml_node ser = plot.first_child(); ser;) {
            // Taken before the removal, which destroys the node and its link to the next one.
            const pugi::xml_node next = ser.next_sibling();
            if (xml::localName(ser) == "ser") {
                pugi::xml_node values = xml::child(ser, "yVal");
                if (!values) values = xml::child(ser, "val");
                const std::vector<SheetArea> areas =
                    parseChartReference(xml::child(xml::child(values, "numRef"), "f").text().get());
                if (areas.size() == 1 &&
                    areas.front().range.first.column == areas.front().range.last.column &&
                    std::find(columns.begin(), columns.end(), areas.front().range.first.column) ==
                        columns.end()) {
                    plot.remove_child(ser);
                    d_->dirty = true;
                }
            }
            ser = next;
        }
    }
}

}  // namespace bremlo::xlsx

namespace bremlo::xlsx {

namespace {

// A series whose x values and values each are one column of cells of the data sheet.
struct ColumnSeries {
    pugi::xml_node ser;
    pugi::xml_node x;  // xVal or cat
    pugi::xml_node y;  // yVal or val
    int xColumn = 0;
    int yColumn = 0;
};

// Spreadsheet programs do not tell sheet names apart by case, so "Data" and "data" are the same
// sheet.
bool sameSheetName(const std::string& a, const std::string& b) {
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

// The column of a data source that is one column of `sheet`, else 0.
int sourceColumn(pugi::xml_node source, const std::string& sheet) {
    // Only a numRef is looked up, so text categories and literal points give an empty formula, no
    // area and the result 0. Columns count from 1, which leaves 0 free to mean none.
    const std::vector<SheetArea> areas =
        parseChartReference(xml::child(xml::child(source, "numRef"), "f").text().get());
    if (areas.size() != 1 || !sameSheetName(areas.front().sheet, sheet) ||
        areas.front().range.first.column != areas.front().range.last.column)
        return 0;
    return areas.front().range.first.column;
}

// Collects the series before the callers change the tree, so that moving or refilling one does not
// disturb the walk. Only series still tied to cells are found: after holdPositivePoints has turned
// a series into literals, the other methods that select by column pass it by, so they have to run
// first.
std::vector<ColumnSeries> columnSeries(const pugi::xml_document& doc, const std::string& sheet) {
    std::vector<ColumnSeries> found;
    pugi::xml_node plotArea = xml::child(xml::child(doc.document_element(), "chart"), "plotArea");
    for (pugi::xml_node plot = plotArea.first_child(); plot; plot = plot.next_sibling()) {
        for (pugi::xml_node ser = plot.first_child(); ser; ser = ser.next_sibling()) {
            if (xml::localName(ser) != "ser") continue;
            ColumnSeries s;
            s.ser = ser;
            // Scatter and bubble charts name their sources xVal and yVal, the other kinds cat and
            // val.
            s.x = xml::child(ser, "xVal");
            if (!s.x) s.x = xml::child(ser, "cat");
            s.y = xml::child(ser, "yVal");
            if (!s.y) s.y = xml::child(ser, "val");
            s.xColumn = sourceColumn(s.x, sheet);
            s.yColumn = sourceColumn(s.y, sheet);
            if (s.xColumn > 0 && s.yColumn > 0) found.push_back(s);
        }
    }
    return found;
}

// The index past the last number of `values`; 0 when there is none.
std::size_t filledLength(const ColumnValues& values) {
    // Gaps inside the column count, only the empty tail is cut: 4, NaN, 6, NaN gives 3.
    std::size_t length = values.size();
    while (length > 0 && std::isnan(values[length - 1])) --length;
    return length;
}

// A numCache or numLit element's content: `values` as points, the empty ones left out. The points
// themselves are written when the chart is saved.
void writePoints(ChartData& chart, pugi::xml_node target, const std::string& prefix,
                 const ColumnValues& values, std::size_t count) {
    target.append_child((prefix + "formatCode").c_str()).text().set("General");
    // The count includes the empty places, so that each point's idx stays its position in the
    // column.
    target.append_child((prefix + "ptCount").c_str()).append_attribute("val") = static_cast<unsigned>(count);
    std::vector<double> points(std::min(count, values.size()), std::nan(""));
    bool any = false;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Infinite values are left out like empty ones, because a chart cache cannot hold them.
        // Their place stays NaN, which appendPoints skips.
        if (!std::isfinite(values[i])) continue;
        points[i] = values[i];
        any = true;
    }
    if (!any) return;
    // The marker carries the index that the list is about to get, so it has to be made before
    // push_back. serializeChart later puts the points where this comment stands, and the tree
    // never holds a node for each of them.
    target.append_child(pugi::node_comment).set_value(detail::chartPointsMarker(chart.points.size()).c_str());
    chart.points.push_back(std::move(points));
}

// Replaces the content of a data source (xVal, yVal, cat, val) by a reference with its cache.
pugi::xml_node setReference(ChartData& chart, pugi::xml_node source, const std::string& prefix,
                            const std::string& formula, const ColumnValues& values, std::size_t count) {
    while (source.first_child()) source.remove_child(source.first_child());
    pugi::xml_node ref = source.append_child((prefix + "numRef").c_str());
    ref.append_child((prefix + "f").c_str()).text().set(formula.c_str());
    writePoints(chart, ref.append_child((prefix + "numCache").c_str()), prefix, values, count);
    // Returned so that the caller can record which references already carry fresh values.
    return ref;
}

// Puts the values into the chart itself with no formula, so the series no longer follows the
// cells. The count is the full length of `values`, or 0 when there are none.
void setLiteral(ChartData& chart, pugi::xml_node source, const std::string& prefix,
                const ColumnValues& values) {
    while (source.first_child()) source.remove_child(source.first_child());
    writePoints(chart, source.append_child((prefix + "numLit").c_str()), prefix, values, values.size());
}

// The largest axis id of the plot area, for a new one.
unsigned largestAxisId(pugi::xml_node plotArea) {
    // crossAx counts as well, so an id that is merely referred to is not handed out again. With
    // ids 10 and 20 in use the result is 20.
    unsigned largest = 0;
    for (pugi::xml_node n = plotArea.first_child(); n; n = n.next_sibling()) {
        for (pugi::xml_node id = n.first_child(); id; id = id.next_sibling()) {
            if (xml::localName(id) == "axId" || xml::localName(id) == "crossAx")
                largest = std::max(largest, id.attribute("val").as_uint());
        }
    }
    return largest;
}

// Empty cells as gaps: a chart without this setting counts them as 0, and LibreOffice then draws a
// line from the end of each shorter series to the origin.
void showEmptyCellsAsGaps(pugi::xml_document& doc) {
    pugi::xml_node chart = xml::child(doc.document_element(), "chart");
    pugi::xml_node blanks = xml::child(chart, "dispBlanksAs");
    if (!blanks) {
        // The names are listed in schema order, so `after` ends as the last one present. With a
        // legend but no plotVisOnly, the new element goes straight after the legend.
        pugi::xml_node after;
        for (const char* name : {"plotArea", "legend", "plotVisOnly"}) {
            if (pugi::xml_node n = xml::child(chart, name)) after = n;
        }
        const std::string name = std::string(xml::prefixOf(chart)) + "dispBlanksAs";
        blanks = after ? chart.insert_child_after(name.c_str(), after) : chart.append_child(name.c_str());
    }
    if (!blanks.attribute("val")) blanks.append_attribute("val");
    blanks.attribute("val") = "gap";
}

}  // namespace

// Points each series at the rows that are filled, with the values stored beside the reference. A
// series whose x or y column is missing from `filled` keeps its old reference and cache.
void Chart::fitSeriesToRows(Worksheet& data, int firstRow, const FilledColumns& filled) {
    const std::string& sheet = detail::WorkbookData::dataOf(data).entry.name;
    const std::string c(xml::prefixOf(d_->doc.document_element()));
    for (ColumnSeries s : columnSeries(d_->doc, sheet)) {
        const auto xs = filled.find(s.xColumn);
        const auto ys = filled.find(s.yColumn);
        if (xs == filled.end() || ys == filled.end()) continue;
        // A row without an x (a run longer than the one the times come from) draws nowhere.
        const std::size_t count =
            std::max<std::size_t>(std::min(filledLength(ys->second), filledLength(xs->second)), 1);
        // The count is at least 1, as a range cannot end above its start. With firstRow 5, 90
        // filled y values and 80 filled x values, the count is 80 and the last row 84; with
        // nothing filled, the reference covers row 5 alone.
        const int lastRow = firstRow + static_cast<int>(count) - 1;
        const auto area = [&](int column) {
            return absoluteArea(sheet, CellRange{{firstRow, column}, {lastRow, column}});
        };
        // The node's address marks this cache as newly filled. dropStaleCaches takes a set of such
        // addresses and leaves those references alone even where their cells have changed.
        d_->filledRefs.insert(
            setReference(*d_, s.x, c, area(s.xColumn), xs->second, count).internal_object());
        d_->filledRefs.insert(
            setReference(*d_, s.y, c, area(s.yColumn), ys->second, count).internal_object());
    }
    showEmptyCellsAsGaps(d_->doc);
    d_->dirty = true;
}

// Replaces the references by literal points, keeping only pairs with an x and a y above zero. The
// row number goes unused because literals refer to no rows.
void Chart::holdPositivePoints(Worksheet& data, int, const FilledColumns& filled) {
    const std::string& sheet = detail::WorkbookData::dataOf(data).entry.name;
    const std::string c(xml::prefixOf(d_->doc.document_element()));
    for (ColumnSeries s : columnSeries(d_->doc, sheet)) {
        const auto xs = filled.find(s.xColumn);
        const auto ys = filled.find(s.yColumn);
        if (xs == filled.end() || ys == filled.end()) continue;
        ColumnValues x;
        ColumnValues y;
        for (std::size_t i = 0; i < ys->second.size() && i < xs->second.size(); ++i) {
            // A NaN compares false, so an empty y fails here without a test of its own. Both lists
            // grow together and close up over the gaps: x 1, 2, 3 with y 5, 0, 7 leaves x 1, 3 and
            // y 5, 7.
            if (!std::isnan(xs->second[i]) && ys->second[i] > 0) {
                x.push_back(xs->second[i]);
                y.push_back(ys->second[i]);
            }
        }
        setLiteral(*d_, s.x, c, x);
        setLiteral(*d_, s.y, c, y);
    }
    d_->dirty = true;
}

// Names every series whose values lie in `column`. The name becomes fixed text, so a series named
// by a cell stops following that cell.
void Chart::setSeriesName(Worksheet& data, int column, const QString& name) {
    const std::string& sheet = detail::WorkbookData::dataOf(data).entry.name;
    const std::string c(xml::prefixOf(d_->doc.document_element()));
    for (ColumnSeries s : columnSeries(d_->doc, sheet)) {
        if (s.yColumn != column) continue;
        pugi::xml_node tx = xml::child(s.ser, "tx");
        if (!tx) {
            // tx follows idx and order in the schema, so it goes after the later of the two that
            // exists.
            pugi::xml_node after = xml::child(s.ser, "order");
            if (!after) after = xml::child(s.ser, "idx");
            tx = after ? s.ser.insert_child_after((c + "tx").c_str(), after)
                       : s.ser.prepend_child((c + "tx").c_str());
        }
        while (tx.first_child()) tx.remove_child(tx.first_child());
        tx.append_child((c + "v").c_str()).text().set(name.toStdString().c_str());
        d_->dirty = true;
    }
}

// Moves the first series found for `column` to a plot with its own pair of axes, then returns;
// further series of that column stay where they are. Without such a series nothing moves.
void Chart::moveSeriesToSecondaryAxis(Worksheet& data, int column, const QString& title) {
    const std::string& sheet = detail::WorkbookData::dataOf(data).entry.name;
    const std::string c(xml::prefixOf(d_->doc.document_element()));
    const std::string a = xml::prefixFor(d_->doc.document_element(), kDrawingNamespace, "a");
    pugi::xml_node plotArea = xml::child(xml::child(d_->doc.document_element(), "chart"), "plotArea");
    const auto add = [&c](pugi::xml_node parent, const char* name, const char* value) {
        parent.append_child((c + name).c_str()).append_attribute("val") = value;
    };
    for (ColumnSeries s : columnSeries(d_->doc, sheet)) {
        if (s.yColumn != column) continue;
        pugi::xml_node primaryX = categoryAxis(d_->doc);
        if (!primaryX)
            throw errors::noCategoryAxis(d_->book->package.path(), QString::fromStdString(d_->part));
        // Both ids are worked out before either is in the tree, hence the + 1 and + 2: with 20 as
        // the largest, they are 21 and 22.
        const std::string xId = std::to_string(largestAxisId(plotArea) + 1);
        const std::string yId = std::to_string(largestAxisId(plotArea) + 2);
        // A plot of its own, of the same kind, after the last plot and before the axes.
        pugi::xml_node plot = s.ser.parent();
        pugi::xml_node lastPlot = plot;
        pugi::xml_node lastAxis;
        for (pugi::xml_node n = plotArea.first_child(); n; n = n.next_sibling()) {
            const std::string_view name = xml::localName(n);
            if (name.size() > 5 && name.substr(name.size() - 5) == "Chart") lastPlot = n;
            if (name == "valAx" || name == "catAx" || name == "dateAx" || name == "serAx") lastAxis = n;
        }
        // Placing the new plot after all others keeps the first plot first, so categoryAxis goes
        // on finding the primary axis.
        pugi::xml_node own = plotArea.insert_child_after(plot.name(), lastPlot);
        // Copies the settings in front of the first series, such as scatterStyle and varyColors,
        // which the schema wants before ser.
        for (pugi::xml_node n = plot.first_child(); n && xml::localName(n) != "ser"; n = n.next_sibling())
            own.append_copy(n);
        // This moves the node instead of copying it, so the series leaves its old plot. That plot
        // had to be looked up through parent() before this point.
        own.append_move(s.ser);
        // The x id comes first, matching how categoryAxis reads a plot's ids.
        add(own, "axId", xId.c_str());
        add(own, "axId", yId.c_str());
        // Its x axis hidden, with the primary's bounds, so that both plots share one.
        pugi::xml_node x = plotArea.insert_child_after((c + "valAx").c_str(), lastAxis);
        add(x, "axId", xId.c_str());
        // A copy and not a link: setCategoryAxisMinimum changes the primary axis alone, so a
        // minimum has to be set before this move for both plots to share it.
        if (pugi::xml_node scaling = xml::child(primaryX, "scaling"))
            x.append_copy(scaling);
        else
            add(x.append_child((c + "scaling").c_str()), "orientation", "minMax");
        add(x, "delete", "1");
        add(x, "axPos", "b");
        add(x, "crossAx", yId.c_str());
        add(x, "crosses", "autoZero");
        add(x, "crossBetween", "midCat");
        pugi::xml_node y = plotArea.insert_child_after((c + "valAx").c_str(), x);
        add(y, "axId", yId.c_str());
        add(y.append_child((c + "scaling").c_str()), "orientation", "minMax");
        add(y, "delete", "0");
        add(y, "axPos", "r");
        pugi::xml_node rich = y.append_child((c + "title").c_str())
                                  .append_child((c + "tx").c_str())
                                  .append_child((c + "rich").c_str());
        rich.append_child((a + "bodyPr").c_str()).append_attribute("rot") = "-5400000";
        rich.append_child((a + "lstStyle").c_str());
        pugi::xml_node r = rich.append_child((a + "p").c_str()).append_child((a + "r").c_str());
        r.append_child((a + "rPr").c_str()).append_attribute("lang") = "nb-NO";
        r.append_child((a + "t").c_str()).text().set(title.toStdString().c_str());
        pugi::xml_node numFmt = y.append_child((c + "numFmt").c_str());
        numFmt.append_attribute("formatCode") = "General";
        numFmt.append_attribute("sourceLinked") = "1";
        add(y, "majorTickMark", "out");
        add(y, "minorTickMark", "none");
        add(y, "tickLblPos", "nextTo");
        add(y, "crossAx", xId.c_str());
        // The y axis meets the hidden x axis at that axis's largest value, which puts it on the
        // right edge, opposite the primary one.
        add(y, "crosses", "max");
        add(y, "crossBetween", "midCat");
        d_->dirty = true;
        return;
    }
}

}  // namespace bremlo::xlsx

namespace bremlo::xlsx::detail {

namespace {

// These have to match a comment as pugixml writes it: the opening signs, the value unchanged, the
// closing signs.
constexpr std::string_view kMarkerOpen = "<!--bremlo-points ";
constexpr std::string_view kMarkerClose = "-->";

// The points as the chart part holds them: `<c:pt idx="i"><c:v>value</c:v></c:pt>` each.
void appendPoints(std::string& out, std::string_view prefix, const std::vector<double>& points) {
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Skipped places leave holes in the numbering: 1.5, NaN, 2 gives points with idx 0 and 2.
        if (std::isnan(points[i])) continue;
        out += '<';
        out += prefix;
        out += "pt idx=\"";
        out += std::to_string(i);
        out += "\"><";
        out += prefix;
        out += "v>";
        appendNumber(out, points[i]);
        out += "</";
        out += prefix;
        out += "v></";
        out += prefix;
        out += "pt>";
    }
}

}  // namespace

std::string chartPointsMarker(std::size_t index) {
    // Drops the four opening characters, because pugixml adds them itself. Index 3 gives
    // "bremlo-points 3".
    return std::string(kMarkerOpen.substr(4)) + std::to_string(index);
}

// Writes the tree to text, then copies that text across once, putting the points in place of each
// marker. The tree and the lists stay unchanged, so it can be called again.
std::string serializeChart(const ChartData& chart) {
    std::string text = xml::serialize(chart.doc);
    if (chart.points.empty()) return text;
    const std::string prefix(xml::prefixOf(chart.doc.document_element()));
    // Room for the longest text of every point, so that the text is never copied as it grows; the
    // room no point takes is never touched.
    constexpr std::size_t kMostPointBytes = 80;
    std::size_t pointCount = 0;
    for (const std::vector<double>& list : chart.points) pointCount += list.size();
    std::string out;
    // Each point holds the prefix four times, in the opening and closing tags of pt and v. The
    // tags take 23 more characters, which leaves 57 of the 80 for the index and the number.
    out.reserve(text.size() + pointCount * (kMostPointBytes + 4 * prefix.size()));
    std::size_t from = 0;
    for (std::size_t at = text.find(kMarkerOpen); at != std::string::npos;
         at = text.find(kMarkerOpen, from)) {
        const std::size_t digits = at + kMarkerOpen.size();
        const std::size_t close = text.find(kMarkerClose, digits);
        std::size_t index = 0;
        // Without a closing sign the range to parse is empty, so from_chars fails and the test
        // below turns the marker down.
        const char* last = text.data() + (close == std::string::npos ? digits : close);
        const auto [end, failure] = std::from_chars(text.data() + digits, last, index);
        // The whole stretch has to be digits, which `end != last` checks, and has to name an
        // existing list.
        if (close == std::string::npos || failure != std::errc() || end != last ||
            index >= chart.points.size()) {
            // Not one of ours: the parse keeps no comment of the template, so this is only prudence.
            out.append(text, from, digits - from);
            // The search goes on behind the opening just copied, so the same place is not found
            // again.
            from = digits;
            continue;
        }
        out.append(text, from, at - from);
        appendPoints(out, prefix, chart.points[index]);
        from = close + kMarkerClose.size();
    }
    // Copies what follows the last marker, or the whole text when none was found.
    out.append(text, from, std::string::npos);
    return out;
}

}  // namespace bremlo::xlsx::detail
