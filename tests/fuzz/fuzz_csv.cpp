// libFuzzer target for the CSV reader and the translation tables built from it. Rows that
// parse must come back the same after being written out again with full quoting.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/io/csv_reader.h"
#include "engine/io/translation_table.h"

namespace {

std::string quoted(const std::vector<engine::CsvReader::Row>& rows) {
    std::string out;
    for (const auto& row : rows) {
        for (size_t i = 0; i < row.size(); ++i) {
            if (i) out += ',';
            out += '"';
            for (char c : row[i]) out += c == '"' ? std::string("\"\"") : std::string(1, c);
            out += '"';
        }
        out += '\n';
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1 << 16)) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<engine::CsvReader::Row> rows;
    if (engine::CsvReader::parse(text, rows)) {
        std::vector<engine::CsvReader::Row> again;
        // A row of one empty field is written as "" and read back the same; a leading BOM
        // was stripped, so write none.
        if (!engine::CsvReader::parse(quoted(rows), again) || again != rows) std::abort();
    }
    std::string error;
    std::vector<std::string> notes;
    const auto table = engine::TranslationTable::from_csv(text, &error, &notes);
    if (table) {
        for (const auto& locale : table->locales()) {
            if (!table->messages(locale)) std::abort();
        }
    } else if (error.empty()) {
        std::abort();
    }
    return 0;
}
