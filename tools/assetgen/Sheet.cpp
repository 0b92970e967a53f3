/*
 * Packs a set of pictures into one texture of fixed width and writes it as a PNG beside a property
 * list saying where each picture landed. Frames are placed first, by index and in sorted order,
 * and the positions are kept in a map keyed by frame name. Drawing and the property list both read
 * that map, so they agree on each position. Frame names therefore have to be unique within a call.
 */
#include "Sheet.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "Pack.h"

namespace assetgen {

namespace {

constexpr int kSheetWidth = 1024;
constexpr int kPadding = 2;  // keeps linear filtering from bleeding between frames

struct Placement {
    int x, y, w, h;
};

// Formats position then size in the nested form the list uses: rect(2, 84, 80, 80) gives
// "{{2,84},{80,80}}".
std::string rect(int x, int y, int w, int h) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "{{%d,%d},{%d,%d}}", x, y, w, h);
    return buf;
}

}  // namespace

Surface writeSheet(const std::string& dir, const std::string& name, std::vector<Frame>& frames) {
    std::vector<size_t> order(frames.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    auto heightOf = [&](size_t i) {
        return cairo_image_surface_get_height(frames[i].surface.get());
    };
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        // Equal heights fall back to the name because std::sort is not stable; the layout then
        // doesn't depend on the order in which frames arrive.
        if (heightOf(a) != heightOf(b)) return heightOf(a) > heightOf(b);
        return frames[a].name < frames[b].name;
    });

    // Shelf packing: rows of frames, tallest first.
    std::map<std::string, Placement> placed;
    int x = kPadding, y = kPadding, shelf = 0;
    for (size_t i : order) {
        int w = cairo_image_surface_get_width(frames[i].surface.get()), h = heightOf(i);
        // With 80-pixel frames x runs 2, 84, up to 904, so twelve fit; at 986 the sum is 1068 and
        // a new shelf starts at y = 84.
        if (x + w + kPadding > kSheetWidth) {
            x = kPadding;
            y += shelf + kPadding;
            shelf = 0;
        }
        placed[frames[i].name] = {x, y, w, h};
        x += w + kPadding;
        shelf = std::max(shelf, h);
    }
    // Doubles up to a power of two that holds the last shelf and its padding: y = 84 with shelf =
    // 80 needs 166, giving 256.
    int height = 1;
    while (height < y + shelf + kPadding) height *= 2;

    Surface sheet = newSurface(kSheetWidth, height);
    Context cr = newContext(sheet.get());
    for (const Frame& f : frames) {
        const Placement& p = placed[f.name];
        // The offset puts the frame's top left pixel at (p.x, p.y), and the rectangle keeps the
        // fill off its neighbours.
        cairo_set_source_surface(cr.get(), f.surface.get(), p.x, p.y);
        cairo_rectangle(cr.get(), p.x, p.y, p.w, p.h);
        cairo_fill(cr.get());
    }
    cairo_surface_flush(sheet.get());
    writePng(sheet.get(), dir + "/" + name + ".png");

    std::string plist =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n    <key>frames</key>\n    <dict>\n";
    // The map iterates in name order, so entries are listed alphabetically, whatever the packing
    // order was.
    for (const auto& [frameName, p] : placed) {
        char size[48];
        std::snprintf(size, sizeof size, "{%d,%d}", p.w, p.h);
        plist += "        <key>" + frameName + "</key>\n        <dict>\n";
        plist += "            <key>frame</key>\n            <string>" + rect(p.x, p.y, p.w, p.h) +
                 "</string>\n";
        plist += "            <key>offset</key>\n            <string>{0,0}</string>\n";
        plist += "            <key>rotated</key>\n            <false/>\n";
        plist += "            <key>sourceColorRect</key>\n            <string>" +
                 rect(0, 0, p.w, p.h) + "</string>\n";
        plist += "            <key>sourceSize</key>\n            <string>" + std::string(size) +
                 "</string>\n";
        plist += "        </dict>\n";
    }
    char sheetSize[48];
    std::snprintf(sheetSize, sizeof sheetSize, "{%d,%d}", kSheetWidth, height);
    plist += "    </dict>\n    <key>metadata</key>\n    <dict>\n";
    plist += "        <key>format</key>\n        <integer>2</integer>\n";
    plist += "        <key>realTextureFileName</key>\n        <string>" + name + ".png</string>\n";
    plist += "        <key>size</key>\n        <string>" + std::string(sheetSize) + "</string>\n";
    plist += "        <key>textureFileName</key>\n        <string>" + name + ".png</string>\n";
    plist += "    </dict>\n</dict>\n</plist>\n";
    writeText(dir + "/" + name + ".plist", plist);
    return sheet;
}

}  // namespace assetgen
