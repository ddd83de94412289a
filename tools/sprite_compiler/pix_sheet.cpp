/*
 * Reads the text form of a sprite sheet line by line and builds frames of resolved colours, plus
 * animations that refer to those frames by name. Parsing is a small state machine: a header line
 * opens a block, the lines after it follow that block's rules, and 'end' closes it. Order in the
 * text matters, since a frame can only use palette keys, and an animation only frames, that were
 * defined above it. The first error ends the parse and the partly built sheet is dropped.
 */
#include "pix_sheet.h"

#include <cstdlib>
#include <map>
#include <sstream>

namespace tools {

namespace {

// '\r' is stripped too, so in a file with CRLF line ends 'end' still matches and a frame row
// doesn't gain an extra key.
std::string trim(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    const size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

std::vector<std::string> split_words(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#rrggbb", "#rrggbbaa" or "transparent".
std::optional<PixColor> parse_color(const std::string& text) {
    if (text == "transparent") return PixColor{0, 0, 0, 0};
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    uint8_t channels[4] = {0, 0, 0, 255};
    // Each step turns two hex digits into one channel. "#ff8000" fills 255, 128, 0 and stops, so
    // alpha keeps its preset 255; the nine-character form takes a fourth step that overwrites it.
    for (size_t i = 1, c = 0; i + 1 < text.size(); i += 2, ++c) {
        const int hi = hex_digit(text[i]);
        const int lo = hex_digit(text[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        channels[c] = static_cast<uint8_t>(hi * 16 + lo);
    }
    return PixColor{channels[0], channels[1], channels[2], channels[3]};
}

std::optional<double> parse_number(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // The whole word must be consumed, so "5x" fails. Writing !(v > 0) instead of v <= 0 also
    // rejects NaN. Accepted values lie above 0 and go up to 1000 inclusive.
    if (end != text.c_str() + text.size() || !(v > 0) || v > 1000) return std::nullopt;
    return v;
}

// Leaving '*' out of the allowed characters matters: animation entries are split at the first '*',
// so a frame name must not contain one.
bool valid_name(const std::string& name) {
    if (name.empty()) return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

}  // namespace

// The result points into `frames`, so adding a frame can invalidate it. Null means that no frame
// has the name.
const PixFrame* PixSheet::find_frame(const std::string& name) const {
    for (const auto& f : frames) {
        if (f.name == name) return &f;
    }
    return nullptr;
}

std::optional<PixSheet> PixSheet::parse(const std::string& text, const std::string& source,
                                        std::string& error) {
    enum class Block { NONE, PALETTE, FRAME, ANIMATION };
    PixSheet sheet;
    // Shared by the whole sheet: a later palette block adds keys or replaces colours for the
    // frames after it, while closed frames hold copies and keep theirs.
    std::map<char, PixColor> palette;
    Block block = Block::NONE;
    int line_no = 0;
    // Header line of the open block. Errors that only show when the block ends, such as a frame
    // without rows, are reported there.
    int block_line = 0;
    std::vector<std::string> rows;
    std::string frame_name;
    auto fail = [&](int line, const std::string& what) {
        error = source + ":" + std::to_string(line) + ": " + what;
        return std::nullopt;
    };

    std::istringstream in(text);
    for (std::string raw; std::getline(in, raw);) {
        ++line_no;
        const std::string line = trim(raw);
        // This applies inside blocks as well: a frame row that starts with ';' is skipped, not
        // read as pixels.
        if (line.empty() || line[0] == ';') continue;
        const std::vector<std::string> words = split_words(line);
        // Tested before the block's own rules, so a line holding just "end" can't be a frame row
        // or an animation entry. Outside a block it falls through to the header check and is
        // rejected.
        if (block != Block::NONE && line == "end") {
            if (block == Block::FRAME) {
                if (rows.empty()) return fail(block_line, "frame '" + frame_name + "' has no rows");
                PixFrame frame;
                frame.name = frame_name;
                frame.width = static_cast<int>(rows[0].size());
                frame.height = static_cast<int>(rows.size());
                for (const auto& row : rows) {
                    // at() finds every key, because each row was checked when it was read and the
                    // palette can't change while a frame block is open.
                    for (char key : row) frame.pixels.push_back(palette.at(key));
                }
                sheet.frames.push_back(std::move(frame));
                rows.clear();
            } else if (block == Block::ANIMATION && sheet.animations.back().frames.empty()) {
                return fail(block_line, "animation '" + sheet.animations.back().name + "' has no frames");
            }
            block = Block::NONE;
            continue;
        }
        switch (block) {
        case Block::NONE: {
            block_line = line_no;
            if (words[0] == "palette" && words.size() == 1) {
                block = Block::PALETTE;
            } else if (words[0] == "frame" && words.size() == 2) {
                frame_name = words[1];
                if (!valid_name(frame_name)) return fail(line_no, "bad frame name '" + frame_name + "'");
                if (sheet.find_frame(frame_name)) return fail(line_no, "frame '" + frame_name + "' defined twice");
                if (palette.empty()) return fail(line_no, "frame before any palette");
                block = Block::FRAME;
            } else if (words[0] == "animation" && words.size() >= 2) {
                PixAnimation anim;
                anim.name = words[1];
                if (!valid_name(anim.name)) return fail(line_no, "bad animation name '" + anim.name + "'");
                for (const auto& a : sheet.animations) {
                    if (a.name == anim.name) return fail(line_no, "animation '" + anim.name + "' defined twice");
                }
                for (size_t i = 2; i < words.size(); ++i) {
                    if (words[i] == "loop") {
                        anim.loop = true;
                    } else if (words[i] == "once") {
                        // An 'fps' with no word after it fails this test and is reported as an
                        // unknown option. When an option is repeated, the last one counts.
                        anim.loop = false;
                    } else if (words[i] == "fps" && i + 1 < words.size()) {
                        auto fps = parse_number(words[++i]);
                        if (!fps) return fail(line_no, "bad fps '" + words[i] + "'");
                        anim.fps = *fps;
                    } else {
                        return fail(line_no, "unknown animation option '" + words[i] + "'");
                    }
                }
                // Added before its entries are known, so the lines that follow append to back(),
                // and the check at 'end' looks there too.
                sheet.animations.push_back(std::move(anim));
                block = Block::ANIMATION;
            } else {
                return fail(line_no, "expected 'palette', 'frame NAME' or 'animation NAME ...'");
            }
            break;
        }
        case Block::PALETTE: {
            if (words.size() != 2 || words[0].size() != 1) {
                return fail(line_no, "palette entries are 'KEY COLOUR' with a one-character key");
            }
            auto color = parse_color(words[1]);
            if (!color) return fail(line_no, "bad colour '" + words[1] + "'");
            palette[words[0][0]] = *color;
            break;
        }
        case Block::FRAME: {
            if (words.size() != 1) return fail(line_no, "frame rows may not contain spaces");
            for (char key : line) {
                if (!palette.count(key)) {
                    return fail(line_no, std::string("key '") + key + "' is not in the palette");
                }
            }
            // The first row fixes the width, which keeps the pixel count at width * height.
            if (!rows.empty() && line.size() != rows[0].size()) {
                return fail(line_no, "row of " + std::to_string(line.size()) + " pixels in a frame " +
                                         std::to_string(rows[0].size()) + " wide");
            }
            rows.push_back(line);
            break;
        }
        case Block::ANIMATION: {
            for (const auto& word : words) {
                PixAnimationFrame f;
                const size_t star = word.find('*');
                // "walk*2.5" gives frame "walk" and duration 2.5. Without a '*', substr takes the
                // whole word and the default duration stays; "walk*" fails on the empty number.
                f.frame = word.substr(0, star);
                if (star != std::string::npos) {
                    auto d = parse_number(word.substr(star + 1));
                    if (!d) return fail(line_no, "bad duration in '" + word + "'");
                    f.duration = *d;
                }
                if (!sheet.find_frame(f.frame)) return fail(line_no, "unknown frame '" + f.frame + "'");
                sheet.animations.back().frames.push_back(f);
            }
            break;
        }
        }
    }
    if (block != Block::NONE) return fail(block_line, "block is not closed with 'end'");
    if (sheet.frames.empty()) return fail(line_no, "no frames");
    return sheet;
}

}  // namespace tools
