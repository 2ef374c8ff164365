// Every tuning number of the simulation, in one place. Distances in inches,
// times in ticks (1/30 s) unless a name says seconds, r = rating / 100.
#pragma once

namespace brennic::sim {

constexpr double kTickSeconds = 1.0 / 30.0;

// Movement.
constexpr double kSpeedBase = 240.0, kSpeedPerRating = 150.0, kSpeedScale = 0.93;
constexpr double kSpeedWithBall = 0.93;
constexpr double kAccelBase = 220.0, kAccelPerRating = 260.0, kBrakeFactor = 1.5;
constexpr double kAgilityBase = 260.0, kAgilityPerRating = 240.0;
constexpr double kBodyRadius = 12.0;
constexpr double kWorldX = 1100.0, kWorldY = 2300.0;
constexpr double kWalk = 0.35, kJog = 0.6;
// Before the snap a player further than this from his place runs to it.
constexpr double kRunToPlace = 0.85, kRunToPlaceFrom = 360.0;

// Stamina.
constexpr double kStaminaDrain = 0.0004, kStaminaDrainBase = 1.6;
constexpr double kStaminaRecoverBase = 0.03, kStaminaRecoverPerRating = 0.04;
constexpr double kStaminaMin = 0.6;

// Perception.
constexpr double kReactBase = 3.0, kReactPerRating = 9.0;
constexpr double kReadNoise = 48.0;

// Blocking.
constexpr double kEngageRange = 28.0;
constexpr int kEngageMinTicks = 9;
constexpr int kPushPeriod = 6;
constexpr double kPushNoise = 0.10;
constexpr double kDriveSpeed = 60.0;
constexpr double kPassSetDrift = 40.0, kPassSetDriftCap = 50.0;
// Sheds were tuned down from 0.45 (drive) and 0.55 (pass set): the line gave
// way within a second, a third of the runs lost yards and most drops ended in
// a sack. Then from 0.15, 0.08 and 1.5: a fifth of the runs still lost yards
// and passers were sacked over three times a game.
constexpr double kShedBaseDrive = 0.03, kShedBasePass = 0.055, kShedNearCarrier = 0.5;
constexpr double kShedSlope = 3.0;
constexpr int kShedFreeTicks = 15;
constexpr double kKnockDownMargin = 0.35;
constexpr int kKnockDownTicks = 30, kKnockedInactive = 45;
// A second blocker on the same man: both powers at this share, for so long.
constexpr double kDoubleTeamShare = 0.8, kDoubleTeamReach = 40.0;
constexpr int kDoubleTeamTicks = 30;
constexpr double kSpaceSlipBase = 0.15, kSpaceSlipSlope = 0.25;

// Tackling.
constexpr double kTackleRange = 36.0;
constexpr int kTackleCooldown = 8;
// Up from 0.60 with the jukes below: one defender in space missed half of his
// tackles and a fifth of the runs went for more than 10 yards; 0.80 with the
// longer-lasting blocks, which freed the runner more often.
constexpr double kTackleBase = 0.80, kTackleRating = 0.45, kTackleRun = 0.30;
constexpr double kTackleBehind = 0.12, kTackleSide = -0.10, kTacklePerHelper = 0.06, kTackleHelpCap = 0.18;
constexpr double kTackleMass = 0.08;
constexpr double kTackleMin = 0.12, kTackleMax = 0.95;
constexpr int kBrokenTackleDown = 20, kStaggerTicks = 9;
constexpr int kWrapTicks = 20;
// Seconds of his run a tackled carrier still makes as he falls forward (up from
// 0.15 and 0.05: every stop at the line was a loss or no gain).
constexpr double kFallForward = 0.35, kFallForwardHeadOn = 0.2;

// Pursuit: a pursuer level with the carrier or behind him runs at the point
// where he meets him (lead times this share, by presence), or at his point at
// the goal line when he cannot meet him before it; before, everyone
// led by his distance over his speed and trailed a runner in the clear. A
// lineman more than 10 yards behind a carrier he cannot meet within 2 s trots
// after the play. A pursuer in diving reach whom the carrier pulls away from
// (closing below kDiveClosing in/s) dives, tackling at this share of a
// tackle's chance; at 0.6 the rushing average fell below 3.5.
constexpr double kPursuitLeadBase = 0.75, kPursuitLeadPresence = 0.25;
constexpr double kGiveUpBehind = 360.0, kGiveUpMeetSeconds = 2.0;
constexpr double kDiveRange = 54.0, kDiveShare = 0.3, kDiveClosing = 0.0;

// A defender who cannot reach a pass in the air runs toward where it comes
// down at this share of his top speed; a receiver done with his route jogs
// toward it until he is this near.
constexpr double kRallyToBall = 0.8, kRallyNear = 180.0;

// Carrier.
constexpr int kHeadingPeriod = 6;
constexpr double kJukeBase = 0.03, kJukeRun = 0.20, kJukeTackle = 0.15;
constexpr int kStumbleTicks = 12;
constexpr double kOptionDiveKey = 72.0;

// Fumbles.
constexpr double kFumbleBase = 0.012;
constexpr double kExchangeFumble = 0.002, kHandoffFumble = 0.004, kBadSnap = 0.01;

// Passing.
constexpr double kArmBase = 700.0, kArmPerRating = 350.0;
// A pass hangs longer than its straight-line time by this share of the square
// of its length in 1200-inch units. Down from 0.35: a 64-yard ball flew 5.4 s
// and rose 118 feet; real deep balls fly 2.5-3.5 s.
constexpr double kPassHang = 0.1;
// Spread of a throw grows faster than its length.
constexpr double kThrowErrorDeep = 0.00003;
// A deep target needs more room than a short one before he is thrown to.
constexpr double kOpenShort = 36.0, kOpenLong = 54.0;
constexpr double kPressureRange = 72.0;
// Every defender under the ball's path may tip it: at 0.35 a quarter of all
// passes never reached the receiver.
constexpr double kDeflectChance = 0.15;
// A tipped ball is caught by whoever it reaches with this chance; at 0.25 the
// tips alone gave a defence an interception a game.
constexpr double kDeflectCatchBase = 0.10, kDeflectCatchHands = 0.30;
// Share of a defender's run during the flight counted against a target's
// openness: short throws beat the coverage's reaction, long ones hang.
constexpr double kOpenReachShort = 0.35, kOpenReachLong = 0.8;
// A defender in front of the receiver takes the ball less often than the
// starting 0.04 + 0.16 r: those picks came to 3 a team-game.
constexpr double kInterceptBase = 0.02, kInterceptHands = 0.04;
// Up from 0.50: passes were completed 54 % of the time, real college passers 60 %.
constexpr double kCatchBase = 0.60, kCatchHands = 0.60, kCatchPresence = 0.10;
// An average arm throws at 973 in/s, past the fast-ball line: the full 0.10
// was taken off nearly every catch. A defender at the ball costs 0.12, not 0.22.
constexpr double kCatchMissPerInch = 0.010, kCatchContested = 0.12, kCatchFastBall = 0.03;
// A ball caught far downfield is a harder catch: tracking it over the shoulder
// with a defender closing. Without it two long balls in three were caught;
// at 0.03 a completion gained 14.8 yards.
constexpr double kCatchDeepPerYard = 0.055, kCatchDeepFrom = 10.0;

// Kicks.
// Seconds a deep kickoff hangs, by the kicker's rating. Down from 3.5 + 1.0 r:
// the coverage met the returner 17.6 yards upfield on average.
constexpr double kKickoffHangBase = 3.1, kKickoffHangPerRating = 1.0;
constexpr double kFieldGoalReachBase = 43.0, kFieldGoalReachPerRating = 18.0;
// Spread of a place kick's direction in degrees, growing past 30 yards. It was
// 3 + 5 (1 - r) at every distance: kicks were missed as often from 25 yards as
// from 35, and made more often from 50 and beyond (reach 48 + 18 r) than from 40.
constexpr double kFieldGoalAimBase = 2.4, kFieldGoalAimPerRating = 4.0;
constexpr double kFieldGoalAimPerYard = 0.1, kFieldGoalAimFrom = 30.0;
constexpr double kPostsHalfWidth = 111.0, kPostsY = 2160.0;
// A rusher at the kicker blocked a third of the place kicks he reached: one
// kick in seven from inside 30 yards.
constexpr double kPuntBlockChance = 0.55, kPlaceBlockChance = 0.12;
// An onside kick: a receiver within this many inches of the ball once he has
// seen it kicked goes for it (the front line stands 11 yards off the tee until
// the kick, the next line 25); the deep men stay with their return.
constexpr double kOnsideReactRange = 20.0 * 36.0;
// A return team not lined up for an onside kick sees it late by this many
// ticks beyond his reaction time, and has begun to drop by then. With 17 and
// the chances below the kicking team keeps 45-48 % of the onside kicks against
// a return team and 12-15 % against a hands team (realism --onside).
constexpr int kOnsideSurpriseTicks = 17;
// The chance a tick that the man at a hopping onside kick holds it, by his
// presence (either side); a miss knocks it on in any direction at these
// speeds (in/s) and hops.
constexpr double kOnsideHoldBase = 0.06, kOnsideHoldPerPresence = 0.10;
constexpr double kKnockOnSpeedMin = 40.0, kKnockOnSpeedMax = 160.0;
constexpr double kKnockOnHopMin = 30.0, kKnockOnHopMax = 90.0;

// Limits.
constexpr int kPlayTickCap = 750;
constexpr int kDeadFrames = 20;
constexpr int kHuddleMaxTicks = 45, kHuddleMinTicks = 10;
// The snap waits this long after the later side broke its huddle for
// stragglers, who then set where they stand. They used to be put on their
// places in one frame 90 ticks after the later play came in, up to 37 yards
// on the opening kickoff.
constexpr int kLineupStragglerTicks = 210, kSetTicks = 15;

}  // namespace brennic::sim
