// redavira.ini and the two options files.
#include <string>

#include "datagen.h"
#include "gameopts.h"
#include "seasonenv.h"

namespace {

// Every key at its default, except the frame limit of a play, raised so that
// plays end by the engine and not by the limit.
const char kSettings[] =
    "[Windows]\n"
    "Main=0 0 640 480\n"
    "Score=12 8 96 80\n"
    "[Options]\n"
    "music=10\n"
    "waves=10\n"
    "intro=1\n"
    "theme=1\n"
    "trans_effects=1\n"
    "trans_sounds=1\n"
    "[Paths]\n"
    "CD=D\n"
    "install=1\n"
    "[Demo]\n"
    "DemoMode=0\n"
    "pregameCam=2\n"
    "huddleCam=4\n"
    "preplayCam=0\n"
    "postplayCam=3\n"
    "numplays=4\n"
    "[Profile]\n"
    "frames=30\n"
    "display=30\n"
    "detail=3\n"
    "[DEBUG]\n"
    "output=0\n"
    "force=0\n"
    "manual=0\n"
    "sound=1\n"
    "maxframes=900\n"
    "nocoin=0\n"
    "[ControlRoom]\n"
    "SeasonActionWnd1=RADAR\n"
    "SeasonActionWnd2=VCR\n"
    "SeasonActionWnd3=QUICK_CAMERA\n"
    "ExhibitionActionWnd1=RADAR\n"
    "ExhibitionActionWnd2=VCR\n"
    "ExhibitionActionWnd3=QUICK_CAMERA\n"
    "PracticeActionWnd1=RADAR\n"
    "PracticeActionWnd2=VCR\n"
    "PracticeActionWnd3=QUICK_CAMERA\n"
    "HighlightActionWnd1=RADAR\n"
    "HighlightActionWnd2=VCR\n"
    "HighlightActionWnd3=QUICK_CAMERA\n"
    "AVI_FILE=redavira.avi\n";

bool WriteSettings(const std::string&)
{
    return datagen::WriteDataFile("redavira.ini", kSettings);
}

// Both files hold exactly the defaults the game fills in when they are missing.
bool WriteOptions(const std::string&)
{
    SetSeasonDataDir(".");
    bool ok = true;
    for (int kind : {GAMEOPTS_GAME, GAMEOPTS_SEASON}) {
        GameOpts* opts = GetGameOpts(kind);
        if (!opts) return false;
        DefaultGameOpts(opts, kind);
        ok = WriteGameOpts() == 1 && ok;
    }
    FreeGameOpts();
    return ok;
}

}  // namespace

DATAGEN_STEP(settings, WriteSettings);
DATAGEN_STEP(options, WriteOptions);
