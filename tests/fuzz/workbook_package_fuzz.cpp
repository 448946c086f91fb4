// The workbook package reader on damaged packages: any failure is a WorkbookError (or a file
// error), what it saves opens again with the changes made, and every XML part it saves is well-formed
// XML 1.0 to a strict parser (expat) wherever the part it came from was, whatever characters the titles
// and texts written hold.
//
// The first byte picks what the rest of the input is: a whole package file, or the new content of
// one part of a small valid workbook (the parts in workbook_parts/), so that the XML readers are
// reached past the zip layer.

#include <expat.h>
#include <zip.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <cmath>
#include <map>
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

// A title and a text with characters XML 1.0 cannot hold, and the title as it reads back.
const QString kTitle = QStringLiteral("Syklus\v1") + QChar(0) + QChar(0xFFFE) + QChar(0xD800) +
                       QStringLiteral("– CO₂\r\nny linje") + QChar(1);
const QString kTitleRead = QStringLiteral("Syklus 1   – CO₂\nny linje ");
const QString kText = QStringLiteral("_x0041_") + QChar(0) + QChar(0x1F) + QChar(0xDC00) + QChar(0xFFFF);
constexpr double kMinimum = 40000.25;

// The parts of a package file, by name; empty when it is no zip.
std::map<std::string, QByteArray> readParts(const QString& path) {
    std::map<std::string, QByteArray> parts;
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!zip) return parts;
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        if (zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &stat) != 0 ||
            !(stat.valid & ZIP_STAT_SIZE) || stat.size > 64 * 1024 * 1024)
            continue;
        zip_file_t* file = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0);
        if (!file) continue;
        QByteArray bytes(static_cast<qsizetype>(stat.size), '\0');
        const zip_int64_t read = zip_fread(file, bytes.data(), stat.size);
        zip_fclose(file);
        if (read == static_cast<zip_int64_t>(stat.size)) parts[stat.name] = bytes;
    }
    zip_discard(zip);
    return parts;
}

bool isXmlPart(const std::string& name) {
    auto endsWith = [&name](std::string_view end) {
        return name.size() >= end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
    };
    return endsWith(".xml") || endsWith(".rels");
}

// Empty when expat takes the bytes as a well-formed XML 1.0 document, else its complaint.
QString strictProblem(const QByteArray& bytes) {
    XML_Parser parser = XML_ParserCreate(nullptr);
    const bool ok = XML_Parse(parser, bytes.constData(), static_cast<int>(bytes.size()), 1) == XML_STATUS_OK;
    const QString problem = ok ? QString()
                               : QStringLiteral("%1 (line %2)")
                                     .arg(QString::fromUtf8(XML_ErrorString(XML_GetErrorCode(parser))))
                                     .arg(XML_GetCurrentLineNumber(parser));
    XML_ParserFree(parser);
    return problem;
}

void checkStrictParts(const QString& input, const QString& saved) {
    const std::map<std::string, QByteArray> before = readParts(input);
    for (const auto& [name, bytes] : readParts(saved)) {
        if (!isXmlPart(name)) continue;
        const auto source = before.find(name);
        if (source != before.end() && !strictProblem(source->second).isEmpty()) continue;  // came in broken
        const QString problem = strictProblem(bytes);
        FUZZ_CHECK(problem.isEmpty(), QString::fromStdString(name) + QStringLiteral(": ") + problem);
    }
}

// The charts whose title and axis were set, as (sheet, chart) pairs.
using Changed = std::vector<std::pair<int, int>>;

Changed changeEverything(Workbook& book) {
    Changed changed;
    for (int s = 1; s <= 2; ++s) {
        try {
            Worksheet& sheet = book.worksheet(s);
            sheet.setText(1, 1, QStringLiteral("Tid"));
            sheet.setText(4, 1, kText);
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
            FUZZ_CHECK(chart.title() == kTitleRead, chart.title());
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
    checkStrictParts(input, saved);
    return 0;
}
