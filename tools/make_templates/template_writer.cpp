#include "template_writer.h"

#include <unistd.h>
#include <xlsxwriter.h>

#include <cstdio>
#include <string>

namespace bremlo::templates {
namespace {

constexpr const char* kChartSheet = "Grafer";
constexpr uint8_t kA4 = 9;                 // the paper size code
constexpr lxw_row_t kSecondChartRow = 27;  // from 0: the single-cycle template's second chart

std::string columnName(int column) {  // 1 -> "A"
    std::string name;
    while (column > 0) {
        name.insert(name.begin(), static_cast<char>('A' + (column - 1) % 26));
        column = (column - 1) / 26;
    }
    return name;
}

// Value ranges name the placeholder sheet; finishing the template points them at the data sheet.
std::string columnRange(int column) {
    const std::string c = columnName(column);
    return std::string("=") + kPlaceholderSheet + "!$" + c + "$2:$" + c + "$" + std::to_string(kLastRow);
}

std::string headerCell(int column) {
    return std::string("=") + kDataSheet + "!$" + columnName(column) + "$1";
}

QString finish(lxw_workbook* book) {
    // libxlsxwriter warns once per range about the placeholder sheet; that is the point of it.
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    if (std::FILE* quiet = std::fopen("/dev/null", "w")) {
        dup2(fileno(quiet), STDERR_FILENO);
        std::fclose(quiet);
    }
    const lxw_error error = workbook_close(book);
    std::fflush(stderr);
    if (saved >= 0) {
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
    return error == LXW_NO_ERROR ? QString() : QString::fromUtf8(lxw_strerror(error));
}

// The time of column A in a row as a serial date-time: a date-time as it is, or the time text of the
// log's fixed form ("yyyy/mm/dd  hh:mm:ss...") read by character positions, so that no regional
// setting of the spreadsheet program decides whether it can be read.
std::string rowTime(const std::string& cell) {
    auto part = [&cell](int start, int length) {
        return "VALUE(MID(" + cell + "," + std::to_string(start) + "," + std::to_string(length) + "))";
    };
    return "IF(ISNUMBER(" + cell + ")," + cell + ",DATE(" + part(1, 4) + "," + part(6, 2) + "," + part(9, 2) +
           ")+TIME(" + part(13, 2) + "," + part(16, 2) + "," + part(19, 2) + "))";
}

// Column B: minutes of each row since row 2, from column A; #N/A on empty rows so the charts draw
// nothing below a run. `offset` is added (the start offset cell, or nothing).
void writeMinuteFormulas(lxw_worksheet* sheet, const std::string& offset, lxw_format* format) {
    const std::string first = rowTime("$A$2");
    for (int row = 2; row <= kLastRow; ++row) {
        const std::string r = std::to_string(row);
        const std::string formula =
            "=IF(A" + r + "=\"\",NA()," + offset + "(" + rowTime("A" + r) + "-" + first + ")*1440)";
        worksheet_write_formula(sheet, static_cast<lxw_row_t>(row - 1), 1, formula.c_str(), format);
    }
}

lxw_chart* lineChart(lxw_workbook* book, const char* title, int firstColumn, int lastColumn) {
    lxw_chart* chart = workbook_add_chart(book, LXW_CHART_SCATTER_STRAIGHT);
    lxw_chart_line line = {};
    line.width = 1.25;
    for (int column = firstColumn; column <= lastColumn; ++column) {
        lxw_chart_series* series =
            chart_add_series(chart, columnRange(2).c_str(), columnRange(column).c_str());
        chart_series_set_name(series, headerCell(column).c_str());
        chart_series_set_marker_type(series, LXW_CHART_MARKER_NONE);
        chart_series_set_line(series, &line);
    }
    chart_title_set_name(chart, title);
    chart_legend_set_position(chart, LXW_CHART_LEGEND_RIGHT);
    return chart;
}

// A new template: the data sheet with its first two headers, the chart sheet, and the formats.
struct TemplateBook {
    lxw_workbook* book = nullptr;
    lxw_worksheet* data = nullptr;
    lxw_worksheet* graphs = nullptr;
    lxw_format* header = nullptr;
    lxw_format* minutes = nullptr;
    lxw_format* unseen = nullptr;  // white on white
};

// The data sheet prints landscape from row 1 to the last column, the header row on every page; the
// exports set the rows to those they filled. Column B's #N/A below the data does not show.
void setUpDataPages(const TemplateBook& t, int lastColumn) {
    worksheet_set_paper(t.data, kA4);
    worksheet_set_landscape(t.data);
    worksheet_print_area(t.data, 0, 0, 0, static_cast<lxw_col_t>(lastColumn - 1));
    worksheet_repeat_rows(t.data, 0, 0);
    lxw_conditional_format hidden = {};
    hidden.type = LXW_CONDITIONAL_TYPE_ERRORS;
    hidden.format = t.unseen;
    worksheet_conditional_format_range(t.data, 1, 1, kLastRow - 1, 1, &hidden);
}

TemplateBook startTemplate(const QString& path) {
    TemplateBook t;
    t.book = workbook_new(path.toUtf8().constData());
    if (!t.book) return t;
    t.data = workbook_add_worksheet(t.book, kDataSheet);
    t.graphs = workbook_add_worksheet(t.book, kChartSheet);
    // Widths of their own, so that every spreadsheet program lays the charts over the same page width;
    // a narrow column A leaves the page its margin only.
    worksheet_set_column(t.graphs, 0, 0, 2, nullptr);
    worksheet_set_column(t.graphs, 1, 40, 8.43, nullptr);
    t.header = workbook_add_format(t.book);
    format_set_bold(t.header);
    t.minutes = workbook_add_format(t.book);
    format_set_num_format(t.minutes, "0.00");
    t.unseen = workbook_add_format(t.book);
    format_set_font_color(t.unseen, LXW_COLOR_WHITE);
    worksheet_write_string(t.data, 0, 0, "Time&Date", t.header);
    worksheet_write_string(t.data, 0, 1, "Minutter", t.header);
    return t;
}

}  // namespace

QString writeCycleTemplate(const QString& path) {
    const TemplateBook t = startTemplate(path);
    const auto [book, data, graphs, header, minutes, unseen] = t;
    if (!book) return QStringLiteral("filen kan ikke opprettes");
    for (int column = 3; column <= 11; ++column) {
        const std::string text = "Kolonne " + columnName(column);
        worksheet_write_string(data, 0, static_cast<lxw_col_t>(column - 1), text.c_str(), header);
    }
    worksheet_write_string(data, 0, 13, "Start (min):", header);
    worksheet_write_number(data, 0, 14, 0, minutes);
    worksheet_set_column(data, 0, 0, 20, nullptr);
    worksheet_set_column(data, 1, 1, 10, nullptr);
    worksheet_set_column(data, 2, 10, 12, nullptr);
    worksheet_set_column(data, 13, 13, 12, nullptr);
    worksheet_freeze_panes(data, 1, 0);
    writeMinuteFormulas(data, "$O$1+", minutes);
    setUpDataPages(t, 15);  // to O, the start offset
    worksheet_fit_to_pages(data, 1, 0);

    // Both charts draw every mass against minutes; the export moves their time axes to the run's start.
    lxw_chart* linear = lineChart(book, "Syklus", 3, 11);
    chart_axis_set_name(linear->x_axis, "Minutter siden loggens start");
    chart_axis_set_name(linear->y_axis, "Signal");
    chart_axis_set_min(linear->x_axis, 0);
    lxw_chart* logarithmic = lineChart(book, "Syklus", 3, 11);
    chart_axis_set_name(logarithmic->x_axis, "Minutter siden loggens start");
    chart_axis_set_name(logarithmic->y_axis, "Signal (logaritmisk)");
    chart_axis_set_min(logarithmic->x_axis, 0);
    chart_axis_set_log_base(logarithmic->y_axis, 10);

    lxw_chart_options place = {};
    place.x_scale = 2.0;
    place.y_scale = 1.6;
    worksheet_insert_chart_opt(graphs, 1, 1, linear, &place);
    worksheet_insert_chart_opt(graphs, kSecondChartRow, 1, logarithmic, &place);
    // One landscape page per chart: the second starts a page, and the scale fits each chart's width
    // in LibreOffice too, which lays the same columns out wider than Excel does.
    worksheet_set_paper(graphs, kA4);
    worksheet_set_landscape(graphs);
    lxw_row_t breaks[] = {kSecondChartRow, 0};
    worksheet_set_h_pagebreaks(graphs, breaks);
    worksheet_set_print_scale(graphs, 70);
    return finish(book);
}

QString writeCombinedTemplate(const QString& path, CombinedMode mode) {
    const bool adsorption = mode == CombinedMode::Adsorption;
    const TemplateBook t = startTemplate(path);
    const auto [book, data, graphs, header, minutes, unseen] = t;
    if (!book) return QStringLiteral("filen kan ikke opprettes");
    for (int cycle = 1; cycle <= kCombinedCycles; ++cycle) {
        const std::string text = "Cycle nr." + std::to_string(cycle);
        worksheet_write_string(data, 0, static_cast<lxw_col_t>(cycle + 1), text.c_str(), header);
    }
    worksheet_set_column(data, 0, 0, 20, nullptr);
    worksheet_set_column(data, 1, 1, 10, nullptr);
    worksheet_set_column(data, 2, static_cast<lxw_col_t>(kCombinedCycles + 1), 12, nullptr);
    worksheet_freeze_panes(data, 1, 2);
    // Minutes since the zero point: row 2 of every run column is its cycle's zero point.
    writeMinuteFormulas(data, "", minutes);
    setUpDataPages(t, kCombinedCycles + 2);

    lxw_chart* chart =
        lineChart(book, adsorption ? "Adsorpsjon – alle sykluser" : "Desorpsjon – alle sykluser", 3,
                  kCombinedCycles + 2);
    chart_axis_set_name(chart->x_axis, "Minutter fra nullpunktet");
    chart_axis_set_name(chart->y_axis, "Signal");
    chart_axis_set_min(chart->x_axis, 0);
    // Adsorption curves fall from a level towards zero; desorption curves rise from a base line and may dip
    // below it, so only the adsorption chart pins its value axis at zero.
    if (adsorption) chart_axis_set_min(chart->y_axis, 0);

    lxw_chart_options place = {};
    place.x_scale = 2.4;
    place.y_scale = 2.0;
    worksheet_insert_chart_opt(graphs, 1, 1, chart, &place);
    worksheet_set_paper(graphs, kA4);
    worksheet_set_landscape(graphs);
    worksheet_fit_to_pages(graphs, 1, 1);
    return finish(book);
}

}  // namespace bremlo::templates
