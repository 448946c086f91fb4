#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <string>
#include <string_view>

#include "store/log_line.h"

namespace bremlo {

// The rules for one line of the mass spectrometer software's tab-separated ASCII export: a block of
// header lines beginning with "Sourcefile", a line of channel names (each at its channel's third
// field), a line of column names (three per channel, the first "Time"), then one line per
// measurement cycle holding, for each channel, its time "dd/MM/yyyy HH:mm:ss", its relative time
// and its reading. A data line stores as the log line "yyyy/MM/dd HH:mm:ss,relative,readings...,"
// would: the first channel's time, the readings in channel order.

// True when the first non-empty line of a file marks it as the export (a UTF-8 mark before it is
// allowed).
bool isExportFirstLine(std::string_view line);
// True for the line of column names that ends the header block.
bool isExportColumnNameLine(std::string_view line);

// The channels of the export as its header names them.
struct ExportChannels {
    QStringList names;  // in export order, every channel named ("Kanal 8" when the names line has none)
    QStringList columnLines() const;  // the column-file entries of the stored channels, letters C on
    QStringList leftOut() const;      // the channels past the tenth, which are not stored
};
// The channels of the names line and the column-name line: as many as either line has room for.
ExportChannels exportChannels(const QByteArray& namesLine, const QByteArray& columnNameLine);

// Reads a raw export data line into row; scratch is space for cleaned fields. The fault says why it
// stores nothing: no reading of the first channel (ExportFields), no valid time of it (DateTime), a
// reading beyond a double (Number).
LineFault parseExportLine(std::string_view raw, LogRow& row, std::string& scratch);

}  // namespace bremlo
