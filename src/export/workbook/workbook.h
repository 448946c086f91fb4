#pragma once

// Edits a workbook package (a zip of XML parts) in place of a spreadsheet application: open a file,
// change cells of its worksheets and the charts of their drawings, save under a new name or over itself.

#include <QByteArray>
#include <QString>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/error.h"

namespace bremlo::xlsx {

// Every failure of the layer: missing or damaged file, missing sheet or chart, failed save.
class WorkbookError : public bremlo::Error {
  public:
    using Error::Error;
};

namespace detail {
struct WorkbookData;
struct SheetData;
struct ChartData;
}  // namespace detail

class Worksheet;

// The cells of one sheet column as a writer filled them, row after row: kNoValue for an empty cell or
// one that shows no number. Hundreds of columns wait in these for a chart: eight bytes a cell.
using ColumnValues = std::vector<double>;
inline constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();
// Filled columns by their number (1-based).
using FilledColumns = std::map<int, ColumnValues>;

// One chart part of a drawing.
class Chart {
  public:
    ~Chart();
    Chart(const Chart&) = delete;
    Chart& operator=(const Chart&) = delete;

    // Minimum of the primary category axis: the axis of the first axis id of the first plot (the X value
    // axis of a scatter chart, the category or date axis of a line chart). Throws when there is no axis.
    void setCategoryAxisMinimum(double minimum);
    std::optional<double> categoryAxisMinimum() const;

    QString title() const;  // empty when the chart has no title
    // An empty text gives an empty title. A line feed starts a new line; other control characters and
    // what XML cannot hold (U+FFFE, U+FFFF, lone surrogates) become blanks.
    void setTitle(const QString& title);

    // Drops every series whose values lie in a sheet column (1-based) not among `columns`; a series
    // whose values are no single column of cells stays.
    void keepSeriesOfColumns(const std::vector<int>& columns);

    // The series below are those whose x values and values each are one column of `data`, both
    // among `filled`: the cells the writer put there, by column, from row `firstRow` on (kNoValue for
    // an empty cell or one that shows no number). Other series stay as they are.
    //
    // Each such series ends at the last row where both its columns hold a number, so the chart draws
    // no line to the empty rows below; its caches hold those cells, for a reader that shows them
    // without calculating. The chart shows empty cells as gaps.
    void fitSeriesToRows(Worksheet& data, int firstRow, const FilledColumns& filled);
    // Each such series as points the chart holds itself: the rows whose x and value are numbers and
    // whose value is above 0, one after the other. What a logarithmic axis can draw: a value at or
    // below 0 has no place on it, and LibreOffice draws no series of a chart that holds one.
    void holdPositivePoints(Worksheet& data, int firstRow, const FilledColumns& filled);
    // The legend's name of the series whose values lie in `column` of `data`, held by the chart.
    void setSeriesName(Worksheet& data, int column, const QString& name);
    // Puts the series whose values lie in `column` of `data` on a value axis of its own at the
    // right, titled `title`, over the same x axis; nothing when there is no such series.
    void moveSeriesToSecondaryAxis(Worksheet& data, int column, const QString& title);

  private:
    friend struct detail::WorkbookData;
    explicit Chart(std::unique_ptr<detail::ChartData> data);
    std::unique_ptr<detail::ChartData> d_;
};

// A worksheet; rows and columns count from 1.
class Worksheet {
  public:
    ~Worksheet();
    Worksheet(const Worksheet&) = delete;
    Worksheet& operator=(const Worksheet&) = delete;

    // Setting a value keeps the cell's format and drops a formula it held. A text reads back as given,
    // but for lone surrogates, which become U+FFFD.
    void setText(int row, int column, const QString& text);
    void setNumber(int row, int column, double value);  // NaN and infinities become the error #NUM!
    // Serial day number counted from 30 December 1899, shown with a date-time number format.
    void setDateTime(int row, int column, double serialDays);
    void clear(int row, int column);  // value, formula and format removed

    // The area printed of this sheet, from the first to the last cell given.
    void setPrintArea(int firstRow, int firstColumn, int lastRow, int lastColumn);
    // Rows 1..`rows` and columns 1..`columns` printed on every page (0: none of them).
    void setPrintTitles(int rows, int columns);
    // Printed as wide as one page, as many pages down as it takes.
    void fitToPageWidth();

    // Chart object 1, 2, ... of the sheet's drawing, in document order; throws when missing.
    Chart& chart(int index);

  private:
    friend struct detail::WorkbookData;
    explicit Worksheet(std::unique_ptr<detail::SheetData> data);
    std::unique_ptr<detail::SheetData> d_;
};

class Workbook {
  public:
    // Throws WorkbookError for a missing file, a file that is no zip package, or a damaged workbook.
    static Workbook open(const QString& path);

    Workbook(Workbook&&) noexcept;
    Workbook& operator=(Workbook&&) noexcept;
    ~Workbook();  // destroying without save() closes without saving

    // 1-based, in workbook order; chart sheets and other non-worksheets are not counted.
    Worksheet& worksheet(int position);

    // Writes the workbook in the package format its new name promises (.xlsm macro-enabled, .xlsx plain
    // unless it holds macros; any other name keeps the workbook's own) into a temporary file beside the
    // target and renames it over the target; on failure the target is untouched.
    // The workbook's own file becomes the new path.
    void saveAs(const QString& path);
    void save();  // over the workbook's own file, the same atomic way
    // saveAs(path), the sheets and charts let go before the package is written: the workbook and every
    // sheet or chart taken from it are unusable after, whether it succeeds or throws.
    void saveAsAndClose(const QString& path);
    // The bytes saveAs(path) would write, leaving every file as it is; throws WorkbookError.
    QByteArray packageBytes(const QString& path);

    QString path() const;

  private:
    explicit Workbook(std::unique_ptr<detail::WorkbookData> data);
    // Every change into the package, in the package format `path` promises; with `release`, each sheet
    // and chart goes once its part is written.
    void preparePackage(const QString& path, bool release = false);
    std::unique_ptr<detail::WorkbookData> d_;
};

}  // namespace bremlo::xlsx
