// The chart operations: the minimum of the primary category axis and the chart title.

#include <QStringList>
#include <algorithm>

#include "export/workbook/chart_caches.h"
#include "export/workbook/number_text.h"
#include "export/workbook/workbook_data.h"
#include "export/workbook/workbook_errors.h"
#include "export/workbook/xml.h"

namespace bremlo::xlsx {

using detail::ChartData;

namespace {

constexpr const char* kDrawingNamespace = "http://schemas.openxmlformats.org/drawingml/2006/main";

// Gives a new element the prefix of an existing one, so that both belong to the same namespace.
std::string with(pugi::xml_node like, const char* local) {
    return std::string(xml::prefixOf(like)) + local;
}

// The primary category axis: the axis named by the first axis id of the first plot.
pugi::xml_node categoryAxis(const pugi::xml_document& doc) {
    pugi::xml_node plotArea = xml::child(xml::child(doc.document_element(), "chart"), "plotArea");
    pugi::xml_node plot;
    for (pugi::xml_node n = plotArea.first_child(); n && !plot; n = n.next_sibling()) {
        const std::string_view name = xml::localName(n);
        // The name needs something before "Chart", as in barChart or lineChart; layout and the
        // axes do not match.
        if (n.type() == pugi::node_element && name.size() > 5 && name.substr(name.size() - 5) == "Chart")
            plot = n;
    }
    const std::string id = xml::child(plot, "axId").attribute("val").value();
    // Without a plot or an axis id the lookups above give an empty string. Stopping here keeps
    // that from matching an axis that has no id either.
    if (id.empty()) return {};
    for (pugi::xml_node n = plotArea.first_child(); n; n = n.next_sibling()) {
        const std::string_view name = xml::localName(n);
        // A value axis counts too, because a scatter chart has no category axis and its first id
        // names the horizontal value axis.
        if ((name == "catAx" || name == "valAx" || name == "dateAx" || name == "serAx") &&
            id == xml::child(n, "axId").attribute("val").value())
            return n;
    }
    return {};
}

// The prefix bound to the DrawingML namespace in the chart, declared on the root when missing.
std::string drawingPrefix(pugi::xml_node root) {
    // The prefix is found by its namespace, since a file may bind any prefix to it. A default
    // namespace has no prefix and does not count.
    for (pugi::xml_attribute a = root.first_attribute(); a; a = a.next_attribute()) {
        const std::string_view name = a.name();
        if (name.substr(0, 6) == "xmlns:" && std::string_view(a.value()) == kDrawingNamespace)
            return std::string(name.substr(6)) + ":";
    }
    // When "a" is already bound to something else, "aa" is tried, then "aaa", so no existing
    // declaration is overwritten.
    std::string prefix = "a";
    while (root.attribute(("xmlns:" + prefix).c_str())) prefix += "a";
    root.append_attribute(("xmlns:" + prefix).c_str()) = kDrawingNamespace;
    return prefix + ":";
}

// Joins the pieces in document order: runs and fields give their text, and a break gives a line
// feed.
QString paragraphText(pugi::xml_node paragraph) {
    QString text;
    for (pugi::xml_node n = paragraph.first_child(); n; n = n.next_sibling()) {
        const std::string_view name = xml::localName(n);
        if (name == "r" || name == "fld") text += QString::fromUtf8(xml::child(n, "t").text().get());
        if (name == "br") text += QLatin1Char('\n');
    }
    return text;
}

// Reads the first cached point only. Any missing element on the way gives an empty text, because
// pugixml passes empty handles along.
QString cachedText(pugi::xml_node strRef) {
    return QString::fromUtf8(xml::child(xml::child(xml::child(strRef, "strCache"), "pt"), "v").text().get());
}

// An automatic title shows the name of the only series.
QString automaticTitle(pugi::xml_node chart) {
    // Names are gathered over all plots, so a bar series and a line series together make two and
    // give no title. A series without a name still adds an empty entry and so counts.
    QStringList names;
    pugi::xml_node plotArea = xml::child(chart, "plotArea");
    for (pugi::xml_node plot = plotArea.first_child(); plot; plot = plot.next_sibling()) {
        for (pugi::xml_node ser = plot.first_child(); ser; ser = ser.next_sibling()) {
            if (xml::localName(ser) != "ser") continue;
            pugi::xml_node tx = xml::child(ser, "tx");
            // The name is either a reference to a cell, read from its cache, or a literal value.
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
        // Only the carriage return of a pair is skipped; a single one is a control character and
        // becomes a blank. "A\r\nB\rC" gives the paragraphs "A" and "B C".
        if (c == QLatin1Char('\r') && i + 1 < title.size() && title.at(i + 1) == QLatin1Char('\n')) continue;
        // A complete surrogate pair is copied whole, and the index moves past its second half.
        // Otherwise the test below would blank both halves.
        if (c.isHighSurrogate() && i + 1 < title.size() && title.at(i + 1).isLowSurrogate()) {
            text += c;
            text += title.at(++i);
            continue;
        }
        const bool blank = (c.category() == QChar::Other_Control && c != QLatin1Char('\n')) ||
                           c.isSurrogate() || c.unicode() == 0xFFFE || c.unicode() == 0xFFFF;
        text += blank ? QChar(QLatin1Char(' ')) : c;
    }
    // Empty parts are kept, so blank lines survive and an empty title gives one empty paragraph.
    return text.split(QLatin1Char('\n'));
}

}  // namespace

Chart::Chart(std::unique_ptr<ChartData> data) : d_(std::move(data)) {}
Chart::~Chart() = default;

// Returns nullopt when the axis sets no minimum of its own; a chart without the axis throws
// instead.
std::optional<double> Chart::categoryAxisMinimum() const {
    pugi::xml_node axis = categoryAxis(d_->doc);
    if (!axis) throw errors::noCategoryAxis(d_->book->package.path(), QString::fromStdString(d_->part));
    pugi::xml_attribute value = xml::child(xml::child(axis, "scaling"), "min").attribute("val");
    if (!value) return std::nullopt;
    return parseNumber(value.value());
}

// Creates the scaling and min elements when they are missing, each at the place the schema
// demands, and otherwise changes the value in place.
void Chart::setCategoryAxisMinimum(double minimum) {
    pugi::xml_node axis = categoryAxis(d_->doc);
    if (!axis) throw errors::noCategoryAxis(d_->book->package.path(), QString::fromStdString(d_->part));
    pugi::xml_node scaling = xml::child(axis, "scaling");
    if (!scaling) {
        // The schema puts scaling directly after axId, ahead of the other axis elements.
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
    // Assigning to an empty pugixml attribute does nothing, so it has to exist first.
    if (!min.attribute("val")) min.append_attribute("val");
    min.attribute("val") = numberText(minimum).c_str();
    d_->dirty = true;
}

// Tries the sources in turn: no title element gives an empty text, a title without tx is
// automatic, a reference is read from its cache, and rich text is joined from its paragraphs.
QString Chart::title() const {
    pugi::xml_node chart = xml::child(d_->doc.document_element(), "chart");
    pugi::xml_node title = xml::child(chart, "title");
    if (!title) return {};
    pugi::xml_node tx = xml::child(title, "tx");
    if (!tx) return automaticTitle(chart);
    if (pugi::xml_node ref = xml::child(tx, "strRef")) return cachedText(ref);
    // Paragraphs are joined by the line feed at which setTitle splits, so a text read here gives
    // the same lines when it is set again.
    QStringList paragraphs;
    pugi::xml_node rich = xml::child(tx, "rich");
    for (pugi::xml_node p = rich.first_child(); p; p = p.next_sibling()) {
        if (xml::localName(p) == "p") paragraphs << paragraphText(p);
    }
    return paragraphs.join(QLatin1Char('\n'));
}

// Builds a complete new tx beside the old one, copies the formatting over and only then removes
// the old one. A title linked to a cell becomes fixed text this way.
void Chart::setTitle(const QString& title) {
    pugi::xml_node root = d_->doc.document_element();
    pugi::xml_node chart = xml::child(root, "chart");
    const std::string c(xml::prefixOf(root));
    const std::string a = drawingPrefix(root);

    pugi::xml_node titleNode = xml::child(chart, "title");
    if (!titleNode) {
        // The title must be the first child of the chart element. Overlay 0 makes the plot leave
        // room for it.
        titleNode = chart.prepend_child((c + "title").c_str());
        titleNode.append_child((c + "overlay").c_str()).append_attribute("val") = "0";
    }
    if (pugi::xml_node deleted = xml::child(chart, "autoTitleDeleted")) deleted.attribute("val") = "0";

    // Keep the look of the old title: its body, paragraph and run properties.
    pugi::xml_node oldTx = xml::child(titleNode, "tx");
    // When the old title had no rich text these handles are empty, and each lookup below falls
    // back to its default.
    pugi::xml_node oldRich = xml::child(oldTx, "rich");
    pugi::xml_node oldParagraph = xml::child(oldRich, "p");
    pugi::xml_node oldRun = xml::child(oldParagraph, "r");
    // Goes to the front because tx must precede layout and overlay.
    pugi::xml_node tx = titleNode.prepend_child((c + "tx").c_str());
    pugi::xml_node rich = tx.append_child((c + "rich").c_str());
    if (pugi::xml_node body = xml::child(oldRich, "bodyPr")) {
        rich.append_copy(body);
    } else {
        rich.append_child((a + "bodyPr").c_str());
    }
    // The order inside rich is fixed: bodyPr, lstStyle, then the paragraphs.
    rich.append_child((a + "lstStyle").c_str());
    for (const QString& line : titleParagraphs(title)) {
        pugi::xml_node p = rich.append_child((a + "p").c_str());
        // Every new paragraph takes the properties of the first old paragraph, and every run those
        // of its first run.
        if (pugi::xml_node pPr = xml::child(oldParagraph, "pPr")) p.append_copy(pPr);
        // An empty line stays as a paragraph without a run, which keeps the blank line in the
        // title.
        if (line.isEmpty()) continue;
        pugi::xml_node r = p.append_child((a + "r").c_str());
        // The run properties must come before the text element, so they are added first.
        if (pugi::xml_node rPr = xml::child(oldRun, "rPr")) {
            r.append_copy(rPr);
        } else {
            r.append_child((a + "rPr").c_str()).append_attribute("lang") = "nb-NO";
        }
        pugi::xml_node t = r.append_child((a + "t").c_str());
        t.text().set(line.toStdString().c_str());
    }
    // Must come after the loop, since oldParagraph and oldRun point into this subtree.
    if (oldTx) titleNode.remove_child(oldTx);
    d_->dirty = true;
}

// Removes the series whose values lie in a single column that is not listed. Columns count from 1,
// as in CellPos. A series that cannot be tied to one column stays.
void Chart::keepSeriesOfColumns(const std::vector<int>& columns) {
    pugi::xml_node plotArea = xml::child(xml::child(d_->doc.document_element(), "chart"), "plotArea");
    for (pugi::xml_node plot = plotArea.first_child(); plot; plot = plot.next_sibling()) {
        for (pugi::xml_node ser = plot.first_child(); ser;) {
            // Taken before the removal, because a removed node no longer leads to its sibling.
            const pugi::xml_node next = ser.next_sibling();
            if (xml::localName(ser) == "ser") {
                // Scatter and bubble charts keep their values in yVal, the other kinds in val.
                pugi::xml_node values = xml::child(ser, "yVal");
                if (!values) values = xml::child(ser, "val");
                const std::vector<SheetArea> areas =
                    parseChartReference(xml::child(xml::child(values, "numRef"), "f").text().get());
                // With columns 1 and 3, a series on "Data!$B$2:$B$200" goes, since its column is
                // 2. Literal values and defined names give no area, a union gives several, and a
                // block such as B2:C9 spans two columns; all of these stay.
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
