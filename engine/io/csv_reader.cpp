/*
 * Walks the text once, byte by byte, and each turn of the outer loop reads one field and then the
 * comma, line break or end behind it. Fields collect in a row, and rows move to the caller's
 * vector as they end. On failure that vector is left empty, so no partial table gets out.
 */
#include "engine/io/csv_reader.h"

#include <fmt/format.h>

namespace engine {

bool CsvReader::parse(std::string_view text, std::vector<Row>& rows, std::string* error) {
    rows.clear();
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    auto fail = [&](size_t line, const char* why) {
        if (error) *error = fmt::format("line {}: {}", line, why);
        rows.clear();
        return false;
    };

    Row row;
    std::string field;
    size_t line = 1;
    size_t i = 0;
    const size_t n = text.size();
    bool row_started = false;
    while (i < n) {
        row_started = true;
        if (text[i] == '"') {
            // Quoted field: runs to the closing quote that is not doubled.
            const size_t opened_at = line;
            ++i;
            while (true) {
                if (i >= n) return fail(opened_at, "a quoted field never ends");
                const char c = text[i];
                if (c == '"') {
                    // A doubled quote stands for one: "a""b" in the text, with its outer quotes,
                    // gives a"b.
                    if (i + 1 < n && text[i + 1] == '"') {
                        field.push_back('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                if (c == '\r' || c == '\n') {
                    // CRLF, CR and LF inside a field all become one "\n".
                    if (c == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
                    ++line;
                    field.push_back('\n');
                    ++i;
                    continue;
                }
                field.push_back(c);
                ++i;
            }
            if (i < n && text[i] != ',' && text[i] != '\n' && text[i] != '\r') {
                return fail(line, "text after a closing quote");
            }
        } else {
            // A quote that is not the first character of a field is kept as an ordinary character.
            while (i < n && text[i] != ',' && text[i] != '\n' && text[i] != '\r') {
                field.push_back(text[i]);
                ++i;
            }
        }
        // The field ends here: at a comma, a line break or the end.
        row.push_back(std::move(field));
        // A moved-from string has an unspecified value, so it is cleared before reuse.
        field.clear();
        if (i >= n) break;
        if (text[i] == ',') {
            ++i;
            // A comma at the very end still opens a field, but the loop will not run again to add
            // it: "a," gives "a" and "".
            if (i >= n) row.emplace_back();
            continue;
        }
        // CRLF counts as one break; a lone CR also ends a row. An empty line between rows becomes
        // a row with one empty field.
        if (text[i] == '\r' && i + 1 < n && text[i + 1] == '\n') ++i;
        ++i;
        ++line;
        rows.push_back(std::move(row));
        row.clear();
        row_started = false;
    }
    // Adds a last row that has no line break after it.
    if (row_started) rows.push_back(std::move(row));
    return true;
}

}  // namespace engine
