// palchart <file.bmp>: the field demo's palette picture, 481 x 295, the
// master palette in 16 x 16 swatches of 30 x 18 from the top-left corner.
#include <cstdio>

#include "bytes.h"
#include "image.h"
#include "palette.h"
#include "writers.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: palchart <file.bmp>\n");
        return 2;
    }
    genlib::Image chart(481, 295);
    for (int i = 0; i < 256; ++i) chart.FillRect(30 * (i % 16), 18 * (i / 16), 30, 18, uint8_t(i));
    if (!genlib::WriteWholeFile(argv[1], genlib::BmpFile(chart, genlib::MasterPalette()))) {
        std::fprintf(stderr, "palchart: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
