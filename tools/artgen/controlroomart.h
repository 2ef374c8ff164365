// The control room's pictures: coach strips 9906 (250 x 20) and 9907
// (228 x 20), the scoreboard 9908 (620 x 32) and the panels' board
// "BMP_BLANK" and the ball placer's field miniature 9904 (both 160 x 149),
// and the radar's ball 9021, turf strip 9022, symbols 9023-9026 and end
// zones 9027 (gold) and 9028 (purple).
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
genlib::Image RadarBall();
genlib::Image RadarTurfStrip();
// 8 x 8 symbols: an O ring with its inner ring, an X with its edge.
genlib::Image RadarO(uint8_t ring, uint8_t inner);
genlib::Image RadarX(uint8_t cross, uint8_t edge);
genlib::Image RadarEndZone(uint8_t fill);
// Writes every picture above into dir, named by its resource.
bool WriteControlRoomPictures(const std::string& dir);

}  // namespace artgen
