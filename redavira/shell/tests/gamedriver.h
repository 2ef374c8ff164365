// A whole game run headless through the real game flow: set-up, objects,
// task, the frame pump one frame at a time, and the play-by-play the rules
// judged. Computer coaches call through the coach; human coaches are played
// through script lines (clicks in the coin toss's dialogs and in their Call
// Play pane) as a person would. A test helper, not a feature of the program.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "plat/windows.h"
#include "rulescore.h"

namespace gamedriver {

struct PlayLine;

// Called after every judged play with the rules' view of it: its events, the
// slots' jerseys and the decision. The input's events live only for the call.
using PlayHook =
    std::function<void(const PlayLine& line, const RulesInput& play, const RulesDecision& decision)>;

struct Options {
    std::string dataDir;  // a prepared copy of the data directory (PrepareDataDir)
    int homeTeam = 0;     // catalogue indices (teams.inf order)
    int visitorTeam = 1;
    uint64_t seed = 1;
    int frameMode = 1;  // 1: the control room's own game (in the foreground); 2: a week tile
    int homeCoach = 1;  // 1 the computer, 2 a person played from a script
    int visitorCoach = 1;
    int msPerFrame = 30;  // virtual time between frames
    // The pump runs the games at its own pace, as the program's loop calls
    // it, instead of one stepped frame at a time; the data directory's
    // [DEBUG] manual must then be 0. Computer coaches only.
    bool paced = false;
    int64_t maxFrames = 400000;  // a game past this many frames has stalled
    PlayHook onPlay;             // optional
};

// One play as the rules saw it.
struct PlayLine {
    int quarter = 0, minutes = 0, seconds = 0;
    int possession = 0;  // 0 visitor, 1 home: the team of slot 0
    int context = 0, down = 0, toGo = 0, losY = 0;
    int terminal = -1;    // the dead-ball result code, -1 without one
    bool forced = false;  // the engine ended the play before its whistle (RESULT_FORCED)
    int ballTravel = 0;   // inches from the line to where the ball was dead, towards slot 1's goal
    bool punt = false;
    int row = 0;  // the rule that applied
    int pointsVisitor = 0, pointsHome = 0;
    int nextSpotY = 0;
    bool change = false;
};

// One play a human side called.
struct HumanCall {
    int side = 0;  // 0 visitor, 1 home
    int gesture =
        0;  // 0 "&Hint" then "&Call Play"; 1 a view clicked then "&Call Play"; 2 a view double-clicked
    int view = -1;       // the view clicked
    std::string shown;   // the play that view showed
    std::string called;  // the play the side then ran
    // The play's context as the side was asked (PLAYCONTEXT_*), the side's
    // role then (0 offence: the kicker at a kickoff), the pane's caption, and
    // whether the play run suits a kickoff for that role.
    int context = -1;
    int offense = -1;
    std::string caption;
    bool fitsKickoff = false;
};

struct Report {
    bool finished = false;  // the fourth quarter ended
    bool refused = false;   // the game could not be set up
    int64_t frames = 0;
    int score[2] = {};  // [0] visitor, [1] home
    int quarter = 0;
    std::vector<PlayLine> plays;
    std::vector<HumanCall> humanCalls;
    int tossAnswers = 0;  // clicks in the coin toss's dialogs
    int lostClicks = 0;   // calls clicked again because the first clicks changed nothing
    // The opening kickoff as it was set up.
    int openingSpotY = 0, openingDown = 0, openingQuarter = 0, openingMinutes = 0, openingContext = -1;
    int quarterLength = 0;

    std::string PlayByPlay() const;
    // Every point of the team (0 visitor, 1 home) comes from a play whose
    // points are a legal kind, and its plays add up to its final score.
    bool ScoreLegal(int team) const;
    bool ScoresLegal() const { return ScoreLegal(0) && ScoreLegal(1); }
};

// Copies the generated data directory to dir and sets it up for the driver:
// the pump stops after every frame ([DEBUG] manual), plays end by 900 frames,
// and the exhibition quarters last quarterMinutes. False when a file cannot be
// copied or written.
bool PrepareDataDir(const std::string& source, const std::string& dir, int quarterMinutes);

Report PlayGame(const Options& options);

// A person at the mouse for the human sides of the game in a window: while it
// lives, a timer answers the coin toss's dialogs, and Act, called between
// frames, clicks a play in the Call Play pane of each human side that waits
// for its call: the hint and "&Call Play", a view clicked and "&Call
// Play", or a view double-clicked, drawn at random for every play, kickoffs
// and tries included (any play the person calls is run). Everything goes through script lines, so the clicks
// reach the controls as a person's would.
class HumanCoaches {
   public:
    explicit HumanCoaches(uint64_t seed);
    ~HumanCoaches();
    HumanCoaches(const HumanCoaches&) = delete;
    HumanCoaches& operator=(const HumanCoaches&) = delete;
    void Act(HWND gameWindow);
    // Calls made since the last Take, and the toss's clicks.
    std::vector<HumanCall> TakeCalls();
    int TossAnswers() const { return tossAnswers_; }
    int LostClicks() const { return lostClicks_; }
    // The texts the toss's dialogs addressed their people with (their
    // controls 1208 and 1211), in the order answered.
    const std::vector<std::string>& TossTexts() const { return tossTexts_; }
    // Controls of the toss's dialogs that reach past their dialog's client
    // area (cut off on the screen), as "dialog caption: control id".
    const std::vector<std::string>& TossControlsCut() const { return tossCut_; }
    // The screen is written to this PNG just before the goal dialog is answered.
    void ScreenshotGoalDialog(const std::string& path) { goalPicture_ = path; }

   private:
    static void AnswerToss();
    struct Pending {
        bool active = false;
        int waited = 0;
        HumanCall call;
        std::string lines;
    };
    uint64_t state_;
    uintptr_t timer_ = 0;
    int tossAnswers_ = 0;
    int lostClicks_ = 0;
    int calls_[2] = {};
    Pending pending_[2];
    std::vector<HumanCall> done_;
    std::string goalPicture_;
    std::vector<std::string> tossTexts_;
    std::vector<std::string> tossCut_;
    static HumanCoaches* current_;
    int Next(int range);
};

// The games at once, as the tiles of a week: each a task of its options'
// frame mode (2 for a tile), all run by the pump in turn until every one is
// over or past its frames. A week of more games than the task table holds is
// refused whole with a box, as are all when one cannot be set up. Each game
// is seeded with its own seed as it is set up; the data directory and the
// frame time of the first serve all.
std::vector<Report> PlayWeek(const std::vector<Options>& games);

}  // namespace gamedriver
