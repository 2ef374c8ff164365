// Font faces: bitmap faces from font resource files and outline faces
// rendered by FreeType, sized into the glyph masks that text drawing uses.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "plat/gdi.h"

namespace plat::gdi {

struct Glyph {
    int width = 0, height = 0;  // mask size
    int left = 0;               // mask offset from the pen position
    int top = 0;                // mask rows above the baseline
    int advance = 0;
    std::vector<BYTE> mask;     // width x height, 1 where the glyph is
};

// A face at one size: what a selected font draws with.
class SizedFont {
public:
    virtual ~SizedFont() = default;
    int ascent = 0, descent = 0, internalLeading = 0;
    int averageWidth = 0, maxWidth = 0;
    int weight = FW_NORMAL;
    bool fixedPitch = false;
    std::string face;
    const Glyph& Get(BYTE c);
    int Height() const { return ascent + descent; }

protected:
    virtual Glyph Render(BYTE c) = 0;

private:
    std::map<BYTE, Glyph> cache_;
};

// The best sized font for a LOGFONT, from the added faces or the default face.
std::shared_ptr<SizedFont> MatchFont(const LOGFONT& log);

}  // namespace plat::gdi
