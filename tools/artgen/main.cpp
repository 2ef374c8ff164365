// artgen --data <directory>: writes the data directory's pictures and clip.
// artgen --yantic32 <directory>: writes the controls' bitmaps.
// artgen --redavira <directory>: writes the game program's resource pictures.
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
    bool program = argc == 3 && std::strcmp(argv[1], "--redavira") == 0;
    if (!data && !controls && !program) {
        std::fprintf(stderr, "usage: artgen --data|--yantic32|--redavira <directory>\n");
        return 2;
    }
    std::string fault;
    if (!genlib::GlyphDesignsValid(&fault)) {
        std::fprintf(stderr, "artgen: %s\n", fault.c_str());
        return 1;
    }
    if (controls) return artgen::WriteControlPictures(argv[2]) ? 0 : 1;
    if (program)
        return artgen::WriteProgramResources(argv[2]) && artgen::WriteControlRoomPictures(argv[2]) ? 0 : 1;
    return artgen::WriteDataPictures(argv[2]) ? 0 : 1;
}
