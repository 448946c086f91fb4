#pragma once

namespace bremlo {

class ProgramFolder;

// The turning-point file: one line of date-time texts joined by "!".
inline constexpr char kTurningPointFile[] = "\\SnuPunkter.txt";
// The figures of each cycle, written with the turning-point file and removed with it.
inline constexpr char kCycleDataFile[] = "\\Syklusdata.txt";

// The files the cycle finder makes from the working database's log. They belong to that log alone,
// so a new log in the database takes them away. Throws FileError when one of them stays.
void removeCycleResults(const ProgramFolder& folder);

}  // namespace bremlo
