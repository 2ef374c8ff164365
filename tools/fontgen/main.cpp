// fontgen <directory>: writes fdlg.fon and scorebrd.ttf.
#include <cstdio>
#include <string>

#include "bytes.h"
#include "fontgen.h"
#include "glyphs.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fontgen <directory>\n");
        return 2;
    }
    std::string fault;
    // Invalid designs stop the run with status 1 before any file is written, and the fault text it
    // fills is printed.
    if (!genlib::GlyphDesignsValid(&fault)) {
        std::fprintf(stderr, "fontgen: %s\n", fault.c_str());
        return 1;
    }
    std::string dir = argv[1];
    bool ok = genlib::WriteWholeFile(dir + "/fdlg.fon", fontgen::MakeDialogFontFile());
    // The write comes before && ok so that scorebrd.ttf is still written when fdlg.fon failed, and
    // either failure still yields status 1.
    ok = genlib::WriteWholeFile(dir + "/scorebrd.ttf", fontgen::MakeScoreboardFont()) && ok;
    return ok ? 0 : 1;
}
