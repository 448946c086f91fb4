// A started program that imports logs written into its folder, and the rows it stored.
#pragma once

#include <gtest/gtest.h>

#include <QFileInfo>
#include <optional>
#include <vector>

#include "core/regional.h"
#include "store/database.h"
#include "store/import_command.h"
#include "support/test_program.h"

namespace bremlo::test {

inline const QString kBlanks(20, QLatin1Char(' '));

// A value is nullopt where the database holds null, which differs from a stored 0: an empty or
// lettered field gives 0, a field the line doesn't have gives null.
struct StoredRow {
    DateTime time;
    QString text;
    // Index 0 is column C and index 9 is L; storedRows fills in ten entries for each row.
    std::vector<std::optional<double>> values;  // C to L
};

// Reads the rows in ID order, so that tests can compare them by index with the lines of the log.
inline std::vector<StoredRow> storedRows(Connection& connection) {
    std::vector<StoredRow> rows;
    RecordSet rs = connection.openRecordSet(QStringLiteral("Select * from DataLinjer order by ID"));
    for (; !rs.eof(); rs.moveNext()) {
        StoredRow row{rs.field(QStringLiteral("DatoTid")).toDateTime(),
                      rs.field(QStringLiteral("DatoTid_Tekst")).toText(),
                      {}};
        for (const char* letter : {"C", "D", "E", "F", "G", "H", "I", "J", "K", "L"}) {
            const FieldValue v = rs.field(QLatin1String(letter));
            row.values.push_back(v.isNull() ? std::nullopt : std::optional<double>(v.toDouble()));
        }
        rows.push_back(row);
    }
    return rows;
}

// The values C to L of a row: the given ones, the rest empty.
inline std::vector<std::optional<double>> values(std::initializer_list<double> given) {
    std::vector<std::optional<double>> all(given.begin(), given.end());
    // Entries added by resize are nullopt, so values({1, 2}) means C = 1, D = 2 and null in E to
    // L. More than ten given values would be cut to ten.
    all.resize(10);
    return all;
}

// The times and values C to L that rows should hold, in ID order.
inline void expectRows(const std::vector<StoredRow>& stored,
                       const std::vector<std::pair<DateTime, std::vector<std::optional<double>>>>& expected) {
    // A size mismatch leaves just this function, before an index can run past the end; a caller
    // that goes on to use the rows wraps the call in ASSERT_NO_FATAL_FAILURE.
    ASSERT_EQ(stored.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(stored[i].time, expected[i].first) << "row " << i;
        EXPECT_EQ(stored[i].values, expected[i].second) << "row " << i;
    }
}

// A started program that imports logs written into its folder.
class Import : public ::testing::Test {
  protected:
    void SetUp() override { program.start(); }

    QString writeLog(const QByteArray& content, const QString& name = QStringLiteral("\\logg.csv")) {
        program.folder.writeFile(name, content);
        return program.folder.file(name);
    }

    // An empty path stands for a file dialog closed without a choice. The transcript is cleared
    // before the import, so afterwards it holds the messages of this run alone.
    Outcome run(const QString& file) {
        program.window.setOpenFileAnswer(file);
        program.window.clearTranscript();
        return chooseAndImportLog(*program.session);
    }

    std::vector<StoredRow> rows() { return storedRows(program.session->connection()); }
    QByteArray columnFile() { return program.folder.readFile(QStringLiteral("\\Kolonner.txt")); }
    // The line count is that of the whole file, heading and empty lines included.
    static QString question(const QString& file, int lines, bool yes = true) {
        return QStringLiteral("? Fila ") + file + QStringLiteral(" består av ") + countText(lines) +
               QStringLiteral(" linjer. Vil du starte importen? -> ") +
               (yes ? QStringLiteral("Ja") : QStringLiteral("Nei"));
    }
    bool temporariesLeft() {
        return QFileInfo::exists(program.folder.file(QStringLiteral("\\Data.mdb.import"))) ||
               QFileInfo::exists(program.folder.file(QStringLiteral("\\Kolonner.txt.import")));
    }

    TestProgram program;
};

}  // namespace bremlo::test
