#pragma once

// Helpers of the workbook layer's tests: zip parts in and out, the independent reader, the generated
// templates, the real workbooks of the shared test data, and a small two-sheet fixture workbook.

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <map>
#include <string>

namespace wbtest {

using Parts = std::map<std::string, std::string>;  // part name -> bytes

Parts readZip(const QString& path);
void writeZip(const QString& path, const Parts& parts);
std::string readFile(const QString& path);
void writeFile(const QString& path, const std::string& bytes);

// openpyxl's view of the workbook; see read_workbook.py for the queries.
QJsonObject readBack(const QString& path, const QStringList& queries);

// A freshly generated template ("Mal_Sykluser.xlsx", ...), copied into `folder`; returns its path.
QString freshTemplate(const QString& folder, const QString& name);
// A workbook of ../shared/testdata/excel-made, or an empty text when that folder is absent.
QString excelMade(const QString& name);

// Two worksheets "Ark1" and "Ark2" (in workbook order, the second listed first in the package, a chart
// sheet "Graf" between them), shared
// strings, a formula, a shared formula, a calculation chain, and on Ark2 a drawing whose first chart
// frame holds a line chart titled "Linje" and whose second holds an untitled scatter chart.
Parts fixtureParts();
QString writeFixture(const QString& folder, const Parts& parts,
                     const QString& name = QStringLiteral("fixture.xlsx"));

}  // namespace wbtest
