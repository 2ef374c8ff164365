// watch: named plays of the generated playbooks and teams played through the
// game's own display path (engine, feed, camera manager, drawing display) and
// written as pictures, every Nth frame, with a per-frame trace of the camera,
// the ball and the 22 players. The pictures are for people to look at.
//
//   watch [--data DIR] [--out DIR] [--offence N] [--defence N] [--seed S]
//         [--every N] [--view bestview|sideline|behind|all] [--visitor]
//         [--against PLAY] [--list] PLAY...
//
// PLAY is a play's full name in the offence's playbook ("Pro Set Sweep Right",
// "Punt", "Kickoff Deep"); kicks meet the defence's return, other plays the
// defence's "4-3 Cover 2" unless --against names another. --visitor gives the
// ball to the visitor, so the picture runs the other way.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "brennic/testkit.h"
#include "cammgr.h"
#include "dispfeed.h"
#include "display/display.h"
#include "fakeroom.h"
#include "plat/headless_screen.h"
#include "plat/platform.h"
#include "plat/windows.h"
#include "referee.h"
#include "seasonenv.h"
#include "teams.h"

#ifndef WATCH_DATA_DIR
// Without a built-in default the data directory is the current one; --data overrides it.
#define WATCH_DATA_DIR "."
#endif

namespace {
// The single view window, shared with the fake control room so that the feed paints into it; the
// Watcher's destructor clears both references.
HWND gView = nullptr;
}

namespace {

using namespace brennic::testkit;

constexpr int kWidth = 640, kHeight = 480;

// The picture's direction sign of the play being watched; the two watching
// cameras place themselves in the picture's frame with it.
int gDirection = 1;

// A high camera on the press-box side, level with the play.
void HighSidelinePosition(GameEngineState*, CameraParams*, double* x, double* y, double* z)
{
    // Only the target's y is used: the camera stays 2200 across and 1300 up, following the play
    // down the field, with the sign taken from gDirection.
    double tx = 0, ty = 0, tz = 0;
    GetCameraTarget(&tx, &ty, &tz);
    *x = 2200;
    *y = ty * gDirection;
    *z = 1300;
}

// Behind the offence, looking up the field over the quarterback.
void BehindOffencePosition(GameEngineState*, CameraParams*, double* x, double* y, double* z)
{
    // Mirrored through gDirection: with direction -1 the camera sits at x = tx and y = 900 - ty,
    // still 900 units behind the target in the play's frame.
    double tx = 0, ty = 0, tz = 0;
    GetCameraTarget(&tx, &ty, &tz);
    *x = -tx * gDirection;
    *y = (ty - 900) * gDirection;
    *z = 420;
}

struct View {
    const char* name;    // on the command line and in file names
    const char* camera;  // in the camera manager
};
// The first column is matched against --view and goes into directory names; the last two cameras
// are registered by AddWatchCameras.
constexpr View kViews[] = {
    {"bestview", "BESTVIEW"}, {"sideline", "WATCH SIDELINE"}, {"behind", "WATCH BEHIND"}};

void AddWatchCameras()
{
    // The position behaviours are registered before the cameras that name them; both cameras use
    // the BestView target and a constant zoom, and differ in position and zoom.
    AddCameraBehaviour(CAMKIND_POSITION, "Watch Sideline Position", HighSidelinePosition);
    AddCameraBehaviour(CAMKIND_POSITION, "Watch Behind Position", BehindOffencePosition);
    CameraParams p;
    InitCameraParams(&p);
    p.dZoom = 0.55;
    AddGameCamera("WATCH SIDELINE", "Watch Sideline Position", "BestView Target", "Constant Zoom", &p);
    p.dZoom = 0.7;
    AddGameCamera("WATCH BEHIND", "Watch Behind Position", "BestView Target", "Constant Zoom", &p);
}

// The window only receives drawing, so every message gets the default handling.
LRESULT CALLBACK ViewProc(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
    return DefWindowProc(w, m, wp, lp);
}

struct Options {
    std::string dataDir = WATCH_DATA_DIR, outDir = "watch";
    int offence = 0, defence = 1, every = 5;
    uint64_t seed = 1;
    bool visitor = false, list = false;
    std::string view = "all", against;
    std::vector<std::string> plays;
};

// Gives -1 when the playbook or list is missing, otherwise GetPlayId's answer; the caller treats
// any negative result as no such play.
int FindPlay(const realism::Team& t, int list, const std::string& name)
{
    if (!t.pbk || !t.pbk->plList[list]) return -1;
    return GetPlayId(t.pbk, list, name.c_str());
}

void ListPlays(const realism::Team& t)
{
    // Prints one tab-separated line of list and name for each play, offence first, naming what
    // PLAY and --against can take.
    for (int list = 0; list < 2; ++list)
        for (int i = 0; t.pbk && t.pbk->plList[list] && i < t.pbk->nPlays[list]; ++i)
            std::printf("%s\t%s\n", list ? "defence" : "offence", t.pbk->plList[list][i].playDef.szPlayName);
}

// The play's context, spot and the defence it meets when none is named.
struct Situation {
    // By default a play is a scrimmage play spotted at -1080 that meets the 4-3 Cover 2.
    int context = BRENNIC_CONTEXT_SCRIMMAGE;
    int spotY = -1080;
    const char* defence = "4-3 Cover 2";
};

Situation SituationOf(const std::string& play)
{
    // A name containing Kick, other than a kick return or Field Goal, is a free kick from -540 met
    // by the kick return, or by the hands team for an onside kick; so Kickoff Deep is a free kick,
    // while Punt, Field Goal and PAT reach the checks below.
    if (play.find("Kick") != std::string::npos && play.find("Kick Return") == std::string::npos &&
        play != "Field Goal")
        return {BRENNIC_CONTEXT_FREE_KICK, -540,
                play.find("Onside") != std::string::npos ? "Hands Team" : "Kick Return"};
    if (play.find("Punt") != std::string::npos) return {BRENNIC_CONTEXT_SCRIMMAGE, -1080, "Punt Return"};
    if (play.find("Field Goal") != std::string::npos) return {BRENNIC_CONTEXT_SCRIMMAGE, 900, "FG Block"};
    // PAT matches only the exact name and is a try from 1728.
    if (play == "PAT") return {BRENNIC_CONTEXT_TRY, 1728, "FG Block"};
    return {};
}

// Spaces and slashes become underscores so that a play name makes one path component: Pro Set
// Sweep Right gives Pro_Set_Sweep_Right.
std::string Slug(const std::string& s)
{
    std::string out;
    for (char c : s) out += (c == ' ' || c == '/') ? '_' : c;
    return out;
}

class Watcher {
   public:
    // The window is created and handed to the room before the camera manager and display are set
    // up. Both are checked only after both exist, so whatever was made before a failure is still
    // left for the destructor to release.
    bool Init()
    {
        WNDCLASS wc{};
        wc.style = CS_OWNDC;
        wc.lpfnWndProc = ViewProc;
        wc.lpszClassName = "WatchView";
        RegisterClass(&wc);
        gView = CreateWindow("WatchView", "", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr, nullptr,
                             nullptr, nullptr);
        TheFakeControlRoom().gameView = gView;  // the feed paints into the room's game view
        InitCameraManager(0, 0);
        AddWatchCameras();
        display_ = InitDisp(kWidth, kHeight, DISPBG_FIELD, DISPMODE_DRAWING);
        if (!gView || !display_) return false;
        InitDispObjects(display_, DISPLAY_OBJECT_COUNT, DREQ_DISP_SHOW | DREQ_DISP_SHADOW_ON);
        DispDebugSetPalette(display_);
        AttachCameraToDisp(display_, nullptr, kWidth, kHeight);
        state_ = NewDisplayState();
        return state_ != nullptr;
    }
    ~Watcher()
    {
        if (state_) FreeDisplayState(state_);
        if (display_) DestroyDisp(display_);
        if (gView) DestroyWindow(gView);
        // Both the global and the room's copy are cleared, so neither refers to the destroyed
        // window.
        gView = TheFakeControlRoom().gameView = nullptr;
    }

    // Plays the set-up once from one view; false when a file cannot be written.
    bool Watch(PlaySetup setup, uint64_t seed, bool visitorBall, const View& view, int every,
               const std::string& dir)
    {
        // Each view of each play gets its own directory, holding trace.csv and the numbered
        // pictures.
        std::filesystem::create_directories(dir);
        FILE* trace = std::fopen((dir + "/trace.csv").c_str(), "w");
        if (!trace) return false;
        std::fprintf(trace,
                     "frame,phase,snap,ball_state,ball_x,ball_y,ball_z,cam_x,cam_y,cam_z,target_x,target_y,"
                     "target_z,zoom");
        // The header has 5 columns for each of the 22 players: team 0's 11, then team 1's 11, the
        // order the rows are written in onFrame.
        for (int p = 0; p < 22; ++p)
            std::fprintf(trace, ",p%d_x,p%d_y,p%d_facing,p%d_anim,p%d_state", p, p, p, p, p);
        std::fprintf(trace, "\n");

        _REFEREE r{};
        r.nQuarter = 1;
        // 0 gives the ball to the visitor, 1 to the home team.
        r.nPossession = visitorBall ? 0 : 1;
        // Mapping the referee into the display state sets the picture's direction, which is copied
        // straight into gDirection for the watch cameras.
        SetDisplayMapping(&r, state_);
        gDirection = state_->nDirection < 0 ? -1 : 1;
        SelectGameCamera(view.camera);
        // Smoothing is reset so the camera does not start from where the previous view or play
        // left it.
        ResetCameraSmoothing(0, 0);
        FakeShell shell(seed);
        bool numbered = false, ok = true;
        // Runs for each engine frame: numbers the jerseys once possible, updates the view, writes
        // one trace row, and saves a picture on frames divisible by every, e.g. f0005.png and
        // f0010.png when every is 5.
        shell.onFrame = [&](GameEngineState* s, int frame) {
            // Retried on each frame until NumberJerseysFromEngine succeeds, then never called
            // again.
            if (!numbered) numbered = NumberJerseysFromEngine(display_, state_, s);
            UpdateGameView(s, display_, state_, 0);
            const CAMERA* c = display_->pCamera;
            const EngineBall* b = s->pBall;
            std::fprintf(trace, "%d,%d,%d,%d,%d,%d,%d,%.0f,%.0f,%.0f,%.0f,%.0f,%.0f,%.3f", frame,
                         s->nEnginePhase, s->bSnap, b->nBallState, b->nX, b->nY, b->nZ, c->Xcamera,
                         c->Ycamera, c->Zcamera, c->Xtarget, c->Ytarget, c->Ztarget, c->Magnification);
            for (int t = 0; t < 2; ++t)
                for (int i = 0; i < 11; ++i) {
                    const EnginePlayer* p = s->pTeam[t][i];
                    std::fprintf(trace, ",%d,%d,%d,%d,%d", p->nX, p->nY, p->nFacing, p->nAnimation,
                                 p->nState);
                }
            std::fprintf(trace, "\n");
            if (frame % every == 0) {
                char name[32];
                std::snprintf(name, sizeof name, "/f%04d.png", frame);
                // One failed picture leaves ok false for good, but the play still runs to its end.
                ok &= Headless::Screenshot(dir + name);
            }
        };
        shell.RunPlay(setup);
        // The callback holds references to this call's locals, so it is dropped before the trace
        // file is closed.
        shell.onFrame = nullptr;
        std::fclose(trace);
        return ok;
    }

   private:
    DISPLAY* display_ = nullptr;
    DisplayState* state_ = nullptr;
};

// Accepts only a whole decimal number within [low, high] with nothing after it: 12 passes, while
// 12x or text with no digits fails.
bool ParseInt(const char* text, long low, long high, long& out)
{
    char* end = nullptr;
    out = std::strtol(text, &end, 10);
    return end && end != text && !*end && out >= low && out <= high;
}

int Usage()
{
    std::fprintf(stderr,
                 "usage: watch [--data DIR] [--out DIR] [--offence N] [--defence N] [--seed S] [--every N]\n"
                 "             [--view bestview|sideline|behind|all] [--visitor] [--against PLAY] [--list]"
                 " PLAY...\n");
    // Bad usage exits with 2; data and output failures exit with 1.
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        long n = 0;
        // An unknown option, an option at the end without its value, or a number that does not
        // parse within its range all end in Usage.
        const bool more = i + 1 < argc;
        if (a == "--data" && more)
            o.dataDir = argv[++i];
        else if (a == "--out" && more)
            o.outDir = argv[++i];
        else if (a == "--offence" && more && ParseInt(argv[++i], 0, 999, n))
            o.offence = int(n);
        else if (a == "--defence" && more && ParseInt(argv[++i], 0, 999, n))
            o.defence = int(n);
        else if (a == "--seed" && more && ParseInt(argv[++i], 0, 2000000000, n))
            o.seed = uint64_t(n);
        else if (a == "--every" && more && ParseInt(argv[++i], 1, 1000, n))
            o.every = int(n);
        else if (a == "--view" && more)
            o.view = argv[++i];
        else if (a == "--against" && more)
            o.against = argv[++i];
        else if (a == "--visitor")
            o.visitor = true;
        else if (a == "--list")
            o.list = true;
        else if (!a.empty() && a[0] != '-')
            o.plays.push_back(a);
        else
            return Usage();
    }
    if (o.plays.empty() && !o.list) return Usage();
    // Set before PlatInit so the platform starts headless, replacing any PLATFORM_BACKEND already
    // in the environment.
    setenv("PLATFORM_BACKEND", "headless", 1);
    PlatInit();
    SetSeasonDataDir(o.dataDir.c_str());
    // This is why the output directory is made absolute below.
    SetCurrentDirectory(o.dataDir.c_str());
    realism::Team offence, defence;
    std::string error;
    // Both teams are loaded even for --list, which prints only the offence's plays, so a defence
    // that cannot be loaded stops the listing too.
    if (!offence.Load(o.dataDir, o.offence, error) || !defence.Load(o.dataDir, o.defence, error)) {
        std::fprintf(stderr, "watch: %s\n", error.c_str());
        return 1;
    }
    if (o.list) {
        ListPlays(offence);
        if (o.plays.empty()) return 0;
    }
    std::string outDir = o.outDir;
    // PWD is the directory the shell launched from and is left alone by SetCurrentDirectory;
    // without it the prefix is empty, so watch becomes /watch.
    if (!std::filesystem::path(outDir).is_absolute()) {
        char cwd[1024] = {};
        // The data directory became the current one: keep the caller's.
        outDir = std::string(std::getenv("PWD") ? std::getenv("PWD") : cwd) + "/" + outDir;
    }
    Watcher w;
    if (!w.Init()) {
        std::fprintf(stderr, "watch: no drawing display (is the data directory built?)\n");
        return 1;
    }
    int rc = 0;
    for (const std::string& name : o.plays) {
        // Each play takes its context, spot and default defence from its name; --against replaces
        // only the defence.
        const Situation sit = SituationOf(name);
        const std::string against = o.against.empty() ? sit.defence : o.against;
        const int op = FindPlay(offence, 0, name), dp = FindPlay(defence, 1, against);
        if (op < 0 || dp < 0) {
            std::fprintf(stderr, "watch: no play \"%s\" in %s's offence or \"%s\" in %s's defence\n",
                         name.c_str(), offence.name.c_str(), against.c_str(), defence.name.c_str());
            rc = 1;
            continue;
        }
        // The lineups are built from the bodies just fetched, so an empty body from PlayBody goes
        // into LineupOf as it is.
        PlaySetup setup;
        setup.context = sit.context;
        setup.spotY = sit.spotY;
        setup.play[0] = offence.PlayBody(0, op);
        setup.play[1] = defence.PlayBody(1, dp);
        setup.lineup[0] = offence.LineupOf(setup.play[0]);
        setup.lineup[1] = defence.LineupOf(setup.play[1]);
        for (const View& v : kViews) {
            if (o.view != "all" && o.view != v.name) continue;
            // For example, Punt with --visitor and the sideline view writes into
            // OUT/Punt_visitor_sideline.
            const std::string dir = outDir + "/" + Slug(name) + (o.visitor ? "_visitor" : "") + "_" + v.name;
            // A failed view is reported and makes the status 1, but the remaining views and plays
            // still run, and the directory is printed either way.
            if (!w.Watch(setup, o.seed, o.visitor, v, o.every, dir)) {
                std::fprintf(stderr, "watch: cannot write into %s\n", dir.c_str());
                rc = 1;
            }
            std::printf("%s\n", dir.c_str());
        }
    }
    return rc;
}
