/*
 * Writes a sheet's print settings straight into pugixml trees: the print area and print titles as
 * definedName elements of the workbook part, the page fit as elements of the worksheet.
 * setPrintArea and setPrintTitles each build a sheet-qualified absolute reference and pass it to
 * setSheetName, which finds or creates the entry for that sheet. fitToPageWidth works on the
 * worksheet element by itself. Existing elements are reused, so calling a setter again replaces
 * the old value. Nothing is saved here: the caller has to write the changed document back.
 */
#include "export/workbook/print_area.h"

#include "export/workbook/xml.h"

namespace bremlo::xlsx {
namespace {

constexpr const char* kPrintArea = "_xlnm.Print_Area";
constexpr const char* kPrintTitles = "_xlnm.Print_Titles";

// An empty name, a leading digit or an ASCII character other than letters, digits, '_' and '.'
// asks for quotes: Data_1 stays bare, 2nd and My data are quoted.
bool needsQuotes(const std::string& name) {
    if (name.empty() || (name.front() >= '0' && name.front() <= '9')) return true;
    for (const char c : name) {
        // Bytes from 0x80 up belong to UTF-8 multi-byte letters such as å and count as plain. The
        // cast matters where char is signed: there such a byte is negative and would fail the
        // comparison.
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '_' || c == '.' || static_cast<unsigned char>(c) >= 0x80;
        if (!plain) return true;
    }
    return false;
}

void appendAbsolute(std::string& out, const CellPos& cell) {
    out += '$';
    appendColumnName(out, cell.column);
    out += '$';
    out += std::to_string(cell.row);
}

// "Data!" or "'My data'!".
void appendSheetName(std::string& out, const std::string& sheetName) {
    if (needsQuotes(sheetName)) {
        out += '\'';
        for (const char c : sheetName) {
            // A quote inside a quoted name is doubled, or it would end the name early: Day's
            // becomes 'Day''s'!.
            if (c == '\'') out += '\'';
            out += c;
        }
        out += '\'';
    } else {
        out += sheetName;
    }
    out += '!';
}

}  // namespace

// Takes range.first as the top left corner and does not reorder. A single cell is still written as
// a pair, "Data!$B$2:$B$2".
std::string absoluteArea(const std::string& sheetName, const CellRange& range) {
    std::string out;
    appendSheetName(out, sheetName);
    appendAbsolute(out, range.first);
    out += ':';
    appendAbsolute(out, range.last);
    return out;
}

namespace {

void setSheetName(pugi::xml_document& workbook, int sheetIndex, const char* definedName,
                  const std::string& text) {
    pugi::xml_node root = workbook.document_element();
    const std::string prefix(xml::prefixOf(root));
    pugi::xml_node names = xml::child(root, "definedNames");
    if (!names) {
        pugi::xml_node after;
        // The names stand in schema order, so the last one found is the element definedNames must
        // follow.
        for (const char* name : {"sheets", "functionGroups", "externalReferences"}) {
            if (pugi::xml_node n = xml::child(root, name)) after = n;
        }
        const std::string name = prefix + "definedNames";
        names = after ? root.insert_child_after(name.c_str(), after) : root.append_child(name.c_str());
    }
    pugi::xml_node area;
    for (pugi::xml_node n = names.first_child(); n && !area; n = n.next_sibling()) {
        // An entry without localSheetId holds for the whole workbook. It reads as -1 here, which
        // matches no 0-based sheet index, so it is left alone.
        if (n.type() == pugi::node_element && xml::localName(n) == "definedName" &&
            std::string_view(n.attribute("name").value()) == definedName &&
            n.attribute("localSheetId").as_int(-1) == sheetIndex)
            area = n;
    }
    if (!area) {
        area = names.append_child((prefix + "definedName").c_str());
        area.append_attribute("name") = definedName;
        area.append_attribute("localSheetId") = sheetIndex;
    }
    area.text().set(text.c_str());
}

}  // namespace

void setPrintArea(pugi::xml_document& workbook, int sheetIndex, const std::string& sheetName,
                  const CellRange& range) {
    setSheetName(workbook, sheetIndex, kPrintArea, absoluteArea(sheetName, range));
}

void setPrintTitles(pugi::xml_document& workbook, int sheetIndex, const std::string& sheetName, int rows,
                    int columns) {
    // "Data!$A:$B,Data!$1:$1": the columns first, as spreadsheet programs write it.
    std::string text;
    if (columns > 0) {
        appendSheetName(text, sheetName);
        text += "$A:$";
        appendColumnName(text, columns);
    }
    if (rows > 0) {
        // The comma joins two areas and is left out when there are no title columns: rows 2,
        // columns 0 gives "Data!$1:$2".
        if (!text.empty()) text += ',';
        appendSheetName(text, sheetName);
        text += "$1:$" + std::to_string(rows);
    }
    setSheetName(workbook, sheetIndex, kPrintTitles, text);
}

void fitToPageWidth(pugi::xml_node worksheet) {
    const std::string prefix(xml::prefixOf(worksheet));
    // sheetPr comes first in a worksheet; pageSetUpPr after its tabColor and outlinePr.
    pugi::xml_node sheetPr = xml::child(worksheet, "sheetPr");
    if (!sheetPr) sheetPr = worksheet.prepend_child((prefix + "sheetPr").c_str());
    pugi::xml_node fit = xml::child(sheetPr, "pageSetUpPr");
    if (!fit) {
        // outlinePr comes after tabColor, so it is tried first; with neither present the new
        // element goes to the front.
        pugi::xml_node after = xml::child(sheetPr, "outlinePr");
        if (!after) after = xml::child(sheetPr, "tabColor");
        fit = after ? sheetPr.insert_child_after((prefix + "pageSetUpPr").c_str(), after)
                    : sheetPr.prepend_child((prefix + "pageSetUpPr").c_str());
    }
    if (!fit.attribute("fitToPage")) fit.append_attribute("fitToPage");
    // This switch makes programs use fitToWidth and fitToHeight; without it they print at the
    // scale instead.
    fit.attribute("fitToPage") = "1";
    // pageSetup follows printOptions and pageMargins, and comes before the header and the rest.
    pugi::xml_node setup = xml::child(worksheet, "pageSetup");
    if (!setup) {
        pugi::xml_node after = xml::child(worksheet, "pageMargins");
        if (!after) after = xml::child(worksheet, "printOptions");
        if (!after) after = xml::child(worksheet, "sheetData");
        setup = worksheet.insert_child_after((prefix + "pageSetup").c_str(), after);
    }
    // A height of 0 sets no limit on the pages down, while width 1 squeezes all columns onto one
    // page.
    for (const auto& [name, value] : {std::pair{"fitToWidth", "1"}, std::pair{"fitToHeight", "0"}}) {
        if (!setup.attribute(name)) setup.append_attribute(name);
        setup.attribute(name) = value;
    }
}

}  // namespace bremlo::xlsx
