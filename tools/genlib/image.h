// An 8-bit picture of master-palette indices, rows top-down, with the
// drawing the generated art needs. Everything is clipped to the picture.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace genlib {

struct PointF {
    double x, y;
};

class Image {
public:
    Image() = default;
    Image(int width, int height, uint8_t fill = 0);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    // 0 outside the picture.
    uint8_t Get(int x, int y) const { return Inside(x, y) ? pixels_[Index(x, y)] : 0; }
    void Set(int x, int y, uint8_t c)
    {
        if (Inside(x, y)) pixels_[Index(x, y)] = c;
    }
    const std::vector<uint8_t>& Pixels() const { return pixels_; }
    bool operator==(const Image&) const = default;

    void Fill(uint8_t c);
    void FillRect(int x, int y, int w, int h, uint8_t c);
    void FrameRect(int x, int y, int w, int h, uint8_t c, int thickness = 1);
    // Raised when light is on the top and left edges.
    void Bevel(int x, int y, int w, int h, int thickness, uint8_t light, uint8_t dark);
    // Pixels whose centres lie inside the ellipse.
    void FillEllipse(double cx, double cy, double rx, double ry, uint8_t c);
    // Pixels whose centres lie inside the polygon (even-odd rule).
    void FillPolygon(const std::vector<PointF>& points, uint8_t c);
    void Line(int x0, int y0, int x1, int y1, uint8_t c);
    // Copies src with its top-left at (x, y), leaving out pixels equal to
    // transparent when it is 0-255.
    void Blit(const Image& src, int x, int y, int transparent = -1);
    // Every second pixel of every second row.
    Image Halved() const;

private:
    size_t Index(int x, int y) const { return size_t(y) * size_t(width_) + size_t(x); }
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> pixels_;
};

// Text in the 5x8 design. Each dot is scaleX x scaleY pixels and is then
// widened by `thicken` pixels to the right; characters advance 6 x scaleX.
// A shadow, when 0-255, is the same text one pixel right and down, under it.
struct TextStyle {
    int scaleX = 1, scaleY = 1;
    int thicken = 0;
    uint8_t colour = 0;
    int shadow = -1;
};

// Width of the lit area of text (from the first column of the first glyph
// cell to the last of the last, thickening included).
int TextWidth(std::string_view text, const TextStyle& style);
inline int TextHeight(const TextStyle& style)
{
    return 7 * style.scaleY;  // capitals; the descender row lies below
}
void DrawText(Image& image, std::string_view text, int x, int y, const TextStyle& style);

}  // namespace genlib
