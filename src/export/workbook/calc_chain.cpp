/*
 * Takes the entries of removed formulas out of a calculation chain and returns the new XML.
 * Entries are walked in document order, because one without a sheet number takes that of the entry
 * before it. No value is returned when the XML does not parse, a reference cannot be read or no
 * entry is left.
 */
#include "export/workbook/calc_chain.h"

#include <algorithm>
#include <set>
#include <utility>

#include <pugixml.hpp>

#include "export/workbook/xml.h"

namespace bremlo::xlsx {

std::optional<std::string> mendCalcChain(std::string_view bytes, const RemovedFormulas& removed) {
    pugi::xml_document doc;
    if (!xml::parse(doc, bytes).empty()) return std::nullopt;
    std::set<std::pair<unsigned, std::pair<int, int>>> gone;
    for (const auto& [sheet, cells] : removed) {
        for (const CellPos& p : cells) gone.insert({sheet, {p.row, p.column}});
    }
    pugi::xml_node root = doc.document_element();
    unsigned sheet = 0;  // an entry without i belongs to the sheet of the entry before it
    int left = 0;
    for (pugi::xml_node n = root.first_child(); n;) {
        // Fetched first, as removing n cuts its link to the next sibling.
        pugi::xml_node next = n.next_sibling();
        if (n.type() != pugi::node_element || xml::localName(n) != "c") {
            n = next;
            continue;
        }
        const bool ownSheet = static_cast<bool>(n.attribute("i"));
        if (ownSheet) sheet = n.attribute("i").as_uint(0);
        const auto pos = parseCellRef(n.attribute("r").value());
        if (!pos) return std::nullopt;
        if (gone.count({sheet, {pos->row, pos->column}})) {
            // The next entry may have relied on this one for its sheet.
            pugi::xml_node following = next;
            while (following && following.type() != pugi::node_element) following = following.next_sibling();
            // Removing A1 with i=2 before an A2 without i gives A2 i=2. If A2 goes too, it now has
            // its own i and hands it on in the same way.
            if (ownSheet && following && !following.attribute("i")) {
                pugi::xml_attribute ref = following.attribute("r");
                (ref ? following.insert_attribute_after("i", ref) : following.prepend_attribute("i")) = sheet;
            }
            root.remove_child(n);
        } else {
            ++left;
        }
        n = next;
    }
    if (left == 0) return std::nullopt;
    return xml::serialize(doc);
}

}  // namespace bremlo::xlsx
