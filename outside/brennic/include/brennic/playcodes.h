// Play command codes, play units, target selectors, play contexts and the
// defaults the engine applies to the fields a play leaves at zero.
//
// These are the values a play body carries in its command records (the
// control and command tags of a playbook file) and that the engine runs.
// The playbook generator writes plays with them; the engine reads them.
// Plain C constants so that C and C++ code, tools and tests share them.
#ifndef BRENNIC_PLAYCODES_H
#define BRENNIC_PLAYCODES_H

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Units -------------------------------------------------------------
 * Every point of a play is in play units relative to the ball spot latched
 * at the start of the play: engine point = (spot x + 2 px, spot y + 2 py).
 * +y is the attack direction of slot 0 and +x its right, in offensive and
 * defensive plays alike (a defensive play is written as seen from behind
 * the offence). The play diagram divides points by 6 (12 inches a unit). */
enum {
    BRENNIC_INCHES_PER_UNIT = 2,
    BRENNIC_INCHES_PER_YARD = 36,
    BRENNIC_UNITS_PER_YARD = 18,
    BRENNIC_DIAGRAM_DIVISOR = 6,
    BRENNIC_TICKS_PER_SECOND = 30
};

/* Start-point clamps (play units). Slot 0 stands at or behind -6, slot 1 at
 * or beyond +6; at free kicks the receivers stay 10 yards away (+180). */
enum {
    BRENNIC_SLOT0_MAX_INIT_Y = -6,
    BRENNIC_SLOT1_MIN_INIT_Y = 6,
    BRENNIC_SLOT1_MIN_INIT_Y_FREE_KICK = 180,
    BRENNIC_ON_LINE_INIT_Y = -12 /* slot 0 with init_y >= -12 is on the line */
};

/* Limits applied to engine points (inches) and to tick counts. */
enum {
    BRENNIC_MAX_ENGINE_X = 950,
    BRENNIC_MAX_ENGINE_Y = 2150,
    BRENNIC_MAX_TICK_COUNT = 900,
    BRENNIC_MAX_PLAY_COMMANDS = 64, /* per player record */
    BRENNIC_PLAY_RECORDS = 11
};

/* ---- Position groups (play record position field) --------------------- */
enum {
    BRENNIC_POS_C = 0,
    BRENNIC_POS_G = 1,
    BRENNIC_POS_OT = 2,
    BRENNIC_POS_TE = 3,
    BRENNIC_POS_QB = 4,
    BRENNIC_POS_HB = 5,
    BRENNIC_POS_FB = 6,
    BRENNIC_POS_WR = 7,
    BRENNIC_POS_K = 8,
    BRENNIC_POS_P = 9,
    BRENNIC_POS_DT = 10,
    BRENNIC_POS_DE = 11,
    BRENNIC_POS_LB = 12,
    BRENNIC_POS_CB = 13,
    BRENNIC_POS_S = 14,
    BRENNIC_POS_COUNT = 15,
    BRENNIC_POS_GENERIC = -1 /* out-of-range position in a play record */
};

/* ---- Play command codes ------------------------------------------------
 * sub = subcommand, d1..d4 = data1..data4. "slot" says in which side's play
 * the code is legal; in the other side's play it is ignored (except WAIT,
 * MOVE and PURSUE, legal in both). Codes 14, 15, 18, 22-27 and 41 are
 * reserved and ignored. */
enum {
    BRENNIC_CMD_MOVE = 0,        /* both: sub speed % (0=100); d1,d2 point; d3 start delay; d4 flags */
    BRENNIC_CMD_ROUTE = 1,       /* 0: sub speed %; d1,d2 point; d3 read order 1-5; d4 flags */
    BRENNIC_CMD_MOTION = 2,      /* 0: sub speed % (0=60); d1,d2 point; pre-snap motion */
    BRENNIC_CMD_SNAP = 3,        /* 0: sub snap style; d1 receiver index */
    BRENNIC_CMD_DROP = 4,        /* 0: sub 0 straight, 1 roll-out; d1,d2 point */
    BRENNIC_CMD_HANDOFF = 5,     /* 0: sub 0 give, 1 fake; d1 receiver; d2 max wait (0=30) */
    BRENNIC_CMD_PITCH = 6,       /* 0: d1 receiver; d2 delay, ticks */
    BRENNIC_CMD_KEEP = 7,        /* 0: the holder runs his own carry path */
    BRENNIC_CMD_OPTION = 8,      /* 0: d1 pitch man; d2 dive back (-1 none); d3 pitch distance (0=45) */
    BRENNIC_CMD_KNEEL = 9,       /* 0: the snap receiver kneels */
    BRENNIC_CMD_CARRY_PATH = 10, /* 0: sub speed %; d1,d2 point; d3 1 = cutback allowed */
    BRENNIC_CMD_BLOCK_AREA = 11, /* 0: sub 0 pass set, 1 drive; d1,d2 point; d3 radius (0=24); d4 duration */
    BRENNIC_CMD_BLOCK_MAN = 12,  /* 0: sub selector kind; d1,d2 selector; d3 drive facing (-1 away); d4 duration */
    BRENNIC_CMD_LEAD = 13,       /* 0: d1 runner; d2 lead distance (0=36); d4 duration */
    BRENNIC_CMD_WAIT = 16,       /* both: sub 0 hold, 1 mirror the ball's x; d1 ticks */
    BRENNIC_CMD_PASS = 17,       /* 0: sub target (-1 nearest route); d1,d2 point; d3 earliest; d4 latest (0=90) */
    BRENNIC_CMD_HOLD = 19,       /* 0: d1 kicker index */
    BRENNIC_CMD_COVER_LANE = 20, /* 0: sub cover kind; d1 lane x */
    BRENNIC_CMD_PURSUE = 21,     /* both */
    BRENNIC_CMD_RUSH = 28,       /* 1: sub rush kind; d1,d2 point */
    BRENNIC_CMD_CONTAIN = 29,    /* 1: d1,d2 point */
    BRENNIC_CMD_BLITZ = 30,      /* 1: d1,d2 point; d3 delay */
    BRENNIC_CMD_STUNT = 31,      /* 1: d1,d2 point; d3 delay */
    BRENNIC_CMD_READ = 32,       /* 1: sub 0 run first, 1 pass first; d1,d2 point */
    BRENNIC_CMD_ZONE = 33,       /* 1: d1,d2 - d3,d4 rectangle */
    BRENNIC_CMD_MAN = 34,        /* 1: sub selector kind; d1,d2 selector; d3 cushion (0=30); d4 flags */
    BRENNIC_CMD_KICKOFF = 35,    /* 0: d1,d2 aim; d3 kickoff kind */
    BRENNIC_CMD_ONSIDE = 36,     /* 0: d1,d2 aim */
    BRENNIC_CMD_PUNT = 37,       /* 0: sub 0 normal, 1 directional; d1,d2 aim */
    BRENNIC_CMD_FIELD_GOAL = 38, /* 0: d1,d2 aim (drawn only) */
    BRENNIC_CMD_TRY_KICK = 39,   /* 0: d1,d2 aim (drawn only) */
    BRENNIC_CMD_SPY = 40,        /* 1: d1 depth, units */
    BRENNIC_CMD_RETURN = 42,     /* 1: sub return flags; d3 lane -1/0/+1 */
    BRENNIC_CMD_WALL = 43,       /* 1 */
    BRENNIC_CMD_BLOCK_KICK = 44, /* 1: d1,d2 point */
    BRENNIC_CMD_HANDS = 45,      /* 1: d1,d2 point */
    BRENNIC_CMD_LAST = 45
};

/* MOVE flags (d4). */
enum { BRENNIC_MOVE_FACE_BALL = 1, BRENNIC_MOVE_STOP = 2 };
/* ROUTE flags (d4). */
enum { BRENNIC_ROUTE_SIT = 1, BRENNIC_ROUTE_KEEP_RUNNING = 2 };
/* SNAP styles (sub). */
enum { BRENNIC_SNAP_HAND = 0, BRENNIC_SNAP_SHOTGUN = 1, BRENNIC_SNAP_LONG = 2 };
/* DROP kinds (sub). */
enum { BRENNIC_DROP_STRAIGHT = 0, BRENNIC_DROP_ROLLOUT = 1 };
/* HANDOFF kinds (sub). */
enum { BRENNIC_HANDOFF_GIVE = 0, BRENNIC_HANDOFF_FAKE = 1 };
/* BLOCK_AREA kinds (sub). */
enum { BRENNIC_BLOCK_PASS_SET = 0, BRENNIC_BLOCK_DRIVE = 1 };
/* WAIT kinds (sub). */
enum { BRENNIC_WAIT_HOLD = 0, BRENNIC_WAIT_MIRROR_BALL = 1 };
/* COVER_LANE kinds (sub). */
enum { BRENNIC_COVER_LANE = 0, BRENNIC_COVER_SAFETY = 1, BRENNIC_COVER_CONTAIN = 2 };
/* RUSH kinds (sub). */
enum { BRENNIC_RUSH_SPEED = 0, BRENNIC_RUSH_POWER = 1, BRENNIC_RUSH_SPIN = 2 };
/* READ kinds (sub). */
enum { BRENNIC_READ_RUN_FIRST = 0, BRENNIC_READ_PASS_FIRST = 1 };
/* MAN flags (d4). */
enum { BRENNIC_MAN_INSIDE = 1, BRENNIC_MAN_TRAIL = 2 };
/* KICKOFF kinds (d3). */
enum { BRENNIC_KICKOFF_DEEP = 0, BRENNIC_KICKOFF_SQUIB = 1, BRENNIC_KICKOFF_POOCH = 2 };
/* PUNT kinds (sub). */
enum { BRENNIC_PUNT_NORMAL = 0, BRENNIC_PUNT_DIRECTIONAL = 1 };
/* RETURN flags (sub) and lanes (d3). */
enum { BRENNIC_RETURN_NO_FAIR_CATCH = 1, BRENNIC_RETURN_NO_KNEEL = 2 };
enum { BRENNIC_LANE_LEFT = -1, BRENNIC_LANE_MIDDLE = 0, BRENNIC_LANE_RIGHT = 1 };

/* ---- Target selectors (BLOCK_MAN and MAN: sub = kind, d1/d2 = selector) - */
enum {
    BRENNIC_SEL_POSITION = 1,  /* d1 position group, d2 ordinal (1-based) */
    BRENNIC_SEL_ALIGNMENT = 2, /* d1 side -1 left (-x) / +1 right, d2 n >= 1 */
    BRENNIC_SEL_AREA = 3,      /* d1,d2 point: the opponent nearest it at the snap */
    BRENNIC_SEL_BALL = 4       /* the passer until the pass, then the carrier */
};
enum { BRENNIC_SIDE_LEFT = -1, BRENNIC_SIDE_RIGHT = 1 };

/* ---- Play contexts (the referee's play context) ----------------------- */
enum {
    BRENNIC_CONTEXT_FREE_KICK = 0,
    BRENNIC_CONTEXT_SCRIMMAGE = 1,
    BRENNIC_CONTEXT_TRY = 2,
    BRENNIC_CONTEXT_UNKNOWN = -1
};

/* How the engine classes slot 0's play. */
enum { BRENNIC_PLAYCLASS_RUN = 0, BRENNIC_PLAYCLASS_PASS = 1, BRENNIC_PLAYCLASS_KICK = 2 };

/* ---- Defaults for fields a play leaves at 0 --------------------------- */
enum {
    BRENNIC_DEFAULT_SPEED_PCT = 100,       /* MOVE, ROUTE, CARRY_PATH */
    BRENNIC_DEFAULT_MOTION_SPEED_PCT = 60, /* MOTION */
    BRENNIC_DEFAULT_HANDOFF_WAIT = 30,     /* ticks */
    BRENNIC_DEFAULT_PITCH_DISTANCE = 45,   /* OPTION, units */
    BRENNIC_DEFAULT_BLOCK_RADIUS = 24,     /* BLOCK_AREA, units */
    BRENNIC_DEFAULT_LEAD_DISTANCE = 36,    /* LEAD, units */
    BRENNIC_DEFAULT_PASS_LATEST = 90,      /* PASS, ticks after the snap */
    BRENNIC_DEFAULT_MAN_CUSHION = 30,      /* MAN, units */
    BRENNIC_MOTION_MAX_TICKS = 60,         /* the snap waits at most this for motion */
    BRENNIC_BLOCK_MAN_SEEK_TICKS = 20,     /* BLOCK_MAN target not found: block the area */
    BRENNIC_DOUBLE_TEAM_TICKS = 30,
    BRENNIC_ARRIVAL_INCHES = 12,           /* MOVE ends within this of its point */
    BRENNIC_HANDOFF_MESH_INCHES = 36,
    BRENNIC_SNAP_HAND_MAX_DEPTH = 40,      /* units behind the snapper for hand to hand */
    BRENNIC_LONG_SNAP_MIN_DEPTH = 144,     /* units (8 yards): deeper gets the long snap */
    BRENNIC_PUNT_BLOCK_WALL_TICKS = 45     /* BLOCK_KICK against a punt walls back after */
};

/* Default assignments when a list is empty or done (by position group):
 * see the engine documentation; the numbers they use are these. */
enum {
    BRENNIC_DEFAULT_PASS_SET_DEPTH = -12,  /* units behind the start point */
    BRENNIC_DEFAULT_HOOK_DEPTH = 90,       /* TE 5-yard hook, units */
    BRENNIC_DEFAULT_HOOK_READ = 4,
    BRENNIC_DEFAULT_QB_DROP = -126,        /* 7 yards, units */
    BRENNIC_DEFAULT_BACK_PASS_SET_TICKS = 30,
    BRENNIC_DEFAULT_FLAT_DEPTH = 54,       /* 3 yards, units */
    BRENNIC_DEFAULT_GO_READ = 1,
    BRENNIC_DEFAULT_LB_ZONE_DEPTH = 144,   /* 8 yards in front, units */
    BRENNIC_DEFAULT_SAFETY_ZONE_X = 480,
    BRENNIC_DEFAULT_SAFETY_ZONE_Y1 = 240,
    BRENNIC_DEFAULT_SAFETY_ZONE_Y2 = 720
};

#ifdef __cplusplus
}
#endif

#endif /* BRENNIC_PLAYCODES_H */
