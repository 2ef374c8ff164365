// The articulated football player: a pose of 15 joints in inches, the
// animation table that poses him frame by frame, and a small orthographic
// ray caster that draws him (and the ball and the shadows) in palette
// indices, with his jersey-number mask beside each picture.
#pragma once

#include <cstdint>
#include <vector>

namespace figure {

// Deterministic trigonometry (polynomials over IEEE arithmetic only).
double Sin(double radians);
double Cos(double radians);
inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kDeg = kPi / 180.0;

// Where the ball is in a frame.
enum class Ball { None, RightHand, LeftHand, Tucked, Chest, Overhead };

// Joint angles in degrees (body frame: x the player's right, y forward,
// z up). Positive pitches swing a limb forward; rolls swing it outward.
struct Pose {
    double bodyPitch = 0;  // the whole figure about the pelvis: + falls forward
    double bodyRoll = 0;   // + falls to his right
    double bodyYaw = 0;    // + turns to his left
    double air = 0;        // inches his lowest point is off the ground
    double spinePitch = 0, spineRoll = 0, spineTwist = 0;
    double headPitch = 0;
    double hipPitch[2] = {0, 0}, hipRoll[2] = {0, 0}, knee[2] = {0, 0}, ankle[2] = {0, 0};  // 0 right, 1 left
    double shoulderPitch[2] = {0, 0}, shoulderRoll[2] = {6, 6}, elbow[2] = {10, 10};
    Ball ball = Ball::None;
};

Pose Mix(const Pose& a, const Pose& b, double t);

// Animation numbers drawn for the player sequences, with their frame counts,
// stored directions (5, 8 or 9) and whether they loop.
struct AnimInfo {
    int number;
    int frames;
    int directions;
    bool loops;
};
const std::vector<AnimInfo>& PlayerAnimations();  // in the file's group order, the ball group left out
const AnimInfo* FindAnimation(int number);
Pose AnimationPose(int number, int frame);

// A picture in palette indices, top row first, with the ground point under
// the pelvis at pixel (anchorX, anchorY).
struct Picture {
    int width = 0, height = 0;
    int anchorX = 0, anchorY = 0;
    std::vector<uint8_t> pixels;
    std::vector<uint8_t> mask;  // jersey-number mask colours, same size (players only)
    uint8_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// The player turned direction/256 of a turn from facing the viewer.
Picture RenderPlayer(const Pose& pose, int direction);
// The same at scale pixels an inch (the number mask still in inches).
Picture RenderPlayer(const Pose& pose, int direction, double scale);
// The spinning ball (frame of 8) with its long axis turned by direction.
Picture RenderBall(int direction, int frame);
Picture RenderBallShadow(int direction);
Picture RenderPlayerShadow();
// The marker star over a player's head: kind 1..6, frame 0..7.
Picture RenderStar(int kind, int frame);

}  // namespace figure
