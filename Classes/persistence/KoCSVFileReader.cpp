/*
 * Splits a resource file's text into a table of string fields and converts single fields to
 * integers. Call initWithFilePath() before readFile(), which fetches the text through the engine
 * and passes it to parse(). The resulting table is kept as well as returned, so printMyself() logs
 * the same table the caller holds.
 */
#include "persistence/KoCSVFileReader.h"

#include <climits>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/files/FileUtils.h"

bool KoCSVFileReader::initWithFilePath(const std::string& path) {
    filePath = path + ".csv";
    loaded = false;
    result.reset();
    return true;
}

std::shared_ptr<CsvTable> KoCSVFileReader::readFile() {
    engine::FileUtils& files = engine::FileUtils::shared();
    std::string text = files.exists(filePath) ? files.readText(filePath) : std::string();
    if (text.empty()) {
        engine::log("Cannot open file: %s", filePath.c_str());
        return nullptr;
    }
    result = parse(text);
    loaded = true;
    return result;
}

void KoCSVFileReader::printMyself() const {
    if (!loaded || !result) return;
    engine::log("KoCSVFileReader-(void)printMyself result.count:[%d]",
                static_cast<int>(result->size()));
    for (const CsvRow& row : *result) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            engine::log("Field %0d:[%s]", static_cast<int>(i), row[i].c_str());
        }
    }
}

std::shared_ptr<CsvTable> KoCSVFileReader::parse(const std::string& text) {
    auto table = std::make_shared<CsvTable>();
    std::size_t lineStart = 0;
    while (lineStart < text.size()) {
        std::size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string::npos) lineEnd = text.size();
        // A line holding only a carriage return is not empty here and gives a row of one field.
        if (lineEnd > lineStart) {
            CsvRow row;
            std::size_t fieldStart = lineStart;
            // A separator that ends the line closes the last field; nothing follows it.
            while (fieldStart < lineEnd) {
                std::size_t fieldEnd = text.find(';', fieldStart);
                // The search covers the whole text, so a separator found on a later line is cut
                // back to this line's end. "a;;b" gives "a", "" and "b", while "a;" gives only
                // "a".
                if (fieldEnd == std::string::npos || fieldEnd > lineEnd) fieldEnd = lineEnd;
                row.emplace_back(text, fieldStart, fieldEnd - fieldStart);
                fieldStart = fieldEnd + 1;
            }
            table->push_back(std::move(row));
        }
        lineStart = lineEnd + 1;
    }
    return table;
}

int KoCSVFileReader::intValue(const std::string& field) {
    std::size_t i = 0;
    auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (i < field.size() && isSpace(field[i])) ++i;
    bool negative = false;
    if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
    // Accumulate the magnitude in 64 bits and stop growing it once past the 32-bit range.
    const int64_t limit = negative ? -static_cast<int64_t>(INT_MIN) : INT_MAX;
    int64_t magnitude = 0;
    bool clamped = false;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
        // Further digits are skipped once the limit is passed, so the magnitude stays below about
        // 2^31 times 10 and cannot overflow 64 bits. "2147483648" becomes 2147483647, while
        // "-2147483648" equals its own limit and is kept without clamping.
        if (magnitude > limit) continue;
        magnitude = magnitude * 10 + (field[i] - '0');
        if (magnitude > limit) clamped = true;
    }
    if (clamped) {
        engine::log("KoCSVFileReader: number out of range, clamped: %s", field.c_str());
        magnitude = limit;
    }
    return static_cast<int>(negative ? -magnitude : magnitude);
}
