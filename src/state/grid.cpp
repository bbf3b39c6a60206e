/*
 * Keeps the progress cells row by row in one flat array and turns them into a fixed-length text
 * and back.
 */
#include "state/grid.hpp"

namespace sl {

int Grid::get(int row, int col) const {
    if (row < 0 || row >= kRows || col < 0 || col >= kCols) return 0;
    return cells_[static_cast<size_t>(row) * kCols + static_cast<size_t>(col)];
}

void Grid::set(int row, int col, int value) {
    if (row < 0 || row >= kRows || col < 0 || col >= kCols) return;
    cells_[static_cast<size_t>(row) * kCols + static_cast<size_t>(col)] = value;
}

std::string Grid::text() const {
    std::string out;
    out.reserve(static_cast<size_t>(kRows) * (kCols + 1));
    for (int r = 0; r < kRows; ++r) {
        if (r) out += '.';
        for (int c = 0; c < kCols; ++c) {
            const int v = get(r, c);
            // A value outside 0-9 is written as 0, so a cell takes exactly one character and the
            // length never varies.
            out += static_cast<char>('0' + (v >= 0 && v <= 9 ? v : 0));
        }
    }
    return out;
}

std::optional<Grid> Grid::from_text(std::string_view text) {
    // 50 rows of 8 digits and 49 dots make 449 characters; with the size settled here, no text[i]
    // below runs past the end.
    if (text.size() != static_cast<size_t>(kRows * (kCols + 1) - 1)) return std::nullopt;
    Grid g;
    size_t i = 0;
    for (int r = 0; r < kRows; ++r) {
        if (r) {
            if (text[i] != '.') return std::nullopt;
            ++i;
        }
        for (int c = 0; c < kCols; ++c, ++i) {
            const char ch = text[i];
            if (ch < '0' || ch > '9') return std::nullopt;
            const int v = ch - '0';
            // A 2 in column 0, whose maximum is 1, rejects the whole text.
            if (v > kColumnMax[static_cast<size_t>(c)]) return std::nullopt;
            g.set(r, c, v);
        }
    }
    return g;
}

}  // namespace sl
