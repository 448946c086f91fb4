// Moving a shared formula's text to another cell of its group.

#include <gtest/gtest.h>

#include "export/workbook/formula_shift.h"

// A part without $ moves by the given rows and columns, and a pinned part stays: 2 rows and 1
// column turn $A2 into $A4 and A$2 into B$2. XFD and 1048576 are the last column and row, so a
// step beyond gives #REF!. ABCD lies past XFD and LOG10( is a function, so neither is a cell.
TEST(WorkbookFormulaShift, RelativeReferencesMoveAndEverythingElseStays) {
    struct Case {
        const char* formula;
        int rows;
        int columns;
        const char* moved;
    };
    const Case cases[] = {
        {"A2+1", 1, 0, "A3+1"},
        {"$A$2+A$2+$A2+A2", 2, 1, "$A$2+B$2+$A4+B4"},
        {"SUM(B2:B9)*'My Sheet'!C3+Data!$B$1", 1, 1, "SUM(C3:C10)*'My Sheet'!D4+Data!$B$1"},
        {"IF(A2=\"B2\",LOG10(C2),#N/A)", 1, 0, "IF(A3=\"B2\",LOG10(C3),#N/A)"},
        {"SUM(A:A)+SUM(2:3)+SUM($C:$C)+SUM($4:$4)", 1, 1, "SUM(B:B)+SUM(3:4)+SUM($C:$C)+SUM($4:$4)"},
        {"Table1[[#This Row],[Col B2]]+A1", 1, 0, "Table1[[#This Row],[Col B2]]+A2"},
        {"1.5E3+2E-4*A1+TRUE+.5", 1, 0, "1.5E3+2E-4*A2+TRUE+.5"},
        {"IF(A2=\"\",NA(),$O$1+(VALUE(A2)-VALUE($A$2))*1440)", 30, 0,
         "IF(A32=\"\",NA(),$O$1+(VALUE(A32)-VALUE($A$2))*1440)"},
        {"XFD1+A1048576+ABCD1", 1, 1, "#REF!+#REF!+ABCD1"},
        {"'It''s A1'!B2", 0, 1, "'It''s A1'!C2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(bremlo::xlsx::shiftFormula(c.formula, c.rows, c.columns), c.moved) << c.formula;
}
