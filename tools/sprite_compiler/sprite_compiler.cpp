// Compiles a .pix sprite sheet into a PNG atlas and a JSON description of its frames and
// animations (the format is described in docs/SPRITES.md).
//
// Usage: sprite_compiler INPUT.pix OUTPUT_BASE
// writes OUTPUT_BASE.png and OUTPUT_BASE.json.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include <nlohmann/json.hpp>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "pix_sheet.h"

namespace {

// Frames are packed left to right in shelves of this width, with a transparent pixel between.
constexpr int ATLAS_WIDTH = 256;
// Counted between neighbours and between shelves, not around the outer edge of the atlas.
constexpr int PADDING = 1;

struct Placement {
    int x = 0;
    int y = 0;
};

// Writes to a temporary name first, so a failed write returns before `path` is touched. The inner
// scope closes the stream, and so flushes it, before the rename.
bool write_file_atomically(const std::string& path, const std::string& data) {
    const std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary);
        if (!out.write(data.data(), static_cast<std::streamsize>(data.size()))) return false;
    }
    return std::rename(tmp.c_str(), path.c_str()) == 0;
}

// Callback for the PNG writer. It appends, so the image comes out whole even if it is delivered in
// several pieces.
void append_bytes(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

}  // namespace

// Parses, places the frames, paints them, then writes both outputs. Exit status is 2 for wrong
// usage and 1 for a read, parse or write failure.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: sprite_compiler INPUT.pix OUTPUT_BASE\n";
        return 2;
    }
    const std::string input = argv[1];
    const std::string base = argv[2];
    std::ifstream in(input);
    if (!in) {
        std::cerr << "sprite_compiler: cannot read " << input << "\n";
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto sheet = tools::PixSheet::parse(text.str(), input, error);
    if (!sheet) {
        std::cerr << error << "\n";
        return 1;
    }

    // One shelf when everything fits in it, so a small sheet gets a small atlas.
    int one_row = -PADDING;
    int widest = 0;
    for (const auto& f : sheet->frames) {
        one_row += f.width + PADDING;
        widest = std::max(widest, f.width);
    }
    // Starting one_row at -PADDING cancels the gap after the last frame: two 16-pixel frames give
    // -1 + 17 + 17 = 33, which becomes the width. A frame wider than ATLAS_WIDTH widens the atlas
    // instead.
    const int width = std::max(widest, std::min(ATLAS_WIDTH, one_row));
    std::vector<Placement> placements;
    int x = 0, y = 0, shelf = 0;
    for (const auto& f : sheet->frames) {
        // The x > 0 test keeps a frame that starts a shelf from wrapping again. At width 256,
        // fifteen 16x16 frames leave x at 255; the next would end at 271, so it goes to x 0, y 17.
        if (x > 0 && x + f.width > width) {
            x = 0;
            y += shelf + PADDING;
            shelf = 0;
        }
        placements.push_back({x, y});
        x += f.width + PADDING;
        shelf = std::max(shelf, f.height);
    }
    const int height = y + shelf;

    // Zero fill makes the padding and the unused shelf space transparent. The parser rejects
    // sheets without frames and frames without rows, so both dimensions are at least 1.
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4, 0);
    nlohmann::ordered_json frames = nlohmann::ordered_json::object();
    for (size_t i = 0; i < sheet->frames.size(); ++i) {
        const auto& f = sheet->frames[i];
        const Placement p = placements[i];
        for (int fy = 0; fy < f.height; ++fy) {
            for (int fx = 0; fx < f.width; ++fx) {
                const tools::PixColor c = f.pixels[static_cast<size_t>(fy) * f.width + fx];
                uint8_t* d = &rgba[(static_cast<size_t>(p.y + fy) * width + p.x + fx) * 4];
                // Fully transparent pixels are stored as 0,0,0,0 so that the atlas is canonical.
                if (c.a == 0) continue;
                d[0] = c.r;
                d[1] = c.g;
                d[2] = c.b;
                d[3] = c.a;
            }
        }
        // Stored as the array [x, y, width, height]. Frame names are unique after parsing, so no
        // entry overwrites another.
        frames[f.name] = {p.x, p.y, f.width, f.height};
    }
    nlohmann::ordered_json animations = nlohmann::ordered_json::object();
    for (const auto& a : sheet->animations) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const auto& f : a.frames) list.push_back({{"frame", f.frame}, {"duration", f.duration}});
        animations[a.name] = {{"fps", a.fps}, {"loop", a.loop}, {"frames", list}};
    }
    // Without a '/', find_last_of returns npos and adding 1 wraps to 0, which keeps the whole
    // base. "out/hero" gives "hero.png", a name relative to the JSON beside it.
    const std::string image_name = base.substr(base.find_last_of('/') + 1) + ".png";
    nlohmann::ordered_json doc = {{"image", image_name},
                                  {"width", width},
                                  {"height", height},
                                  {"frames", frames},
                                  {"animations", animations}};

    std::string png;
    // The || chain stops at the first failure, so the JSON is replaced only once the PNG it
    // describes is in place.
    if (!stbi_write_png_to_func(append_bytes, &png, width, height, 4, rgba.data(), width * 4) ||
        !write_file_atomically(base + ".png", png) ||
        !write_file_atomically(base + ".json", doc.dump(1) + "\n")) {
        std::cerr << "sprite_compiler: cannot write " << base << ".png/.json\n";
        return 1;
    }
    return 0;
}
