#pragma once

// Small helpers over pugixml for the package's XML parts: parsing, names without namespace prefix, output.

#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace bremlo::xlsx::xml {

// Parses a part; returns an empty text on success, else what went wrong. Document type declarations are
// skipped and no entity beyond the five predefined ones is ever expanded.
std::string parse(pugi::xml_document& doc, std::string_view bytes);

// The element's name without its namespace prefix ("c:chart" -> "chart").
std::string_view localName(pugi::xml_node node);
// The prefix with its colon ("c:" for "c:chart", "" for "chart").
std::string_view prefixOf(pugi::xml_node node);
// The prefix with its colon that the root binds to a namespace. A binding whose prefix is no XML name
// is passed over, since elements written under it would not be XML; when there is none, the namespace
// is declared on the root under `wanted`, lengthened with "x" while that prefix is taken.
std::string prefixFor(pugi::xml_node root, const char* uri, const char* wanted);

// First child element with this local name, or an empty node.
pugi::xml_node child(pugi::xml_node parent, std::string_view local);
// Attribute by local name ("r:id" matches "id" only when asked for with its prefix stripped).
pugi::xml_attribute attribute(pugi::xml_node node, std::string_view local);

// Every part written is XML 1.0: control characters it cannot hold are left out, and bytes that are no
// UTF-8 of a character it can hold (a damaged file's) become U+FFFD.

// A pugixml writer that appends what it is given to a string.
struct StringWriter : pugi::xml_writer {
    std::string* out;
    explicit StringWriter(std::string* target) : out(target) {}
    void write(const void* data, size_t size) override { out->append(static_cast<const char*>(data), size); }
};

// The whole document as UTF-8 with its declaration, without reformatting.
std::string serialize(const pugi::xml_document& doc);
// Markup as pugixml prints it with those controls left out and those bytes replaced.
std::string withXmlCharsOnly(std::string text);

// Appends text escaped for an attribute value (quotes escaped too) or for element content.
void appendEscaped(std::string& out, std::string_view text);
void appendEscapedText(std::string& out, std::string_view text);

}  // namespace bremlo::xlsx::xml
