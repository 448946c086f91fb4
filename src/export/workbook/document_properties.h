#pragma once

// The package's bookkeeping parts that a save brings up to date: the document properties and the count
// of the shared-strings table.

#include <string>

namespace bremlo::xlsx {

class Package;

// Stamps the core properties with the time of the save (created too when the save makes a new file)
// and names this program as the application that wrote the package.
void stampDocumentProperties(Package& package, bool newFile);

// Lowers the shared-strings table's count of references by `dropped` cells that no longer use it.
void lowerSharedStringCount(Package& package, const std::string& workbookPart, int dropped);

}  // namespace bremlo::xlsx
