// Fuzzes the table reader: any bytes split into rows without fault, and every field reads
// as an integer without overflow.
#include <string>

#include "engine/core/Log.h"
#include "persistence/KoCSVFileReader.h"
#include "support/FuzzTarget.h"

LUMORA_FUZZ_TARGET(csv) {
    engine::setLogToStderr(false);
    std::string text(reinterpret_cast<const char*>(data), size);
    auto table = KoCSVFileReader::parse(text);
    std::size_t bytes = 0;
    for (const CsvRow& row : *table) {
        if (row.empty()) __builtin_trap();  // every row holds at least one field
        for (const std::string& field : row) {
            bytes += field.size();
            (void)KoCSVFileReader::intValue(field);
        }
    }
    if (bytes > text.size()) __builtin_trap();
    engine::setLogToStderr(true);
    return 0;
}
