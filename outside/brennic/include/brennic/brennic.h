// brennic: the game engine. The shell drives it one GameFrame at a time
// through GameEngineState: it writes a command at the head, calls GameFrame,
// and reads back the flags, the 22 player records, the ball and the events.
#pragma once

#include <cstddef>
#include <cstdint>

#include "brennic/playcodes.h"

extern "C" {

// ---- Engine commands (nCommand) ------------------------------------------
enum {
    ENGINE_CMD_NONE = 0,
    ENGINE_CMD_NEXT_SNAP = 1,   // start the next play at the written spot
    ENGINE_CMD_LINEUP0 = 2,     // pCommandData: Lineup for slot 0
    ENGINE_CMD_LINEUP1 = 3,     // pCommandData: Lineup for slot 1
    ENGINE_CMD_PLAY0 = 4,       // pCommandData: play body for slot 0
    ENGINE_CMD_PLAY1 = 5,       // pCommandData: play body for slot 1
    ENGINE_CMD_END_PLAY = 8     // end the running play now
};

// ---- Engine phases (nEnginePhase) -----------------------------------------
enum {
    ENGINE_PHASE_PREGAME = 0,
    ENGINE_PHASE_HUDDLE = 1,
    ENGINE_PHASE_LINEUP = 2,
    ENGINE_PHASE_SET = 3,
    ENGINE_PHASE_LIVE = 4,
    ENGINE_PHASE_DEAD = 5,
    ENGINE_PHASE_OVER = 6
};

// ---- Event types (EngineEvent::nType) -------------------------------------
enum {
    EV_PLAY_START = 0,
    EV_HANDOFF = 1,
    EV_PASS = 2,
    EV_PITCH = 3,
    EV_GAIN = 6,
    EV_FREE_KICK = 7,
    EV_PUNT = 8,
    EV_PLACE_KICK = 9,
    EV_TACKLE = 10,
    EV_FUMBLE = 11,
    EV_KICK_RESULT = 12,
    EV_KICK_BLOCKED = 13,
    EV_DEAD = 14,
    EV_OUT_OF_BOUNDS = 16,
    EV_PENALTY = 19 // reserved, never emitted
};

// How a player gained the ball (value of EV_GAIN).
enum {
    GAIN_SNAP = 0,
    GAIN_HANDOFF = 1,
    GAIN_CATCH = 2,
    GAIN_INTERCEPTION = 3,
    GAIN_RECOVERY = 4,
    GAIN_KICK_SLOT1 = 5,
    GAIN_LATERAL = 6,
    GAIN_KICK_SLOT0 = 7
};

// Free kick kinds (value of EV_FREE_KICK).
enum { FREE_KICK_DEEP = 0, FREE_KICK_ONSIDE = 1, FREE_KICK_SQUIB = 2 };

// Place kick kinds (value of EV_PLACE_KICK).
enum { PLACE_KICK_TRY = 129, PLACE_KICK_FIELD_GOAL = 131 };

// Kick completion codes (value of EV_KICK_RESULT).
enum {
    KICK_PUNT_BLOCKED = 5,
    KICK_GOOD = 6,
    KICK_SHORT = 7,
    KICK_WIDE_LEFT = 8,
    KICK_WIDE_RIGHT = 9,
    KICK_BLOCKED = 10
};

// What was blocked (value of EV_KICK_BLOCKED).
enum { BLOCKED_PUNT = 8, BLOCKED_PLACE_KICK = 9 };

// Result codes: value of EV_DEAD and EV_OUT_OF_BOUNDS (low byte, flags above).
enum {
    RESULT_DOWNED = 0,
    RESULT_INCOMPLETE = 1,
    RESULT_TOUCHDOWN = 2,
    RESULT_SAFETY = 3,
    RESULT_TOUCHBACK = 4,
    RESULT_KICK_GOOD = 5,
    RESULT_KICK_MISSED = 6,
    RESULT_KICK_DEAD = 7,
    RESULT_LOOSE_DEAD = 8,
    RESULT_CODE_MASK = 0xFF,
    RESULT_FORCED = 0x100,        // ended by command 8 or the engine's tick cap
    RESULT_OUT_UNTOUCHED = 0x200, // with KICK_DEAD: free kick out untouched by slot 1
    RESULT_SLOT1_KEEPS = 0x400    // with LOOSE_DEAD: slot 1 keeps the ball
};

// ---- Display requests (dwDisplayRequests), as the player display reads them
enum {
    DREQ_SHOW = 0x1,
    DREQ_HIDE = 0x2,
    DREQ_NUMBER_ON = 0x4,
    DREQ_NUMBER_OFF = 0x8,
    DREQ_SHADOW_ON = 0x10,
    DREQ_SHADOW_OFF = 0x20,
    DREQ_HOLD_OFF = 0x40,
    DREQ_HOLD_ON = 0x80,
    DREQ_STOP_AT_LAST_OFF = 0x100,
    DREQ_STOP_AT_LAST_ON = 0x200,
    DREQ_FRAME_FEWER_ON = 0x400,
    DREQ_FRAME_FEWER_OFF = 0x800
};

// Display status (dwDisplayStatus, written by the shell).
enum { DSTAT_LAST_FRAME = 0x1 };

// ---- Animation numbers the engine emits -------------------------------------
enum {
    ANIM_STAND = 0,
    ANIM_RUN = 1,
    ANIM_JOG = 2,
    ANIM_THREE_POINT = 3,
    ANIM_QB_UNDER_CENTER = 4,
    ANIM_BACKPEDAL = 5,
    ANIM_TWO_POINT = 6,
    ANIM_SNAP = 7,
    ANIM_HANDOFF_GIVE = 8,
    ANIM_THROW = 9,
    ANIM_BLOCK_ENGAGED = 10,
    ANIM_DEF_ENGAGED = 11,
    ANIM_CATCH_HIGH = 12,
    ANIM_HANDOFF_TAKE = 13,
    ANIM_RUN_BALL = 14,
    ANIM_SHUFFLE = 15,
    ANIM_PUNT = 16,
    ANIM_CELEBRATE = 17,
    ANIM_DIVE_MISS = 18,
    ANIM_TACKLED = 19,
    ANIM_GET_UP = 20,
    ANIM_TACKLER_FALL = 21,
    ANIM_KICK = 22,
    ANIM_HOLDER = 23,
    ANIM_LONG_SNAP = 24,
    ANIM_DROP_BACK = 25,
    ANIM_HUDDLE = 26,
    ANIM_STIFF_ARM = 27,
    ANIM_JUKE = 28,
    ANIM_CATCH_LOW = 29,
    ANIM_DIVE_LOOSE = 30,
    ANIM_FUMBLE = 31,
    ANIM_PITCH = 32,
    ANIM_BREAK_HUDDLE = 33,
    ANIM_JUMP = 35,
    ANIM_DIVING_CATCH = 36,
    ANIM_FAIR_CATCH = 38,
    ANIM_KNEEL_BALL = 39,
    ANIM_STAGGER = 40,
    ANIM_SACK = 42,
    ANIM_KNOCKED_DOWN = 43,
    ANIM_LYING = 44,
    ANIM_DEJECTED = 49,
    ANIM_MAX = 90
};

// Ball states (EngineBall::nBallState).
enum {
    BALL_PLACED = 0,
    BALL_HELD = 1,
    BALL_PASS_FLIGHT = 2,
    BALL_KICK_FLIGHT = 3,
    BALL_LOOSE = 4,
    BALL_DEAD = 5
};

// Rating order of a lineup entry.
enum {
    RATING_ACCELERATION = 0,
    RATING_ENDURANCE = 1,
    RATING_SPEED = 2,
    RATING_THROW = 3,
    RATING_CATCH = 4,
    RATING_RUN = 5,
    RATING_BLOCK = 6,
    RATING_TACKLE = 7,
    RATING_KICK = 8,
    RATING_PRESENCE = 9,
    RATING_COUNT = 10
};

// ---- Records -------------------------------------------------------------

// One player as the shell sees him. Pointer-free and 300 bytes, the stride of
// a team's records.
struct EnginePlayer {
    int32_t nIndex;             // 0-10: place in its list, play record i, lineup entry i
    int32_t nPosition;          // position group of the current play's record, -1 before any
    int32_t nOrdinal;           // depth ordinal of that record
    int32_t nRole;              // role at the snap
    int32_t nJersey;            // 0-99
    int32_t nTeam;              // 0 for pTeam[0], 1 for pTeam[1]; fixed
    int32_t nAnimation;         // 0-90
    uint32_t dwDisplayRequests; // DREQ_ bits, every regular frame
    uint32_t dwDisplayStatus;   // written by the shell: DSTAT_LAST_FRAME
    int32_t nAnimFrames;        // regular frames since this animation started
    int32_t nSpeed;             // inches/s
    int32_t nFacing;            // 0-31
    int32_t nVelX, nVelY;       // inches/s
    int32_t nState;             // behaviour state
    int32_t nContact;           // 1 on the one frame of a collision
    int32_t nX, nY, nZ;         // inches, engine frame
    uint8_t reserved04C[0xF8 - 0x4C];
    int32_t bMarked;            // written by the shell; informational
    int32_t nSteerDirection;    // shell: -1 none, 0-32; the engine resets it to -1
    int32_t nSteerStrength;     // shell: 0-100; the engine resets it to 0
    uint8_t reserved104[0x12C - 0x104];
};
static_assert(sizeof(EnginePlayer) == 300);
static_assert(offsetof(EnginePlayer, nTeam) == 0x14);
static_assert(offsetof(EnginePlayer, nAnimation) == 0x18);
static_assert(offsetof(EnginePlayer, dwDisplayRequests) == 0x1C);
static_assert(offsetof(EnginePlayer, dwDisplayStatus) == 0x20);
static_assert(offsetof(EnginePlayer, nAnimFrames) == 0x24);
static_assert(offsetof(EnginePlayer, nSpeed) == 0x28);
static_assert(offsetof(EnginePlayer, nFacing) == 0x2C);
static_assert(offsetof(EnginePlayer, nVelX) == 0x30);
static_assert(offsetof(EnginePlayer, nState) == 0x38);
static_assert(offsetof(EnginePlayer, nContact) == 0x3C);
static_assert(offsetof(EnginePlayer, nX) == 0x40);
static_assert(offsetof(EnginePlayer, nY) == 0x44);
static_assert(offsetof(EnginePlayer, nZ) == 0x48);
static_assert(offsetof(EnginePlayer, bMarked) == 0xF8);
static_assert(offsetof(EnginePlayer, nSteerDirection) == 0xFC);
static_assert(offsetof(EnginePlayer, nSteerStrength) == 0x100);

// The ball. Pointer-free, 64 bytes.
struct EngineBall {
    int32_t nHolderTeam, nHolderIndex; // -1/-1 when nobody holds it
    int32_t nAnimation;                // always 1
    uint32_t dwDisplayRequests;
    int32_t nFacing;                   // long axis: direction of travel, holder's facing, 16 on the ground
    int32_t nVelX, nVelY;
    int32_t nX, nY, nZ;                // held: the holder's x, y and z 40; z >= 4 always
    int32_t nVelZ;
    int32_t nBallState;                // BALL_
    int32_t bInPlay;                   // 1 from the snap (free kick: the approach) to the next command 1
    int32_t reserved[3];
};
static_assert(sizeof(EngineBall) == 64);
static_assert(offsetof(EngineBall, nAnimation) == 0x08);
static_assert(offsetof(EngineBall, dwDisplayRequests) == 0x0C);
static_assert(offsetof(EngineBall, nFacing) == 0x10);
static_assert(offsetof(EngineBall, nX) == 0x1C);
static_assert(offsetof(EngineBall, nY) == 0x20);
static_assert(offsetof(EngineBall, nZ) == 0x24);
static_assert(offsetof(EngineBall, nBallState) == 0x2C);
static_assert(offsetof(EngineBall, bInPlay) == 0x30);

struct EngineEvent {
    int32_t nType, nValue;
    EnginePlayer* pPlayer; // NULL only while nobody holds the ball
};

enum { ENGINE_MAX_EVENTS = 50 };

// The per-game record. Field order is the contract; clients use the names.
struct GameEngineState {
    int32_t nCommand;          // shell writes, the engine clears it when executed
    void* pCommandData;        // commands 2-5, copied at once
    int32_t bGameStarted;
    int32_t nQuarter;
    int32_t nEnginePhase;      // ENGINE_PHASE_
    int32_t nPlaySerial;       // +1 at every command 1
    int32_t nFramesPerSecond;  // written by the shell
    int32_t bPlayOver;
    int32_t bTeamReady[2];
    int32_t nTicksThisFrame;
    int32_t bSnap;
    int32_t nPlayContext;      // latched at command 1
    int32_t nSpotX, nSpotY;    // spot of the next play, read at command 1
    int32_t nClockMinutes, nClockSeconds;
    EngineBall* pBall;
    EnginePlayer* pTeam[2][11];
    int32_t nEvents;
    EngineEvent Events[ENGINE_MAX_EVENTS];
    int32_t nReserved2FC;
    EnginePlayer* pBallTarget;  // receiver of a pass or returner of a kick in flight
    EnginePlayer* pBallHandler; // slot 0's snap receiver or kicker
    EnginePlayer* pBallCarrier; // the holder, NULL when nobody holds the ball
    int32_t nNextPlayContext;   // shell, before command 1; -1 after latching
    int32_t nNextDown;
    int32_t nNextToGo;          // inches
    int32_t nCommandSize;       // bytes of the data of commands 2-5 (0: unknown)
    int32_t nSwapSides;         // shell: 1 after a change of possession
    int32_t nViewFacing;        // shell: camera facing 0-31, -1 unknown
    int32_t nPlayTicks;         // ticks from the snap to the dead ball of the last play
    int32_t nPlayResult;        // value of the last terminal event, -1 until then
    uint64_t qwSeed;
};
static_assert(offsetof(GameEngineState, pCommandData) > offsetof(GameEngineState, nCommand));
static_assert(offsetof(GameEngineState, pBall) > offsetof(GameEngineState, nClockSeconds));
static_assert(offsetof(GameEngineState, nEvents) > offsetof(GameEngineState, pTeam));
static_assert(offsetof(GameEngineState, pBallCarrier) > offsetof(GameEngineState, pBallHandler));
static_assert(offsetof(GameEngineState, qwSeed) > offsetof(GameEngineState, nPlayResult));

// ---- Command inputs (byte layouts, packed, little-endian) ----------------

#pragma pack(push, 1)
// One player of a lineup: what the shell knows of the person in play record i.
struct LineupEntry {
    int16_t nJersey;
    int16_t nHeight;  // inches
    int16_t nWeight;  // pounds
    int16_t nRatings[RATING_COUNT];
};
// The 11 players of a side for the coming play, in the play's record order.
struct Lineup {
    LineupEntry Entry[11];
};

// A play body: 11 records, each a control tag followed by its commands.
struct BrennicControlTag {
    int16_t position, ordinal, init_x, init_y, numcommands;
};
struct BrennicCommandTag {
    int16_t command, subcommand, data1, data2, data3, data4;
};
#pragma pack(pop)
static_assert(sizeof(LineupEntry) == 26);
static_assert(offsetof(LineupEntry, nRatings) == 6);
static_assert(sizeof(Lineup) == 286);
static_assert(sizeof(BrennicControlTag) == 10);
static_assert(sizeof(BrennicCommandTag) == 12);
static_assert(offsetof(BrennicControlTag, numcommands) == 8);
static_assert(offsetof(BrennicCommandTag, data4) == 10);

typedef LineupEntry BrennicLineupEntry;
typedef Lineup BrennicLineup;

enum {
    ENGINE_LINEUP_SIZE = 286,
    // Largest play body the engine walks when the shell gives no size.
    ENGINE_MAX_PLAY_BODY = 11 * (10 + 12 * BRENNIC_MAX_PLAY_COMMANDS)
};

// ---- Exports ---------------------------------------------------------------

// Never returns NULL: the record, 22 players and ball exist before any command.
GameEngineState* GameInit(void);
// One frame: the command at the head (cleared), or a regular frame. NULL: nothing.
void GameFrame(GameEngineState* state);
// Frees everything; never reads shell memory.
void GameDestroy(GameEngineState* state);
// The next GameInit (only that one) seeds its generator with this value.
void BrennicSetNextSeed(uint64_t seed);

}  // extern "C"
