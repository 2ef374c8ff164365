/*
 * Draws into an Image's row-major byte vector, where pixel (x, y) lies at y·width + x. Rectangles
 * clip by clamping their span, ellipses and polygons by visiting only pixel centres inside the
 * picture, and lines and blits go pixel by pixel through Set. FrameRect and Bevel are built from
 * FillRect, and text is drawn as one small rectangle per lit dot of the glyph table.
 */
#include "image.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "glyphs.h"

namespace genlib {

// Negative sizes become 0, giving an empty picture. The member order makes width_ and height_
// ready before pixels_ is sized.
Image::Image(int width, int height, uint8_t fill)
    : width_(std::max(0, width)), height_(std::max(0, height)), pixels_(size_t(width_) * size_t(height_), fill)
{
}

void Image::Fill(uint8_t c)
{
    std::fill(pixels_.begin(), pixels_.end(), c);
}

void Image::FillRect(int x, int y, int w, int h, uint8_t c)
{
    int x0 = std::max(0, x), y0 = std::max(0, y);
    // x + w is the exclusive right edge, so a zero or negative w leaves x1 <= x0 and draws
    // nothing.
    int x1 = std::min(width_, x + w), y1 = std::min(height_, y + h);
    for (int yy = y0; yy < y1; ++yy)
        for (int xx = x0; xx < x1; ++xx) pixels_[Index(xx, yy)] = c;
}

void Image::FrameRect(int x, int y, int w, int h, uint8_t c, int thickness)
{
    FillRect(x, y, w, thickness, c);
    FillRect(x, y + h - thickness, w, thickness, c);
    FillRect(x, y, thickness, h, c);
    FillRect(x + w - thickness, y, thickness, h, c);
}

void Image::Bevel(int x, int y, int w, int h, int thickness, uint8_t light, uint8_t dark)
{
    // Each pass moves one pixel inward. The dark edges are drawn after the light ones, so the
    // top-right and bottom-left corner pixels end up dark.
    for (int t = 0; t < thickness; ++t) {
        FillRect(x + t, y + t, w - 2 * t, 1, light);
        FillRect(x + t, y + t, 1, h - 2 * t, light);
        FillRect(x + t, y + h - 1 - t, w - 2 * t, 1, dark);
        FillRect(x + w - 1 - t, y + t, 1, h - 2 * t, dark);
    }
}

void Image::FillEllipse(double cx, double cy, double rx, double ry, uint8_t c)
{
    if (rx <= 0 || ry <= 0) return;
    // The bounding box is widened by one pixel on each side to cover int() truncation, then
    // clipped to the picture.
    int y0 = std::max(0, int(cy - ry) - 1), y1 = std::min(height_ - 1, int(cy + ry) + 1);
    int x0 = std::max(0, int(cx - rx) - 1), x1 = std::min(width_ - 1, int(cx + rx) + 1);
    for (int y = y0; y <= y1; ++y) {
        // The pixel centre (x+0.5, y+0.5) is tested in unit-circle coordinates.
        double dy = (y + 0.5 - cy) / ry;
        for (int x = x0; x <= x1; ++x) {
            double dx = (x + 0.5 - cx) / rx;
            if (dx * dx + dy * dy <= 1.0) pixels_[Index(x, y)] = c;
        }
    }
}

void Image::FillPolygon(const std::vector<PointF>& points, uint8_t c)
{
    size_t n = points.size();
    if (n < 3) return;
    std::vector<double> xs;
    for (int y = 0; y < height_; ++y) {
        double sy = y + 0.5;
        xs.clear();
        for (size_t i = 0; i < n; ++i) {
            PointF a = points[i], b = points[(i + 1) % n];
            // An edge counts only when its ends lie on opposite sides of sy. Horizontal edges
            // always fail this test and so never divide by zero.
            if ((a.y <= sy) == (b.y <= sy)) continue;
            xs.push_back(a.x + (sy - a.y) * (b.x - a.x) / (b.y - a.y));
        }
        std::sort(xs.begin(), xs.end());
        // The sorted crossings pair up into inside spans. For example, a square from x=1 to x=4
        // gives xs {1, 4}, which fills pixels 1, 2 and 3.
        for (size_t k = 0; k + 1 < xs.size(); k += 2) {
            // Pixels whose centre x + 0.5 lies in [xs[k], xs[k + 1]).
            int from = std::max(0, int(std::ceil(xs[k] - 0.5)));
            for (int x = from; x < width_ && x + 0.5 < xs[k + 1]; ++x) pixels_[Index(x, y)] = c;
        }
    }
}

void Image::Line(int x0, int y0, int x1, int y1, uint8_t c)
{
    // Bresenham's integer line with a combined error term. Both endpoints are drawn, and Set drops
    // any pixel outside the picture.
    int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        Set(x0, y0, c);
        if (x0 == x1 && y0 == y1) break;
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void Image::Blit(const Image& src, int x, int y, int transparent)
{
    for (int sy = 0; sy < src.height_; ++sy)
        for (int sx = 0; sx < src.width_; ++sx) {
            uint8_t c = src.pixels_[src.Index(sx, sy)];
            // With the default transparent of -1, no uint8_t value matches, so every pixel is
            // copied.
            if (c != transparent) Set(x + sx, y + sy, c);
        }
}

Image Image::Halved() const
{
    Image out(width_ / 2, height_ / 2);
    for (int y = 0; y < out.height_; ++y)
        for (int x = 0; x < out.width_; ++x) out.pixels_[out.Index(x, y)] = pixels_[Index(2 * x, 2 * y)];
    return out;
}

int TextWidth(std::string_view text, const TextStyle& style)
{
    if (text.empty()) return 0;
    // Cells advance 6·scaleX, but the last cell's blank sixth column is not lit, hence the -
    // scaleX; thicken adds the last dot's extra width. For example, "AB" at scale 1 gives 12 - 1 =
    // 11.
    return int(text.size()) * 6 * style.scaleX - style.scaleX + style.thicken;
}

namespace {

void DrawDots(Image& image, std::string_view text, int x, int y, const TextStyle& s, uint8_t colour)
{
    for (char ch : text) {
        const Glyph5x8& g = GlyphOf(static_cast<unsigned char>(ch));
        for (int row = 0; row < 8; ++row)
            for (int col = 0; col < 5; ++col)
                if (g.Dot(col, row))
                    image.FillRect(x + col * s.scaleX, y + row * s.scaleY, s.scaleX + s.thicken, s.scaleY, colour);
        // The advance is fixed; it does not depend on the glyph's lit columns or on thicken.
        x += 6 * s.scaleX;
    }
}

}  // namespace

void DrawText(Image& image, std::string_view text, int x, int y, const TextStyle& style)
{
    // The shadow is drawn first, so the main text covers it where they overlap.
    if (style.shadow >= 0 && style.shadow <= 255) DrawDots(image, text, x + 1, y + 1, style, uint8_t(style.shadow));
    DrawDots(image, text, x, y, style, style.colour);
}

}  // namespace genlib
