#pragma once
// The road on from the world's first frame: what a player does there, played through the client's window
// against the demo servers, each step ended by its screenshot (DemoRoad::Record). In order:
//   walk-key       W held walks the tamer on, the way the camera looks
//   camera         a right drag turns the camera and a wheel notch zooms it; W then walks another way (the
//                  same drag back and the wheel the other way then leave the camera as it came)
//   npc-mark       the NPC under its marks
//   hp-bar         the fighting monster with its HP bar
//   other-tamer    the other tamer walking by
//   tab-target     Tab selects the nearest monster in view, Tab again the other
//   ground-click   a left click on the ground ahead walks the tamer there
//   target-click   a click on the fighting monster selects it
//   money-pick-up  a click on the money walks the tamer there and picks it up
//   item-pick-up   a click on the item walks the tamer there and picks it up (the tamer then holds still:
//                  the item's answer ends the pick-up without a greeting, so it comes after every walk)
// What each step checks is what the servers received and answered; the screenshot shows the rest. The
// steps from tab-target on need the world drawn: only drawn characters can be targeted and picked. Where a
// world point is on the window is worked out from the camera the client sets up on entering the demo map
// (DemoView), around the tamer's position as the servers last heard it.

#include "client/app/road/DemoRoad.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace road {

struct WorldPoint
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// The game camera on the demo map as the client places it on entry (heading pi, the entry pitch, the
// view range of level 3, a 45 degree field of view) looking at a focus raised above the tamer's feet.
class DemoView
{
public:
    DemoView(int width, int height) : m_width(width), m_height(height) {}

    // The window point of a world point with the camera focused on the tamer at (x, y) on the ground.
    POINT ToWindow(const WorldPoint& point, float tamerX, float tamerY) const;
    // The ground direction the camera looks along (a unit vector).
    WorldPoint Ahead() const;

private:
    int m_width;
    int m_height;
};

class WorldRoad
{
public:
    WorldRoad(DemoRoad& road, const DemoServersProcess& servers);

    bool GroundClick();
    bool WalkKey();
    bool TargetClick();
    bool TabTarget();
    bool Camera();
    bool NpcMark();
    bool HpBar();
    bool MoneyPickUp();
    bool ItemPickUp();
    bool OtherTamer();
    // The steps whose ends the servers confirm whatever the road's projection onto the window: W, the
    // camera and the other tamer, in order, up to the first that does not reach its end. The steps that
    // click or read screen points (Tab, the clicks, the mark and the bar) wait for a projection that is
    // the client's own.
    bool PlayInTheWorld();

    // The targets the servers were told of (the object ids, in order).
    std::vector<std::string> Targets() const;
    // The tamer's position as the servers last received it (the entry, then each reported move).
    WorldPoint TamerPosition() const;
    // Where a monster stands after the last wandering step the servers sent (its place before any).
    WorldPoint MonsterPosition(size_t monster) const;
    // The ground directions of the tamer's walks the W steps saw, before and after the camera turned.
    const std::vector<WorldPoint>& KeyWalks() const { return m_keyWalks; }
    // What the camera step saw: the screen before the drag and after the wheel.
    const test::ScreenCapture& BeforeTurn() const { return m_beforeTurn; }
    const test::ScreenCapture& AfterZoom() const { return m_afterZoom; }
    // The window point of a world point, for the present tamer position.
    POINT OnWindow(const WorldPoint& point) const;

private:
    // Waits until the tamer's reported position satisfies `reached`; false after `timeoutMs`.
    bool WaitForTamer(const std::function<bool(const WorldPoint&)>& reached, int timeoutMs) const;
    // The tamer's walk while W is held: the ground direction from where it stood (zero when it did not move).
    WorldPoint WalkWithKey();
    // Clicks a thing lying on the ground until the servers received its pick-up.
    bool PickUp(const std::string& name, float x, float y, uint16_t object, const std::string& answer);

    DemoRoad& m_road;
    const DemoServersProcess& m_servers;
    std::vector<WorldPoint> m_keyWalks;
    test::ScreenCapture m_beforeTurn;
    test::ScreenCapture m_afterZoom;
};

// The object id of a demo thing, as the servers' log lines write it.
std::string IdText(uint32_t objectClass, uint16_t index);

} // namespace road
