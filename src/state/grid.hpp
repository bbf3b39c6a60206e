// The progress grid: one row per level (1-50), eight columns of small whole numbers.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace sl {

class Grid {
public:
    static constexpr int kRows = 50;
    static constexpr int kCols = 8;
    // Columns
    static constexpr int kFound0 = 0;  // 0-4: found flag of differences 1-5
    static constexpr int kCount = 5;   // differences found while the level was not completed
    static constexpr int kMisses = 6;  // misses on the current attempt
    static constexpr int kHints = 7;   // hints used while the level was not completed
    // The largest value each column can hold (the play screen's rules tie them to its counts).
    static constexpr std::array<int, kCols> kColumnMax = {1, 1, 1, 1, 1, 5, 3, 3};

    // Cells outside the grid read as 0 and ignore writes, so a stray level number never
    // touches memory it should not.
    int get(int row, int col) const;
    void set(int row, int col, int value);
    void add(int row, int col, int delta) { set(row, col, get(row, col) + delta); }

    // The text form: 50 groups of eight digits, one group per row, separated by '.'.
    std::string text() const;
    // Reads a text written by text(); nullopt when it is damaged (wrong size, stray characters,
    // or a cell outside its column's range).
    static std::optional<Grid> from_text(std::string_view text);

    bool operator==(const Grid&) const = default;

private:
    std::array<int, static_cast<size_t>(kRows) * kCols> cells_{};
};

}  // namespace sl
