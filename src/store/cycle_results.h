#pragma once

#include "core/program_files.h"

namespace bremlo {

class ProgramFolder;

// The files the cycle finder makes from the working database's log. They belong to that log alone,
// so a new log in the database takes them away. Throws FileError when one of them stays.
void removeCycleResults(const ProgramFolder& folder);

}  // namespace bremlo
