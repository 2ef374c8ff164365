// artgen --data <directory>: writes the data directory's pictures and clip.
// artgen --yantic32 <directory>: writes the controls' bitmaps.
// artgen --controlroom <directory>: writes the control room's bitmaps.
#include <cstdio>
#include <cstring>
#include <string>

#include "artgen.h"
#include "controlroomart.h"
#include "glyphs.h"

int main(int argc, char** argv)
{
    bool data = argc == 3 && std::strcmp(argv[1], "--data") == 0;
    bool controls = argc == 3 && std::strcmp(argv[1], "--yantic32") == 0;
    bool controlRoom = argc == 3 && std::strcmp(argv[1], "--controlroom") == 0;
    if (!data && !controls && !controlRoom) {
        std::fprintf(
            stderr,
            "usage: artgen --data <directory> | --yantic32 <directory> | --controlroom <directory>\n");
        return 2;
    }
    std::string fault;
    if (!genlib::GlyphDesignsValid(&fault)) {
        std::fprintf(stderr, "artgen: %s\n", fault.c_str());
        return 1;
    }
    if (controls) return artgen::WriteControlPictures(argv[2]) ? 0 : 1;
    if (controlRoom) return artgen::WriteControlRoomPictures(argv[2]) ? 0 : 1;
    return artgen::WriteDataPictures(argv[2]) ? 0 : 1;
}
