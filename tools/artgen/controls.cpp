// The controls' pictures (yantic32): default faces, scroll-bar parts, the
// combo button, the glyph strip of text pictures and the faces of the
// game's bitmap buttons, keyed by resource id.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "artgen.h"
#include "glyphs.h"

namespace artgen {

namespace {

using genlib::Image;
using genlib::PointF;

// Palette indices the faces are drawn in; kClear fills whatever lies outside a face's shape, and
// GlyphStrip passes it to Blit as the key colour.
enum : uint8_t {
    kClear = 0,  // transparent in a face
    kDisabledText = 18,
    kGold = 26,
    kShadow = 27,
    kOutline = 160,
    kLit = 161,
    kGreen = 164,
    kPlate = 170,
    kGoldDark = 175,
    kSelected = 178,
    kGoldLight = 181,
    kGoldTop = 182,
    kNight = 232,
};

// Face states: kPushed moves the content one pixel down and right and reverses the bevel, and
// kDisabled draws text and marks in kDisabledText.
enum class Look { kNormal, kPushed, kDisabled };

// The plate every face stands on: UI blue with a 2-pixel bevel, reversed
// when pushed.
Image Plate(int w, int h, Look look, uint8_t fill = kPlate)
{
    // The two bevel colours are swapped for kPushed so the light falls from the other side and the
    // plate looks sunk; kDisabled bevels like kNormal, so any greying comes from the content drawn
    // on top.
    Image im(w, h, fill);
    if (look == Look::kPushed)
        im.Bevel(0, 0, w, h, 2, kGoldDark, kGoldLight);
    else
        im.Bevel(0, 0, w, h, 2, kGoldLight, kGoldDark);
    return im;
}

// A label in the dialog font's style, centred, 1 pixel lower and to the
// right when pushed.
void Label(Image& im, const std::string& text, Look look, uint8_t colour = kGold, int scale = 1, int dx = 0)
{
    // Rows are always doubled (scaleY 2) and strokes thickened; only the horizontal scale comes
    // from the caller.
    genlib::TextStyle s;
    s.scaleX = scale;
    s.scaleY = 2;
    s.thicken = 1;
    s.colour = look == Look::kDisabled ? uint8_t(kDisabledText) : colour;
    // A disabled label gets shadow -1 instead of kShadow, so it is drawn without the shadow
    // colour.
    s.shadow = look == Look::kDisabled ? -1 : kShadow;
    int shift = look == Look::kPushed ? 1 : 0;
    // Integer centring puts an odd leftover pixel on the right: in a 72-wide face, 40-wide text
    // starts at x 16, or 17 when pushed; dx then moves it further, such as 12 in KickReceiveFace
    // to clear the picture.
    int x = (im.Width() - genlib::TextWidth(text, s)) / 2 + shift + dx;
    int y = (im.Height() - genlib::TextHeight(s)) / 2 + shift;
    genlib::DrawText(im, text, x, y, s);
}

Image LabelFace(int w, int h, const std::string& text, Look look)
{
    Image im = Plate(w, h, look);
    Label(im, text, look);
    return im;
}

// Triangles pointing up, down, left or right inside a box.
enum Dir { kUpward, kDownward, kLeftward, kRightward };
// The base lies 0.6r behind the centre and the tip 0.7r ahead of it, so each triangle is 2r across
// and 1.3r long; the combo button's r 4.5 gives 9 by 5.85 pixels.
void Triangle(Image& im, double cx, double cy, double r, Dir d, uint8_t c)
{
    std::vector<PointF> p;
    switch (d) {
        case kUpward:
            p = {{cx - r, cy + r * 0.6}, {cx + r, cy + r * 0.6}, {cx, cy - r * 0.7}};
            break;
        case kDownward:
            p = {{cx - r, cy - r * 0.6}, {cx + r, cy - r * 0.6}, {cx, cy + r * 0.7}};
            break;
        case kLeftward:
            p = {{cx + r * 0.6, cy - r}, {cx + r * 0.6, cy + r}, {cx - r * 0.7, cy}};
            break;
        case kRightward:
            p = {{cx - r * 0.6, cy - r}, {cx - r * 0.6, cy + r}, {cx + r * 0.7, cy}};
            break;
    }
    im.FillPolygon(p, c);
}

// The triangle's radius is 0.3 of the side: 4.5 for the 15-pixel scroll arrows and 3.3 for the
// 11-pixel ones.
Image ArrowPart(int size, Dir d, Look look)
{
    Image im = Plate(size, size, look);
    double shift = look == Look::kPushed ? 1 : 0;
    Triangle(im, size / 2.0 + shift, size / 2.0 + shift, size * 0.3, d,
             look == Look::kDisabled ? kDisabledText : kGold);
    return im;
}

// A fixed 15 by 15, the same as the large arrow parts; while tracking it takes a lighter fill and
// a reversed bevel, and its three 7-pixel grip lines at y 5, 7 and 9 turn kGoldDark.
Image Thumb(bool tracking)
{
    Image im(15, 15, tracking ? kGoldLight : kSelected);
    if (tracking)
        im.Bevel(0, 0, 15, 15, 2, kGoldDark, kGoldTop);
    else
        im.Bevel(0, 0, 15, 15, 2, kGoldTop, kGoldDark);
    for (int y : {5, 7, 9}) im.FillRect(4, y, 7, 1, tracking ? kGoldDark : kShadow);
    return im;
}

// Only state 1 draws the tick, and only state 2 greys the frame; any other value draws like state
// 0.
Image CheckBox(int state)  // 0 empty, 1 checked, 2 grey
{
    Image im(14, 14, kPlate);
    uint8_t frame = state == 2 ? kDisabledText : kGold;
    im.FrameRect(0, 0, 14, 14, frame);
    if (state == 1) {
        im.FillPolygon({{3, 7}, {5, 7}, {6, 9}, {10, 3}, {12, 3}, {6, 12}}, kGold);
    }
    return im;
}

Image Radio(int state)
{
    Image im(14, 14, kClear);
    uint8_t ring = state == 2 ? kDisabledText : kGold;
    im.FillEllipse(7, 7, 7, 7, ring);
    im.FillEllipse(7, 7, 5.5, 5.5, kPlate);
    if (state == 1) im.FillEllipse(7, 7, 3, 3, kGold);
    return im;
}

// The width is fixed at 15 and the height is the caller's, 18 or 29; the arrow stays centred at x
// 7.5 whatever the height.
Image ComboButton(int h, Look look)
{
    Image im = Plate(15, h, look);
    double shift = look == Look::kPushed ? 1 : 0;
    Triangle(im, 7.5 + shift, h / 2.0 + shift, 4.5, kDownward,
             look == Look::kDisabled ? kDisabledText : kGold);
    return im;
}

// Letters A-Z in 12-pixel cells; each glyph (with its shadow) stays
// within its width in the table of text pictures.
Image GlyphStrip()
{
    // Cell widths for A to Z in order; each is at most 12, the pitch the cells are placed at.
    constexpr int kWidths[26] = {8, 7, 7, 7, 6, 7, 7, 7, 3, 5, 7, 6, 8,
                                 7, 7, 7, 8, 7, 6, 7, 6, 7, 8, 9, 7, 6};
    Image im(316, 31, kClear);
    for (int g = 0; g < 26; ++g) {
        const genlib::Glyph5x8& glyph = genlib::GlyphOf(static_cast<unsigned char>('A' + g));
        // first starts past the last column and last before the first, so a glyph with no dots
        // ends with last < first and its cell is skipped, left kClear.
        int first = 5, last = -1;
        for (int c = 0; c < 5; ++c)
            for (int r = 0; r < 7; ++r)
                if (glyph.Dot(c, r)) first = std::min(first, c), last = std::max(last, c);
        if (last < first) continue;
        int width = kWidths[g];
        const int thicken = 0;
        Image cell(width, 31, kClear);
        // The shadow pass, one pixel down and right, goes first so the gold pass lands on top of
        // it.
        for (int pass = 0; pass < 2; ++pass) {
            int off = pass == 0 ? 1 : 0;
            uint8_t colour = pass == 0 ? kShadow : kGold;
            for (int r = 0; r < 7; ++r)
                for (int c = first; c <= last; ++c)
                    if (glyph.Dot(c, r))
                        cell.FillRect(c - first + off, 1 + 2 * r + off, 1 + thicken, 2, colour);
        }
        im.Blit(cell, 12 * g, 0, kClear);
    }
    return im;
}

// ---- Pictograms --------------------------------------------------------------

void Bars(Image& im, int cx, int cy, int h, uint8_t c)
{
    // Two 3-wide bars centred on cy: x cx-4 to cx-2 and cx+2 to cx+4, with a 3-pixel gap between
    // them.
    im.FillRect(cx - 4, cy - h / 2, 3, h, c);
    im.FillRect(cx + 2, cy - h / 2, 3, h, c);
}

void Pictogram(Image& im, int id, uint8_t c, int shift)
{
    // The centre moves with the pushed shift so the whole pictogram moves with it; an id without a
    // case leaves the plate bare.
    int cx = im.Width() / 2 + shift, cy = im.Height() / 2 + shift;
    switch (id) {
        case 10000:  // disk
            im.FillRect(cx - 7, cy - 7, 14, 14, c);
            im.FillRect(cx - 4, cy - 7, 8, 5, kPlate);
            im.FillRect(cx - 5, cy + 1, 10, 5, kPlate);
            break;
        case 10001:  // exit arrow
            im.FrameRect(cx - 8, cy - 7, 8, 14, c);
            im.FillRect(cx - 3, cy - 1, 8, 3, c);
            Triangle(im, cx + 6, cy + 0.5, 5, kRightward, c);
            break;
        case 10002:
            Bars(im, cx, cy, 14, c);
            break;
        case 10003:  // film reel
            im.FillEllipse(cx, cy, 8, 8, c);
            for (int k = 0; k < 4; ++k)
                im.FillEllipse(cx + (k % 2 ? 4 : -4), cy + (k / 2 ? 4 : -4), 2, 2, kPlate);
            break;
        case 10004:  // gear
            im.FillEllipse(cx, cy, 6.5, 6.5, c);
            for (int k = -1; k <= 1; k += 2) {
                // Each tooth is 3 pixels, pulled back 2 on the positive side so both sides reach 8
                // from the centre: k -1 covers cy-8 to cy-6, and k 1 covers cy+6 to cy+8.
                im.FillRect(cx - 1, cy + 8 * k - (k > 0 ? 2 : 0), 3, 3, c);
                im.FillRect(cx + 8 * k - (k > 0 ? 2 : 0), cy - 1, 3, 3, c);
            }
            im.FillEllipse(cx, cy, 2.5, 2.5, kPlate);
            break;
        case 10005:  // two opposed arrows
            Triangle(im, cx - 5, cy - 3, 4, kLeftward, c);
            im.FillRect(cx - 4, cy - 4, 10, 2, c);
            Triangle(im, cx + 5, cy + 4, 4, kRightward, c);
            im.FillRect(cx - 5, cy + 3, 10, 2, c);
            break;
        case 10006:  // bar chart
            // Bars 4, 7, 10 and 13 high, all ending at cy+7 so they share a baseline, spaced 4
            // apart.
            for (int k = 0; k < 4; ++k) im.FillRect(cx - 8 + 4 * k, cy + 7 - (4 + 3 * k), 3, 4 + 3 * k, c);
            break;
        case 10007: {  // question mark
            genlib::TextStyle s;
            s.scaleX = 2;
            s.scaleY = 2;
            s.colour = c;
            genlib::DrawText(im, "?", cx - 5, cy - 7, s);
            break;
        }
        case 10008:  // folder
            im.FillRect(cx - 8, cy - 5, 7, 3, c);
            im.FillRect(cx - 8, cy - 3, 16, 10, c);
            break;
        case 10050:
            im.FillRect(cx - 4, cy - 4, 9, 9, c);
            break;
        case 10051:
            Triangle(im, cx - 3, cy, 4, kLeftward, c);
            Triangle(im, cx + 3, cy, 4, kLeftward, c);
            break;
        case 10052:
            Triangle(im, cx, cy, 5, kLeftward, c);
            break;
        case 10053:
            Triangle(im, cx, cy, 5, kRightward, c);
            break;
        case 10054:
            Triangle(im, cx - 3, cy, 4, kRightward, c);
            Triangle(im, cx + 3, cy, 4, kRightward, c);
            break;
        case 10055:
            // Dots at cx-8, cx-6, cx-4 and cx-2, a dotted tail ahead of the triangle.
            for (int x = cx - 8; x < cx - 1; x += 2) im.Set(x, cy, c);
            Triangle(im, cx + 3, cy, 4, kRightward, c);
            break;
        case 10056:
            Bars(im, cx, cy, 10, c);
            break;
    }
}

Image PictogramFace(int id, int w, int h, Look look)
{
    Image im = Plate(w, h, look);
    uint8_t c = look == Look::kDisabled ? uint8_t(kDisabledText) : uint8_t(kGold);
    // Ids 10000 to 10008 keep gold when pushed and only move by the shift.
    if (look == Look::kPushed && id >= 10050) c = kLit;  // the checked key lights up
    Pictogram(im, id, c, look == Look::kPushed ? 1 : 0);
    return im;
}

// The camera buttons round the field: a small camera and an arrow from the
// button's place on the ring toward the picture's centre.
Image CompassFace(int id, Look look)
{
    // The eight (dx, dy) ring positions, indexed by id - 10011, so only ids 10011 to 10018 are
    // valid.
    constexpr int kDir[][2] = {{1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}};
    Image im = Plate(30, 20, look);
    int s = look == Look::kPushed ? 1 : 0;
    // Negating the ring position makes the arrow point inward: id 10011 gives dx -1, dy 1, a line
    // from (25, 6) to (17, 14) with the head dot at (17.5, 14.5).
    int dx = -kDir[id - 10011][0], dy = -kDir[id - 10011][1];
    im.FillRect(4 + s, 7 + s, 7, 6, kGold);   // camera body
    im.FillRect(11 + s, 8 + s, 2, 4, kGold);  // lens
    int cx = 21 + s, cy = 10 + s;
    im.Line(cx - 4 * dx, cy - 4 * dy, cx + 4 * dx, cy + 4 * dy, kGold);
    // A second line one pixel to the right makes the shaft two pixels thick.
    im.Line(cx - 4 * dx + 1, cy - 4 * dy, cx + 4 * dx + 1, cy + 4 * dy, kGold);
    im.FillEllipse(cx + 4 * dx + 0.5, cy + 4 * dy + 0.5, 2, 2, kGold);
    return im;
}

Image TitleFace(const std::string& text, Look look)
{
    Image im(160, 32, kNight);
    // The background brightens by one index every six rows, capped at +4: rows 2 to 7 take kNight
    // and rows 26 to 29 take kNight + 4.
    for (int y = 2; y < 30; ++y) im.FillRect(2, y, 156, 1, uint8_t(kNight + std::min(4, (y - 2) / 6)));
    im.FrameRect(0, 0, 160, 32, look == Look::kPushed ? kGoldDark : kGoldTop, 2);
    genlib::TextStyle s;
    s.scaleX = 2;
    s.scaleY = 2;
    s.thicken = 1;
    s.colour = 1;
    // The text goes into a separate mask in colour 1 so that the outline test and the gold ramp
    // can both read where the letters lie.
    Image mask(160, 32, 0);
    int shift = look == Look::kPushed ? 1 : 0;
    genlib::DrawText(mask, text, (160 - genlib::TextWidth(text, s)) / 2 + shift,
                     (32 - genlib::TextHeight(s)) / 2 + shift, s);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 160; ++x) {
            bool near = false;
            for (int k = -1; k <= 1 && !near; ++k)
                for (int j = -1; j <= 1 && !near; ++j) near = mask.Get(x + j, y + k) != 0;
            if (mask.Get(x, y))
                im.Set(x, y, uint8_t(kGoldDark + std::clamp((30 - y) * 8 / 30, 0, 7)));
            else if (near)
                im.Set(x, y, kOutline);
        }
    return im;
}

Image CoinFace(bool heads, Look look)
{
    Image im(64, 64, kClear);
    // Pushing shifts each layer two palette steps, the rim upward from kGoldDark and the inner
    // discs and emboss downward, so the coin reads darker.
    int dark = look == Look::kPushed ? 2 : 0;
    im.FillEllipse(32, 32, 31, 31, uint8_t(kGoldDark + dark));
    im.FillEllipse(32, 32, 28, 28, uint8_t(179 - dark));
    im.FillEllipse(31, 31, 26, 26, uint8_t(180 - dark));
    uint8_t emboss = uint8_t(kGoldTop - dark);
    if (heads) {
        im.FillEllipse(30, 30, 14, 13, emboss);          // helmet shell
        im.FillRect(36, 34, 12, 3, uint8_t(kGoldDark));  // face mask
        im.FillRect(40, 30, 3, 12, uint8_t(kGoldDark));
        im.FillRect(18, 40, 20, 4, emboss);
    } else {
        genlib::TextStyle s;
        s.scaleX = 3;
        s.scaleY = 3;
        s.thicken = 1;
        s.colour = emboss;
        genlib::DrawText(im, "T", 14, 18, s);
        im.FillRect(38, 16, 3, 16, emboss);  // goal post uprights
        im.FillRect(50, 16, 3, 16, emboss);
        im.FillRect(38, 30, 15, 3, emboss);
        im.FillRect(44, 30, 3, 16, emboss);
    }
    return im;
}

Image KickReceiveFace(bool kick, Look look)
{
    Image im = Plate(96, 32, look);
    int s = look == Look::kPushed ? 1 : 0;
    if (kick) {
        im.FillRect(8 + s, 8 + s, 6, 12, kGold);  // boot
        im.FillRect(8 + s, 18 + s, 16, 6, kGold);
    } else {
        im.FillEllipse(12 + s, 16 + s, 5, 7, kGold);  // hands
        im.FillEllipse(22 + s, 16 + s, 5, 7, kGold);
    }
    Label(im, kick ? "KICK" : "RECEIVE", look, kGold, 1, 12);
    return im;
}

Image GoalFace(int id, Look look)
{
    // Both tables are indexed by id - 1204 and line up: 1204 north and up, to 1207 east and right.
    static const char* kNames[] = {"NORTH", "SOUTH", "WEST", "EAST"};
    static const Dir kDirs[] = {kUpward, kDownward, kLeftward, kRightward};
    Image im = Plate(64, 24, look);
    int s = look == Look::kPushed ? 1 : 0;
    Triangle(im, 9 + s, 12 + s, 4, kDirs[id - 1204], kGold);
    Label(im, kNames[id - 1204], look, kGold, 1, 6);
    return im;
}

Image StripFace(int id, Look look)
{
    // 10060 and 10062 are 10 by 40 with left or right arrows stacked down the strip; 10061 and
    // 10063 are 40 by 10 with up or down arrows in a row; the spec's 0 by 0 size is not read.
    bool vertical = id == 10060 || id == 10062;
    int w = vertical ? 10 : 40, h = vertical ? 40 : 10;
    Image im = Plate(w, h, look);
    Dir d = id == 10060 ? kLeftward : id == 10062 ? kRightward : id == 10061 ? kUpward : kDownward;
    int s = look == Look::kPushed ? 1 : 0;
    for (int k = 0; k < 3; ++k) {
        double a = 10 + 10 * k + s;
        if (vertical)
            Triangle(im, 5 + s, a, 3, d, kGold);
        else
            Triangle(im, a, 5 + s, 3, d, kGold);
    }
    return im;
}

Image SwitchFace(Look look)
{
    Image im = Plate(20, 32, look);
    int s = look == Look::kPushed ? 1 : 0;
    Triangle(im, 10 + s, 10 + s, 5, kUpward, kGold);
    Triangle(im, 10 + s, 22 + s, 5, kDownward, kGold);
    return im;
}

// first and last bound an inclusive id range that shares one size; disabled adds the id + 2000
// state; labels gives each id its text.
struct FaceSpec {
    int first, last;
    int w, h;
    bool disabled;
    const char* labels;  // '|'-separated, one per id; empty for pictures
};

// The faces by control id: normal c, pushed c + 1000, disabled c + 2000
// where marked.
constexpr FaceSpec kFaces[] = {
    {2, 2, 72, 24, false, "CANCEL"},
    {1047, 1047, 72, 24, false, "SAVE"},
    {1105, 1110, 160, 32, false, "GAME|SEASON|PRACTICE|TEAMS|PREFERENCES|QUIT"},
    {1116, 1120, 72, 24, false, "HELMET|JERSEY|NUMBERS|PANTS|SHOES"},
    {1187, 1187, 72, 24, false, "GO!"},
    {1191, 1192, 72, 24, false, "COMPARE|DELETE"},
    {1200, 1201, 64, 64, false, ""},
    {1202, 1203, 96, 32, false, ""},
    {1204, 1207, 64, 24, false, ""},
    {1302, 1302, 72, 24, false, "BUILD"},
    {1308, 1308, 88, 24, false, "STANDINGS"},
    {1312, 1314, 88, 24, true, "SIM GAMES|SCHEDULES|PLAY GAME"},
    {1315, 1315, 72, 24, false, "TEAMS"},
    {1408, 1408, 80, 24, false, "PLAYBOOK"},
    {1409, 1409, 72, 24, false, "COACH"},
    {1413, 1413, 88, 24, false, "CUSTOMIZE"},
    {1414, 1414, 72, 24, false, "NEW"},
    {1416, 1417, 72, 24, false, "IMPORT|EXPORT"},
    {3006, 3008, 82, 28, false, "TIMEOUT|HINT|CALL PLAY"},
    {3010, 3010, 82, 28, false, "AUDIBLE"},
    {10000, 10008, 32, 24, true, ""},
    {10010, 10010, 30, 20, false, "1"},
    {10011, 10018, 30, 20, false, ""},
    {10020, 10025, 30, 20, false, "U1|U2|U3|BEST|OFF|DEF"},
    {10050, 10056, 22, 20, true, ""},
    {10060, 10063, 0, 0, false, ""},
    {10067, 10067, 20, 32, false, ""},
    {10100, 10100, 72, 24, false, "CLOSE"},
    {10103, 10104, 72, 24, false, "LOAD|OPTIONS"},
    {10105, 10105, 80, 24, false, "DEFAULTS"},
    {10108, 10109, 72, 24, false, "PRINT|APPLY"},
    {10110, 10110, 72, 24, false, "#"},
    {10112, 10118, 72, 24, false, "#"},
    {20000, 20002, 72, 24, false, "#"},
    {20004, 20004, 72, 24, false, "#"},
};

// "#" labels each face with its decimal id; other ids skip id - first separators, so 1107 in
// "GAME|SEASON|PRACTICE|…" starts at 12 and ends at the '|' at 20, giving "PRACTICE"; after the
// last separator find gives npos and substr runs to the end.
std::string LabelOf(const FaceSpec& f, int id)
{
    std::string all = f.labels;
    if (all == "#") return std::to_string(id);
    size_t start = 0;
    for (int k = f.first; k < id; ++k) start = all.find('|', start) + 1;
    return all.substr(start, all.find('|', start) - start);
}

// The id tests are tried in order and the first match decides; ids matched by none, 10010 among
// them, get the plain centred label.
Image Face(const FaceSpec& f, int id, Look look)
{
    if (id >= 1105 && id <= 1110) return TitleFace(LabelOf(f, id), look);
    // Only the pushed state of these five gets the kSelected plate with kShadow text; their other
    // states fall through to the plain label face.
    if (id >= 1116 && id <= 1120 && look == Look::kPushed) {
        Image im = Plate(f.w, f.h, look, kSelected);
        Label(im, LabelOf(f, id), look, kShadow);
        return im;
    }
    if (id == 1187) {
        Image im = Plate(f.w, f.h, look, kGreen);
        Label(im, "GO!", look);
        return im;
    }
    if (id == 1200 || id == 1201) return CoinFace(id == 1200, look);
    if (id == 1202 || id == 1203) return KickReceiveFace(id == 1202, look);
    if (id >= 1204 && id <= 1207) return GoalFace(id, look);
    if (id >= 10011 && id <= 10018) return CompassFace(id, look);
    if (id >= 10060 && id <= 10063) return StripFace(id, look);
    if (id == 10067) return SwitchFace(look);
    if ((id >= 10000 && id <= 10008) || (id >= 10050 && id <= 10056))
        return PictogramFace(id, f.w, f.h, look);
    // Drawn with the default style apart from colour and shadow, at a fixed y of 6 instead of
    // centred vertically.
    if (id >= 10020 && id <= 10025) {
        Image im = Plate(f.w, f.h, look);
        genlib::TextStyle s;
        s.colour = look == Look::kDisabled ? uint8_t(kDisabledText) : uint8_t(kGold);
        s.shadow = kShadow;
        std::string text = LabelOf(f, id);
        int shift = look == Look::kPushed ? 1 : 0;
        genlib::DrawText(im, text, (f.w - genlib::TextWidth(text, s)) / 2 + shift, 6 + shift, s);
        return im;
    }
    return LabelFace(f.w, f.h, LabelOf(f, id), look);
}

}  // namespace

// Ids follow the scheme normal c, pushed c + 1000, disabled c + 2000, except the scroll arrows,
// where pushed is id + 1, and the thumb's two states.
std::vector<ResourcePicture> ControlPictures()
{
    std::vector<ResourcePicture> out;
    auto add = [&](int id, Image im) { out.push_back({id, std::move(im)}); };
    const Look looks[] = {Look::kNormal, Look::kPushed, Look::kDisabled};
    for (int k = 0; k < 3; ++k) {
        Image blank = Plate(26, 22, looks[k]);
        // Bevelling over with kDisabledText in both colours flattens the disabled blank plate.
        if (k == 2) blank.Bevel(0, 0, 26, 22, 2, kDisabledText, kDisabledText);
        add(30000 + k, std::move(blank));
        add(30003 + k, CheckBox(k));
        add(30006 + k, Radio(k));
    }
    const struct {
        int id, size;
        Dir dir;
    } arrows[] = {{30009, 15, kUpward},    {30012, 15, kDownward}, {30015, 15, kLeftward},
                  {30018, 15, kRightward}, {30024, 11, kUpward},   {30027, 11, kDownward}};
    for (const auto& a : arrows) {
        add(a.id, ArrowPart(a.size, a.dir, Look::kNormal));
        add(a.id + 1, ArrowPart(a.size, a.dir, Look::kPushed));
    }
    add(30021, Thumb(false));
    add(30022, Thumb(true));
    add(30030, ComboButton(18, Look::kNormal));
    add(31030, ComboButton(18, Look::kPushed));
    add(32030, ComboButton(18, Look::kDisabled));
    // The tall combo button gets a normal and a pushed face but no disabled one.
    add(30031, ComboButton(29, Look::kNormal));
    add(31031, ComboButton(29, Look::kPushed));
    add(29000, GlyphStrip());
    for (const FaceSpec& f : kFaces)
        for (int id = f.first; id <= f.last; ++id) {
            add(id, Face(f, id, Look::kNormal));
            add(id + 1000, Face(f, id, Look::kPushed));
            if (f.disabled) add(id + 2000, Face(f, id, Look::kDisabled));
        }
    // Sorted by ascending id, the order in which the pictures are then written.
    std::sort(out.begin(), out.end(),
              [](const ResourcePicture& a, const ResourcePicture& b) { return a.id < b.id; });
    return out;
}

bool WriteControlPictures(const std::string& dir)
{
    // Every picture is still written after one fails; the result is false if any write failed.
    return WriteResourcePictures(dir, ControlPictures());
}

}  // namespace artgen
