/*
 * Stores a sheet's print area as a defined name in the workbook XML. An entry that already belongs
 * to the sheet gets a new text; otherwise the entry, and if need be its definedNames parent, is
 * created. The text comes from absoluteArea, which quotes the sheet name where necessary.
 */
#include "export/workbook/print_area.h"

#include "export/workbook/xml.h"

namespace bremlo::xlsx {
namespace {

constexpr const char* kPrintArea = "_xlnm.Print_Area";

// Bytes from 0x80 up belong to UTF-8 letters such as "å" and need no quotes, while a space, a
// hyphen or a leading digit does.
bool needsQuotes(const std::string& name) {
    if (name.empty() || (name.front() >= '0' && name.front() <= '9')) return true;
    for (const char c : name) {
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

}  // namespace

std::string absoluteArea(const std::string& sheetName, const CellRange& range) {
    std::string out;
    if (needsQuotes(sheetName)) {
        out += '\'';
        for (const char c : sheetName) {
            // An apostrophe inside quotes is doubled: Year's end becomes 'Year''s end'.
            if (c == '\'') out += '\'';
            out += c;
        }
        out += '\'';
    } else {
        out += sheetName;
    }
    out += '!';
    appendAbsolute(out, range.first);
    out += ':';
    appendAbsolute(out, range.last);
    return out;
}

void setPrintArea(pugi::xml_document& workbook, int sheetIndex, const std::string& sheetName,
                  const CellRange& range) {
    pugi::xml_node root = workbook.document_element();
    const std::string prefix(xml::prefixOf(root));
    pugi::xml_node names = xml::child(root, "definedNames");
    if (!names) {
        // The workbook's children have a fixed order, with definedNames after these three. The
        // list follows that order, so the last one found is the right neighbour.
        pugi::xml_node after;
        for (const char* name : {"sheets", "functionGroups", "externalReferences"}) {
            if (pugi::xml_node n = xml::child(root, name)) after = n;
        }
        const std::string name = prefix + "definedNames";
        names = after ? root.insert_child_after(name.c_str(), after) : root.append_child(name.c_str());
    }
    pugi::xml_node area;
    for (pugi::xml_node n = names.first_child(); n && !area; n = n.next_sibling()) {
        // A missing localSheetId reads as -1 and matches no sheet, so a name that holds for the
        // whole workbook is left alone.
        if (n.type() == pugi::node_element && xml::localName(n) == "definedName" &&
            std::string_view(n.attribute("name").value()) == kPrintArea &&
            n.attribute("localSheetId").as_int(-1) == sheetIndex)
            area = n;
    }
    if (!area) {
        area = names.append_child((prefix + "definedName").c_str());
        area.append_attribute("name") = kPrintArea;
        area.append_attribute("localSheetId") = sheetIndex;
    }
    area.text().set(absoluteArea(sheetName, range).c_str());
}

}  // namespace bremlo::xlsx
