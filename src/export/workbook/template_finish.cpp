/*
 * Reworks a generated workbook package so that it can serve as a template. finishTemplate opens
 * the source, rewrites the chart parts, then the worksheet parts, then optionally the workbook's
 * content type, and writes the target last. A chart or worksheet that does not parse therefore
 * throws before the target is touched. Charts get their references pointed at the real sheet, and
 * worksheets get runs of repeated formulas folded into shared groups by shareRepeatedFormulas.
 */
#include "export/workbook/template_finish.h"

#include <map>
#include <pugixml.hpp>
#include <vector>

#include "export/workbook/cell_ref.h"
#include "export/workbook/content_types.h"
#include "export/workbook/formula_shift.h"
#include "export/workbook/package.h"
#include "export/workbook/relationships.h"
#include "export/workbook/workbook_errors.h"
#include "export/workbook/xml.h"

namespace bremlo::xlsx {
namespace {

// Collects formula elements by local name, so the chart prefix does not matter. The caller edits
// them after the walk, as removing nodes during a traversal would disturb it.
struct FormulaWalker : pugi::xml_tree_walker {
    std::vector<pugi::xml_node> formulas;
    bool for_each(pugi::xml_node& node) override {
        if (node.type() == pugi::node_element && xml::localName(node) == "f") formulas.push_back(node);
        return true;
    }
};

constexpr const char* kWorksheetContentType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";

// Cells of one column whose formulas are the cell above's moved one row down become one shared-formula
// group: the text stands once, in the group's first cell, instead of in each of tens of thousands of
// cells, which keeps the sheet small to read and write for every workbook made from the template.
void shareRepeatedFormulas(pugi::xml_document& sheet) {
    struct Group {
        pugi::xml_node master;  // the first cell's formula element
        std::string text;
        int firstRow = 0;
        int lastRow = 0;
        int column = 0;
        std::vector<pugi::xml_node> members;
    };
    // The sheet is read row by row while groups run down columns, so one group per column has to
    // stay open at a time.
    std::map<int, Group> open;  // the group still growing in each column
    std::vector<Group> groups;
    auto close = [&groups](Group& group) {
        // A group without members is a lone formula and stays as it is. A kept group is moved
        // away, so the caller must replace or abandon its entry afterwards.
        if (!group.members.empty()) groups.push_back(std::move(group));
    };
    for (pugi::xml_node row : sheet.document_element().child("sheetData").children("row")) {
        for (pugi::xml_node cell : row.children("c")) {
            pugi::xml_node f = cell.child("f");
            const auto ref = parseCellRef(cell.attribute("r").value());
            // A formula with a type is already shared, an array or the like, and is not a plain
            // text to compare. The skipped cell leaves a gap in its column, which the row test
            // below then takes as the end of the group.
            if (!f || !ref || f.attribute("t")) continue;
            const std::string text = f.text().get();
            const auto found = open.find(ref->column);
            if (found != open.end()) {
                Group& group = found->second;
                // The comparison starts from the group's first formula: with A2*2 in C2, the cell
                // C4 joins when it holds A4*2, the first text moved by 4 - 2 rows, and C3 joined
                // before it.
                if (group.lastRow + 1 == ref->row &&
                    shiftFormula(group.text, ref->row - group.firstRow, 0) == text) {
                    group.lastRow = ref->row;
                    group.members.push_back(f);
                    continue;
                }
                close(group);
            }
            open[ref->column] = Group{f, text, ref->row, ref->row, ref->column, {}};
        }
    }
    for (auto& entry : open) close(entry.second);
    int index = 0;
    for (Group& group : groups) {
        // For C2 to C4 the first cell keeps its text and gets the range C2:C4; C3 and C4 keep just
        // the type and the group's index.
        group.master.append_attribute("t") = "shared";
        group.master.append_attribute("ref") =
            (cellRef(group.firstRow, group.column) + ":" + cellRef(group.lastRow, group.column)).c_str();
        group.master.append_attribute("si") = index;
        for (pugi::xml_node member : group.members) {
            member.remove_children();
            member.append_attribute("t") = "shared";
            member.append_attribute("si") = index;
        }
        ++index;
    }
}

}  // namespace

void finishTemplate(const QString& source, const QString& target, const QString& placeholderSheet,
                    const QString& sheet, bool macroEnabled) {
    Package package = Package::open(source);
    // The "!" is part of the match, so a placeholder Data does not catch Data2!A1. Both names are
    // used as they stand, with no quotes added.
    const std::string from = placeholderSheet.toStdString() + "!";
    const std::string to = sheet.toStdString() + "!";
    for (const std::string& part : partsOfType(package, kChartContentType)) {
        pugi::xml_document doc;
        const std::string problem = xml::parse(doc, package.read(part));
        if (!problem.empty())
            throw errors::malformedXml(source, QString::fromStdString(part), QString::fromStdString(problem));
        FormulaWalker walker;
        doc.traverse(walker);
        for (pugi::xml_node f : walker.formulas) {
            std::string text = f.text().get();
            // Formulas that begin with another sheet keep both their text and their cached values.
            if (text.rfind(from, 0) != 0) continue;
            f.text().set((to + text.substr(from.size())).c_str());
            // The formula sits beside its cache in one reference element. The old values belong to
            // the placeholder, so they go with it.
            pugi::xml_node ref = f.parent();
            for (pugi::xml_node n = ref.first_child(); n;) {
                // Fetched before the removal, because a removed node can no longer be asked for
                // its sibling.
                pugi::xml_node next = n.next_sibling();
                if (xml::localName(n) == "numCache" || xml::localName(n) == "strCache") ref.remove_child(n);
                n = next;
            }
        }
        package.replace(part, xml::serialize(doc));
    }
    for (const std::string& part : partsOfType(package, kWorksheetContentType)) {
        pugi::xml_document doc;
        const std::string problem = xml::parse(doc, package.read(part));
        if (!problem.empty())
            throw errors::malformedXml(source, QString::fromStdString(part), QString::fromStdString(problem));
        shareRepeatedFormulas(doc);
        package.replace(part, xml::serialize(doc));
    }
    if (macroEnabled) {
        const Relationship* office = nullptr;
        // office points into this list, so the list must live until the target has been read. An
        // empty source part stands for the package itself.
        const std::vector<Relationship> rels = readRelationships(package, "");
        office = findByKind(rels, "officeDocument");
        setOverride(package, office ? office->target : std::string("xl/workbook.xml"), kMacroWorkbookType);
    }
    package.writeTo(target);
}

}  // namespace bremlo::xlsx
