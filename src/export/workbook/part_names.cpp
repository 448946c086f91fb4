/*
 * Builds and resolves part names by string work alone, without looking into the package.
 */
#include "export/workbook/part_names.h"

#include <vector>

namespace bremlo::xlsx {

std::string relsPartOf(const std::string& part) {
    const size_t slash = part.rfind('/');
    if (slash == std::string::npos) return "_rels/" + part + ".rels";
    return part.substr(0, slash + 1) + "_rels/" + part.substr(slash + 1) + ".rels";
}

std::string resolveTarget(const std::string& sourcePart, const std::string& target) {
    std::string joined;
    if (!target.empty() && target[0] == '/') {
        joined = target.substr(1);
    } else {
        const size_t slash = sourcePart.rfind('/');
        joined = (slash == std::string::npos ? std::string() : sourcePart.substr(0, slash + 1)) + target;
    }
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start <= joined.size()) {
        size_t end = joined.find('/', start);
        if (end == std::string::npos) end = joined.size();
        const std::string piece = joined.substr(start, end - start);
        // "../drawings/d.xml" held by "xl/worksheets/s.xml" joins to
        // "xl/worksheets/../drawings/d.xml"; the ".." drops "worksheets" and leaves
        // "xl/drawings/d.xml". A ".." at the root has nothing to drop and is ignored.
        if (piece == "..") {
            if (!pieces.empty()) pieces.pop_back();
        } else if (!piece.empty() && piece != ".") {
            // Empty pieces are skipped, so doubled or trailing slashes vanish from the result.
            pieces.push_back(piece);
        }
        start = end + 1;
    }
    std::string out;
    for (const std::string& piece : pieces) {
        if (!out.empty()) out += '/';
        out += piece;
    }
    return out;
}

}  // namespace bremlo::xlsx
