/*
 * Rewrites a formula as if it were copied a number of rows down and columns to the right: relative
 * parts move, parts with a dollar sign stay. One pass goes over the text, picks a reader by the
 * current character and appends to the output. Strings, quoted sheet names, bracketed parts, error
 * values, functions and names are copied unchanged, so letters and digits inside them are not
 * taken for cells.
 */
#include "export/workbook/formula_shift.h"

#include <cctype>
#include <charconv>

#include "export/workbook/cell_ref.h"

namespace bremlo::xlsx {
namespace {

bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
// The dollar sign belongs here so that $A$1 is read as one word; the dot, underscore and backslash
// keep defined names whole.
bool isNameChar(char c) {
    return isLetter(c) || isDigit(c) || c == '_' || c == '.' || c == '$' || c == '\\';
}

// Expects ASCII letters only; readColumn has checked that. "AB" gives 1 * 26 + 2 = 28.
int columnNumber(std::string_view letters) {
    int column = 0;
    for (char c : letters) column = column * 26 + (std::toupper(static_cast<unsigned char>(c)) - 'A' + 1);
    return column;
}

std::string columnPart(bool absolute, int column) {
    std::string out = absolute ? "$" : "";
    appendColumnName(out, column);
    return out;
}

std::string rowPart(bool absolute, int row) {
    std::string out = absolute ? "$" : "";
    out += std::to_string(row);
    return out;
}

// A column token: "$AB" or "AB" (1 to 3 letters); fills `absolute` and `column`.
bool readColumn(std::string_view token, bool& absolute, int& column) {
    absolute = !token.empty() && token[0] == '$';
    if (absolute) token.remove_prefix(1);
    if (token.empty() || token.size() > 3) return false;
    for (char c : token) {
        if (!isLetter(c)) return false;
    }
    column = columnNumber(token);
    // Three letters reach beyond the sheet: XFD is 16384 and passes, XFE does not and is treated
    // as a name.
    return column <= kMaxColumns;
}

bool readRow(std::string_view token, bool& absolute, int& row) {
    absolute = !token.empty() && token[0] == '$';
    if (absolute) token.remove_prefix(1);
    // Seven digits are enough for the last row, 1048576, and always fit an int, so the conversion
    // below cannot overflow.
    if (token.empty() || token.size() > 7) return false;
    for (char c : token) {
        if (!isDigit(c)) return false;
    }
    std::from_chars(token.data(), token.data() + token.size(), row);
    return row >= 1 && row <= kMaxRows;
}

// "A1", "$A$1": split into its column and row tokens.
bool splitCell(std::string_view token, std::string_view& column, std::string_view& row) {
    // Splits from the end. In "$AB$12" the digits start at index 4 and the dollar sign before them
    // goes to the row, which gives "$AB" and "$12".
    size_t i = token.size();
    while (i > 0 && isDigit(token[i - 1])) --i;
    if (i == token.size() || i == 0) return false;
    size_t end = i;
    if (token[end - 1] == '$') --end;
    column = token.substr(0, end);
    row = token.substr(end);
    bool a = false;
    int n = 0;
    // Both halves must lie inside the sheet. RATE1 has four letters and therefore remains a name.
    return readColumn(column, a, n) && readRow(row, a, n);
}

// i_ is the next unread character and out_ the result so far; every reader moves both. The text is
// only viewed, so it must outlive the object, and one object serves one run.
class Shifter {
  public:
    Shifter(std::string_view text, int rows, int columns) : text_(text), rows_(rows), columns_(columns) {}

    std::string run() {
        while (i_ < text_.size()) {
            const char c = text_[i_];
            if (c == '"' || c == '\'') {
                copyQuoted(c);
            } else if (c == '[') {
                copyBracketed();
            } else if (c == '#') {
                copyError();
            } else if (isDigit(c) || (c == '$' && i_ + 1 < text_.size() && isDigit(text_[i_ + 1]))) {
                numberOrRows();
            } else if (isNameChar(c)) {
                name();
            } else {
                // Operators, commas, blanks and colons pass through. A1:B2 is therefore moved as
                // two separate cells with the colon copied between them.
                out_ += c;
                ++i_;
            }
        }
        return out_;
    }

  private:
    // Serves both text in double quotes and sheet names in single quotes. Without a closing quote
    // the rest of the formula is copied.
    void copyQuoted(char quote) {
        out_ += text_[i_++];
        while (i_ < text_.size()) {
            const char c = text_[i_++];
            out_ += c;
            if (c != quote) continue;
            if (i_ < text_.size() && text_[i_] == quote) {
                out_ += text_[i_++];  // a doubled quote stands for one
                continue;
            }
            return;
        }
    }

    // Counts the depth because table references nest, as in Sales[[#All],[Q1]]; stopping at the
    // first closing bracket would expose Q1 as a cell.
    void copyBracketed() {
        int depth = 0;
        while (i_ < text_.size()) {
            const char c = text_[i_++];
            out_ += c;
            if (c == '[') ++depth;
            if (c == ']' && --depth == 0) return;
        }
    }

    // Takes #REF!, #N/A, #DIV/0! or #NAME? in one piece, with the closing mark when there is one.
    void copyError() {
        out_ += text_[i_++];
        while (i_ < text_.size() && (isLetter(text_[i_]) || isDigit(text_[i_]) || text_[i_] == '/'))
            out_ += text_[i_++];
        if (i_ < text_.size() && (text_[i_] == '!' || text_[i_] == '?')) out_ += text_[i_++];
    }

    std::string_view token(size_t from, size_t to) const { return text_.substr(from, to - from); }

    // A number (1, 2.5, 1E-3), or a row range such as 2:5 or $2:$5.
    void numberOrRows() {
        // j and k only look ahead; i_ moves once it is clear what was read.
        const size_t start = i_;
        size_t j = i_;
        if (text_[j] == '$') ++j;
        while (j < text_.size() && isDigit(text_[j])) ++j;
        if (j < text_.size() && text_[j] == ':') {
            size_t k = j + 1;
            if (k < text_.size() && text_[k] == '$') ++k;
            const size_t digits = k;
            while (k < text_.size() && isDigit(text_[k])) ++k;
            bool a1 = false, a2 = false;
            int r1 = 0, r2 = 0;
            // Both ends must be valid rows. Moved by 3 rows, 2:$5 becomes 5:$5. Otherwise the
            // first number is copied alone and run() goes on at the colon.
            if (k > digits && readRow(token(start, j), a1, r1) && readRow(token(j + 1, k), a2, r2)) {
                out_ += movedRow(a1, r1);
                out_ += ':';
                out_ += movedRow(a2, r2);
                i_ = k;
                return;
            }
        }
        // A plain number, with its fraction and exponent.
        while (j < text_.size() && (isDigit(text_[j]) || text_[j] == '.')) ++j;
        if (j < text_.size() && (text_[j] == 'E' || text_[j] == 'e')) {
            size_t k = j + 1;
            if (k < text_.size() && (text_[k] == '+' || text_[k] == '-')) ++k;
            // The exponent is taken only when a digit follows. Left out of the number, the E3 of
            // 1E3 would be read as a cell and moved.
            if (k < text_.size() && isDigit(text_[k])) {
                while (k < text_.size() && isDigit(text_[k])) ++k;
                j = k;
            }
        }
        out_.append(token(start, j));
        i_ = j;
    }

    // Sorts a word by what follows it and by its shape, in this order: function, sheet or table;
    // cell; column range; and otherwise a name, copied as it is.
    void name() {
        const size_t start = i_;
        size_t j = i_;
        while (j < text_.size() && isNameChar(text_[j])) ++j;
        const std::string_view word = token(start, j);
        i_ = j;
        const char next = j < text_.size() ? text_[j] : '\0';
        // Comes before the cell test because LOG10( and the sheet in Q1!A1 look like cells
        // themselves.
        if (next == '(' || next == '!' || next == '[') {  // a function, a sheet, a table
            out_.append(word);
            return;
        }
        std::string_view column, row;
        if (splitCell(word, column, row)) {
            out_ += movedCell(column, row);
            return;
        }
        bool absolute = false;
        int number = 0;
        // A column needs the colon and a second column to count, since a single A may be a name.
        // Moved by 2 columns, A:$C becomes C:$C.
        if (next == ':' && readColumn(word, absolute, number)) {  // a column range such as A:C
            size_t k = j + 1;
            while (k < text_.size() && isNameChar(text_[k])) ++k;
            bool absolute2 = false;
            int number2 = 0;
            if (readColumn(token(j + 1, k), absolute2, number2)) {
                out_ += movedColumn(absolute, number);
                out_ += ':';
                out_ += movedColumn(absolute2, number2);
                i_ = k;
                return;
            }
        }
        // Only the first word is copied here; what follows a colon is read in the next round.
        out_.append(word);
    }

    // An absolute row keeps its number. Row 1048576 moved down by one leaves the sheet and becomes
    // #REF!.
    std::string movedRow(bool absolute, int row) {
        const int moved = absolute ? row : row + rows_;
        return moved > kMaxRows ? std::string("#REF!") : rowPart(absolute, moved);
    }

    std::string movedColumn(bool absolute, int column) {
        const int moved = absolute ? column : column + columns_;
        return moved > kMaxColumns ? std::string("#REF!") : columnPart(absolute, moved);
    }

    std::string movedCell(std::string_view columnToken, std::string_view rowToken) {
        bool columnAbsolute = false, rowAbsolute = false;
        int column = 0, row = 0;
        // The results need no check, because splitCell has already accepted both tokens with the
        // same functions.
        readColumn(columnToken, columnAbsolute, column);
        readRow(rowToken, rowAbsolute, row);
        const int newColumn = columnAbsolute ? column : column + columns_;
        const int newRow = rowAbsolute ? row : row + rows_;
        // One part outside the sheet turns the whole cell into #REF!, so no half reference such as
        // B#REF! arises.
        if (newColumn > kMaxColumns || newRow > kMaxRows) return "#REF!";
        std::string out = columnPart(columnAbsolute, newColumn);
        out += rowPart(rowAbsolute, newRow);
        return out;
    }

    std::string_view text_;
    int rows_;
    int columns_;
    size_t i_ = 0;
    std::string out_;
};

}  // namespace

// Each formula gets its own Shifter, since run() leaves its position at the end. A leading equals
// sign is copied like any operator.
std::string shiftFormula(std::string_view formula, int rows, int columns) {
    return Shifter(formula, rows, columns).run();
}

}  // namespace bremlo::xlsx
