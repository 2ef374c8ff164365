// The engine's private block: the public record first, then everything the
// simulation keeps per game. Nothing here is allocated after GameInit.
#pragma once

#include <cmath>
#include <cstdint>

#include "brennic/brennic.h"
#include "random.h"
#include "sim_constants.h"

namespace brennic {

constexpr int kPlayers = 11;
constexpr int kActors = 22;
constexpr int kMaxCmds = BRENNIC_MAX_PLAY_COMMANDS;
constexpr int kNone = -1;

inline int Gid(int team, int index)
{
    return team * kPlayers + index;
}

// Distances of the play codes as doubles.
constexpr double kArrivalInches = BRENNIC_ARRIVAL_INCHES;
constexpr double kMeshInches = BRENNIC_HANDOFF_MESH_INCHES;
constexpr double kSnapHandMaxDepth = BRENNIC_SNAP_HAND_MAX_DEPTH;
constexpr double kLongSnapMinDepth = BRENNIC_LONG_SNAP_MIN_DEPTH;
constexpr double kMaxEngineX = BRENNIC_MAX_ENGINE_X, kMaxEngineY = BRENNIC_MAX_ENGINE_Y;

struct PlayCmd {
    int code = 0, sub = 0, d1 = 0, d2 = 0, d3 = 0, d4 = 0;
};

// One validated play record (start point in play units, relative to the spot).
struct PlayRecord {
    int position = BRENNIC_POS_GENERIC;
    int ordinal = 1;
    int initX = 0, initY = 0;
    int ncmd = 0;
    PlayCmd cmd[kMaxCmds];
};

struct PlayInput {
    PlayRecord rec[kPlayers];
};

struct Person {
    int jersey = 0;
    int height = 72;
    int weight = 220;
    double r[RATING_COUNT] = {0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5};
};

// What a player is doing in the running play.
enum Role {
    ROLE_NONE = 0,
    ROLE_SNAPPER,
    ROLE_PASSER,
    ROLE_RUNNER,
    ROLE_RECEIVER,
    ROLE_BLOCKER,
    ROLE_LEAD,
    ROLE_KICKER,
    ROLE_PUNTER,
    ROLE_HOLDER,
    ROLE_COVER,
    ROLE_RUSHER,
    ROLE_READER,
    ROLE_ZONE,
    ROLE_MAN,
    ROLE_SPY,
    ROLE_RETURNER,
    ROLE_WALL,
    ROLE_BLOCK_KICK,
    ROLE_HANDS,
    ROLE_PURSUER
};

// Behaviour states (nState, for debugging).
enum BehaviourState {
    ST_IDLE = 0,
    ST_HUDDLE,
    ST_TO_START,
    ST_SET,
    ST_COMMAND,
    ST_CARRY,
    ST_BLOCK,
    ST_PURSUE,
    ST_DOWN,
    ST_DEAD,
    ST_STEERED
};

// Kinds of ball flight.
enum FlightKind {
    FLIGHT_NONE = 0,
    FLIGHT_SNAP,
    FLIGHT_PASS,
    FLIGHT_LATERAL,  // pitch or lateral
    FLIGHT_KICKOFF,
    FLIGHT_ONSIDE,
    FLIGHT_PUNT,
    FLIGHT_PLACE,
    FLIGHT_FUMBLE,  // a loose ball bouncing
    FLIGHT_DEFLECT
};

// The quarterback's pending ball actions, in list order.
struct BallAction {
    int code = 0;  // HANDOFF, PITCH, PASS, OPTION, KEEP, KNEEL
    PlayCmd c;
};

struct Actor {
    EnginePlayer* pub = nullptr;
    int team = 0, index = 0, gid = 0;
    Person person;

    // Attributes from the ratings.
    double vmaxBase = 300, acc = 350, agility = 380, reach = 28;
    int react = 7;
    double sigmaRead = 24, pb = 0.5, pd = 0.5;

    // Kinematics (engine frame, inches and inches/s).
    double x = 0, y = 0, vx = 0, vy = 0;
    int facing = 16;
    double desVx = 0, desVy = 0;
    bool backpedal = false;

    // The play.
    int position = BRENNIC_POS_GENERIC, ordinal = 1;
    double startX = 0, startY = 0;  // inches
    int ncmd = 0;
    PlayCmd cmd[kMaxCmds];
    int ip = 0;        // current command
    int cmdTicks = 0;  // ticks in the current command
    int legIp = 0;     // current leg of a multi-point command run
    int role = ROLE_NONE;
    int state = ST_IDLE;

    // Carrying.
    double pathX[kMaxCmds], pathY[kMaxCmds];
    int npath = 0, pathIp = 0;
    bool onPath = false;
    double headingX = 0, headingY = 1;
    int headingTick = 0;
    int lane = 0;
    int laneTicks = 0;
    int gainedHow = -1;
    double gainedY = 0;
    bool gainedFromOpponent = false;

    // Contact.
    int engaged = kNone;  // opponent gid in a block
    bool engageBlocker = false;
    int engageTicks = 0;
    double push = 0;
    int pushLoseTicks = 0;
    bool driveBlock = true;
    int driveFacing = -1;
    int blockTicksLeft = -1;  // -1 to the end
    int blockTarget = kNone;
    int helpTarget = kNone;  // the defender he helps a teammate block
    int helpTicks = 0;
    int seekTicks = 0;
    int inactive = 0;   // on the ground
    int freeTicks = 0;  // free after a shed
    int tackleCooldown = 0;
    int stagger = 0;
    int stumble = 0;
    uint32_t jukeTried = 0;  // bit per defender index
    int wrapTicks = 0;
    int reactTimer = -1;
    bool escort = false;
    bool looseChase = false;
    bool onsideChase = false;  // a receiver gone for an onside kick
    int manTarget = kNone;
    double seenX = 0, seenY = 0, seenVx = 0, seenVy = 0;  // his man as he last read him
    int seenTick = -1000;
    double zoneX1 = 0, zoneY1 = 0, zoneX2 = 0, zoneY2 = 0;
    bool zone = false;
    bool readDone = false;
    int delay = 0;
    bool fakeRun = false;
    int readOrder = 0;
    bool routeDone = false;
    bool routeSit = false;
    bool routeKeepRunning = false;
    double routeEndX = 0, routeEndY = 0;

    // Steering.
    double steerVx = 0, steerVy = 0;
    int steerTicks = 0;
    int lastSteerTick = -1000;

    // Pre-snap.
    double placeX = 0, placeY = 0;

    // Display.
    int anim = ANIM_STAND;
    int animFrames = 0;
    bool contactTick = false;
};

struct SlotState {
    bool hasLineup = false;
    bool hasPlay = false;
    bool playValid = false;
    bool lining = false;  // broke the huddle
    bool arrived = false;
    int liningTick = 0;  // when it broke the huddle
    PlayInput play;
};

struct BallSim {
    double x = 0, y = 0, z = 4, vx = 0, vy = 0, vz = 0;
    int state = BALL_PLACED;
    int holder = kNone;
    int flight = FLIGHT_NONE;
    int target = kNone;   // gid of the intended receiver / returner
    int thrower = kNone;  // passer, pitcher, kicker
    double t = 0, T = 0;  // flight clock and planned flight time, seconds
    double sx = 0, sy = 0, sz = 0, ex = 0, ey = 0, ez = 0;
    double speed = 0;
    bool resolved[kActors] = {};
    int lastSlot = 0;  // slot last in possession
    bool touchedBySlot1 = false;
    bool landed = false;
    int restTicks = 0;
    double originY = 0;  // where the current kick was kicked
    double fumbleX = 0, fumbleY = 0;
    bool fumbleForward = false;
    int bounces = 0;
    bool kickDecided = false;
    int placeResult = 0;
    int facing = 16;
};

// What a running play has learnt.
struct PlayState {
    int context = 1;
    int playClass = BRENNIC_PLAYCLASS_RUN;
    int kickCode = -1;  // first command 35-39 of slot 0's play
    int kicker = kNone;
    int snapper = kNone;
    int snapReceiver = kNone;
    int holder = kNone;  // place kick holder
    int passer = kNone;
    int snapStyle = BRENNIC_SNAP_HAND;
    int tick = 0;  // ticks since the snap
    double spotX = 0, spotY = 0;
    double losY = 0;
    bool live = false;
    bool runRead = false;
    int runReadTick = -1;
    bool passThrown = false;
    int passTick = -1;
    bool kicked = false;
    int kickTick = -1;
    int kickAt = -1;  // tick at which the kick is made
    bool exchanged = false;
    bool qbRunner = false;  // the snap receiver runs with the ball himself
    bool possessionChanged = false;
    int approach = 0;
    int kickoffKind = BRENNIC_KICKOFF_DEEP;
    bool onside = false;
    double aimX = 0, aimY = 0;
    int returner[2] = {kNone, kNone};
    int fieldReturner = kNone;
    BallAction actions[kMaxCmds];
    int nactions = 0;
    int actionIp = 0;
    int actionTicks = 0;
    int progression[16];
    int nprog = 0;
    int progIp = 0;
    int progTicks = 0;
    int progLooks = 0;
    int progWindowEnd[16];
    int progWindowStart[16];
    bool dropDone = false;
    int handoffTo = kNone;
    bool optionDiveDone = false;
    int optionPitchMan = kNone;
    double optionPitchDist = 90;
    int motionMan = kNone;
    bool fairCatch = false;
    bool puntBlocked = false;
    int lastTackler = kNone;
    int forcedEnd = 0;
};

struct Game;

// Layout-compatible head, so the public pointer leads back to the game.
struct GameBlock {
    GameEngineState pub;
    Game* game;
};

struct Game {
    GameBlock head;
    EnginePlayer players[2][kPlayers];
    EngineBall ball;
    Actor actors[kActors];
    SlotState slot[2];
    BallSim b;
    PlayState ps;
    Pcg32 pcg;
    Rng rng{&pcg};
    double stamina[2][100];
    bool haveSpot = false;
    bool firstSnapDone = false;
    int tickAccum = 0;
    int ticksSinceCmd1 = 0;
    int setTicks = 0;
    int motionTicks = 0;
    int deadFrames = 0;
    int liveTicks = 0;
    int frameCount = 0;
    bool snapThisFrame = false;
    bool terminalEmitted = false;
    EngineEvent pending[ENGINE_MAX_EVENTS];
    int npending = 0;
    int playsLoaded = 0;

    GameEngineState& st() { return head.pub; }
    const GameEngineState& st() const { return head.pub; }
    Actor& A(int gid) { return actors[gid]; }
};

inline Game* FromState(GameEngineState* s)
{
    return reinterpret_cast<GameBlock*>(s)->game;
}

// ---- Geometry helpers ------------------------------------------------------
inline double Dist(double ax, double ay, double bx, double by)
{
    return std::hypot(ax - bx, ay - by);
}
inline double Clamp(double v, double lo, double hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}
inline int ClampInt(int v, int lo, int hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}
// A play's spot offsets (half-units from the ball) on the field.
inline double PX(const Game& g, int px)
{
    return Clamp(g.ps.spotX + 2.0 * px, -950, 950);
}
inline double PY(const Game& g, int py)
{
    return Clamp(g.ps.spotY + 2.0 * py, -2150, 2150);
}
// Facing 0-31 from a direction: 0 = -y, 8 = -x, 16 = +y, 24 = +x.
int FacingOf(double dx, double dy);
void FacingVector(int f, double& dx, double& dy);
// +1 for slot 0 (attacks +y), -1 for slot 1.
inline double AttackDir(int team)
{
    return team == 0 ? 1.0 : -1.0;
}

// ---- Across the source files ---------------------------------------------
// inputs.cpp
bool ReadLineup(Game& g, int slot, const void* data, int32_t size);
bool ReadPlay(Game& g, int slot, const void* data, int32_t size);
void DeriveAttributes(Actor& a);
void ApplyPersonnel(Game& g, int slot);

// presnap.cpp
void PlacePregame(Game& g);
void StartNextSnap(Game& g);
void PresnapTick(Game& g);
void BuildDefaultPlay(Game& g, int slot, int which, PlayInput& out);
enum { DEFAULT_RUN = 0, DEFAULT_DEFENCE, DEFAULT_KICKOFF, DEFAULT_KICK_RETURN };
// A free kick needs a kick and a return: plays that hold none are replaced.
void SubstituteForContext(Game& g, int slot, PlayInput& play);
bool PlayHolds(const PlayInput& play, int code);
int KickCode(const PlayInput& play, int* owner);

// setup.cpp (the snap: roles, selectors, substitutions)
void StartLive(Game& g);
int ResolveSelector(Game& g, const Actor& a, int kind, int s1, int s2, bool forBlock);

// events.cpp
void Emit(Game& g, int type, int value, int gid);
void EmitTerminal(Game& g, int type, int value, int gid);
void BeginFrameEvents(Game& g, bool keepPrevious);

// live.cpp
void LiveTick(Game& g);
void DeadTick(Game& g);
void ForceEnd(Game& g);
void SetHolder(Game& g, int gid, int how);
void BallLoose(Game& g, int from, int causer, double vx, double vy, double vz);
void EndPlay(Game& g, int type, int value, int gid);
void OnPossessionChange(Game& g, int holder, int how);
int LooseBallDeadResult(const Game& g, double y);
void DownHolder(Game& g, int tackler);

// offense.cpp / defense.cpp
void OffenceThink(Game& g, Actor& a);
void DefenceThink(Game& g, Actor& a);
void RunnerThink(Game& g, Actor& a);
void PursueThink(Game& g, Actor& a);
// A pursuer coasts through his reaction time, then pursues.
void ReactThenPursue(Game& g, Actor& a);
// A fumble within 10 yards: once he has reacted he goes for it (true).
bool ChaseLooseBall(Actor& a, const BallSim& b);
void BlockerThink(Game& g, Actor& a, int target, bool drive);
void PasserThink(Game& g, Actor& a);
void ReturnerThink(Game& g, Actor& a);
int NearestOpponentThreat(Game& g, const Actor& a, double range);
// Seconds until the chaser at top speed meets a target moving steadily, or
// kNoMeeting when he never does.
constexpr double kNoMeeting = 99.0;
double MeetTime(const Actor& chaser, double tx, double ty, double tvx, double tvy);
void PursuitPoint(const Game& g, const Actor& pursuer, const Actor& carrier, double& tx, double& ty);
bool IsEligible(const Game& g, const Actor& a);

// contact.cpp
void ContactTick(Game& g);
// His own carrier is 3 yards past him: a block there helps nobody and lets go.
bool CarrierPast(const Game& g, const Actor& blocker);
void Engage(Game& g, Actor& blocker, Actor& defender, bool drive);
void Disengage(Game& g, Actor& a);
void TackleTick(Game& g);
// Whether the holder may be tackled now: not the punter, nor the place kick's
// holder, before the kick.
bool HolderTackleable(const Game& g);

// ball.cpp
void BallTick(Game& g);
void ThrowPass(Game& g, Actor& passer, int target, double lx, double ly, double pressure);
void ThrowAway(Game& g, Actor& passer);
void Pitch(Game& g, Actor& from, Actor& to);
void KickBall(Game& g, Actor& kicker, int kind);
double PassFlightTime(double d, double speed);
// After the whistle a place kick decided at the posts flies on to the ground.
void DecidedKickFliesOn(BallSim& b);

// motion.cpp
void MoveActors(Game& g);
void ClampToWorld(Actor& a);
void SeekPoint(Actor& a, double tx, double ty, double speedFrac, bool stopAt);
void SeekVelocity(Actor& a, double vx, double vy);
double VMax(const Game& g, const Actor& a);
void ReadSteering(Game& g);
void SwapSides(Game& g);

// display.cpp
void WriteDisplay(Game& g);
void SetAnim(Actor& a, int anim);
bool AnimDrawsBall(int anim);
void SyncPublic(Game& g);

}  // namespace brennic
