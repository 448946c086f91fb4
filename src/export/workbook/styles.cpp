/*
 * Holds a workbook's style sheet as a parsed document and hands out indexes of cell formats that
 * show a date and time. The sheet is parsed from given bytes or from a minimal built-in text, and
 * must be in place before a format is asked for. A request looks in a cache, then checks whether
 * the base format already shows a date, and failing that adds to the document. New cell formats go
 * at the end of the list, so the indexes that cells already hold stay valid.
 */
#include "export/workbook/styles.h"

#include <vector>

#include "export/workbook/xml.h"

namespace bremlo::xlsx {
namespace {

// The one cell format refers to its font, fill, border and base format by index 0, so each of
// those lists needs an entry. Spreadsheet programs reserve the first two fills for none and
// gray125.
constexpr const char* kEmptyStyles =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font></fonts>"
    "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
    "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
    "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
    "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
    "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/></cellXfs>"
    "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
    "</styleSheet>";

// Looks at direct children only and ignores their prefix. A null parent gives an empty list, so
// callers need no check for a missing element.
std::vector<pugi::xml_node> elements(pugi::xml_node parent, std::string_view local) {
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node n = parent.first_child(); n; n = n.next_sibling()) {
        if (n.type() == pugi::node_element && xml::localName(n) == local) out.push_back(n);
    }
    return out;
}

// A number format code shows a date or time when it has day, year, hour or second parts outside quotes.
bool dateCode(std::string_view code) {
    bool quoted = false, bracket = false;
    for (size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == '"') quoted = !quoted;
        if (quoted) continue;
        // A backslash makes the next character literal, so both are skipped: the d in \d is no day
        // part.
        if (c == '\\') {
            ++i;
            continue;
        }
        if (c == '[') bracket = true;
        if (c == ']') bracket = false;
        // Brackets hold colours as well as elapsed times, so inside them just h and s count:
        // [Red]0.00 is no date, [h]:mm is one.
        if (bracket && c != 'h' && c != 'H' && c != 's' && c != 'S') continue;
        if (c == 'd' || c == 'D' || c == 'y' || c == 'Y' || c == 'h' || c == 'H' || c == 's' || c == 'S')
            return true;
    }
    return false;
}

}  // namespace

std::string Styles::load(std::string_view bytes) {
    return xml::parse(doc_, bytes);
}

void Styles::loadEmpty() {
    xml::parse(doc_, kEmptyStyles);
    // This text came from no package part, so it counts as a change from the start.
    changed_ = true;
}

bool Styles::showsDate(pugi::xml_node xf) const {
    const unsigned id = xf.attribute("numFmtId").as_uint(0);
    // Built-in formats need no numFmt element and are known by id; these two ranges are the dates
    // and times. Ids from 164 on are the workbook's own and are judged by their format code.
    if ((id >= 14 && id <= 22) || (id >= 45 && id <= 47)) return true;
    if (id < 164) return false;
    pugi::xml_node numFmts = xml::child(doc_.document_element(), "numFmts");
    for (pugi::xml_node f : elements(numFmts, "numFmt")) {
        if (f.attribute("numFmtId").as_uint(0) == id) return dateCode(f.attribute("formatCode").value());
    }
    return false;
}

std::uint32_t Styles::dateTimeStyle(std::uint32_t base) {
    // Without this lookup, each new date cell with the same base would add another copy of the
    // format.
    if (const auto known = dateStyles_.find(base); known != dateStyles_.end()) return known->second;
    pugi::xml_node root = doc_.document_element();
    const std::string prefix(xml::prefixOf(root));
    pugi::xml_node cellXfs = xml::child(root, "cellXfs");
    if (!cellXfs) {
        pugi::xml_node after = xml::child(root, "cellStyleXfs");
        cellXfs = after ? root.insert_child_after((prefix + "cellXfs").c_str(), after)
                        : root.append_child((prefix + "cellXfs").c_str());
    }
    std::vector<pugi::xml_node> xfs = elements(cellXfs, "xf");
    if (xfs.empty()) {
        pugi::xml_node xf = cellXfs.append_child((prefix + "xf").c_str());
        for (const char* name : {"numFmtId", "fontId", "fillId", "borderId", "xfId"})
            xf.append_attribute(name) = 0;
        xfs.push_back(xf);
    }
    // An index past the end falls back to format 0, which exists by now because an empty list was
    // given an entry above.
    const std::uint32_t from = base < xfs.size() ? base : 0;
    if (showsDate(xfs[from])) return dateStyles_[base] = from;

    // The number format: ours when the workbook has it already, else added with a free id.
    pugi::xml_node numFmts = xml::child(root, "numFmts");
    if (!numFmts) numFmts = root.prepend_child((prefix + "numFmts").c_str());
    // Starting from 163 makes the first added id 164; with 164 and 170 taken, the next is 171.
    unsigned formatId = 0, highest = 163;
    for (pugi::xml_node f : elements(numFmts, "numFmt")) {
        const unsigned id = f.attribute("numFmtId").as_uint(0);
        highest = std::max(highest, id);
        if (std::string_view(f.attribute("formatCode").value()) == kDateTimeFormat) formatId = id;
    }
    if (formatId == 0) {
        formatId = highest + 1;
        pugi::xml_node f = numFmts.append_child((prefix + "numFmt").c_str());
        f.append_attribute("numFmtId") = formatId;
        f.append_attribute("formatCode") = kDateTimeFormat;
        const auto count = elements(numFmts, "numFmt").size();
        if (!numFmts.attribute("count")) numFmts.prepend_attribute("count");
        numFmts.attribute("count") = static_cast<unsigned>(count);
    }

    // The copy keeps the base's font, fill, border and alignment; only the number format changes.
    pugi::xml_node xf = cellXfs.append_copy(xfs[from]);
    if (!xf.attribute("numFmtId")) xf.prepend_attribute("numFmtId");
    xf.attribute("numFmtId") = formatId;
    if (!xf.attribute("applyNumberFormat")) xf.append_attribute("applyNumberFormat");
    xf.attribute("applyNumberFormat") = 1;
    if (!cellXfs.attribute("count")) cellXfs.prepend_attribute("count");
    cellXfs.attribute("count") = static_cast<unsigned>(xfs.size() + 1);
    changed_ = true;
    // xfs was collected before the copy was added, so its size is the new entry's index: with
    // formats 0 to 4, the new one is 5 and count becomes 6.
    return dateStyles_[base] = static_cast<std::uint32_t>(xfs.size());
}

std::string Styles::serialize() const {
    return xml::serialize(doc_);
}

}  // namespace bremlo::xlsx
