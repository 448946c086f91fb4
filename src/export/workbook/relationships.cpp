/*
 * Reads a part's .rels XML into plain structs and finds entries among them by id or kind. Removal
 * works on the XML itself and puts the result back into the package, so lists read earlier do not
 * change. The lookups return pointers into the caller's vector, valid only while that vector stays
 * unchanged.
 */
#include "export/workbook/relationships.h"

#include "export/workbook/package.h"
#include "export/workbook/part_names.h"
#include "export/workbook/workbook_errors.h"
#include "export/workbook/xml.h"

namespace bremlo::xlsx {

std::vector<Relationship> readRelationships(const Package& package, const std::string& sourcePart) {
    const std::string relsPart = relsPartOf(sourcePart);
    std::vector<Relationship> rels;
    if (!package.has(relsPart)) return rels;
    pugi::xml_document doc;
    const std::string problem = xml::parse(doc, package.read(relsPart));
    if (!problem.empty())
        throw errors::malformedXml(package.path(), QString::fromStdString(relsPart),
                                   QString::fromStdString(problem));
    for (pugi::xml_node n = doc.document_element().first_child(); n; n = n.next_sibling()) {
        if (xml::localName(n) != "Relationship") continue;
        Relationship rel;
        rel.id = n.attribute("Id").value();
        rel.type = n.attribute("Type").value();
        rel.external = std::string_view(n.attribute("TargetMode").value()) == "External";
        const std::string target = n.attribute("Target").value();
        // An external target must stay raw, because resolveTarget would join it to the part's
        // folder and collapse the double slash of a web address.
        rel.target = rel.external ? target : resolveTarget(sourcePart, target);
        rels.push_back(std::move(rel));
    }
    return rels;
}

const Relationship* findById(const std::vector<Relationship>& rels, std::string_view id) {
    for (const Relationship& rel : rels) {
        if (rel.id == id) return &rel;
    }
    return nullptr;
}

bool isKind(const Relationship& rel, std::string_view kind) {
    const std::string_view type = rel.type;
    // The slash before the kind keeps "sheet" from matching a type that ends in "/worksheet". The
    // strict size test comes first, so there is a character to look at.
    return type.size() > kind.size() && type.substr(type.size() - kind.size()) == kind &&
           type[type.size() - kind.size() - 1] == '/';
}

const Relationship* findByKind(const std::vector<Relationship>& rels, std::string_view kind) {
    for (const Relationship& rel : rels) {
        if (isKind(rel, kind)) return &rel;
    }
    return nullptr;
}

}  // namespace bremlo::xlsx

namespace bremlo::xlsx {

void removeRelationship(Package& package, const std::string& sourcePart, std::string_view id) {
    const std::string relsPart = relsPartOf(sourcePart);
    if (!package.has(relsPart)) return;
    pugi::xml_document doc;
    if (!xml::parse(doc, package.read(relsPart)).empty()) return;  // read before, so it parsed then
    pugi::xml_node root = doc.document_element();
    for (pugi::xml_node n = root.first_child(); n; n = n.next_sibling()) {
        if (xml::localName(n) == "Relationship" && n.attribute("Id").value() == id) {
            // The loop cannot go on from a removed node, so the function saves and returns at
            // once; an id occurs once in a .rels part.
            root.remove_child(n);
            package.replace(relsPart, xml::serialize(doc));
            return;
        }
    }
}

}  // namespace bremlo::xlsx
