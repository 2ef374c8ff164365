// artgen --data <directory>: writes the data directory's pictures and clip.
#include <cstdio>
#include <cstring>
#include <string>

#include "artgen.h"
#include "glyphs.h"

int main(int argc, char** argv)
{
    if (argc != 3 || std::strcmp(argv[1], "--data") != 0) {
        std::fprintf(stderr, "usage: artgen --data <directory>\n");
        return 2;
    }
    std::string fault;
    if (!genlib::GlyphDesignsValid(&fault)) {
        std::fprintf(stderr, "artgen: %s\n", fault.c_str());
        return 1;
    }
    return artgen::WriteDataPictures(argv[2]) ? 0 : 1;
}
