// The control room's pictures: the two coach strips, the scoreboard of the
// score bar, the panels' board, the field miniature and the radar's pieces.
#include "controlroomart.h"

#include <utility>

#include "glyphs.h"

namespace artgen {

namespace {

constexpr uint8_t kStripBlue = 168;
constexpr uint8_t kGoldLight = 181;
constexpr uint8_t kGold = 178;
constexpr uint8_t kGoldDark = 175;
constexpr uint8_t kOutline = 160;
constexpr uint8_t kBoardBody = 186;
constexpr uint8_t kRecess = 11;

// A coach's whistle on its lanyard.
void Whistle(genlib::Image& image, int x, int y)
{
    image.Line(x + 2, y, x + 9, y, kGoldLight);
    image.Line(x + 2, y, x + 2, y + 5, kGoldLight);
    image.FillEllipse(x + 7.5, y + 11.0, 5.0, 4.0, kGold);
    image.FillRect(x + 10, y + 8, 8, 4, kGold);
    image.Line(x + 10, y + 8, x + 17, y + 8, kGoldLight);
    image.FillEllipse(x + 7.5, y + 11.0, 1.6, 1.6, kOutline);
}

genlib::Image CoachStrip(int width, std::string_view label)
{
    genlib::Image strip(width, 20, kStripBlue);
    strip.Line(0, 0, width - 1, 0, kGoldDark);
    strip.Line(0, 19, width - 1, 19, kGoldDark);
    Whistle(strip, 6, 2);
    genlib::TextStyle style;
    style.scaleX = 2;
    style.scaleY = 2;
    style.colour = kGold;
    style.shadow = kOutline;
    genlib::DrawText(strip, label, 32, 3, style);
    return strip;
}

}  // namespace

genlib::Image HomeCoachStrip()
{
    return CoachStrip(250, "HOME COACH");
}

genlib::Image VisitorCoachStrip()
{
    return CoachStrip(228, "VISITOR COACH");
}

genlib::Image Scoreboard()
{
    genlib::Image board(620, 32, kBoardBody);
    board.Line(0, 0, 619, 0, kGoldDark);
    board.Line(0, 31, 619, 31, kGoldDark);
    // Every text place sits in a recess from row 4 to row 29; the rows above
    // and below carry its shading, so the patches the bar copies back stay plain.
    struct Span {
        int left, right;
    };
    constexpr Span kFields[] = {{18, 190},  {190, 222}, {226, 258}, {274, 445},
                                {445, 477}, {480, 526}, {526, 600}, {586, 618}};
    for (const Span& f : kFields) {
        board.FillRect(f.left, 4, f.right - f.left, 26, kRecess);
        board.Line(f.left, 3, f.right - 1, 3, kOutline);
        board.Line(f.left, 30, f.right - 1, 30, kGoldDark);
    }
    return board;
}

genlib::Image PanelBoard()
{
    // A dark board with a faint dot grid, so the panels' yellow text reads on it.
    genlib::Image board(160, 149, 232);
    for (int y = 1; y < 149; y += 4)
        for (int x = 1; x < 160; x += 4) board.Set(x, y, 233);
    return board;
}

genlib::Image FieldMiniature()
{
    // The stadium from above in the upper 96 rows; the band below holds the
    // controls drawn over it.
    genlib::Image picture(160, 149, 167);
    picture.FillRect(0, 0, 160, 96, 232);
    picture.FillEllipse(79.5, 47.5, 78.0, 46.0, 63);
    constexpr int kLeft = 30, kTop = 22, kWidth = 100, kHeight = 52;
    for (int stripe = 0; stripe < 10; ++stripe)
        picture.FillRect(kLeft + stripe * 10, kTop, 10, kHeight, stripe % 2 ? 35 : 32);
    picture.FrameRect(kLeft, kTop, kWidth, kHeight, 37);
    for (int x = kLeft + 10; x < kLeft + kWidth; x += 10) picture.Line(x, kTop, x, kTop + kHeight - 1, 37);
    picture.Line(0, 96, 159, 96, 160);
    return picture;
}

genlib::Image RadarBall()
{
    // Long axis vertical; 0 around it shows the turf.
    genlib::Image ball(7, 11, 0);
    ball.FillEllipse(3.5, 5.5, 3.5, 5.5, 157);
    ball.FillEllipse(3.5, 5.5, 2.5, 4.5, 156);
    ball.Line(3, 3, 3, 7, 158);
    for (int y = 4; y <= 6; y += 2) ball.Line(2, y, 4, y, 158);
    return ball;
}

genlib::Image RadarTurfStrip()
{
    // Five yards at six inches a pixel: the yard line on row 1, then one
    // row of hash marks and sideline ticks a yard.
    constexpr uint8_t kGround = 36, kTurf = 32, kLine = 37;
    genlib::Image strip(344, 30, kGround);
    strip.FillRect(12, 0, 320, 30, kTurf);
    strip.Line(12, 1, 331, 1, kLine);
    for (int y = 7; y < 30; y += 6)
        for (int x : {12, 128, 212, 328}) strip.Line(x, y, x + 3, y, kLine);
    return strip;
}

genlib::Image RadarO(uint8_t ring, uint8_t inner)
{
    genlib::Image symbol(8, 8, 0);
    symbol.FillEllipse(3.5, 3.5, 4.0, 4.0, ring);
    symbol.FillEllipse(3.5, 3.5, 2.9, 2.9, inner);
    symbol.FillEllipse(3.5, 3.5, 1.6, 1.6, 0);
    return symbol;
}

genlib::Image RadarX(uint8_t cross, uint8_t edge)
{
    genlib::Image symbol(8, 8, 0);
    // A thick diagonal cross with its edge drawn first, one pixel wider.
    for (int i = 0; i < 8; ++i) {
        for (int d = -1; d <= 1; ++d) {
            symbol.Set(i + d, i, edge);
            symbol.Set(7 - i + d, i, edge);
        }
    }
    for (int i = 0; i < 8; ++i) {
        symbol.Set(i, i, cross);
        symbol.Set(7 - i, i, cross);
    }
    return symbol;
}

genlib::Image RadarEndZone(uint8_t fill)
{
    constexpr uint8_t kBorder = 37;
    genlib::Image zone(344, 60, fill);
    zone.FrameRect(0, 0, 344, 60, kBorder, 2);
    genlib::TextStyle style;
    style.scaleX = 2;
    style.scaleY = 2;
    style.colour = kBorder;
    const std::string_view text = "END ZONE";
    genlib::DrawText(zone, text, (344 - genlib::TextWidth(text, style)) / 2,
                     (60 - genlib::TextHeight(style)) / 2, style);
    return zone;
}

bool WriteControlRoomPictures(const std::string& dir)
{
    const genlib::Palette& master = genlib::MasterPalette();
    const std::pair<const char*, genlib::Image> pictures[] = {
        {"9906", HomeCoachStrip()}, {"9907", VisitorCoachStrip()}, {"9908", Scoreboard()},
        {"9904", FieldMiniature()}, {"BMP_BLANK", PanelBoard()},   {"9021", RadarBall()},
        {"9022", RadarTurfStrip()}, {"9023", RadarO(73, 75)},      {"9024", RadarO(75, 166)},
        {"9025", RadarX(198, 203)}, {"9026", RadarX(204, 207)},    {"9027", RadarEndZone(40)},
        {"9028", RadarEndZone(53)},
    };
    bool ok = true;
    for (const auto& [name, image] : pictures)
        ok = genlib::WriteWholeFile(dir + "/" + name + ".bmp", genlib::BmpFile(image, master)) && ok;
    return ok;
}

}  // namespace artgen
