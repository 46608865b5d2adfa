#pragma once
// What the close-ups share: a character drawn large over the scene through a slot camera (the NPC
// close-up, the boss gate's). The camera turns to the character's side and looks slightly down; its
// target rises a little above the look height and moves back along the camera's viewing direction by a
// shift that grows with the distance, the character's size and the screen's width.

namespace CloseUpView {

constexpr float kTurnAside = 0.7f; // the camera's heading is the character's less this: a side view
constexpr float kPitch = -0.05f;
constexpr float kLookRise = 10.0f;

// (tan(0.27) x distance + 0.55 x size) x (screen width / screen height x 0.625); a screen without height
// counts as square.
float Shift(float fDistance, float fSize);

} // namespace CloseUpView
