/*
 * Edits small bookkeeping parts in place: each function follows a relationship to its part, parses
 * it, changes a few nodes and hands the serialized tree to Package::replace. A part that is not
 * there, does not parse or has an unexpected root is skipped silently and keeps its old bytes.
 */
#include "export/workbook/document_properties.h"

#include <QDateTime>
#include <algorithm>
#include <pugixml.hpp>

#include "export/workbook/package.h"
#include "export/workbook/relationships.h"
#include "export/workbook/xml.h"

namespace bremlo::xlsx {
namespace {

constexpr const char* kApplication = "Bremlo";
constexpr const char* kTermsNamespace = "http://purl.org/dc/terms/";
constexpr const char* kSchemaInstanceNamespace = "http://www.w3.org/2001/XMLSchema-instance";

// The part a root relationship of this kind names, when it is there and parses.
std::string rootPart(const Package& package, const char* kind, pugi::xml_document& doc) {
    // The empty source name asks for the package's own relationships. An empty result tells the
    // caller to skip the part.
    const std::vector<Relationship> rels = readRelationships(package, "");
    const Relationship* rel = findByKind(rels, kind);
    if (!rel || !package.has(rel->target)) return {};
    if (!xml::parse(doc, package.read(rel->target)).empty()) return {};  // not ours to mend
    return rel->target;
}

void setTime(pugi::xml_node root, const char* local, const std::string& when) {
    const std::string terms = xml::prefixFor(root, kTermsNamespace, "dcterms");
    pugi::xml_node node = xml::child(root, local);
    if (!node) node = root.append_child((terms + local).c_str());
    const std::string type = xml::prefixFor(root, kSchemaInstanceNamespace, "xsi") + "type";
    // Appended only when absent, as a second attribute of the same name would make the XML
    // ill-formed.
    if (!node.attribute(type.c_str())) node.append_attribute(type.c_str());
    // The value is itself a prefixed name, so it must use the prefix this document binds to the
    // terms namespace, which need not be "dcterms".
    node.attribute(type.c_str()) = (terms + "W3CDTF").c_str();
    node.text().set(when.c_str());
}

}  // namespace

void stampDocumentProperties(Package& package, bool newFile) {
    const std::string now =
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ")).toStdString();
    pugi::xml_document core;
    const std::string corePart = rootPart(package, "core-properties", core);
    if (!corePart.empty() && xml::localName(core.document_element()) == "coreProperties") {
        if (newFile) setTime(core.document_element(), "created", now);
        setTime(core.document_element(), "modified", now);
        package.replace(corePart, xml::serialize(core));
    }
    pugi::xml_document app;
    const std::string appPart = rootPart(package, "extended-properties", app);
    if (!appPart.empty() && xml::localName(app.document_element()) == "Properties") {
        pugi::xml_node root = app.document_element();
        pugi::xml_node name = xml::child(root, "Application");
        // Takes the root's prefix so that the new element falls in the root's namespace.
        if (!name) name = root.prepend_child((std::string(xml::prefixOf(root)) + "Application").c_str());
        name.text().set(kApplication);
        // The version of the application named before means nothing for this one.
        if (pugi::xml_node version = xml::child(root, "AppVersion")) root.remove_child(version);
        package.replace(appPart, xml::serialize(app));
    }
}

void lowerSharedStringCount(Package& package, const std::string& workbookPart, int dropped) {
    // Returning here leaves the part unreplaced, so a save copies it untouched.
    if (dropped <= 0) return;
    const std::vector<Relationship> rels = readRelationships(package, workbookPart);
    const Relationship* table = findByKind(rels, "sharedStrings");
    if (!table || !package.has(table->target)) return;
    pugi::xml_document doc;
    if (!xml::parse(doc, package.read(table->target)).empty()) return;
    pugi::xml_attribute count = doc.document_element().attribute("count");
    if (!count) return;  // the count is optional; without it there is nothing to go stale
    // 10 references less 3 give 7; 2 less 3 stop at 0, as a count cannot be negative. The strings
    // themselves stay, so the indexes other cells hold remain right.
    count = std::max(0LL, count.as_llong(0) - dropped);
    package.replace(table->target, xml::serialize(doc));
}

}  // namespace bremlo::xlsx
