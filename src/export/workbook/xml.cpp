#include "export/workbook/xml.h"

#include <array>

namespace bremlo::xlsx::xml {

std::string parse(pugi::xml_document& doc, std::string_view bytes) {
    // parse_doctype stays off: a DOCTYPE is skipped, so no entity it declares is ever expanded.
    const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_declaration;
    const pugi::xml_parse_result result =
        doc.load_buffer(bytes.data(), bytes.size(), options, pugi::encoding_auto);
    if (!result) return std::string(result.description()) + " ved tegn " + std::to_string(result.offset);
    if (!doc.document_element()) return "ingen rotelement";
    return {};
}

std::string_view localName(pugi::xml_node node) {
    std::string_view name = node.name();
    const size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

std::string_view prefixOf(pugi::xml_node node) {
    std::string_view name = node.name();
    const size_t colon = name.find(':');
    return colon == std::string_view::npos ? std::string_view() : name.substr(0, colon + 1);
}

pugi::xml_node child(pugi::xml_node parent, std::string_view local) {
    for (pugi::xml_node n = parent.first_child(); n; n = n.next_sibling()) {
        if (n.type() == pugi::node_element && localName(n) == local) return n;
    }
    return {};
}

pugi::xml_attribute attribute(pugi::xml_node node, std::string_view local) {
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        std::string_view name = a.name();
        const size_t colon = name.find(':');
        if (colon != std::string_view::npos) name = name.substr(colon + 1);
        if (name == local) return a;
    }
    return {};
}

namespace {

struct StringWriter : pugi::xml_writer {
    std::string* out;
    explicit StringWriter(std::string* target) : out(target) {}
    void write(const void* data, size_t size) override { out->append(static_cast<const char*>(data), size); }
};

}  // namespace

std::string serialize(const pugi::xml_document& doc) {
    std::string out;
    StringWriter writer(&out);
    bool declared = false;
    for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling()) {
        if (n.type() == pugi::node_declaration) declared = true;
    }
    if (!declared) out += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    doc.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return out;
}

namespace {

// Characters written as entities: 1 in text and attributes, 2 in attributes only.
constexpr std::array<unsigned char, 256> kEntityTable = [] {
    std::array<unsigned char, 256> table{};
    table['&'] = table['<'] = table['>'] = 1;
    table['"'] = 2;
    return table;
}();

void appendEscapedAs(std::string& out, std::string_view text, bool attribute) {
    const unsigned char limit = attribute ? 2 : 1;
    size_t plain = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const unsigned char kind = kEntityTable[static_cast<unsigned char>(c)];
        if (kind == 0 || kind > limit) continue;
        out.append(text.data() + plain, i - plain);
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += "&quot;";
                break;
        }
        plain = i + 1;
    }
    out.append(text.data() + plain, text.size() - plain);
}

}  // namespace

void appendEscaped(std::string& out, std::string_view text) {
    appendEscapedAs(out, text, true);
}
void appendEscapedText(std::string& out, std::string_view text) {
    appendEscapedAs(out, text, false);
}

}  // namespace bremlo::xlsx::xml
