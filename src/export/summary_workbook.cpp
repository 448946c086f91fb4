/*
 * Builds the summary workbook with libxlsxwriter and puts it at the path asked for. Four functions
 * add one sheet each, in tab order: the figures, the method, the capacity chart and the stability
 * analysis. The capacity chart holds no numbers of its own but refers to cells of the figures
 * sheet, so the layouts of those two must agree. The library writes the file only when the
 * workbook is closed, into a scratch folder, and its error lines are caught meanwhile. The
 * finished file is then read back and written to its real place, so a failed build never touches
 * the target.
 */
#include "export/summary_workbook.h"

#include <xlsxwriter.h>

#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <string>

#include "analysis/cycle_summary.h"
#include "analysis/method_file.h"
#include "core/c_numeric.h"
#include "core/error.h"
#include "core/file_write.h"
#include "core/textfiles.h"
#include "store/import_files.h"

namespace bremlo {
namespace {

// The sheet of the figures, in the program's language.
std::string figuresSheet() {
    // Both the sheet's creation and the chart's cell ranges take the name from here; the ranges
    // would point nowhere if the two differed.
    return QCoreApplication::translate("Bremlo", "Sammendrag").toStdString();
}
constexpr uint8_t kA4 = 9;  // the paper size code

std::string utf8(const QString& text) {
    return text.toUtf8().toStdString();
}

// A date-time as the spreadsheet's serial number: days since 30 December 1899.
double serial(DateTime t) {
    // No offset is added, so seconds() must already count from that same day: 216000 seconds give
    // 2.5, noon two days after it.
    return static_cast<double>(t.seconds()) / 86400.0;
}

// The library's own lines on standard error, held back while it writes: the user sees the cause
// in Norwegian, and these lines at most in the details. Lines beyond the pipe's room are dropped.
class LibraryLines {
  public:
    LibraryLines() {
        int ends[2];
        // Without a pipe saved_ stays -1, standard error is left as it was and restore() returns
        // an empty string. The pipe does not block, so a write to a full one fails instead of
        // hanging the program, which reads nothing until restore().
        if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return;
        // Text already buffered belongs to the real standard error and must leave before the
        // descriptor is switched.
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        if (saved_ < 0 || ::dup2(ends[1], STDERR_FILENO) < 0) {
            ::close(ends[0]);
            // Redirecting failed, so the copy is given up and saved_ is reset; restore() takes -1
            // to mean there is nothing to undo.
            if (saved_ >= 0) ::close(saved_);
            saved_ = -1;
        } else {
            // Only the reading end is kept. The writing end lives on as standard error itself, so
            // its own descriptor can be closed below.
            read_ = ends[0];
        }
        ::close(ends[1]);
    }
    ~LibraryLines() { restore(); }
    LibraryLines(const LibraryLines&) = delete;
    LibraryLines& operator=(const LibraryLines&) = delete;

    // Puts standard error back and returns what the library wrote there.
    QString restore() {
        // Makes a second call harmless: the destructor calls restore() again after an explicit
        // call and finds nothing to do.
        if (saved_ < 0) return {};
        // Flushed while the pipe is still in place, so that the library's last lines land there
        // and not on the real standard error.
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        saved_ = -1;
        QByteArray lines;
        char buffer[4096];
        // Standard error is put back first, which closes this process's last writing end. The loop
        // then drains the pipe and stops at its end (0) or when nothing is waiting (-1), without
        // blocking.
        for (ssize_t n; (n = ::read(read_, buffer, sizeof buffer)) > 0;)
            lines.append(buffer, static_cast<qsizetype>(n));
        ::close(read_);
        return QString::fromLocal8Bit(lines).trimmed();
    }

  private:
    int saved_ = -1;
    int read_ = -1;
};

// Owns the workbook from workbook_new to workbook_close. Closing both writes the file and frees
// the memory, so it must happen exactly once, either through close() or, when an exception skips
// that, in the destructor, where the result is ignored.
class Book {
  public:
    explicit Book(const QString& path) : book_(workbook_new(QFile::encodeName(path).constData())) {}
    ~Book() {
        if (book_) workbook_close(book_);
    }
    Book(const Book&) = delete;
    Book& operator=(const Book&) = delete;
    lxw_workbook* get() const { return book_; }
    // Writes the file; 0 when written, else the errno of the failed write (EIO when there is none).
    int close() {
        // Cleared first so that a value left by an earlier call is not taken for the cause, and
        // copied right after the call before anything else can change it.
        errno = 0;
        const lxw_error error = workbook_close(book_);
        const int cause = errno;
        // The library frees the workbook even when writing fails, so the pointer is dropped in
        // both cases and the destructor does not close it again.
        book_ = nullptr;
        if (error == LXW_NO_ERROR) return 0;
        return cause != 0 ? cause : EIO;
    }

  private:
    lxw_workbook* book_;
};

// A number cell; nothing for a value that is not finite, which the format cannot hold.
void writeNumber(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column, double value, lxw_format* format) {
    if (std::isfinite(value)) worksheet_write_number(sheet, row, column, value, format);
}

// Landscape A4, as wide as the page; `rows` repeats the heading row on every page.
void setUpPages(lxw_worksheet* sheet, bool rows) {
    worksheet_set_paper(sheet, kA4);
    worksheet_set_landscape(sheet);
    // One page wide and, with 0 for the height, as many pages long as the rows need.
    worksheet_fit_to_pages(sheet, 1, 0);
    if (rows) worksheet_repeat_rows(sheet, 0, 0);
}

// The analysis leaves a figure that is not finite empty and says so in Merknad; writeNumber keeps any
// other out of the file.
void writeFigures(lxw_workbook* book, const std::vector<CycleFigures>& figures) {
    lxw_worksheet* sheet = workbook_add_worksheet(book, figuresSheet().c_str());
    setUpPages(sheet, true);
    lxw_format* heading = workbook_add_format(book);
    format_set_bold(heading);
    format_set_text_wrap(heading);
    lxw_format* date = workbook_add_format(book);
    format_set_num_format(date, "yyyy-mm-dd hh:mm:ss");
    lxw_col_t headingColumn = 0;
    // The headings follow the order of kFigures, and the cells below rely on shownFigureCells
    // giving the same order. The chart finds its columns through figureColumn, so all three must
    // agree.
    for (const Figure& figure : kFigures) {
        worksheet_write_string(sheet, 0, headingColumn, utf8(figure.title()).c_str(), heading);
        worksheet_set_column(sheet, headingColumn, headingColumn, figure.workbookWidth, nullptr);
        ++headingColumn;
    }
    worksheet_freeze_panes(sheet, 1, 0);
    // Row 0 is the heading, so the figures fill rows 1 to figures.size(); writeChart builds its
    // ranges on exactly this.
    lxw_row_t row = 1;
    for (const CycleFigures& f : figures) {
        lxw_col_t column = 0;
        // A cell is written as a number, else as a time, else as text. An empty one writes nothing
        // but still moves the column on, so later figures stay under their headings.
        for (const FigureCell& cell : shownFigureCells(f)) {
            if (cell.number)
                writeNumber(sheet, row, column, *cell.number, nullptr);
            else if (cell.time)
                worksheet_write_number(sheet, row, column, serial(*cell.time), date);
            else if (!cell.text.isEmpty())
                worksheet_write_string(sheet, row, column, utf8(cell.text).c_str(), nullptr);
            ++column;
        }
        ++row;
    }
}

void writeMethod(lxw_workbook* book, const SummaryFacts& facts) {
    lxw_worksheet* sheet =
        workbook_add_worksheet(book, QCoreApplication::translate("Bremlo", "Metode").toStdString().c_str());
    setUpPages(sheet, false);
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    worksheet_set_column(sheet, 0, 0, 34, nullptr);
    worksheet_set_column(sheet, 1, 1, 30, nullptr);
    lxw_row_t row = 0;
    // Both helpers write one name and value pair and advance the shared row, so the order of the
    // calls below is the order of the rows on the sheet.
    const auto text = [&](const QString& name, const QString& value) {
        worksheet_write_string(sheet, row, 0, utf8(name).c_str(), bold);
        worksheet_write_string(sheet, row++, 1, utf8(value).c_str(), nullptr);
    };
    const auto number = [&](const QString& name, double value) {
        worksheet_write_string(sheet, row, 0, utf8(name).c_str(), bold);
        worksheet_write_number(sheet, row++, 1, value, nullptr);
    };
    const CycleSearch& s = facts.search;
    text(QCoreApplication::translate("Bremlo", "Kolonne"),
         QStringLiteral("%1 [%2]").arg(facts.columnHeading, s.letter));
    text(QCoreApplication::translate("Bremlo", "Modus"),
         s.adsorption ? QCoreApplication::translate("Bremlo", "Adsorpsjon")
                      : QCoreApplication::translate("Bremlo", "Desorpsjon"));
    number(QCoreApplication::translate("Bremlo", "Søkeverdi (terskel)"), s.threshold);
    number(QCoreApplication::translate("Bremlo", "Start søking etter (minutter)"), s.offsetMinutes);
    number(QCoreApplication::translate("Bremlo", "Grunnlinje (minutter)"), facts.settings.baselineMinutes);
    number(QCoreApplication::translate("Bremlo", "Nullnivå"), facts.settings.zero);
    // With an experiment its four values get a row each; without one a single row says that the
    // recording is uncalibrated.
    if (const auto& e = facts.settings.experiment) {
        number(QCoreApplication::translate("Bremlo", "Gasstrøm (mL/min ved 0 °C og 1 atm)"), e->flow);
        number(QCoreApplication::translate("Bremlo", "Andel av gassen i føden"), e->feed);
        number(QCoreApplication::translate("Bremlo", "Prøvens masse (g)"), e->mass);
        number(QCoreApplication::translate("Bremlo", "Blindprøvens støkiometriske tid (min)"), e->blank);
    } else {
        text(QCoreApplication::translate("Bremlo", "Opptak"),
             QCoreApplication::translate("Bremlo", "ukalibrert"));
    }
    // number() writes its value untested, so a result that is not finite is replaced here by a
    // sentence. A method line without a number shows its own text instead.
    for (const MethodLine& m : facts.methods) {
        if (m.number && std::isfinite(*m.number))
            number(m.name, *m.number);
        else if (m.number)
            text(m.name, QCoreApplication::translate("Bremlo",
                                                     "verdien er for stor eller for liten til å regnes ut"));
        else
            text(m.name, m.text);
    }
    text(QCoreApplication::translate("Bremlo", "Programversjon"), facts.version);
    text(QCoreApplication::translate("Bremlo", "Logg"), facts.logName);
    number(QCoreApplication::translate("Bremlo", "Antall linjer"), static_cast<double>(facts.lineCount));
    // The method whole, as its file holds it.
    ++row;
    text(QCoreApplication::translate("Bremlo", "Metodefil"),
         facts.methodName.isEmpty() ? QCoreApplication::translate("Bremlo", "ingen") : facts.methodName);
    // The heading is one line with its two parts separated by a semicolon, and both parts must be
    // there for at(1). The entries below it are written as text, not as numbers.
    const QStringList heading = QString::fromUtf8(kMethodHeading).split(QLatin1Char(';'));
    text(heading.at(0), heading.at(1));
    for (const auto& [name, value] : methodEntries(facts.settings)) text(name, value);
}

// The chart's title names the column and the log.
QString chartTitle(const SummaryFacts& facts) {
    // The same form as the Kolonne row of the method sheet, with the log's name added only when
    // there is one.
    const QString column = QStringLiteral("%1 [%2]").arg(facts.columnHeading, facts.search.letter);
    return facts.logName.isEmpty() ? column : QStringLiteral("%1 – %2").arg(column, facts.logName);
}

// Relativ kapasitet against Syklus, the cycle axis from 1 to the last cycle and the value axis from 0
// (or below, for a value below 0), so that noise of a few thousandths does not look like a trend.
void writeChart(lxw_workbook* book, const std::vector<CycleFigures>& figures, const SummaryFacts& facts) {
    lxw_worksheet* sheet =
        workbook_add_worksheet(book, QCoreApplication::translate("Bremlo", "Graf").toStdString().c_str());
    worksheet_set_paper(sheet, kA4);
    worksheet_set_landscape(sheet);
    worksheet_fit_to_pages(sheet, 1, 1);
    // Without figures the sheet is still there but stays empty, as a chart would have no rows to
    // refer to.
    if (figures.empty()) return;
    lxw_chart* chart = workbook_add_chart(book, LXW_CHART_SCATTER_STRAIGHT_WITH_MARKERS);
    // Rows count from 0 with the heading first, so the number of figures is also the last row: 12
    // cycles lie in rows 1 to 12.
    const auto last = static_cast<lxw_row_t>(figures.size());
    lxw_chart_series* series = chart_add_series(chart, nullptr, nullptr);
    const std::string cycle = utf8(figureOf(&CycleFigures::cycle).title());
    const std::string capacity = utf8(figureOf(&CycleFigures::relativeCapacity).title());
    // Columns and titles are looked up by field, so a change in the order of the figures carries
    // over to the chart.
    const auto x = static_cast<lxw_col_t>(figureColumn(&CycleFigures::cycle));
    const auto y = static_cast<lxw_col_t>(figureColumn(&CycleFigures::relativeCapacity));
    const std::string figuresName = figuresSheet();
    chart_series_set_categories(series, figuresName.c_str(), 1, x, last, x);
    chart_series_set_values(series, figuresName.c_str(), 1, y, last, y);
    chart_series_set_name(series, capacity.c_str());
    const std::string name = utf8(chartTitle(facts));
    chart_title_set_name(chart, name.c_str());
    chart_axis_set_name(chart->x_axis, cycle.c_str());
    chart_axis_set_name(chart->y_axis, capacity.c_str());
    const int firstCycle = figures.front().cycle;
    const int lastCycle = figures.back().cycle;
    // Relies on the figures being in rising cycle order. Cycles 1 to 12 give an axis from 1 to 12;
    // a lone cycle 5 gives 4 to 6, since an axis needs some width.
    chart_axis_set_min(chart->x_axis, lastCycle > firstCycle ? firstCycle : firstCycle - 1);
    chart_axis_set_max(chart->x_axis, lastCycle > firstCycle ? lastCycle : lastCycle + 1);
    double lowest = 0;
    for (const CycleFigures& f : figures) {
        // Rounded down to a whole ten: -3.2 gives -10, while 97 gives 90 and leaves the lowest at
        // 0. Missing values and those that are not finite are passed over.
        if (f.relativeCapacity && std::isfinite(*f.relativeCapacity))
            lowest = std::min(lowest, std::floor(*f.relativeCapacity / 10) * 10);
    }
    chart_axis_set_min(chart->y_axis, lowest);
    chart_legend_set_position(chart, LXW_CHART_LEGEND_NONE);
    lxw_chart_options options = {};
    options.x_scale = 2;
    options.y_scale = 1.5;
    worksheet_insert_chart_opt(sheet, 1, 1, chart, &options);
}

// The sheet "Stabilitet": each model's parameters with their 95 % intervals and AICc, the model
// chosen with the retention and the cycles left, and the points with the chosen fit and its band,
// charted.
void writeStability(lxw_workbook* book, const std::vector<CycleFigures>& figures, const SummaryFacts& facts) {
    const std::string sheetName = QCoreApplication::translate("Bremlo", "Stabilitet").toStdString();
    // Points into sheetName, which must therefore stay alive and unchanged until the function
    // ends.
    const char* kSheet = sheetName.c_str();
    lxw_worksheet* sheet = workbook_add_worksheet(book, kSheet);
    setUpPages(sheet, false);
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    worksheet_set_column(sheet, 0, 0, 30, nullptr);
    worksheet_set_column(sheet, 1, 7, 14, nullptr);
    // The analysis is run here from the figures and settings. It also reports which capacity field
    // it used, and that field's title serves as heading and axis name below.
    const CapacityStability stability = capacityStability(figures, {}, facts.settings);
    const StabilityAnalysis& a = stability.analysis;
    const auto string = [&](lxw_row_t row, lxw_col_t column, const QString& value,
                            lxw_format* format = nullptr) {
        worksheet_write_string(sheet, row, column, utf8(value).c_str(), format);
    };
    // Fills four cells from `column` on: value, standard error, lower and upper limit. Started at
    // column 2 they fall under the headings Verdi to 95 % øvre; a part that is not finite leaves
    // its cell empty.
    const auto estimate = [&](lxw_row_t row, lxw_col_t column, const Estimate& e) {
        writeNumber(sheet, row, column, e.value, nullptr);
        writeNumber(sheet, row, column + 1, e.error, nullptr);
        writeNumber(sheet, row, column + 2, e.low, nullptr);
        writeNumber(sheet, row, column + 3, e.high, nullptr);
    };
    const QString capacity = figureOf(stability.field).title();
    lxw_row_t row = 0;
    string(row, 0, QCoreApplication::translate("Bremlo", "Kapasitet"), bold);
    string(row++, 1, capacity);
    ++row;
    // The macro only marks the texts for translation; they are translated in the loop below, when
    // the sheet is written.
    const char* const headingSources[] = {
        QT_TRANSLATE_NOOP("Bremlo", "Modell"),     QT_TRANSLATE_NOOP("Bremlo", "Parameter"),
        QT_TRANSLATE_NOOP("Bremlo", "Verdi"),      QT_TRANSLATE_NOOP("Bremlo", "Standardfeil"),
        QT_TRANSLATE_NOOP("Bremlo", "95 % nedre"), QT_TRANSLATE_NOOP("Bremlo", "95 % øvre"),
        QT_TRANSLATE_NOOP("Bremlo", "AICc"),       QT_TRANSLATE_NOOP("Bremlo", "Merknad")};
    std::vector<std::string> headingTexts;
    for (const char* h : headingSources)
        headingTexts.push_back(utf8(QCoreApplication::translate("Bremlo", h)));
    const auto headings = [&headingTexts](lxw_col_t c) { return headingTexts[c].c_str(); };
    for (lxw_col_t c = 0; c < 8; ++c) worksheet_write_string(sheet, row, c, headings(c), bold);
    ++row;
    for (const StabilityFit& fit : a.fits) {
        string(row, 0, modelName(fit.model));
        // A model that could not be fitted takes one row, with the reason under Merknad in column
        // 7.
        if (!fit.ok()) {
            string(row++, 7, shownText(fit.failure));
            continue;
        }
        if (fit.aicc) writeNumber(sheet, row, 6, *fit.aicc, nullptr);
        const std::vector<QString> names = parameterNames(fit.model);
        // The model's name and AICc share the row of its first parameter, and each parameter moves
        // one row down, so three parameters take three rows. A successful fit needs at least one
        // estimate, or the next model would write over its name, and a name for every estimate.
        for (std::size_t j = 0; j < fit.estimates.size(); ++j) {
            string(row, 1, names[j]);
            estimate(row++, 2, fit.estimates[j]);
        }
    }
    ++row;
    // Repeats the headings from Verdi to 95 % øvre above the retention and the cycles left, which
    // use the same four columns.
    for (lxw_col_t c = 2; c < 6; ++c) worksheet_write_string(sheet, row, c, headings(c), bold);
    ++row;
    const StabilityFit* chosen = a.chosenFit();
    string(row, 0, QCoreApplication::translate("Bremlo", "Valgt modell"), bold);
    // When no model was chosen, the reason stands in place of its name.
    string(row++, 1, chosen ? modelName(chosen->model) : shownText(a.failure));
    string(row, 0, QCoreApplication::translate("Bremlo", "Beholdt etter %1 sykluser (%)").arg(a.cyclesAhead),
           bold);
    // The row is used up even when there is no retention, which leaves the value cells empty
    // beside the label.
    if (a.retention) estimate(row, 2, *a.retention);
    ++row;
    string(row, 0, QCoreApplication::translate("Bremlo", "Sykluser igjen til %1 %").arg(kRetentionLimit),
           bold);
    if (a.cyclesLeft)
        estimate(row, 2, *a.cyclesLeft);
    else
        string(row, 7, shownText(a.cyclesLeftFailure));
    // The row still stands on the cycles left, so two steps leave one blank row before the table
    // of points.
    row += 2;

    // The points, the chosen fit and its 95 % band, one row per cycle.
    const lxw_row_t first = row + 1;
    const QString columns[] = {QCoreApplication::translate("Bremlo", "Syklus"), QString(),
                               QCoreApplication::translate("Bremlo", "Tilpasset"),
                               QCoreApplication::translate("Bremlo", "95 % nedre"),
                               QCoreApplication::translate("Bremlo", "95 % øvre")};
    for (lxw_col_t c = 0; c < 5; ++c) worksheet_write_string(sheet, row, c, utf8(columns[c]).c_str(), bold);
    // The second heading is the capacity's own title, written after the loop; the row then moves
    // on to `first`.
    string(row++, 1, capacity, bold);
    for (std::size_t i = 0; i < stability.cycles.size(); ++i, ++row) {
        writeNumber(sheet, row, 0, stability.cycles[i], nullptr);
        writeNumber(sheet, row, 1, stability.capacity[i], nullptr);
        // The measured points are written either way; the fit and its band need a chosen model.
        if (!chosen) continue;
        const Estimate e = chosen->at(stability.cycles[i]);
        if (std::isfinite(e.value)) worksheet_write_number(sheet, row, 2, e.value, nullptr);
        // The band is written only when both limits are finite, so its two lines break off at the
        // same cycles. The fitted value is tested on its own and may stand without a band.
        if (std::isfinite(e.low) && std::isfinite(e.high)) {
            writeNumber(sheet, row, 3, e.low, nullptr);
            writeNumber(sheet, row, 4, e.high, nullptr);
        }
    }
    // With no points `last` would fall before `first`, so the sheet ends with its tables and gets
    // no chart.
    if (stability.cycles.empty()) return;
    // The loop leaves the row one past the last point: with `first` at 20 and five cycles it ends
    // at 25, and `last` is 24.
    const lxw_row_t last = row - 1;
    // Lines without markers, but markers without a line for the points.
    lxw_chart* chart = workbook_add_chart(book, LXW_CHART_SCATTER_STRAIGHT);
    // Adds one column of the table to the chart, always against the cycles in column 0. The text
    // behind the name ends with the call, which works because the library keeps its own copy.
    const auto series = [&](lxw_col_t column, const QString& name) {
        lxw_chart_series* s = chart_add_series(chart, nullptr, nullptr);
        chart_series_set_categories(s, kSheet, first, 0, last, 0);
        chart_series_set_values(s, kSheet, first, column, last, column);
        const std::string text = utf8(name);
        chart_series_set_name(s, text.c_str());
        return s;
    };
    lxw_chart_series* points = series(1, capacity);
    lxw_chart_line none = {};
    none.none = LXW_TRUE;
    chart_series_set_line(points, &none);
    chart_series_set_marker_type(points, LXW_CHART_MARKER_CIRCLE);
    if (chosen) {
        series(2, QCoreApplication::translate("Bremlo", "Tilpasset (%1)").arg(modelName(chosen->model)));
        lxw_chart_line dashed = {};
        dashed.dash_type = LXW_CHART_LINE_DASH_DASH;
        // Columns 3 and 4 hold the limits in the sheet and their names in `columns`, so one index
        // serves both. The dashes set them apart from the solid line of the fit.
        for (const lxw_col_t column : {lxw_col_t{3}, lxw_col_t{4}}) {
            lxw_chart_series* band = series(column, columns[column]);
            chart_series_set_line(band, &dashed);
        }
    }
    chart_title_set_name(chart, kSheet);
    const std::string x = utf8(figureOf(&CycleFigures::cycle).title());
    const std::string y = utf8(capacity);
    chart_axis_set_name(chart->x_axis, x.c_str());
    chart_axis_set_name(chart->y_axis, y.c_str());
    lxw_chart_options options = {};
    options.x_scale = 2;
    options.y_scale = 1.5;
    // Column 9 lies to the right of the tables, which end at column 7, so the chart covers no
    // cells in use.
    worksheet_insert_chart_opt(sheet, 1, 9, chart, &options);
}

}  // namespace

void writeSummaryWorkbook(const QString& path, const std::vector<CycleFigures>& figures,
                          const SummaryFacts& facts) {
    // Built in a folder of its own, then put in place as every other file the program saves.
    QTemporaryDir scratch(QDir::tempPath() + QStringLiteral("/bremlo-sammendrag-XXXXXX"));
    // The folder and what it holds are removed when `scratch` goes out of scope, on success and on
    // an exception alike.
    if (!scratch.isValid())
        throw fileError(QCoreApplication::translate("Bremlo", "skrive"), scratch.path(),
                        scratch.errorString());
    const QString built = scratch.filePath(QStringLiteral("sammendrag.xlsx"));
    int failure = 0;
    QString libraryLines;
    {
        // The writer prints its number cells through the C library: "." whatever the user's settings.
        const CNumberScope cNumbers;
        // Declared before the workbook so that it is destroyed after it: if a sheet throws, the
        // destructor of Book still closes the file with standard error held back and numbers
        // printed with a point.
        LibraryLines held;
        Book book(built);
        if (!book.get()) {
            // workbook_new returns null when it runs out of memory, so that is the cause reported.
            failure = ENOMEM;
        } else {
            writeFigures(book.get(), figures);
            writeMethod(book.get(), facts);
            writeChart(book.get(), figures, facts);
            writeStability(book.get(), figures, facts);
            failure = book.close();
        }
        // Must follow close(), since the file is written there and that is when the library
        // reports trouble.
        libraryLines = held.restore();
    }
    // Thrown only after the block, when standard error and the number format are back to normal.
    // The message names the path the user asked for, not the scratch file, and carries the
    // library's lines as details.
    if (failure != 0) {
        const QString reason = writeFailureReason(failure);
        throw WriteError(fileErrorText(QCoreApplication::translate("Bremlo", "skrive til"), path, reason),
                         reason, libraryLines);
    }
    QFile file(built);
    if (!file.open(QIODevice::ReadOnly))
        throw fileError(QCoreApplication::translate("Bremlo", "lese"), built, file.errorString());
    // The whole workbook is held in memory at this point, and this is the first step that touches
    // the target path.
    writeFileAtomically(path, file.readAll());
}

}  // namespace bremlo
