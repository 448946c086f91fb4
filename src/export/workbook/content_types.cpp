/*
 * Looks up and edits the Override entries of the content types part. Each call parses the part
 * anew and each edit writes it back at once, so a later call sees what an earlier one changed.
 * Callers name parts without the leading slash that the XML carries; it is removed and added here.
 */
#include "export/workbook/content_types.h"

#include <pugixml.hpp>

#include "export/workbook/package.h"
#include "export/workbook/workbook_errors.h"
#include "export/workbook/xml.h"

namespace bremlo::xlsx {
namespace {

// Throws when the XML does not parse, so the callers work on a readable document.
pugi::xml_document load(const Package& package) {
    pugi::xml_document doc;
    const std::string problem = xml::parse(doc, package.read(kContentTypesPart));
    if (!problem.empty())
        throw errors::malformedXml(package.path(), QString::fromLatin1(kContentTypesPart),
                                   QString::fromStdString(problem));
    return doc;
}

// Part names are equal regardless of ASCII case, so "/xl/Workbook.xml" matches "xl/workbook.xml".
// Only the first argument may carry the slash.
bool samePart(std::string_view partName, const std::string& part) {
    if (!partName.empty() && partName[0] == '/') partName.remove_prefix(1);
    if (partName.size() != part.size()) return false;
    for (size_t i = 0; i < part.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(partName[i]) != lower(part[i])) return false;
    }
    return true;
}

}  // namespace

std::vector<std::string> partsOfType(const Package& package, const std::string& contentType) {
    std::vector<std::string> parts;
    const pugi::xml_document doc = load(package);
    for (pugi::xml_node n = doc.document_element().first_child(); n; n = n.next_sibling()) {
        // The content type must match exactly, unlike part names.
        if (xml::localName(n) != "Override" || contentType != n.attribute("ContentType").value()) continue;
        std::string name = n.attribute("PartName").value();
        if (!name.empty() && name[0] == '/') name.erase(0, 1);
        parts.push_back(std::move(name));
    }
    return parts;
}

// Changes the first entry for the part, so that a second one is not added beside it.
void setOverride(Package& package, const std::string& part, const std::string& contentType) {
    pugi::xml_document doc = load(package);
    pugi::xml_node root = doc.document_element();
    for (pugi::xml_node n = root.first_child(); n; n = n.next_sibling()) {
        if (xml::localName(n) == "Override" && samePart(n.attribute("PartName").value(), part)) {
            n.attribute("ContentType").set_value(contentType.c_str());
            package.replace(kContentTypesPart, xml::serialize(doc));
            return;
        }
    }
    // Uses the root's prefix, because an element outside its namespace would not count as an
    // Override.
    pugi::xml_node added = root.append_child((std::string(xml::prefixOf(root)) + "Override").c_str());
    added.append_attribute("PartName").set_value(("/" + part).c_str());
    added.append_attribute("ContentType").set_value(contentType.c_str());
    package.replace(kContentTypesPart, xml::serialize(doc));
}

// Without an entry for the part the package is not written. The part itself stays, and a Default
// entry for its extension can still give it a type.
void removeOverride(Package& package, const std::string& part) {
    pugi::xml_document doc = load(package);
    pugi::xml_node root = doc.document_element();
    for (pugi::xml_node n = root.first_child(); n; n = n.next_sibling()) {
        if (xml::localName(n) == "Override" && samePart(n.attribute("PartName").value(), part)) {
            // The loop must end after this, since n no longer leads to a next sibling.
            root.remove_child(n);
            package.replace(kContentTypesPart, xml::serialize(doc));
            return;
        }
    }
}

}  // namespace bremlo::xlsx
