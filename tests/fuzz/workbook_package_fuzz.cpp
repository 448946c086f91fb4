// The workbook package reader on damaged packages: any failure is a WorkbookError (or a file
// error), and what it saves opens again with the changes made.
//
// The first byte picks what the rest of the input is: a whole package file, or the new content of
// one part of a small valid workbook (the parts in workbook_parts/), so that the XML readers are
// reached past the zip layer.

#include <zip.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <cmath>
#include <vector>

#include "export/workbook/workbook.h"
#include "fuzz/fuzz_input.h"

namespace {

using bremlo::xlsx::Chart;
using bremlo::xlsx::Workbook;
using bremlo::xlsx::WorkbookError;
using bremlo::xlsx::Worksheet;

struct Part {
    std::string name;
    QByteArray content;
};

const std::vector<Part>& skeleton() {
    static const std::vector<Part> parts = [] {
        std::vector<Part> read;
        const QDir root(QStringLiteral(BREMLO_FUZZ_WORKBOOK_PARTS));
        QDirIterator it(root.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (!file.open(QIODevice::ReadOnly)) bremlo::fuzz::fail("part readable", file.fileName());
            read.push_back({root.relativeFilePath(file.fileName()).toStdString(), file.readAll()});
        }
        std::sort(read.begin(), read.end(), [](const Part& a, const Part& b) { return a.name < b.name; });
        if (read.empty()) bremlo::fuzz::fail("workbook parts present", root.path());
        return read;
    }();
    return parts;
}

// The skeleton as a package file, with part `replaced` holding `content`.
void writePackage(const QString& path, std::size_t replaced, const QByteArray& content) {
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip) bremlo::fuzz::fail("zip created", path);
    const std::vector<Part>& parts = skeleton();
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const QByteArray& bytes = i == replaced ? content : parts[i].content;
        zip_source_t* source =
            zip_source_buffer(zip, bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0);
        if (!source || zip_file_add(zip, parts[i].name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
            if (source) zip_source_free(source);
            bremlo::fuzz::fail("part added", QString::fromStdString(parts[i].name));
        }
    }
    if (zip_close(zip) != 0) bremlo::fuzz::fail("zip written", path);
}

const QString kTitle = QStringLiteral("Syklus 1 – CO₂");
constexpr double kMinimum = 40000.25;

// The charts whose title and axis were set, as (sheet, chart) pairs.
using Changed = std::vector<std::pair<int, int>>;

Changed changeEverything(Workbook& book) {
    Changed changed;
    for (int s = 1; s <= 2; ++s) {
        try {
            Worksheet& sheet = book.worksheet(s);
            sheet.setText(1, 1, QStringLiteral("Tid"));
            sheet.setNumber(2, 2, 1.083137e-11);
            sheet.setNumber(3, 2, std::nan(""));
            sheet.setDateTime(2, 1, 40000.5);
            sheet.clear(3, 1);
            for (int c = 1; c <= 2; ++c) {
                try {
                    Chart& chart = sheet.chart(c);
                    (void)chart.title();
                    chart.setTitle(kTitle);
                    (void)chart.categoryAxisMinimum();
                    chart.setCategoryAxisMinimum(kMinimum);
                    changed.emplace_back(s, c);
                } catch (const WorkbookError&) {
                }
            }
        } catch (const WorkbookError&) {
        }
    }
    return changed;
}

void checkSavedOpens(const QString& path, const Changed& changed) {
    try {
        Workbook book = Workbook::open(path);
        for (const auto& [s, c] : changed) {
            Chart& chart = book.worksheet(s).chart(c);
            FUZZ_CHECK(chart.title() == kTitle, chart.title());
            FUZZ_CHECK(chart.categoryAxisMinimum() == kMinimum, QStringLiteral("axis minimum lost"));
        }
    } catch (const bremlo::Error& e) {
        bremlo::fuzz::fail("a saved workbook opens again", e.text());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > 256 * 1024) return 0;
    const std::size_t choice = data[0] % (skeleton().size() + 1);
    const QByteArray rest = bremlo::fuzz::inputBytes(data + 1, size - 1);
    const QString input = bremlo::fuzz::scratchFolder() + QStringLiteral("/Input.xlsx");
    if (choice == 0) {
        bremlo::fuzz::writeScratchFile(QStringLiteral("Input.xlsx"), rest);
    } else {
        writePackage(input, choice - 1, rest);
    }
    const QString saved = bremlo::fuzz::scratchFolder() + QStringLiteral("/Saved.xlsx");
    QFile::remove(saved);
    Changed changed;
    try {
        Workbook book = Workbook::open(input);
        changed = changeEverything(book);
        book.saveAs(saved);
    } catch (const bremlo::Error&) {
        return 0;
    }
    checkSavedOpens(saved, changed);
    return 0;
}
