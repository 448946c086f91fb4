// Writing a sheet model back as the worksheet part's text.

#include <charconv>

#include "export/workbook/number_text.h"
#include "export/workbook/sheet_model.h"
#include "export/workbook/xml.h"

namespace bremlo::xlsx {
namespace {

// A 64-bit value has at most 20 digits, so the buffer is large enough and the error code of
// to_chars needs no check.
void appendUnsigned(std::string& out, std::uint64_t value) {
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

void appendAttributes(std::string& out, pugi::xml_node node) {
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        out += ' ';
        out += a.name();
        out += "=\"";
        xml::appendEscaped(out, a.value());
        out += '"';
    }
}

// A parsed node written back as it was read (elements, attributes, text and CDATA). It walks the tree
// without recursion, so no nesting in a damaged file can exhaust the stack.
void appendNode(std::string& out, pugi::xml_node root) {
    pugi::xml_node n = root;
    for (;;) {
        switch (n.type()) {
            case pugi::node_element:
                out += '<';
                out += n.name();
                appendAttributes(out, n);
                // The element stays open while its children are written; its end tag follows in
                // the inner loop once the last child is done.
                if (n.first_child()) {
                    out += '>';
                    n = n.first_child();
                    continue;
                }
                out += "/>";
                break;
            case pugi::node_pcdata:
                xml::appendEscapedText(out, n.value());
                break;
            case pugi::node_cdata:
                out += "<![CDATA[";
                out += xml::withXmlCharsOnly(n.value());
                out += "]]>";
                break;
            // Comments and processing instructions write nothing, but the walk still moves on past
            // them.
            default:
                break;
        }
        // Done with n: on to its next sibling, closing the elements left on the way up.
        for (;;) {
            // This test must come before the step to the next sibling, or the walk would run on
            // into the cells after root. For a cell c with a v holding 5: the text 5 has no
            // sibling, so v is closed, then c, and c is root, which ends the walk.
            if (n == root) return;
            if (pugi::xml_node next = n.next_sibling()) {
                n = next;
                break;
            }
            n = n.parent();
            out += "</";
            out += n.name();
            out += '>';
        }
    }
}

// Readers may trim white space at the edges of a text unless xml:space says to keep it. " a" and
// "a\nb" need the attribute, "a b" does not.
bool needsPreserve(std::string_view text) {
    if (text.empty()) return false;
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    return space(text.front()) || space(text.back()) || text.find('\n') != std::string_view::npos;
}

// A formula cell of a changed sheet without its cached result, which the new data made stale: programs
// that do not recalculate on opening then calculate this cell instead of showing the template's value.
void appendFormulaCell(std::string& out, pugi::xml_node cell) {
    out += '<';
    out += cell.name();
    for (pugi::xml_attribute a = cell.first_attribute(); a; a = a.next_attribute()) {
        if (std::string_view(a.name()) == "t") continue;  // the type of the cached result
        out += ' ';
        out += a.name();
        out += "=\"";
        xml::appendEscaped(out, a.value());
        out += '"';
    }
    out += '>';
    for (pugi::xml_node c = cell.first_child(); c; c = c.next_sibling()) {
        // Compared by local name, so a prefixed x:v is dropped too; the formula and any other
        // children are copied.
        if (xml::localName(c) != "v") appendNode(out, c);
    }
    out += "</";
    out += cell.name();
    out += '>';
}

}  // namespace

// Original cells are copied from their parsed element, with the attributes they were read with.
// Other kinds are built from the plain value: the start tag is left open after the style, and each
// case adds its type attribute and closes it. Number and Error share the end tags after the
// switch, whereas Text nests differently and returns early.
void SheetModel::writeCell(std::string& out, int row, const Cell& cell) const {
    if (cell.kind == CellKind::Original) {
        const pugi::xml_node node(cell.node);
        if (xml::child(node, "f")) {
            appendFormulaCell(out, node);
        } else {
            appendNode(out, node);
        }
        return;
    }
    out += '<';
    out += prefix_;
    out += "c r=\"";
    appendCellRef(out, row, cell.column);
    out += '"';
    // Format 0 is the default, which a cell without the attribute has anyway.
    if (cell.style != 0) {
        out += " s=\"";
        appendUnsigned(out, cell.style);
        out += '"';
    }
    switch (cell.kind) {
        case CellKind::Number:
            out += "><";
            out += prefix_;
            out += 'v';
            out += '>';
            appendNumber(out, cell.number);
            break;
        case CellKind::Error:
            out += " t=\"e\"><";
            out += prefix_;
            out += "v>";
            xml::appendEscaped(out, texts_[cell.text]);
            break;
        case CellKind::Text: {
            const std::string& text = texts_[cell.text];
            // An inline string keeps the text in the cell itself, so the shared-strings table
            // needs no new entry.
            out += " t=\"inlineStr\"><";
            out += prefix_;
            out += "is><";
            out += prefix_;
            out += needsPreserve(text) ? "t xml:space=\"preserve\">" : "t>";
            xml::appendEscapedText(out, text);
            out += "</";
            out += prefix_;
            out += "t></";
            out += prefix_;
            out += "is></";
            out += prefix_;
            out += "c>";
            return;
        }
        // Handled at the top of the method; listed so that the switch names every kind.
        case CellKind::Original:
            break;
    }
    out += "</";
    out += prefix_;
    out += "v></";
    out += prefix_;
    out += "c>";
}

// Reads the rows without changing them, so a later save can run it again. It does update the
// dimension element inside doc_, which is why it is not const.
void SheetModel::serialize(const std::function<void(std::string_view)>& sink) {
    // Keep the dimension true: the smallest range holding every cell.
    int minRow = 0, maxRow = 0, minColumn = kMaxColumns + 1, maxColumn = 0;
    // Rows ascend by number and cells by column, so the first and last non-empty rows and each
    // row's outer cells give the bounds. A minRow of 0 means no cell was met yet, as rows count
    // from 1.
    for (const Row& row : rows_) {
        if (row.cells.empty()) continue;
        if (minRow == 0) minRow = row.number;
        maxRow = row.number;
        minColumn = std::min<int>(minColumn, row.cells.front().column);
        maxColumn = std::max<int>(maxColumn, row.cells.back().column);
    }
    std::string dimension = "A1";
    // No cells leaves "A1", a lone cell gives "B2", and cells from A2 to O9 give "A2:O9".
    if (minRow != 0) {
        dimension = cellRef(minRow, minColumn);
        if (maxRow != minRow || maxColumn != minColumn) {
            dimension += ':';
            appendCellRef(dimension, maxRow, maxColumn);
        }
    }
    pugi::xml_node root = doc_.document_element();
    pugi::xml_node dimensionNode = xml::child(root, "dimension");
    if (!dimensionNode) {
        // The schema puts dimension right after sheetPr, or first when there is none.
        pugi::xml_node sheetPr = xml::child(root, "sheetPr");
        dimensionNode = sheetPr ? root.insert_child_after((prefix_ + "dimension").c_str(), sheetPr)
                                : root.prepend_child((prefix_ + "dimension").c_str());
    }
    if (!dimensionNode.attribute("ref")) dimensionNode.append_attribute("ref");
    dimensionNode.attribute("ref").set_value(dimension.c_str());

    // Everything but the held original cells, with the marker where the rows go.
    std::string frame;
    xml::StringWriter writer(&frame);
    for (pugi::xml_node n = doc_.first_child(); n; n = n.next_sibling()) {
        // The original sheetData hangs beside the root element and still holds the cells as read.
        // Printing it would put a second root into the part; its cells come out through rows_
        // instead.
        if (n == held_) continue;
        // Raw format adds no indentation or line breaks, so the text of the sheet's other elements
        // is not altered.
        n.print(writer, "", pugi::format_raw | pugi::format_no_declaration | pugi::format_skip_control_chars,
                pugi::encoding_utf8);
    }
    frame = xml::withXmlCharsOnly(std::move(frame));
    const std::string marker = std::string("<!--") + "bremlo-sheetdata" + "-->";
    const size_t at = frame.find(marker);
    if (at == std::string::npos) {  // cannot happen: the marker is ours
        sink(frame);
        return;
    }

    constexpr size_t kPiece = size_t(1) << 20;
    std::string out;
    // The size is tested between rows, so a piece runs over the limit by up to one row; the extra
    // room spares most of the reallocations.
    out.reserve(kPiece + 64 * 1024);
    out.append(frame, 0, at);
    for (const Row& row : rows_) {
        if (out.size() >= kPiece) {
            sink(out);
            out.clear();
        }
        // A new row has no element. pugixml treats the null handle as a node without attributes,
        // so both attribute loops are skipped for it.
        pugi::xml_node node(row.node);
        bool keepsFormat = false;  // an empty row stays when it carries a height or a format
        for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
            const std::string_view name = a.name();
            if (name != "r" && name != "spans") keepsFormat = true;
        }
        if (row.cells.empty() && !keepsFormat) continue;
        out += '<';
        out += prefix_;
        out += "row r=\"";
        appendUnsigned(out, static_cast<std::uint64_t>(row.number));
        out += '"';
        for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
            const std::string_view name = a.name();
            // The number is written from the model above. spans is an optional hint that cells in
            // new columns could make untrue, so it is left out.
            if (name == "r" || name == "spans") continue;
            out += ' ';
            out += name;
            out += "=\"";
            xml::appendEscaped(out, a.value());
            out += '"';
        }
        if (row.cells.empty()) {
            out += "/>";
            continue;
        }
        out += '>';
        for (const Cell& cell : row.cells) writeCell(out, row.number, cell);
        out += "</";
        out += prefix_;
        out += "row>";
    }
    // The rest of the frame starts behind the marker, so the marker itself does not reach the
    // file.
    out.append(frame, at + marker.size(), std::string::npos);
    sink(out);
}

}  // namespace bremlo::xlsx
