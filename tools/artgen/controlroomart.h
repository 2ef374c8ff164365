// The control room's pictures: coach strips 9906 (250 x 20) and 9907
// (228 x 20), and the scoreboard 9908 (620 x 32).
#pragma once

#include <string>

#include "image.h"
#include "writers.h"

namespace artgen {

genlib::Image HomeCoachStrip();
genlib::Image VisitorCoachStrip();
genlib::Image Scoreboard();
// Writes 9906.bmp, 9907.bmp and 9908.bmp into dir.
bool WriteControlRoomPictures(const std::string& dir);

}  // namespace artgen
