/*
 * Finds the stored cell values in a chart that no longer match their cells and removes them.
 * dropStaleCaches gathers the chart's reference elements, has parseChartReference split each
 * formula into sheets and ranges, and drops the caches of those that touch changed cells.
 * References listed in `kept` are passed over. No state is held between calls.
 */
#include "export/workbook/chart_caches.h"

#include <QString>

#include "export/workbook/xml.h"

namespace bremlo::xlsx {

std::vector<SheetArea> parseChartReference(std::string_view formula) {
    std::vector<SheetArea> areas;
    // A union is written in parentheses: "('My Data'!$A$2:$A$9,Ark2!$B$2)" gives two areas.
    if (formula.size() >= 2 && formula.front() == '(' && formula.back() == ')')
        formula = formula.substr(1, formula.size() - 2);
    size_t i = 0;
    while (i < formula.size()) {
        std::string sheet;
        if (formula[i] == '\'') {
            ++i;
            while (i < formula.size()) {
                if (formula[i] == '\'') {
                    // Inside quotes a doubled apostrophe stands for one, so 'Per''s' names the
                    // sheet Per's.
                    if (i + 1 < formula.size() && formula[i + 1] == '\'') {
                        sheet += '\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                sheet += formula[i++];
            }
        } else {
            while (i < formula.size() && formula[i] != '!' && formula[i] != ',') sheet += formula[i++];
        }
        // One unreadable piece empties the whole result, so callers never act on half a formula.
        if (i >= formula.size() || formula[i] != '!') return {};
        ++i;
        size_t end = formula.find(',', i);
        if (end == std::string_view::npos) end = formula.size();
        const auto range = parseRange(formula.substr(i, end - i));
        if (!range) return {};
        areas.push_back({sheet, *range});
        i = end + 1;
    }
    return areas;
}

namespace {

bool sameSheet(const std::string& a, const std::string& b) {
    return QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size()))
               .compare(QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())), Qt::CaseInsensitive) ==
           0;
}

struct RefWalker : pugi::xml_tree_walker {
    std::vector<pugi::xml_node> refs;
    bool for_each(pugi::xml_node& node) override {
        if (node.type() == pugi::node_element) {
            const std::string_view name = xml::localName(node);
            if (name == "numRef" || name == "strRef" || name == "multiLvlStrRef") refs.push_back(node);
        }
        return true;
    }
};

}  // namespace

bool dropStaleCaches(pugi::xml_document& chart, const std::vector<ChangedCells>& changed,
                     const std::set<const pugi::xml_node_struct*>& kept) {
    // The references are collected first, so no node is removed while the tree is being traversed.
    RefWalker walker;
    chart.traverse(walker);
    bool dropped = false;
    for (pugi::xml_node ref : walker.refs) {
        if (kept.count(ref.internal_object())) continue;
        bool stale = false;
        for (const SheetArea& area : parseChartReference(xml::child(ref, "f").text().get())) {
            for (const ChangedCells& c : changed) {
                if (sameSheet(area.sheet, c.sheet) && touches(*c.columns, area.range)) stale = true;
            }
        }
        if (!stale) continue;
        for (pugi::xml_node n = ref.first_child(); n;) {
            pugi::xml_node next = n.next_sibling();
            const std::string_view name = xml::localName(n);
            // The formula stays, so the spreadsheet program can read the values anew from the
            // cells.
            if (name == "numCache" || name == "strCache" || name == "multiLvlStrCache") {
                ref.remove_child(n);
                dropped = true;
            }
            n = next;
        }
    }
    return dropped;
}

}  // namespace bremlo::xlsx
