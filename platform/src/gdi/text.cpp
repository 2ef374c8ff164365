// Fonts as objects, and text drawing.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "gdi/font.h"
#include "gdi/gdi_internal.h"

namespace plat::gdi {

namespace {

// Resolves the DC's selected font and falls back to the stock system font when the handle names no
// font. The matched sized font is built on first use and cached on the font object for later
// calls. The result is null only if neither font exists.
SizedFont* FontOf(DC& dc)
{
    auto* f = Find<Font>(dc.state.font, OBJ_FONT);
    if (!f) f = Find<Font>(GetStockObject(SYSTEM_FONT), OBJ_FONT);
    if (!f) return nullptr;
    if (!f->sized) f->sized = MatchFont(f->log);
    return f->sized.get();
}

// Sums glyph advances. The BYTE cast maps characters above 127 to entries 128-255 rather than to
// negative indices.
int Width(SizedFont& font, std::string_view text)
{
    int w = 0;
    for (char c : text) w += font.Get(BYTE(c)).advance;
    return w;
}

// Draws a run of text with its cell's top-left at device point (x, y);
// underline marks the index of a character to underline, or -1.
void DrawRun(DC& dc, SizedFont& font, int x, int y, std::string_view text, int underline, bool opaque,
             const RECT* clipTo)
{
    Painter paint(dc);
    paint.SetRop(R2_COPYPEN);
    BYTE fg = ResolveColour(dc, dc.state.textColour);
    BYTE bg = ResolveColour(dc, dc.state.bkColour);
    int width = Width(font, text);
    // Every pixel goes through this helper, which drops rows outside clipTo and trims x to it
    // before the painter sees the span.
    auto span = [&](int yy, int a, int b, BYTE v) {
        if (clipTo) {
            if (yy < clipTo->top || yy >= clipTo->bottom) return;
            a = std::max<int>(a, clipTo->left);
            b = std::min<int>(b, clipTo->right);
        }
        if (a < b) paint.Span(yy, a, b, v);
    };
    // The background covers the run's full advance width and the font's full height, and it is
    // drawn before any glyph so the glyphs land on top.
    if (opaque)
        for (int yy = y; yy < y + font.Height(); ++yy) span(yy, x, x + width, bg);
    int pen = x;
    int baseline = y + font.ascent;
    // Only the part of a glyph that can show is walked.
    RECT reach = paint.Bounds();
    if (clipTo) {
        reach.left = std::max(reach.left, clipTo->left);
        reach.top = std::max(reach.top, clipTo->top);
        reach.right = std::min(reach.right, clipTo->right);
        reach.bottom = std::min(reach.bottom, clipTo->bottom);
    }
    for (size_t i = 0; i < text.size(); ++i) {
        const Glyph& g = font.Get(BYTE(text[i]));
        const int left = pen + g.left, top = baseline - g.top;
        // Glyph rows and columns are limited to those inside reach; for example, a glyph whose top
        // is 3 pixels above reach.top starts at gy = 3, and an empty range skips the glyph.
        const int gy0 = std::max(0, int(reach.top) - top), gy1 = std::min(g.height, int(reach.bottom) - top);
        const int gx0 = std::max(0, int(reach.left) - left), gx1 = std::min(g.width, int(reach.right) - left);
        for (int gy = gy0; gy < gy1; ++gy)
            for (int gx = gx0; gx < gx1; ++gx)
                if (g.mask[size_t(gy * g.width + gx)]) {
                    int px = pen + g.left + gx, py = baseline - g.top + gy;
                    span(py, px, px + 1, fg);
                }
        // The underline sits one row below the baseline and spans the character's advance, not
        // just its ink.
        if (int(i) == underline) span(baseline + 1, pen, pen + g.advance, fg);
        pen += g.advance;
    }
}

}  // namespace

}  // namespace plat::gdi

using namespace plat::gdi;

extern "C" {

HFONT CreateFontIndirect(const LOGFONT* log)
{
    // Null input yields no handle. The last face-name byte is then forced to zero, so a name that
    // fills the array is still terminated. Glyph matching waits until FontOf first needs it.
    if (!log) return nullptr;
    auto f = std::make_unique<Font>();
    f->type = OBJ_FONT;
    f->log = *log;
    f->log.lfFaceName[LF_FACESIZE - 1] = 0;
    return AddObject(std::move(f));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                 DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                 DWORD pitchAndFamily, LPCSTR face)
{
    LOGFONT log{};
    log.lfHeight = height;
    log.lfWidth = width;
    log.lfEscapement = escapement;
    log.lfOrientation = orientation;
    log.lfWeight = weight;
    log.lfItalic = BYTE(italic);
    log.lfUnderline = BYTE(underline);
    log.lfStrikeOut = BYTE(strikeOut);
    log.lfCharSet = BYTE(charSet);
    log.lfOutPrecision = BYTE(outPrecision);
    log.lfClipPrecision = BYTE(clipPrecision);
    log.lfQuality = BYTE(quality);
    log.lfPitchAndFamily = BYTE(pitchAndFamily);
    // log starts zeroed and at most LF_FACESIZE-1 bytes are copied, so the name stays terminated;
    // a null face leaves it empty.
    if (face) std::strncpy(log.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirect(&log);
}

BOOL GetTextMetrics(HDC handle, LPTEXTMETRIC tm)
{
    DC* dc = FindDC(handle);
    SizedFont* font = dc ? FontOf(*dc) : nullptr;
    if (!font || !tm) return FALSE;
    *tm = TEXTMETRIC{};
    tm->tmHeight = font->Height();
    tm->tmAscent = font->ascent;
    tm->tmDescent = font->descent;
    tm->tmInternalLeading = font->internalLeading;
    tm->tmAveCharWidth = font->averageWidth;
    tm->tmMaxCharWidth = font->maxWidth;
    tm->tmWeight = font->weight;
    // 96 matches what GetDeviceCaps reports for LOGPIXELSX and LOGPIXELSY.
    tm->tmDigitizedAspectX = tm->tmDigitizedAspectY = 96;
    tm->tmFirstChar = 32;
    tm->tmLastChar = 255;
    tm->tmDefaultChar = '?';
    tm->tmBreakChar = ' ';
    // As on the desktop, the flag is set for variable-pitch faces.
    tm->tmPitchAndFamily = font->fixedPitch ? 0 : TMPF_FIXED_PITCH;
    return TRUE;
}

int GetTextFace(HDC handle, int size, LPSTR out)
{
    DC* dc = FindDC(handle);
    SizedFont* font = dc ? FontOf(*dc) : nullptr;
    if (!font) return 0;
    // A null buffer asks for the size needed, terminator included.
    if (!out) return int(font->face.size()) + 1;
    if (size <= 0) return 0;
    // Truncates to size-1 characters and returns the count copied without the terminator; for
    // example, a 6-character face with size 4 copies 3 and returns 3.
    int n = std::min<int>(int(font->face.size()), size - 1);
    std::memcpy(out, font->face.data(), size_t(n));
    out[n] = 0;
    return n;
}

BOOL GetTextExtentPoint(HDC handle, LPCSTR text, int length, LPSIZE size)
{
    DC* dc = FindDC(handle);
    SizedFont* font = dc ? FontOf(*dc) : nullptr;
    if (!font || !text || !size || length < 0) return FALSE;
    // Width and height are in device pixels; nothing is mapped back to logical units.
    size->cx = Width(*font, std::string_view(text, size_t(length)));
    size->cy = font->Height();
    return TRUE;
}

BOOL GetTextExtentPoint32(HDC dc, LPCSTR text, int length, LPSIZE size)
{
    return GetTextExtentPoint(dc, text, length, size);
}

BOOL ExtTextOut(HDC handle, int x, int y, UINT options, LPCRECT rect, LPCSTR text, UINT length, const INT*)
{
    DC* dc = FindDC(handle);
    SizedFont* font = dc ? FontOf(*dc) : nullptr;
    if (!font) return FALSE;
    // Null text is drawn as an empty run, so the opaque rectangle and the current-position update
    // still happen.
    std::string_view run(text ? text : "", text ? length : 0);
    RECT devRect{};
    if (rect) {
        POINT a = ToDevice(*dc, {rect->left, rect->top}), b = ToDevice(*dc, {rect->right, rect->bottom});
        // A mapping mode can flip an axis, so the corners are reordered into a proper device
        // rectangle.
        devRect = RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
        // ETO_OPAQUE fills the rectangle with the background colour whatever bkMode is set to.
        if (options & ETO_OPAQUE) {
            Painter paint(*dc);
            paint.SetRop(R2_COPYPEN);
            BYTE bg = ResolveColour(*dc, dc->state.bkColour);
            for (int yy = devRect.top; yy < devRect.bottom; ++yy) paint.Span(yy, devRect.left, devRect.right, bg);
        }
    }
    UINT align = dc->state.textAlign;
    POINT p = (align & TA_UPDATECP) ? ToDevice(*dc, dc->state.position) : ToDevice(*dc, {x, y});
    int width = Width(*font, run);
    int left = p.x;
    // TA_CENTER's value includes TA_RIGHT's bit, so it is tested by equality first; TA_LEFT, being
    // zero, leaves left at p.x.
    if ((align & TA_CENTER) == TA_CENTER) left -= width / 2;
    else if (align & TA_RIGHT) left -= width;
    int top = p.y;
    // Likewise TA_BASELINE includes TA_BOTTOM's bit. Baseline alignment lifts the cell by the
    // ascent, and TA_TOP, being zero, puts the cell's top at p.y.
    if ((align & TA_BASELINE) == TA_BASELINE) top -= font->ascent;
    else if (align & TA_BOTTOM) top -= font->Height();
    // The run is clipped to the rectangle only when ETO_CLIPPED comes with one.
    DrawRun(*dc, *font, left, top, run, -1, dc->state.bkMode == OPAQUE,
            rect && (options & ETO_CLIPPED) ? &devRect : nullptr);
    // The current position moves right by the run's width in device pixels and is then stored back
    // in logical units.
    if (align & TA_UPDATECP) dc->state.position = ToLogical(*dc, {p.x + width, p.y});
    // Memory DCs draw off screen, so only other kinds trigger a present.
    if (dc->kind != DCKind::Memory) Present();
    return TRUE;
}

BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int length)
{
    // A negative length is rejected here because the conversion to UINT would turn it into a huge
    // count.
    if (length < 0) return FALSE;
    return ExtTextOut(dc, x, y, 0, nullptr, text, UINT(length), nullptr);
}

int DrawText(HDC handle, LPCSTR textIn, int length, LPRECT rect, UINT format)
{
    DC* dc = FindDC(handle);
    SizedFont* font = dc ? FontOf(*dc) : nullptr;
    if (!font || !textIn || !rect) return 0;
    // A negative length means the text runs up to its terminating zero.
    std::string text = length < 0 ? std::string(textIn) : std::string(textIn, size_t(length));
    const int lineHeight = font->Height();
    // Tab stops fall every 8 average character widths, for example every 64 pixels for an average
    // width of 8; the max keeps a zero average from giving zero-width stops.
    const int tabWidth = 8 * std::max(1, font->averageWidth);
    // Lines are laid out in device pixels, so the rectangle may be given in
    // any mapping, y growing up or down.
    const POINT corner = ToDevice(*dc, {rect->left, rect->top});
    const POINT opposite = ToDevice(*dc, {rect->right, rect->bottom});
    const RECT box{std::min(corner.x, opposite.x), std::min(corner.y, opposite.y), std::max(corner.x, opposite.x),
                   std::max(corner.y, opposite.y)};
    const int boxWidth = box.right - box.left;

    struct Line {
        std::string text;
        int underline = -1;
        int width = 0;
    };
    // Removes '&' prefixes (unless told not to) and expands tabs.
    auto prepare = [&](std::string_view raw) {
        Line line;
        for (size_t i = 0; i < raw.size(); ++i) {
            char c = raw[i];
            // '&x' keeps x and marks it for underlining, '&&' gives one literal '&' without an
            // underline, and a final lone '&' is kept as written; with several prefixes the last
            // one wins.
            if (!(format & DT_NOPREFIX) && c == '&' && i + 1 < raw.size()) {
                ++i;
                if (raw[i] != '&') line.underline = int(line.text.size());
                line.text += raw[i];
            } else if (c == '\t' && (format & DT_EXPANDTABS)) {
                int w = Width(*font, line.text);
                // Pads with spaces up to the next tab stop; with stops every 64 pixels, text 70
                // pixels wide is padded to 128.
                int next = (w / tabWidth + 1) * tabWidth;
                while (Width(*font, line.text) < next) line.text += ' ';
            } else {
                line.text += c;
            }
        }
        line.width = Width(*font, line.text);
        return line;
    };

    std::vector<Line> lines;
    std::vector<std::string> paragraphs;
    // Single-line mode drops CR and LF instead of breaking on them.
    if (format & DT_SINGLELINE) {
        std::string one;
        for (char c : text)
            if (c != '\r' && c != '\n') one += c;
        paragraphs.push_back(one);
    } else {
        std::string cur;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\r' || text[i] == '\n') {
                // CR, LF and CR LF each end one paragraph, so "a\r\nb" gives two paragraphs, and a
                // trailing newline leaves an empty last paragraph that becomes a blank line.
                if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
                paragraphs.push_back(cur);
                cur.clear();
            } else {
                cur += text[i];
            }
        }
        paragraphs.push_back(cur);
    }
    for (const auto& para : paragraphs) {
        if (!(format & DT_WORDBREAK) || (format & DT_SINGLELINE)) {
            lines.push_back(prepare(para));
            continue;
        }
        // Break at spaces; a word wider than the line is cut at its edge.
        size_t start = 0;
        while (true) {
            size_t end = start, lastFit = std::string::npos;
            while (end <= para.size()) {
                if (end == para.size() || para[end] == ' ') {
                    // lastFit moves to each break whose prefix still fits. The first break is
                    // taken even when too wide, so every line takes at least one word and the loop
                    // always advances. Prefixes are measured after prepare, so '&' marks and tabs
                    // count as they will be drawn.
                    if (prepare(std::string_view(para).substr(start, end - start)).width <= boxWidth || lastFit == std::string::npos)
                        lastFit = end;
                    else
                        break;
                    if (end == para.size()) break;
                }
                ++end;
            }
            if (lastFit == std::string::npos) lastFit = para.size();
            lines.push_back(prepare(std::string_view(para).substr(start, lastFit - start)));
            start = lastFit;
            while (start < para.size() && para[start] == ' ') ++start;
            if (start >= para.size()) break;
        }
    }

    int height = lineHeight * int(lines.size());
    int widest = 0;
    for (auto& l : lines) widest = std::max(widest, l.width);
    // Measures without drawing. The size is added to the device point of rect's left-top corner
    // and mapped back, so bottom, and right when lines are not wrapped, follow the mapping's
    // direction; the return value is the total height in device pixels.
    if (format & DT_CALCRECT) {
        const POINT end = ToLogical(*dc, {corner.x + widest, corner.y + height});
        if (!(format & DT_WORDBREAK) || (format & DT_SINGLELINE)) rect->right = end.x;
        rect->bottom = end.y;
        return height;
    }
    int y = box.top;
    // Vertical placement acts only on a single line, as on the desktop.
    if (format & DT_SINGLELINE) {
        // For example, a 100-pixel box with 16-pixel lines puts the line at top + 42.
        if (format & DT_VCENTER) y = box.top + (box.bottom - box.top - lineHeight) / 2;
        else if (format & DT_BOTTOM) y = box.bottom - lineHeight;
    }
    for (const auto& line : lines) {
        int x = box.left;
        // A line wider than the box gets a negative offset and overflows both sides; clipping to
        // box then cuts it unless DT_NOCLIP is given.
        if (format & DT_CENTER) x = box.left + (boxWidth - line.width) / 2;
        else if (format & DT_RIGHT) x = box.right - line.width;
        DrawRun(*dc, *font, x, y, line.text, line.underline, dc->state.bkMode == OPAQUE,
                (format & DT_NOCLIP) ? nullptr : &box);
        y += lineHeight;
    }
    if (dc->kind != DCKind::Memory) Present();
    // A vertically placed single line returns the distance from the box top to the line's bottom
    // (42 + 16 = 58 in the example above); otherwise the result is the height of all lines.
    return (format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM)) ? y - box.top : height;
}

}  // extern "C"
