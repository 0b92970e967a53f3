#include "board/BoardSaveString.h"

#include <cstdio>
#include <string_view>

#include "common/KoMath.h"

namespace {

// The decimal number `text` starts with, read up to the first non-digit (0 when none). A
// seven-character cell holds at most seven digits, so the value always fits.
int leadingNumber(std::string_view text) {
    int value = 0;
    for (std::size_t i = 0; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10 + (text[i] - '0');
    return value;
}

}  // namespace

void BoardSaveString::appendCell(std::string& text, const Cell& cell) {
    text += '~';
    if (cell.empty) return;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%d,%d,%d,%d", cell.type, cell.effect, cell.locked ? 1 : 0,
                  cell.timeBonus ? 1 : 0);
    text += buffer;
}

BoardSaveString::Cells BoardSaveString::read(const std::string& text, int gemTypes) {
    Cells cells{};
    const std::size_t first = text.find('~');
    if (first == std::string::npos) return cells;
    const std::string_view work = std::string_view(text).substr(first + 1, kMaxChars);

    // Each "~" starts the next cell, so an empty cell keeps its slot empty and the gems after
    // it stay in their own slots.
    std::size_t start = 0;
    for (int i = 0; i < kCells && start <= work.size(); ++i) {
        std::size_t end = work.find('~', start);
        if (end == std::string_view::npos) end = work.size();
        if (end > start) cells[i] = readCell(work.substr(start, end - start), gemTypes);
        start = end + 1;
    }
    return cells;
}

BoardSaveString::Cell BoardSaveString::readCell(std::string_view piece, int gemTypes) {
    Cell cell;
    cell.empty = false;
    if (piece.size() == 7) {
        cell.type = leadingNumber(piece);
        cell.effect = leadingNumber(piece.substr(2));
        cell.locked = leadingNumber(piece.substr(4)) != 0;
        cell.timeBonus = leadingNumber(piece.substr(6)) != 0;
        if (cell.type < gemTypes) return cell;
    }
    // Malformed: a plain gem of a random type the board has pictures and counters for.
    cell = Cell{};
    cell.empty = false;
    cell.type = KoMath::RandomIntStartAtendAt(0, gemTypes - 1);
    return cell;
}
