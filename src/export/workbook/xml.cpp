/*
 * Reads XML parts into pugixml documents, finds elements and attributes in them whatever their
 * namespace prefix, and writes text and documents back as UTF-8 that XML 1.0 can hold. Lookups
 * compare the name after the colon, while prefixFor supplies the prefix that new names need.
 * Escaping and the final pass of serialize share one byte table and one UTF-8 check, so both drop
 * forbidden control characters and put U+FFFD for bytes that fail the check. Nothing is remembered
 * between calls.
 */
#include "export/workbook/xml.h"

#include <array>

namespace bremlo::xlsx::xml {

// An empty result means success; otherwise it is the reason, with the offset where pugixml
// stopped. Text of blanks alone survives only as the sole child of its element: the blank in <t>
// </t> stays, indentation between elements goes. The declaration is kept as a node, which
// serialize looks for.
std::string parse(pugi::xml_document& doc, std::string_view bytes) {
    // parse_doctype stays off: a DOCTYPE is skipped, so no entity it declares is ever expanded.
    const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_declaration;
    // load_buffer parses a copy of its own, so `bytes` need not outlive the call.
    const pugi::xml_parse_result result =
        doc.load_buffer(bytes.data(), bytes.size(), options, pugi::encoding_auto);
    if (!result) return std::string(result.description()) + " ved tegn " + std::to_string(result.offset);
    if (!doc.document_element()) return "ingen rotelement";
    return {};
}

// The view points into the name held by the document, so it must not outlive the node or a
// renaming.
std::string_view localName(pugi::xml_node node) {
    std::string_view name = node.name();
    const size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// The colon is included, so the result can be put straight before a local name: "c:chart" gives
// "c:", "chart" gives an empty view.
std::string_view prefixOf(pugi::xml_node node) {
    std::string_view name = node.name();
    const size_t colon = name.find(':');
    return colon == std::string_view::npos ? std::string_view() : name.substr(0, colon + 1);
}

namespace {

// An ASCII name without a colon, as XML allows for a namespace prefix.
bool isPrefixName(std::string_view name) {
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (name.empty() || !letter(name.front())) return false;
    for (const char c : name) {
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '-' && c != '.') return false;
    }
    return true;
}

}  // namespace

// May change the document: without a usable declaration on `root`, a new one is added there.
// Declarations further down are not seen. A plain xmlns never matches, since it gives no prefix to
// return.
std::string prefixFor(pugi::xml_node root, const char* uri, const char* wanted) {
    for (pugi::xml_attribute a = root.first_attribute(); a; a = a.next_attribute()) {
        const std::string_view name = a.name();
        if (name.substr(0, 6) == "xmlns:" && std::string_view(a.value()) == uri &&
            isPrefixName(name.substr(6)))
            return std::string(name.substr(6)) + ":";
    }
    // A wanted prefix already bound to another URI must not be bound again: "r" becomes "rx", then
    // "rxx", until the name is free.
    std::string prefix = wanted;
    while (root.attribute(("xmlns:" + prefix).c_str())) prefix += "x";
    root.append_attribute(("xmlns:" + prefix).c_str()) = uri;
    return prefix + ":";
}

// Looks at direct children only and returns the first match, or a null node, on which pugixml
// calls can still be chained. The type test keeps out declarations and processing instructions,
// which have names too.
pugi::xml_node child(pugi::xml_node parent, std::string_view local) {
    for (pugi::xml_node n = parent.first_child(); n; n = n.next_sibling()) {
        if (n.type() == pugi::node_element && localName(n) == local) return n;
    }
    return {};
}

// The first match in document order wins: on an element with both id and r:id, asking for "id"
// gives whichever is written first.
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

// Characters written as entities: 1 in text and attributes, 2 in attributes only; 3: left out, since
// XML 1.0 cannot hold them (the C0 controls but tab, line feed and carriage return); 4: the start of a
// byte sequence of two or more, checked to be UTF-8 of a character XML can hold.
constexpr std::array<unsigned char, 256> kCharTable = [] {
    std::array<unsigned char, 256> table{};
    table['&'] = table['<'] = table['>'] = 1;
    table['"'] = 2;
    for (int c = 0; c < 0x20; ++c) {
        if (c != '\t' && c != '\n' && c != '\r') table[static_cast<size_t>(c)] = 3;
    }
    // Continuation bytes are marked as well, so a stray one reaches the UTF-8 check and fails
    // there as a lead byte.
    for (int c = 0x80; c < 0x100; ++c) table[static_cast<size_t>(c)] = 4;
    return table;
}();

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// The length of the UTF-8 sequence at text[i] when it is a character XML 1.0 can hold, else 0 (no UTF-8,
// a surrogate, U+FFFE or U+FFFF).
size_t xmlCharLength(std::string_view text, size_t i) {
    const auto byte = [&text](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    size_t length = 0;
    char32_t code = 0;
    // C0 and C1 could only start overlong forms, and leads above F4 only codes beyond U+10FFFF, so
    // the ranges leave them out.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return 0;
    }
    if (i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0u) != 0x80u) return 0;
        // Six bits join per byte: E2 82 AC goes 0x2, 0x82, 0x20AC, the euro sign.
        code = (code << 6) | (byte(i + k) & 0x3Fu);
    }
    // Refuses overlong forms: E0 80 AF decodes to 0x2F, which is below 0x800 and so no valid
    // three-byte character.
    const char32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (code < smallest || code > 0x10FFFF) return 0;
    if ((code >= 0xD800 && code <= 0xDFFF) || code == 0xFFFE || code == 0xFFFF) return 0;
    return length;
}

void appendEscapedAs(std::string& out, std::string_view text, bool attribute) {
    // Start of the run not yet copied. For "a<b" the run "a" is copied at the second character,
    // the entity follows, and the last append brings "b".
    size_t plain = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const unsigned char kind = kCharTable[static_cast<unsigned char>(c)];
        if (kind == 0 || (kind == 2 && !attribute)) continue;
        if (kind == 4) {
            if (const size_t length = xmlCharLength(text, i)) {
                // The loop adds the last step itself; the whole sequence stays in the current run.
                i += length - 1;
                continue;
            }
        }
        out.append(text.data() + plain, i - plain);
        // Just one byte is passed over, and those after it are judged anew: a surrogate encoded as
        // ED A0 80 gives three U+FFFD.
        plain = i + 1;
        if (kind == 3) continue;
        if (kind == 4) {
            out += kReplacement;
            continue;
        }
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
            // Only the double quote gets here: kinds 3 and 4 have left the loop body above.
            default:
                out += "&quot;";
                break;
        }
    }
    out.append(text.data() + plain, text.size() - plain);
}

}  // namespace

// Works on finished markup, so &, < and quotes pass as they are. The first loop only searches, and
// a text with nothing to change is returned without building a second string.
std::string withXmlCharsOnly(std::string text) {
    const auto kindAt = [&text](size_t i) { return kCharTable[static_cast<unsigned char>(text[i])]; };
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char kind = kindAt(i);
        if (kind == 3) break;
        if (kind != 4) {
            ++i;
        } else if (const size_t length = xmlCharLength(text, i)) {
            i += length;
        } else {
            break;
        }
    }
    if (i == text.size()) return text;
    std::string out(text, 0, i);
    // A replacement takes three bytes for one, so the result can outgrow the text.
    out.reserve(text.size() + 16);
    while (i < text.size()) {
        const unsigned char kind = kindAt(i);
        if (kind == 3) {
            ++i;
        } else if (kind != 4) {
            out += text[i++];
        } else if (const size_t length = xmlCharLength(text, i)) {
            out.append(text, i, length);
            i += length;
        } else {
            out += kReplacement;
            ++i;
        }
    }
    return out;
}

std::string serialize(const pugi::xml_document& doc) {
    std::string out;
    StringWriter writer(&out);
    bool declared = false;
    for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling()) {
        if (n.type() == pugi::node_declaration) declared = true;
    }
    // format_no_declaration only holds back the declaration pugixml would add itself; one present
    // as a node is still written, so adding this line then would give two.
    if (!declared) out += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    // Controls that XML 1.0 cannot hold are left out rather than written as character references.
    doc.save(writer, "", pugi::format_raw | pugi::format_no_declaration | pugi::format_skip_control_chars,
             pugi::encoding_utf8);
    // pugixml writes UTF-8 bytes through unchecked, so broken sequences are replaced here.
    return withXmlCharsOnly(std::move(out));
}

// Fits values in double quotes; an apostrophe is left as it is.
void appendEscaped(std::string& out, std::string_view text) {
    appendEscapedAs(out, text, true);
}
void appendEscapedText(std::string& out, std::string_view text) {
    appendEscapedAs(out, text, false);
}

}  // namespace bremlo::xlsx::xml
