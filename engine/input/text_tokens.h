#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Small helpers for the line-based text formats of the input and audio modules.

// The lines of a text (without their line ends); line i of the result is line i + 1.
std::vector<std::string_view> split_lines(std::string_view text);
// Splits at runs of spaces and tabs.
std::vector<std::string_view> split_words(std::string_view text);
// Splits at `separator`, trimming spaces around each piece; empty pieces are kept.
std::vector<std::string_view> split_trimmed(std::string_view text, char separator);
std::string_view trim(std::string_view text);
std::optional<double> parse_double(std::string_view text);
std::optional<long long> parse_integer(std::string_view text);
// Text without comments: everything from '#' to the end of the line.
std::string_view strip_comment(std::string_view line);
// The whole file as bytes, or null when it cannot be read (up to 64 MiB; a FIFO, device or
// folder is refused with a warning, never waited on).
std::optional<std::string> read_text_file(const std::string& path);

}  // namespace engine
