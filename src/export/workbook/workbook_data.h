#pragma once

// What a Workbook, its Worksheets and Charts hold; shared by the layer's own files only.

#include <map>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <vector>

#include "export/workbook/package.h"
#include "export/workbook/sheet_model.h"
#include "export/workbook/styles.h"
#include "export/workbook/workbook.h"

namespace bremlo::xlsx::detail {

struct SheetEntry {
    std::string name;  // as the workbook names it (UTF-8)
    unsigned sheetId = 0;
    std::string part;
    int index = 0;  // among all sheets of the workbook part, from 0, as defined names count them
};

struct ChartData {
    WorkbookData* book = nullptr;
    std::string part;
    pugi::xml_document doc;
    bool dirty = false;
    std::set<const pugi::xml_node_struct*> filledRefs;  // references whose caches we wrote: kept
    // The points of the caches and literals we wrote, held as numbers (NaN: no point) and written as
    // text only when the chart is saved: a node per point would take ten times their room. Each list
    // stands in the document as a comment marking its place; the parse keeps no comment of its own.
    std::vector<std::vector<double>> points;
};

// The comment that holds the place of `points[index]` in a chart document.
std::string chartPointsMarker(std::size_t index);
// The chart as the package holds it, every marked place filled with its points.
std::string serializeChart(const ChartData& chart);

struct SheetData {
    WorkbookData* book = nullptr;
    int position = 0;
    SheetEntry entry;
    SheetModel model;
    std::optional<std::vector<std::string>> chartParts;  // the drawing's charts, in document order
};

struct WorkbookData {
    Package package;
    std::string workbookPart;
    pugi::xml_document workbookDoc;
    std::vector<SheetEntry> sheets;  // worksheets only, in workbook order
    std::vector<std::unique_ptr<Worksheet>> loaded;
    std::map<std::string, std::unique_ptr<Chart>> charts;  // by part name
    std::unique_ptr<Styles> styles;
    std::string stylesPart;
    bool workbookDirty = false;      // workbookDoc changed beyond what cell changes bring
    int sharedStringsAccounted = 0;  // dropped shared-string cells already taken off the table's count

    explicit WorkbookData(Package p) : package(std::move(p)) {}

    Worksheet& worksheet(int position);
    Chart& chart(SheetData& sheet, int index);
    Styles& stylesForWriting();
    // Every change into the package's parts; `newFile` when the save makes a file of another name.
    // `release` lets each sheet and chart go once its part is written: for a last save only.
    void writeChangesIntoPackage(bool newFile, bool release = false);

    static SheetData& dataOf(Worksheet& sheet) { return *sheet.d_; }
    static ChartData& dataOf(Chart& chart) { return *chart.d_; }
};

}  // namespace bremlo::xlsx::detail
