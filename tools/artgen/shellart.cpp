// The game program's own pictures: the title art, the palette chart that
// defines the master palette at start-up, the captions and strips of the
// main window and its screens, the skin's frame elements, the dialog tile
// and the program icon.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "artgen.h"
#include "glyphs.h"

namespace artgen {

namespace {

// Night blues, UI golds and the outline of the art (master palette).
constexpr uint8_t kNight0 = 232, kNight1 = 233, kNight2 = 234, kNight3 = 235;
constexpr uint8_t kGold0 = 175, kGold2 = 177, kGold4 = 179, kGold7 = 182;
constexpr uint8_t kOutline = 160;
constexpr uint8_t kTurfA = 32, kTurfB = 35, kLine = 37;
constexpr uint8_t kStandShadow = 62, kStand = 63;

constexpr int kCaptionWidth = 617, kCaptionHeight = 20;
constexpr int kStripWidth = 20, kStripHeight = 459;
constexpr int kButton = 21;

// A small deterministic generator: the same pictures on every build.
struct Seeded {
    uint32_t state;
    uint32_t Next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    int Below(int n) { return int(Next() % uint32_t(n)); }
};

// Text whose rows shade from `top` down through the gold ramp, ringed by a
// one-pixel outline.
void DrawGoldText(genlib::Image& im, std::string_view text, int x, int y, int scaleX, int scaleY, int thicken,
                  uint8_t top, uint8_t bottom)
{
    genlib::TextStyle mask{scaleX, scaleY, thicken, 1, -1};
    int w = genlib::TextWidth(text, mask) + 2, h = genlib::TextHeight(mask) + 2;
    genlib::Image lit(w, h, 0);
    genlib::DrawText(lit, text, 1, 1, mask);
    for (int py = 0; py < h; ++py)
        for (int px = 0; px < w; ++px) {
            if (lit.Get(px, py)) continue;
            bool edge = false;
            for (int dy = -1; dy <= 1 && !edge; ++dy)
                for (int dx = -1; dx <= 1 && !edge; ++dx) edge = lit.Get(px + dx, py + dy) != 0;
            if (edge) im.Set(x - 1 + px, y - 1 + py, kOutline);
        }
    int rows = h - 2;
    for (int py = 1; py < h - 1; ++py) {
        uint8_t c = uint8_t(top - (top - bottom) * (py - 1) / (rows > 1 ? rows - 1 : 1));
        for (int px = 0; px < w; ++px)
            if (lit.Get(px, py)) im.Set(x - 1 + px, y - 1 + py, c);
    }
}

// A caption bar: night blue with a gold rule along its foot and, when given,
// a title in the 2x glyph style from x 8.
genlib::Image Caption(std::string_view title, bool pressed)
{
    genlib::Image im(kCaptionWidth, kCaptionHeight, pressed ? kNight2 : kNight1);
    im.FillRect(0, 0, kCaptionWidth, 1, kNight3);
    im.FillRect(0, kCaptionHeight - 2, kCaptionWidth, 1, pressed ? kGold2 : kGold4);
    im.FillRect(0, kCaptionHeight - 1, kCaptionWidth, 1, kGold0);
    if (!title.empty()) DrawGoldText(im, title, 8, 3, 2, 2, 0, kGold7, kGold2);
    return im;
}

// The main window's left strip: a sideline of yard markers, 10 to 50 and back.
genlib::Image YardStrip(bool pressed)
{
    genlib::Image im(kStripWidth, kStripHeight, pressed ? kNight2 : kNight1);
    im.FillRect(kStripWidth - 2, 0, 1, kStripHeight, kGold2);
    im.FillRect(kStripWidth - 1, 0, 1, kStripHeight, kGold0);
    const char* marks[] = {"10", "20", "30", "40", "50", "40", "30", "20", "10"};
    genlib::TextStyle style{1, 1, 0, kGold7, kOutline};
    for (int i = 0; i < 9; ++i) {
        int y = 20 + i * 48;
        genlib::DrawText(im, marks[i], 3, y, style);
        // Yard ticks between the numbers.
        for (int t = 1; t < 5; ++t) im.FillRect(4, y + 9 + t * 8, 10 - (t == 2 ? 0 : 4), 1, kGold2);
    }
    return im;
}

// The generic left strip of a skinned window: a gold rail with studs.
genlib::Image GenericStrip(bool pressed)
{
    genlib::Image im(kStripWidth, kStripHeight, pressed ? kNight2 : kNight1);
    im.FillRect(kStripWidth - 2, 0, 1, kStripHeight, kGold2);
    im.FillRect(kStripWidth - 1, 0, 1, kStripHeight, kGold0);
    im.FillRect(8, 0, 2, kStripHeight, kNight3);
    for (int y = 12; y < kStripHeight; y += 24) {
        im.FillEllipse(9.0, y + 0.5, 3.5, 3.5, kGold4);
        im.FillEllipse(8.5, y, 1.5, 1.5, kGold7);
    }
    return im;
}

// A skin button plate: raised when normal, sunk with its content one pixel
// down and right when pressed.
genlib::Image ButtonPlate(bool pressed)
{
    genlib::Image im(kButton, kButton, kNight2);
    im.FrameRect(0, 0, kButton, kButton, kOutline);
    if (pressed)
        im.Bevel(1, 1, kButton - 2, kButton - 2, 1, kGold0, kGold4);
    else
        im.Bevel(1, 1, kButton - 2, kButton - 2, 1, kGold7, kGold0);
    return im;
}

enum class Pictogram { Helmet, Minimise, Maximise, Close, Blank };

genlib::Image SkinButton(Pictogram what, bool pressed)
{
    genlib::Image im = ButtonPlate(pressed);
    int o = pressed ? 1 : 0;
    uint8_t c = kGold7;
    switch (what) {
        case Pictogram::Helmet:
            im.FillEllipse(10.0 + o, 10.5 + o, 6.5, 5.5, c);
            im.FillRect(4 + o, 11 + o, 13, 5, kNight2);
            im.FillRect(4 + o, 10 + o, 9, 6, c);
            im.FillRect(12 + o, 12 + o, 5, 1, kGold2);  // face mask
            im.FillRect(12 + o, 14 + o, 5, 1, kGold2);
            im.FillRect(16 + o, 11 + o, 1, 5, kGold2);
            im.FillRect(6 + o, 7 + o, 6, 1, kGold2);  // stripe
            break;
        case Pictogram::Minimise:
            im.FillRect(5 + o, 13 + o, 10, 3, c);
            break;
        case Pictogram::Maximise:
            im.FrameRect(5 + o, 5 + o, 11, 10, c);
            im.FillRect(5 + o, 5 + o, 11, 3, c);
            break;
        case Pictogram::Close:
            for (int i = 0; i < 10; ++i) {
                im.FillRect(5 + i + o, 5 + i + o, 2, 1, c);
                im.FillRect(14 - i + o, 5 + i + o, 2, 1, c);
            }
            break;
        case Pictogram::Blank:
            break;
    }
    return im;
}

// 16 x 16 swatches of 4 x 4 pixels: only the colour table matters.
genlib::Image SmallPaletteChart()
{
    genlib::Image im(64, 64, 0);
    for (int i = 0; i < 256; ++i) im.FillRect((i % 16) * 4, (i / 16) * 4, 4, 4, uint8_t(i));
    return im;
}

// Turf woven of dark blue threads: 16 x 16 cells of alternating warp and
// weft, every detail a divisor of 128 so the tile joins seamlessly.
genlib::Image DialogTile()
{
    genlib::Image im(128, 128, 168);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            bool warp = ((x / 16) + (y / 16)) % 2 == 0;
            int along = warp ? y % 16 : x % 16;
            int across = warp ? x % 4 : y % 4;
            uint8_t c = across == 0 ? 167 : across == 3 ? 168 : 169;
            if (along == 0 || along == 15) c = 167;
            if (across == 1 && along % 8 == 4) c = 170;
            im.Set(x, y, c);
        }
    return im;
}

// The night stadium of the title screen: sky and stars, two light towers,
// the stands full of people, the lit field, the logotype, and a calm panel
// on the right for the six buttons.
genlib::Image TitleArt()
{
    constexpr int W = 620, H = 460;
    constexpr int kHorizon = 236, kStandsFoot = 318;
    genlib::Image im(W, H, kNight0);
    Seeded rng{0x5eed2002u};
    // Sky: darkest at the top, lighter toward the stands' rim.
    for (int y = 0; y < kHorizon; ++y) im.FillRect(0, y, W, 1, uint8_t(kNight0 + y * 7 / kHorizon));
    for (int i = 0; i < 140; ++i) {
        int x = rng.Below(W), y = rng.Below(kHorizon - 40);
        im.Set(x, y, uint8_t(20 + rng.Below(6)));
    }
    // The glow of the lights over the rim.
    for (int r = 6; r >= 1; --r)
        im.FillEllipse(W / 2.0, kHorizon + 10.0, 360.0 - r * 18, 26.0 + r * 6, uint8_t(243 - r));
    // Stands: a bowl from the rim down to the field.
    std::vector<genlib::PointF> bowl = {{-10, kHorizon - 6.0},   {W + 10.0, kHorizon - 6.0},
                                        {W + 10.0, kStandsFoot}, {W - 60.0, kStandsFoot + 8.0},
                                        {60, kStandsFoot + 8.0}, {-10, kStandsFoot}};
    im.FillPolygon(bowl, kStand);
    // Tiers of seats, each with a lit step and a row of spectators.
    for (int y = kHorizon - 4; y < kStandsFoot + 2; y += 6) {
        for (int x = 0; x < W; ++x) {
            if (im.Get(x, y) != kStand) continue;
            im.Set(x, y, kStand);
            for (int k = 1; k < 6; ++k)
                if (im.Get(x, y + k) == kStand) im.Set(x, y + k, kStandShadow);
        }
        for (int x = rng.Below(3); x + 1 < W; x += 3) {
            if (rng.Below(6) == 0 || im.Get(x, y + 2) != kStandShadow) continue;
            uint8_t shirt = uint8_t(55 + rng.Below(4));
            im.FillRect(x, y + 3, 2, 2, shirt);
            im.Set(x, y + 2, 145);  // a face
        }
    }
    // The wall between the stands and the field.
    im.FillRect(0, kStandsFoot + 2, W, 6, 49);
    im.FillRect(0, kStandsFoot + 2, W, 1, 51);
    // The rim of the upper deck, lit.
    im.FillRect(0, kHorizon - 8, W, 2, 25);
    im.FillRect(0, kHorizon - 6, W, 1, kStandShadow);
    // Field in perspective: stripes widen toward the viewer.
    for (int y = kStandsFoot + 8; y < H; ++y) {
        double t = double(y - kStandsFoot - 8) / double(H - kStandsFoot - 8);
        int half = int(270 + t * 420);
        int left = W / 2 - half, right = W / 2 + half;
        im.FillRect(0, y, W, 1, 36);
        for (int band = 0; band < 12; ++band) {
            int x0 = left + (right - left) * band / 12, x1 = left + (right - left) * (band + 1) / 12;
            im.FillRect(x0, y, x1 - x0, 1, band % 2 ? kTurfB : kTurfA);
        }
        for (int line = 0; line <= 12; line += 2) {
            int x = left + (right - left) * line / 12;
            im.FillRect(x, y, 1 + int(t * 2), 1, kLine);
        }
    }
    im.FillRect(0, kStandsFoot + 8, W, 1, kLine);
    // Light towers at both ends of the stands.
    for (int tx : {40, W - 56}) {
        im.FillRect(tx + 6, 70, 4, kHorizon - 70, 11);
        im.FillRect(tx - 8, 56, 32, 18, 12);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 5; ++c) im.FillRect(tx - 6 + c * 6, 58 + r * 6, 4, 4, r == 1 ? 166 : 158);
        for (int g = 3; g >= 1; --g)
            im.FillEllipse(tx + 8.0, 65.0, 18.0 + g * 6, 10.0 + g * 3, uint8_t(240 - g));
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 5; ++c) im.FillRect(tx - 6 + c * 6, 58 + r * 6, 4, 4, r == 1 ? 166 : 158);
    }
    // The logotype in the upper third.
    genlib::TextStyle logo{8, 8, 1, 1, -1};
    int logoWidth = genlib::TextWidth("VOSKLUND!", logo);
    DrawGoldText(im, "VOSKLUND!", (W - logoWidth) / 2, 20, 8, 8, 1, kGold7, kGold0);
    genlib::TextStyle sub{2, 2, 0, 25, kOutline};
    const char* tag = "COLLEGE FOOTBALL";
    genlib::DrawText(im, tag, (W - genlib::TextWidth(tag, sub)) / 2, 92, sub);
    // The calm column for the buttons: a dark plate with a gold rim.
    im.FillRect(430, 148, 180, 292, kNight1);
    im.FrameRect(430, 148, 180, 292, kGold2);
    im.FrameRect(431, 149, 178, 290, kOutline);
    return im;
}

// A football on a gold disc; index 0 shows through.
genlib::Image IconPicture(int size)
{
    genlib::Image im(size, size, 0);
    double c = size / 2.0, s = size / 32.0;
    im.FillEllipse(c, c, 15.5 * s, 15.5 * s, kGold0);
    im.FillEllipse(c, c, 14.0 * s, 14.0 * s, kGold4);
    im.FillEllipse(c - 2 * s, c - 2 * s, 9.0 * s, 9.0 * s, kGold7);
    im.FillEllipse(c, c, 12.0 * s, 7.0 * s, 157);
    im.FillEllipse(c, c, 11.0 * s, 6.0 * s, 155);
    im.FillEllipse(c - 3 * s, c - 2 * s, 5.0 * s, 2.0 * s, 156);
    int lx = int(c - 4 * s), lw = int(8 * s);
    im.FillRect(lx, int(c), lw, 1, 158);
    for (int k = 0; k <= lw; k += size >= 32 ? 2 : 3) im.FillRect(lx + k, int(c) - 1, 1, 3, 158);
    return im;
}

}  // namespace

std::vector<ResourcePicture> ProgramBitmaps()
{
    std::vector<ResourcePicture> out;
    out.push_back(ResourcePicture{2002, TitleArt()});
    out.push_back(ResourcePicture{2004, SmallPaletteChart()});
    out.push_back(ResourcePicture{13000, YardStrip(false)});
    out.push_back(ResourcePicture{13001, YardStrip(true)});
    out.push_back(ResourcePicture{13002, Caption("VOSKLUND!", false)});
    out.push_back(ResourcePicture{13003, Caption("VOSKLUND!", true)});
    const std::pair<int, const char*> screens[] = {
        {13004, "EXHIBITION GAME"},  {13005, "SEASON"},         {13006, "GAME OPTIONS"}, {13007, "PRACTICE"},
        {13008, "PREFERENCES"},      {13009, "SEASON OPTIONS"}, {13010, "WEEK'S GAMES"}, {13011, "STANDINGS"},
        {13012, "TEAM EDITOR"},      {13014, "SEASON TEAMS"},   {13016, "SCHEDULES"},    {13020, "COIN TOSS"},
        {13021, "CHOOSE YOUR GOAL"},
    };
    for (const auto& [id, title] : screens) out.push_back(ResourcePicture{id, Caption(title, false)});
    out.push_back(ResourcePicture{20000, Caption("", false)});
    out.push_back(ResourcePicture{20001, Caption("", true)});
    const std::pair<int, Pictogram> buttons[] = {{20002, Pictogram::Helmet},
                                                 {20012, Pictogram::Minimise},
                                                 {20014, Pictogram::Maximise},
                                                 {20036, Pictogram::Close},
                                                 {20038, Pictogram::Blank}};
    for (const auto& [id, what] : buttons) {
        out.push_back(ResourcePicture{id, SkinButton(what, false)});
        out.push_back(ResourcePicture{id + 1, SkinButton(what, true)});
    }
    out.push_back(ResourcePicture{20034, GenericStrip(false)});
    out.push_back(ResourcePicture{20035, GenericStrip(true)});
    out.push_back(ResourcePicture{21000, DialogTile()});
    return out;
}

std::vector<genlib::Image> ProgramIcon()
{
    return {IconPicture(32), IconPicture(16)};
}

bool WriteResourcePictures(const std::string& dir, const std::vector<ResourcePicture>& pictures)
{
    bool ok = true;
    for (const ResourcePicture& p : pictures)
        ok = genlib::WriteWholeFile(dir + "/" + std::to_string(p.id) + ".bmp",
                                    genlib::BmpFile(p.image, genlib::MasterPalette())) &&
             ok;
    return ok;
}

bool WriteProgramResources(const std::string& dir)
{
    bool ok = WriteResourcePictures(dir, ProgramBitmaps());
    ok = WriteResourcePictures(dir, CoinTossBitmaps()) && ok;
    ok = WriteResourcePictures(dir, SeasonBitmaps()) && ok;
    ok = WriteResourcePictures(dir, UniformPreviewBitmaps()) && ok;
    return genlib::WriteWholeFile(dir + "/56.ico", genlib::IcoFile(ProgramIcon(), genlib::MasterPalette())) &&
           ok;
}

}  // namespace artgen
