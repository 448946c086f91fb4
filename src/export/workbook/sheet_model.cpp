/*
 * Keeps a worksheet's cells as sorted rows beside its XML, so that they can be overwritten while
 * untouched cells still point to their XML nodes. load() must succeed before anything else is
 * called. The setters go through cellFor, which finds or inserts the cell and lets forgetOriginal
 * settle the formula of an XML cell about to be lost. noteChange keeps a span of changed rows per
 * column, which touches() compares with a range. Searches are binary, so rows_ and the cells of
 * each row must stay in order without duplicates.
 */
#include "export/workbook/sheet_model.h"

#include <algorithm>
#include <charconv>

#include "export/workbook/formula_shift.h"
#include "export/workbook/xml.h"

namespace bremlo::xlsx {
namespace {

constexpr const char* kMarker = "bremlo-sheetdata";

// The whole text must be digits: an empty text, "-1", "+1" and "12x" all fail.
bool readUnsigned(const char* text, std::uint32_t& value) {
    const std::string_view view(text);
    if (view.empty()) return false;
    const auto result = std::from_chars(view.data(), view.data() + view.size(), value);
    return result.ec == std::errc() && result.ptr == view.data() + view.size();
}

pugi::xml_node formulaOf(pugi::xml_node cell) {
    return xml::child(cell, "f");
}

// Cells in column order; of two cells with the same reference the later one stays, as a reader sees it.
void orderCells(std::vector<Cell>& cells) {
    // The sort must be stable: cells with the same column keep their file order, so the
    // overwriting below leaves the last one. B, A, B ends as A and the second B.
    std::stable_sort(cells.begin(), cells.end(),
                     [](const Cell& a, const Cell& b) { return a.column < b.column; });
    std::vector<Cell> kept;
    kept.reserve(cells.size());
    for (const Cell& cell : cells) {
        if (!kept.empty() && kept.back().column == cell.column) {
            kept.back() = cell;
        } else {
            kept.push_back(cell);
        }
    }
    cells.swap(kept);
}

}  // namespace

// Returns an empty string on success and otherwise the reason as text for the user; after a
// failure the model may be half filled.
std::string SheetModel::load(std::string_view bytes) {
    std::string problem = xml::parse(doc_, bytes);
    if (!problem.empty()) return problem;
    pugi::xml_node root = doc_.document_element();
    if (xml::localName(root) != "worksheet") return "rotelementet er ikke et regneark";
    prefix_ = std::string(xml::prefixOf(root));
    pugi::xml_node sheetData = xml::child(root, "sheetData");
    if (!sheetData) return "arket mangler celledata (sheetData)";

    // An empty element of the same name, marked by a comment, holds the place of the cell data.
    // The real sheetData moves to the end of the document, outside the root, where its nodes live
    // on for the rows and cells that point to them.
    placeholder_ = root.insert_child_before(sheetData.name(), sheetData);
    placeholder_.append_child(pugi::node_comment).set_value(kMarker);
    held_ = doc_.append_move(sheetData);
    if (!held_) return "celledataene kan ikke leses";

    bool sorted = true;
    int previousRow = 0;
    for (pugi::xml_node rowNode = held_.first_child(); rowNode; rowNode = rowNode.next_sibling()) {
        if (rowNode.type() != pugi::node_element || xml::localName(rowNode) != "row") continue;
        Row row;
        row.node = rowNode.internal_object();
        std::uint32_t number = 0;
        if (rowNode.attribute("r")) {
            if (!readUnsigned(rowNode.attribute("r").value(), number) || number < 1 || number > kMaxRows)
                return "ugyldig radnummer «" + std::string(rowNode.attribute("r").value()) + "»";
        } else {
            // A row without a number follows the one before it, or is row 1 at the start.
            number = static_cast<std::uint32_t>(previousRow + 1);
        }
        row.number = static_cast<int>(number);
        // Equal numbers count as unsorted too, so that repeated rows reach the joining step below.
        if (row.number <= previousRow) sorted = false;
        previousRow = row.number;

        int previousColumn = 0;
        bool cellsSorted = true;
        for (pugi::xml_node c = rowNode.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element || xml::localName(c) != "c") continue;
            Cell cell;
            cell.kind = CellKind::Original;
            cell.node = c.internal_object();
            // A cell without a reference stands right after the previous one: after B it is C.
            int column = previousColumn + 1;
            if (pugi::xml_attribute ref = c.attribute("r")) {
                const auto pos = parseCellRef(ref.value());
                if (!pos) return "ugyldig cellereferanse «" + std::string(ref.value()) + "»";
                // Only the column is taken from the reference; the row number comes from the row
                // element.
                column = pos->column;
            }
            if (column > kMaxColumns) return "for mange kolonner i rad " + std::to_string(row.number);
            if (column <= previousColumn) cellsSorted = false;
            previousColumn = column;
            cell.column = static_cast<std::uint16_t>(column);
            std::uint32_t style = 0;
            // A missing or unreadable style leaves the cell's default in place.
            if (readUnsigned(c.attribute("s").value(), style)) cell.style = style;
            row.cells.push_back(cell);
        }
        if (!cellsSorted) orderCells(row.cells);
        rows_.push_back(std::move(row));
    }
    if (!sorted) {
        // Rows out of order, or one row number twice: sorted, and a repeated row joined to the first.
        std::stable_sort(rows_.begin(), rows_.end(),
                         [](const Row& a, const Row& b) { return a.number < b.number; });
        std::vector<Row> joined;
        for (Row& row : rows_) {
            if (!joined.empty() && joined.back().number == row.number) {
                // The later row's cells are added behind the first row's, so orderCells lets them
                // win: A, B joined with B, C gives A, the second B, C. The row node kept is the
                // first one's.
                auto& cells = joined.back().cells;
                cells.insert(cells.end(), row.cells.begin(), row.cells.end());
                orderCells(cells);
            } else {
                joined.push_back(std::move(row));
            }
        }
        rows_.swap(joined);
    }
    return {};
}

Row* SheetModel::findRow(int row) {
    return const_cast<Row*>(static_cast<const SheetModel*>(this)->findRow(row));
}

const Row* SheetModel::findRow(int row) const {
    // The hint is only a guess and is checked against the row number, so a stale one costs a
    // search and never gives a wrong row.
    if (hint_ < rows_.size() && rows_[hint_].number == row) return &rows_[hint_];
    const auto it = std::lower_bound(rows_.begin(), rows_.end(), row,
                                     [](const Row& r, int number) { return r.number < number; });
    if (it == rows_.end() || it->number != row) return nullptr;
    return &*it;
}

// Returns the cell to fill, inserting row and cell where they belong. The caller sets the kind
// afterwards, since the old kind decides here whether an XML cell must be given up first. The
// reference holds only until the next insertion or removal.
Cell& SheetModel::cellFor(int row, int column) {
    // Filling goes row after row, so the row after the last one used is tried first.
    Row* target = nullptr;
    if (hint_ < rows_.size() && rows_[hint_].number == row) {
        target = &rows_[hint_];
    } else if (hint_ + 1 < rows_.size() && rows_[hint_ + 1].number == row) {
        target = &rows_[++hint_];
    } else {
        auto it = std::lower_bound(rows_.begin(), rows_.end(), row,
                                   [](const Row& r, int number) { return r.number < number; });
        if (it == rows_.end() || it->number != row) {
            Row added;
            added.number = row;
            it = rows_.insert(it, std::move(added));
        }
        // Set after the insertion, which shifts later rows, so the hint points to the row just
        // used.
        hint_ = static_cast<size_t>(it - rows_.begin());
        target = &*it;
    }
    std::vector<Cell>& cells = target->cells;
    const auto col = static_cast<std::uint16_t>(column);
    // Filling a row from left to right ends here each time, without a search.
    if (cells.empty() || cells.back().column < col) {
        cells.emplace_back();
        cells.back().column = col;
        // A new cell must not count as Original, since it has no XML node behind it.
        cells.back().kind = CellKind::Number;
        return cells.back();
    }
    auto it = std::lower_bound(cells.begin(), cells.end(), col,
                               [](const Cell& c, std::uint16_t number) { return c.column < number; });
    if (it == cells.end() || it->column != col) {
        it = cells.emplace(it);
        it->column = col;
        it->kind = CellKind::Number;
    } else if (it->kind == CellKind::Original) {
        forgetOriginal(row, *it);
    }
    return *it;
}

// Must run while the cell still has its node, before it is overwritten or erased. It counts a lost
// use of a shared string, records a lost formula and, if the cell held the text of a shared
// formula, hands that text on.
void SheetModel::forgetOriginal(int row, const Cell& cell) {
    pugi::xml_node node(cell.node);
    if (std::string_view(node.attribute("t").value()) == "s") ++droppedSharedStrings_;
    pugi::xml_node formula = formulaOf(node);
    if (!formula) return;
    removedFormulas_.push_back({row, cell.column});
    // A plain formula, or a group member without a ref, can go alone: no other cell depends on its
    // text.
    if (std::string_view(formula.attribute("t").value()) != "shared" || !formula.attribute("ref")) return;

    // The first cell of a shared formula holds the group's text: the next cell of the group takes it over,
    // moved to where it stands, so the rest of the group keeps its formulas.
    const std::string group = formula.attribute("si").value();
    const auto range = parseRange(formula.attribute("ref").value());
    if (!range) return;
    struct Member {
        int row;
        int column;
        pugi::xml_node f;
    };
    std::vector<Member> members;
    for (Row& r : rows_) {
        if (r.number < range->first.row || r.number > range->last.row) continue;
        for (Cell& c : r.cells) {
            // The cell being given up is still in the list, so it is left out by its node. Cells
            // overwritten earlier are no longer Original and have left the group.
            if (c.kind != CellKind::Original || c.node == cell.node || !range->contains(r.number, c.column))
                continue;
            pugi::xml_node f = formulaOf(pugi::xml_node(c.node));
            if (f && std::string_view(f.attribute("t").value()) == "shared" &&
                group == f.attribute("si").value())
                members.push_back({r.number, c.column, f});
        }
    }
    if (members.empty()) return;
    // Rows and cells are walked in order, so this is the leftmost member of the topmost row left.
    const Member& first = members.front();
    bool fits = true;  // the new first cell must be the top left corner of all that is left
    // If A1 of A1:A3 goes, A2 fits and takes over. If A1 of A1:B2 goes, B1 comes first but A2 lies
    // to its left, so no rectangle starting at B1 covers the rest.
    for (const Member& m : members) fits = fits && m.column >= first.column;
    if (fits) {
        const std::string text = formula.text().get();
        pugi::xml_node f = first.f;
        // With C2 holding "A2*B2" for C2:C10, losing C2 gives C3 the text "A3*B3" and the ref
        // "C3:C10".
        f.text().set(shiftFormula(text, first.row - row, first.column - cell.column).c_str());
        std::string ref = cellRef(first.row, first.column);
        ref += ':';
        appendCellRef(ref, range->last.row, range->last.column);
        if (!f.attribute("ref")) f.append_attribute("ref");
        f.attribute("ref") = ref.c_str();
        noteChange(first.row, first.column);
        return;
    }
    // A block whose corner went: its other cells keep the values they show and lose the formula.
    for (const Member& m : members) {
        // Only the formula element leaves the cell's XML; the stored value beside it remains.
        m.f.parent().remove_child(m.f);
        removedFormulas_.push_back({m.row, m.column});
        noteChange(m.row, m.column);
    }
}

// Changes tend to repeat a column, so its span is remembered and the map searched only when the
// column differs. try_emplace starts a new span at this row or finds the old one, which is then
// widened: rows 5, 2 and 9 give 2 to 9, with the rows between included.
void SheetModel::noteChange(int row, int column) {
    modified_ = true;
    if (!lastChanged_ || lastChangedColumn_ != column) {
        lastChanged_ = &changed_.try_emplace(column, row, row).first->second;  // map nodes stay put
        lastChangedColumn_ = column;
    }
    lastChanged_->first = std::min(lastChanged_->first, row);
    lastChanged_->second = std::max(lastChanged_->second, row);
}

bool touches(const ChangedColumns& changed, const CellRange& range) {
    // Columns are the map's sorted keys, so the walk covers just those within the range. Two row
    // spans overlap when each starts no later than the other ends: 2 to 9 meets 5 to 6. As spans
    // include unchanged rows, true means a possible change.
    for (auto it = changed.lower_bound(range.first.column);
         it != changed.end() && it->first <= range.last.column; ++it) {
        if (it->second.first <= range.last.row && range.first.row <= it->second.second) return true;
    }
    return false;
}

void SheetModel::setNumber(int row, int column, double value, std::uint32_t style) {
    Cell& cell = cellFor(row, column);
    cell.kind = CellKind::Number;
    cell.style = style;
    cell.number = value;
    noteChange(row, column);
}

void SheetModel::setText(int row, int column, std::string utf8, std::uint32_t style) {
    // The cell keeps a position in texts_ and not the string. Texts are only appended here, so
    // positions given out earlier stay right, and a replaced text simply remains in the list.
    texts_.push_back(std::move(utf8));
    Cell& cell = cellFor(row, column);
    cell.kind = CellKind::Text;
    cell.style = style;
    cell.text = static_cast<std::uint32_t>(texts_.size() - 1);
    noteChange(row, column);
}

void SheetModel::setError(int row, int column, std::string_view error, std::uint32_t style) {
    texts_.emplace_back(error);
    Cell& cell = cellFor(row, column);
    cell.kind = CellKind::Error;
    cell.style = style;
    cell.text = static_cast<std::uint32_t>(texts_.size() - 1);
    noteChange(row, column);
}

void SheetModel::clear(int row, int column) {
    // Noted before the search, so clearing an empty place also marks the sheet as modified.
    noteChange(row, column);
    Row* target = findRow(row);
    if (!target) return;
    auto& cells = target->cells;
    const auto it = std::lower_bound(cells.begin(), cells.end(), column,
                                     [](const Cell& c, int number) { return c.column < number; });
    if (it == cells.end() || it->column != column) return;
    // The formula is settled before the erase, which destroys the cell passed here.
    if (it->kind == CellKind::Original) forgetOriginal(row, *it);
    // The row stays even when its last cell goes, so hint_ and the order of rows_ are not
    // disturbed.
    cells.erase(it);
}

// A missing row or cell gives style 0. Overwritten cells answer with their new style, cells from
// the file with the one read by load().
std::uint32_t SheetModel::styleAt(int row, int column) const {
    const Row* target = findRow(row);
    if (!target) return 0;
    const auto& cells = target->cells;
    const auto it = std::lower_bound(cells.begin(), cells.end(), column,
                                     [](const Cell& c, int number) { return c.column < number; });
    return it != cells.end() && it->column == column ? it->style : 0;
}

}  // namespace bremlo::xlsx
