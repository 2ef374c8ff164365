// Generated pictures. For now the data directory's: the field backgrounds,
// the palette chart and the stadium-vision clip.
#pragma once

#include <string>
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
// <id>.bmp into dir.
std::vector<ResourcePicture> ControlPictures();
bool WriteControlPictures(const std::string& dir);

}  // namespace artgen
