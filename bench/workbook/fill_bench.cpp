// workbook_fill_bench TEMPLATE OUT_FOLDER [WORKBOOKS [ROWS]]
// Fills WORKBOOKS workbooks of ROWS rows x 10 columns (a time text in A, nine numbers in C to K, as the
// single-cycle export writes them) from TEMPLATE with our layer, then writes the same cells into new
// workbooks with libxlsxwriter, and prints both times and their ratio.

#include <xlsxwriter.h>

#include <QDir>
#include <QString>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "export/workbook/workbook.h"

namespace {

// One row's cells, built before any clock starts, so that both writers get identical content and
// the formatting of the texts is not timed.
struct Line {
    std::string time;
    double values[9];
};

std::vector<Line> makeLines(int rows) {
    std::vector<Line> lines(static_cast<size_t>(rows));
    // The fixed seed gives the same numbers in each run, so the times of two runs can be compared.
    unsigned seed = 12345;
    for (int i = 0; i < rows; ++i) {
        Line& line = lines[static_cast<size_t>(i)];
        // Rows are ten seconds apart from 08:00:00. With 2400 rows the last has i = 2399, which is
        // 23990 seconds or 6 h 39 min 50 s, and so reads 14:39:50.
        const int seconds = i * 10;
        char text[32];
        // The time text as the import stores it: the date with "/", two blanks, the time.
        std::snprintf(text, sizeof text, "2026/12/18  %02d:%02d:%02d", 8 + seconds / 3600,
                      (seconds / 60) % 60, seconds % 60);
        line.time = text;
        for (double& v : line.values) {
            // Unsigned arithmetic wraps round by definition, so the overflow here is harmless. The
            // remainder lies in 0 to 999999, which puts the values between -2.5e-12 and about
            // 8.33e-12, with both signs present.
            seed = seed * 1103515245u + 12345u;
            v = static_cast<double>(seed % 1000000u) * 1.083137e-17 - 2.5e-12;
        }
    }
    return lines;
}

double seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: workbook_fill_bench TEMPLATE OUT_FOLDER [WORKBOOKS [ROWS]]\n");
        return 2;
    }
    const QString templatePath = QString::fromLocal8Bit(argv[1]);
    const QDir out(QString::fromLocal8Bit(argv[2]));
    // The counts go by position, so ROWS can't be given without WORKBOOKS.
    const int workbooks = argc > 3 ? std::atoi(argv[3]) : 30;
    const int rows = argc > 4 ? std::atoi(argv[4]) : 2400;
    QDir().mkpath(out.path());
    const std::vector<Line> lines = makeLines(rows);

    // This clock covers opening the template, filling the cells, setting the axes and saving, for
    // each workbook.
    const auto layerStart = std::chrono::steady_clock::now();
    try {
        for (int n = 1; n <= workbooks; ++n) {
            auto book = bremlo::xlsx::Workbook::open(templatePath);
            auto& sheet = book.worksheet(1);
            // Rows and columns count from 1 here, so this is O1. The libxlsxwriter loop counts
            // from 0 and writes the same cell as 0, 14.
            sheet.setNumber(1, 15, 90.5);
            for (int r = 0; r < rows; ++r) {
                const Line& line = lines[static_cast<size_t>(r)];
                // Data starts in row 2. The nine numbers go to columns 3 to 11, C to K, and B is
                // passed over.
                sheet.setText(r + 2, 1, QString::fromLatin1(line.time.c_str()));
                for (int c = 0; c < 9; ++c) sheet.setNumber(r + 2, c + 3, line.values[c]);
            }
            auto& charts = book.worksheet(2);
            // Part of the timed work on this side alone: the libxlsxwriter loop makes no charts.
            charts.chart(1).setCategoryAxisMinimum(90);
            charts.chart(2).setCategoryAxisMinimum(90);
            book.saveAs(out.filePath(QStringLiteral("layer_%1.xlsx").arg(n)));
        }
    } catch (const bremlo::Error& e) {
        std::fprintf(stderr, "layer failed: %s\n", e.what());
        return 1;
    }
    const double layer = seconds(std::chrono::steady_clock::now() - layerStart);

    // Not timed: the same run with column A as date-times, for checking the minute formulas elsewhere.
    try {
        auto book = bremlo::xlsx::Workbook::open(templatePath);
        auto& sheet = book.worksheet(1);
        sheet.setNumber(1, 15, 90.5);
        for (int r = 0; r < rows; ++r) {
            // A spreadsheet date is a count of days with the time as a fraction. 46374 is 18
            // December 2026, and 8 * 3600 / 86400 adds a third of a day, so row r gets the same
            // moment as its text in lines.
            sheet.setDateTime(r + 2, 1, 46374.0 + (8.0 * 3600 + 10.0 * r) / 86400);
            for (int c = 0; c < 9; ++c)
                sheet.setNumber(r + 2, c + 3, lines[static_cast<size_t>(r)].values[c]);
        }
        book.worksheet(2).chart(1).setCategoryAxisMinimum(90);
        book.worksheet(2).chart(2).setCategoryAxisMinimum(90);
        book.saveAs(out.filePath(QStringLiteral("layer_datetime.xlsx")));
    } catch (const bremlo::Error& e) {
        std::fprintf(stderr, "layer failed: %s\n", e.what());
        return 1;
    }

    const auto writerStart = std::chrono::steady_clock::now();
    for (int n = 1; n <= workbooks; ++n) {
        const std::string path = out.filePath(QStringLiteral("libxlsxwriter_%1.xlsx").arg(n)).toStdString();
        lxw_workbook* book = workbook_new(path.c_str());
        lxw_worksheet* sheet = workbook_add_worksheet(book, "Data");
        worksheet_write_number(sheet, 0, 14, 90.5, nullptr);
        for (int r = 0; r < rows; ++r) {
            const Line& line = lines[static_cast<size_t>(r)];
            // Row r + 1 counted from 0 is row r + 2 counted from 1, so the cells match those of
            // the layer.
            const auto row = static_cast<lxw_row_t>(r + 1);
            worksheet_write_string(sheet, row, 0, line.time.c_str(), nullptr);
            for (int c = 0; c < 9; ++c)
                worksheet_write_number(sheet, row, static_cast<lxw_col_t>(c + 2), line.values[c], nullptr);
        }
        // libxlsxwriter assembles and writes the file on closing and frees the book as well, so
        // the close must stay inside the timed loop, and the book can't be used after it.
        if (workbook_close(book) != LXW_NO_ERROR) {
            std::fprintf(stderr, "libxlsxwriter failed on %s\n", path.c_str());
            return 1;
        }
    }
    const double writer = seconds(std::chrono::steady_clock::now() - writerStart);

    std::printf("workbooks: %d of %d rows x 10 columns\n", workbooks, rows);
    std::printf("our layer (from template): %.3f s total, %.1f ms per workbook\n", layer,
                1000 * layer / workbooks);
    std::printf("libxlsxwriter (new workbook): %.3f s total, %.1f ms per workbook\n", writer,
                1000 * writer / workbooks);
    // Above 1 the layer is the slower one. The target is just printed; it does not affect the exit
    // code.
    std::printf("ratio layer/libxlsxwriter: %.2f (target at most 2.00)\n", layer / writer);
    return 0;
}
