// The control room's pictures: coach strips 9906 (250 x 20) and 9907
// (228 x 20), the scoreboard 9908 (620 x 32) and the panels' board
// "BMP_BLANK" and the ball placer's field miniature 9904 (both 160 x 149).
#pragma once

#include <string>

#include "image.h"
#include "writers.h"

namespace artgen {

genlib::Image HomeCoachStrip();
genlib::Image VisitorCoachStrip();
genlib::Image Scoreboard();
genlib::Image PanelBoard();
genlib::Image FieldMiniature();
// Writes 9904.bmp, 9906.bmp, 9907.bmp, 9908.bmp and BMP_BLANK.bmp into dir.
bool WriteControlRoomPictures(const std::string& dir);

}  // namespace artgen
