#include "export/workbook/template_finish.h"

#include <pugixml.hpp>

#include "export/workbook/content_types.h"
#include "export/workbook/package.h"
#include "export/workbook/relationships.h"
#include "export/workbook/workbook_errors.h"
#include "export/workbook/xml.h"

namespace bremlo::xlsx {
namespace {

struct FormulaWalker : pugi::xml_tree_walker {
    std::vector<pugi::xml_node> formulas;
    bool for_each(pugi::xml_node& node) override {
        if (node.type() == pugi::node_element && xml::localName(node) == "f") formulas.push_back(node);
        return true;
    }
};

}  // namespace

void finishTemplate(const QString& source, const QString& target, const QString& placeholderSheet,
                    const QString& sheet, bool macroEnabled) {
    Package package = Package::open(source);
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
            if (text.rfind(from, 0) != 0) continue;
            f.text().set((to + text.substr(from.size())).c_str());
            pugi::xml_node ref = f.parent();
            for (pugi::xml_node n = ref.first_child(); n;) {
                pugi::xml_node next = n.next_sibling();
                if (xml::localName(n) == "numCache" || xml::localName(n) == "strCache") ref.remove_child(n);
                n = next;
            }
        }
        package.replace(part, xml::serialize(doc));
    }
    if (macroEnabled) {
        const Relationship* office = nullptr;
        const std::vector<Relationship> rels = readRelationships(package, "");
        office = findByKind(rels, "officeDocument");
        setOverride(package, office ? office->target : std::string("xl/workbook.xml"), kMacroWorkbookType);
    }
    writeFileAtomically(target, package.write());
}

}  // namespace bremlo::xlsx
