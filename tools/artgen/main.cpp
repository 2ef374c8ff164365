// artgen --data <directory>: writes the data directory's pictures and clip.
// artgen --yantic32 <directory>: writes the controls' bitmaps.
#include <cstdio>
#include <cstring>
#include <string>

#include "artgen.h"
#include "glyphs.h"

int main(int argc, char** argv)
{
    bool controls = argc == 3 && std::strcmp(argv[1], "--yantic32") == 0;
    if (argc != 3 || (!controls && std::strcmp(argv[1], "--data") != 0)) {
        std::fprintf(stderr, "usage: artgen --data <directory> | --yantic32 <directory>\n");
        return 2;
    }
    std::string fault;
    if (!genlib::GlyphDesignsValid(&fault)) {
        std::fprintf(stderr, "artgen: %s\n", fault.c_str());
        return 1;
    }
    if (controls) return artgen::WriteControlPictures(argv[2]) ? 0 : 1;
    return artgen::WriteDataPictures(argv[2]) ? 0 : 1;
}
