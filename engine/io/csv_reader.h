#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Reads comma-separated text as RFC 4180 describes it: fields in double quotes may hold
// commas, line breaks and doubled quotes (""); records end with LF or CRLF. A UTF-8 byte-order
// mark at the start is skipped. Line breaks inside quoted fields (LF, CRLF or CR) become "\n".
class CsvReader {
public:
    using Row = std::vector<std::string>;

    // Splits `text` into rows of fields; false with `error` ("line 4: ...") for a quoted
    // field that never ends or text after a closing quote. A last empty line is not a row.
    static bool parse(std::string_view text, std::vector<Row>& rows, std::string* error = nullptr);
};

}  // namespace engine
