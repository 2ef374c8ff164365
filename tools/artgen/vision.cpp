// The stadium-vision clip: an LED board with a scrolling marquee and a
// ball bouncing along its foot.
#include <algorithm>
#include <string>

#include "artgen.h"
#include "detmath.h"
#include "glyphs.h"

namespace artgen {

namespace {

constexpr int kWidth = 152, kHeight = 112, kFrames = 48;
constexpr int kPitch = 3;  // pixels from one LED to the next
constexpr int kColumns = kWidth / kPitch, kRows = kHeight / kPitch;
constexpr int kTextRow = 5;  // LED row of the marquee's top
constexpr uint8_t kBoard = 232, kDarkLed = 233;
constexpr uint8_t kGoldTop = 182;  // the marquee's rows shade down from here to 175
constexpr const char* kMarquee = "VOSKLUND!";

void DrawBall(genlib::Image& im, int cx, int cy, int spin)
{
    im.FillEllipse(cx + 0.5, cy + 0.5, 7.0, 4.5, 157);  // outline
    im.FillEllipse(cx + 0.5, cy + 0.5, 6.0, 3.5, 155);
    im.FillEllipse(cx - 1.0, cy - 0.5, 3.0, 1.5, 156);
    // The laces roll with the ball.
    int lx = cx - 3 + spin % 7;
    im.FillRect(std::clamp(lx, cx - 3, cx + 2), cy - 1, 3, 1, 158);
    for (int k = 0; k < 3; ++k) im.Set(std::clamp(lx, cx - 3, cx + 2) + k, cy - 2 + (k % 2) * 2, 158);
}

}  // namespace

genlib::AviClip StadiumVision()
{
    genlib::AviClip clip;
    clip.width = kWidth;
    clip.height = kHeight;
    clip.microsecondsPerFrame = 83333;
    clip.rate = 12;
    clip.scale = 1;
    const int textColumns = int(std::string(kMarquee).size()) * 6 - 1;
    for (int f = 0; f < kFrames; ++f) {
        genlib::Image im(kWidth, kHeight, kBoard);
        // From just off the right edge to just off the left over the clip.
        int start = kColumns - (f * (kColumns + textColumns)) / (kFrames - 1);
        for (int row = 0; row < kRows; ++row)
            for (int col = 0; col < kColumns; ++col) {
                uint8_t c = kDarkLed;
                int tc = col - start, tr = row - kTextRow;
                if (tc >= 0 && tc < textColumns && tr >= 0 && tr < 8 && tc % 6 < 5) {
                    const genlib::Glyph5x8& g = genlib::GlyphOf(static_cast<unsigned char>(kMarquee[tc / 6]));
                    if (g.Dot(tc % 6, tr)) c = uint8_t(kGoldTop - tr);
                }
                im.FillRect(col * kPitch, row * kPitch, 2, 2, c);
            }
        // The ball crosses left to right in four bounces.
        int x = 10 + (f * (kWidth - 20)) / (kFrames - 1);
        double hop = genlib::SinTurn(uint32_t(f) * (0x80000000u / 12));
        int y = kHeight - 10 - int(40.0 * (hop < 0 ? -hop : hop));
        DrawBall(im, x, y, f);
        clip.frames.push_back(std::move(im));
    }
    return clip;
}

bool WriteDataPictures(const std::string& dir)
{
    const genlib::Palette& master = genlib::MasterPalette();
    genlib::Image field = FieldTopView();
    bool ok = genlib::WriteWholeFile(dir + "/field1.bmp", genlib::BmpFile(field, master));
    ok = genlib::WriteWholeFile(dir + "/field.bmp", genlib::BmpFile(field.Halved(), master)) && ok;
    ok = genlib::WriteWholeFile(dir + "/pal.bmp", genlib::BmpFile(PaletteChart(), master)) && ok;
    ok = genlib::WriteWholeFile(dir + "/redavira.avi", genlib::AviFile(StadiumVision(), master)) && ok;
    return ok;
}

}  // namespace artgen
