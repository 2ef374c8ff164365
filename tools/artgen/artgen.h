// Generated pictures: the data directory's field backgrounds, palette chart
// and stadium-vision clip, and the game program's resource pictures.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "image.h"
#include "writers.h"

namespace artgen {

// Top view of the field at 9 pixels a yard, 1280 x 480 (field1.bmp); the
// same halved is field.bmp.
genlib::Image FieldTopView();
// 16 x 16 swatches of 16 x 16 pixels, entry i at column i % 16, row i / 16.
genlib::Image PaletteChart();
// 48 frames of 152 x 112: a "VOSKLUND!" marquee over a bouncing ball.
genlib::AviClip StadiumVision();

// Writes field.bmp, field1.bmp, pal.bmp and redavira.avi into dir.
bool WriteDataPictures(const std::string& dir);

// A bitmap resource of a module, by id.
struct ResourcePicture {
    int id;
    genlib::Image image;
};
// yantic32's bitmaps in id order; WriteControlPictures writes each as
// <id>.bmp into dir, as WriteResourcePictures does any list.
std::vector<ResourcePicture> ControlPictures();
bool WriteControlPictures(const std::string& dir);
bool WriteResourcePictures(const std::string& dir, const std::vector<ResourcePicture>& pictures);

// The game program's bitmaps by resource id: the title art, the palette
// chart, the captions and strips, the skin's elements and the dialog tile.
std::vector<ResourcePicture> ProgramBitmaps();
// The coin toss's weather pictures 9300-9307 and stadiums 9310, 9311.
std::vector<ResourcePicture> CoinTossBitmaps();
// The set-up and team-editor background 2005 and the matchup bar 9320.
std::vector<ResourcePicture> SeasonBitmaps();
// The customisation dialog's uniform preview: a 15-frame run, 78 x 120 in
// the home uniform (9200-9214) and 80 x 120 in the away uniform
// (9215-9229), by the figure renderer.
inline constexpr int kUniformPreviewFrames = 15;
inline constexpr int kUniformPreviewHome = 9200;
inline constexpr int kUniformPreviewAway = 9215;
std::vector<ResourcePicture> UniformPreviewBitmaps();
// Icon 56 at 32 x 32 and 16 x 16.
std::vector<genlib::Image> ProgramIcon();
// Writes <id>.bmp for each of ProgramBitmaps and 56.ico into dir.
bool WriteProgramResources(const std::string& dir);

}  // namespace artgen
