#pragma once

// The relationships of one part (its .rels part), with targets resolved to part names.

#include <string>
#include <string_view>
#include <vector>

namespace bremlo::xlsx {

class Package;

struct Relationship {
    std::string id;
    std::string type;    // full type URI
    std::string target;  // resolved part name; the raw target for external ones
    bool external = false;
};

// All relationships of a part; none when it has no .rels part. Throws when the .rels part is damaged.
std::vector<Relationship> readRelationships(const Package& package, const std::string& sourcePart);
const Relationship* findById(const std::vector<Relationship>& rels, std::string_view id);
// First relationship whose type ends with "/<kind>", e.g. "worksheet", "calcChain".
const Relationship* findByKind(const std::vector<Relationship>& rels, std::string_view kind);
bool isKind(const Relationship& rel, std::string_view kind);

}  // namespace bremlo::xlsx

namespace bremlo::xlsx {
// Drops one relationship from a part's .rels part (nothing when it is not there).
void removeRelationship(Package& package, const std::string& sourcePart, std::string_view id);
}  // namespace bremlo::xlsx
