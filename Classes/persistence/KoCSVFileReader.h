// KoCSVFileReader: reads a ";"-separated resource table into rows of text fields. No quoting,
// no trimming; a carriage return stays part of the last field; empty lines give no row.
#pragma once

#include <memory>
#include <string>
#include <vector>

using CsvRow = std::vector<std::string>;
using CsvTable = std::vector<CsvRow>;

class KoCSVFileReader {
public:
    /// Remembers `path` + ".csv" as the resource to read; clears any earlier result.
    bool initWithFilePath(const std::string& path);
    /// Reads and splits the file; null (and a log line) when it is missing or empty.
    std::shared_ptr<CsvTable> readFile();
    /// Logs the row count and every field of the last table read.
    void printMyself() const;

    /// Splits text into rows and fields by the rules above.
    static std::shared_ptr<CsvTable> parse(const std::string& text);
    /// Reads an integer from the start of a field: leading white space, an optional sign,
    /// then digits; 0 when there are none. Values beyond 32 bits clamp (with a log line).
    static int intValue(const std::string& field);

private:
    std::string filePath;
    bool loaded = false;
    std::shared_ptr<CsvTable> result;
};
