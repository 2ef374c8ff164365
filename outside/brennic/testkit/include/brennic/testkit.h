// Test kit: drives the engine in the shell's call order, builds play bodies
// and lineups, and keeps what the shell would collect from each play.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "brennic/brennic.h"

namespace brennic::testkit {

// A play body written record by record, as a playbook holds it.
class PlayBuilder {
public:
    // Starts the next of the 11 records.
    PlayBuilder& Player(int position, int ordinal, int x, int y);
    PlayBuilder& Cmd(int code, int sub = 0, int d1 = 0, int d2 = 0, int d3 = 0, int d4 = 0);
    std::vector<uint8_t> Bytes() const;
    int Records() const { return static_cast<int>(recs_.size()); }

private:
    struct Rec {
        int position, ordinal, x, y;
        std::vector<BrennicCommandTag> cmds;
    };
    std::vector<Rec> recs_;
};

// The starter profile of a position group with an offset to every rating.
LineupEntry ProfileEntry(int position, int jersey, int offset = 0);
// A lineup for a play body: each record gets the profile of its group.
Lineup LineupFor(const std::vector<uint8_t>& body, int jerseyBase = 1, int offset = 0);

// What the shell collects from one event.
struct Collected {
    int type = 0, value = 0;
    int team = -1, index = -1, jersey = 0;
    int px = 0, py = 0, bx = 0, by = 0;
    int frame = 0;
    bool named = false; // the event names a player
};

struct PlaySetup {
    int spotX = 0, spotY = -1080;
    int context = 1;        // -1: leave the context unwritten
    int down = 1, toGo = 360;
    Lineup lineup[2] = {};
    std::vector<uint8_t> play[2];
    bool sendLineups = true;
};

struct PlayResult {
    std::vector<Collected> events;
    int terminalType = -1, terminalValue = -1;
    int spotX = 0, spotY = 0;  // where the terminal's player or the ball stands
    int snapFrame = -1, terminalFrame = -1, overFrame = -1;
    int frames = 0;            // frames of the running play
    bool forced = false;
    bool snapped = false;
};

class FakeShell {
public:
    explicit FakeShell(uint64_t seed, int framesPerSecond = 35);
    ~FakeShell();
    FakeShell(const FakeShell&) = delete;
    FakeShell& operator=(const FakeShell&) = delete;

    GameEngineState* State() { return state_; }
    // The shell's play-frame limit (its "maxframes" setting).
    void SetMaxFrames(int frames) { maxFrames_ = frames; }
    // Called after every GameFrame, before the shell reads the frame.
    std::function<void(GameEngineState*, int frame)> onFrame;

    void Frame();
    void Command(int code, void* data = nullptr, int size = 0);
    PlayResult RunPlay(PlaySetup& setup);
    int FrameCount() const { return frame_; }

private:
    GameEngineState* state_;
    int maxFrames_ = 900;
    int frame_ = 0;
};

// Ready-made plays (play units, relative to the spot), the standard shapes
// of the game's playbooks.
namespace plays {
std::vector<uint8_t> IFormDive(int side = 1);
std::vector<uint8_t> IFormToss(int side = 1);
std::vector<uint8_t> IFormSlant(int side = -1);
std::vector<uint8_t> ShotgunVerticals();
std::vector<uint8_t> Punt();
std::vector<uint8_t> FieldGoal(bool pat = false);
std::vector<uint8_t> Kickoff(int kind = BRENNIC_KICKOFF_DEEP);
std::vector<uint8_t> Onside();
std::vector<uint8_t> Kneel();
std::vector<uint8_t> Option(int side = 1);
std::vector<uint8_t> Base43();
std::vector<uint8_t> Cover2();
std::vector<uint8_t> ManBlitz();
std::vector<uint8_t> PuntReturn();
std::vector<uint8_t> FieldGoalBlock();
std::vector<uint8_t> KickReturn();
}  // namespace plays

}  // namespace brennic::testkit
