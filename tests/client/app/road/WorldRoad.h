#pragma once
// The road on from the world's first frame: what a player does there, played through the client's window
// against the demo servers, each step ended by its screenshot (DemoRoad::Record). In order:
//   npc-mark       the NPC's mark drawn above its head
//   hp-bar         the fighting monster's HP bar drawn over it, filled to its share of HP
//   mini-map       the mini map in the top right corner: its frame, the region's name under the map's, the
//                  map's image, the tamer's arrow at its centre and the NPC's icon where the NPC stands from
//                  the tamer; N opens the small map
//                  (the zone image, the tamer's point, the quest NPC's icon) and N again closes it
//   other-tamer    the other tamer walking to and fro, drawn along its way
//   other-equipment the servers tell that the other tamer puts a hat on: the hat is drawn on its head
//   tab-target     Tab selects the nearest monster in view, Tab again the other: the ring under each
//   target-click   a click on a monster selects it: the ring under it, its name in the target window
//   fight          a double click on it sends the partner at it: the servers receive the attack with the
//                  monster's id; the blows they tell raise damage numbers over it and its HP bar falls
//   monster-skill  the monster answers the first blow with its skill on the tamer: its hit's number rises
//                  over the tamer; the servers then tell the killing blow
//   monster-death  the monster's death plays out and the client takes it from the world: it is drawn no more
//   money-pick-up  a click on the money walks the tamer there and picks it up: its crate goes, the notice
//                  tells the base and the bonus the purse grew by
//   item-pick-up   a click on the item walks the tamer there and picks it up: its crate goes, the notice
//                  tells it is in the bag
//   bag            I opens the bag: the potion picked up in its first slot, the purse grown by base and bonus
//   granted-item   the servers grant two snacks: their icon shows in the open bag's next slot; I closes it
//   talk           a double click on the NPC walks the tamer to it and opens its talk window: its name,
//                  its talk and its rows read; the store row opens its store beside the bag (the servers
//                  are asked what was sold to it); Esc closes each of them
//   walk-key       W held walks the tamer on, the way the camera looks
//   ground-click   a left click on the ground ahead walks the tamer there
//   camera         a right drag turns the camera and a wheel notch zooms it; W then walks another way (the
//                  same drag back and the wheel the other way then leave the camera about as it came: how
//                  far a drag turns it depends on the frames it spans, so no step after it aims at the world)
//   error-box      the servers' error text shows in a box; its OK closes it
//   cash-shop      a click on the shop button shows the cash shop over the window; Esc closes it
//   party          the other tamer invites the player: its box read, Enter joins; the member's frame shows;
//                  it leaves: the notice tells it and the frame goes
//   hatch          I opens the bag, a right click on the incubator in it opens the incubator window; its
//                  registration places the egg (the servers take it), the chance button and Enter buy the
//                  chance game: the servers start it and its window shows; after the countdown seven clicks
//                  on Stop are judged by the servers, who end it with a result the notice tells; Out leaves
//                  the game, the close button the incubator, I the bag
//   mail           the servers send a letter: its button shows at the bottom; a click on it shows the
//                  letter, its text read; its OK asks the servers for the mail (76) and closes it
// Written, and waiting outside the order until they pass on the road (the shout reaches the servers, but
// its window stays and the megaphone is not spent on the road's screen):
//   shout          I opens the bag and the servers grant a megaphone into it: a right click on it opens
//                  the shout window; a text and Enter send the shout (1074), which spends it; I closes the bag
//   egg-scan       I opens the bag; the servers grant a portable scanner and an egg into its next slots; a
//                  right click on the scanner opens the egg scan window beside the bag, one on the egg
//                  registers it, the main button scans it: the servers receive 3922 with the egg's slot and
//                  answer with the find, which shows in the first result cell, the fee leaving the purse;
//                  the close button closes the window and I the bag
// The steps that look at the scene, target and pick up come first, while everyone stands in view of the
// camera as the tamer arrives (only a character in view can be targeted by Tab); the walks come last.
// What each step checks is what the servers received and answered and, for the marks and the bars, what the
// window shows where the client draws them. Where a world point is on the window is worked out by the client's
// own camera (DemoView), aimed at the tamer's position as the servers last heard it.

#include "client/app/road/DemoRoad.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CsGBCamera;
namespace test {
class WritingEngine;
}

namespace road {

struct WorldPoint
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// The client's own game camera, set up in this process as the client sets it up on entering the demo map
// with the view range it keeps without a stored one, for a window of the size, and aimed at the steered
// tamer as its movement control aims it: where the client draws a world point, the road finds it. While
// it lives, its camera is this process's game camera (g_pCamera), as the client's set-up needs one.
class DemoView
{
public:
    DemoView(int width, int height);
    ~DemoView();
    DemoView(const DemoView&) = delete;
    DemoView& operator=(const DemoView&) = delete;

    // The window point of a world point with the camera aimed at the tamer standing at the point (its
    // feet). Off the window (or behind the eye: (-1, -1)) when the client does not draw it.
    POINT ToWindow(const WorldPoint& point, const WorldPoint& tamer) const;
    // The ground direction the camera looks along (a unit vector).
    WorldPoint Ahead() const;

private:
    std::unique_ptr<test::WritingEngine> m_engine; // the engine objects of the camera need it running
    std::unique_ptr<CsGBCamera> m_camera;
    int m_width;
    int m_height;
};

class WorldRoad
{
public:
    WorldRoad(DemoRoad& road, const DemoServersProcess& servers);
    ~WorldRoad();
    WorldRoad(const WorldRoad&) = delete;
    WorldRoad& operator=(const WorldRoad&) = delete;

    bool GroundClick();
    bool WalkKey();
    bool TargetClick();
    // The fight and the monster's skill: one watch of the screen, two steps; then the killing blow.
    bool Fight();
    // The killed monster's death played to its end: the client takes it away.
    bool MonsterDeath();
    bool TabTarget();
    bool Camera();
    bool NpcMark();
    bool HpBar();
    bool MiniMap();
    bool MoneyPickUp();
    bool ItemPickUp();
    bool Bag();
    bool GrantedItem();
    bool Talk();
    bool OtherTamer();
    bool OtherEquipment();
    bool ErrorBox();
    bool CashShop();
    bool Party();
    bool Hatch();
    bool Mail();    // WorldRoad_mail.cpp
    bool Shout();   // WorldRoad_shout.cpp
    bool EggScan(); // WorldRoad_egg.cpp
    // The steps in the order above, up to the first that does not reach its end. The
    // client picks a character or a thing by the collision box of its model, which the demo's models do
    // not carry yet (with one the client ends in the world): Tab, the clicks on them and the pick-ups
    // wait for it.
    bool PlayInTheWorld();

    // The targets the servers were told of (the object ids, in order).
    std::vector<std::string> Targets() const;
    // The tamer's position as the servers last received it (the entry, then each reported move).
    WorldPoint TamerPosition() const;
    // Where a monster stands (the servers place the monsters and never walk them).
    WorldPoint MonsterPosition(size_t monster) const;
    // The ground directions of the tamer's walks the W steps saw, before and after the camera turned.
    const std::vector<WorldPoint>& KeyWalks() const { return m_keyWalks; }
    // What the camera step saw: the screen before the drag and after the wheel.
    const test::ScreenCapture& BeforeTurn() const { return m_beforeTurn; }
    const test::ScreenCapture& AfterZoom() const { return m_afterZoom; }
    // The window point of a world point, for the present tamer position.
    POINT OnWindow(const WorldPoint& point) const;
    // A point of the demo map's ground, and a character's feet on the ground raised by its model's height.
    static WorldPoint OnGround(float x, float y);
    static WorldPoint OverHead(const WorldPoint& feet, uint32_t modelID, float above);

private:
    // The camera, made on the first look at the world.
    DemoView& View() const;
    // Waits until the tamer's reported position satisfies `reached`; false after `timeoutMs`.
    bool WaitForTamer(const std::function<bool(const WorldPoint&)>& reached, int timeoutMs) const;
    // The tamer's walk while W is held: the ground direction from where it stood (zero when it did not move).
    WorldPoint WalkWithKey();
    // The pixels of the target ring's colour around the monster's middle on the window.
    int RingPixels(size_t monster) const;
    // The main bag's rectangle on the window, and the pixels of a slot of it that something drawn fills.
    RECT BagArea() const;
    int FilledPixels(const test::ScreenCapture& screen, int slot) const;
    // The purse's line of the open main bag as text (the money as "megas bits"), read among the words
    // of `texts`.
    static std::wstring PurseText(uint64_t money);
    static const uint64_t kPurseAfterPickUps; // the start money grown by the pick-up's base and bonus
    // The reader cannot tell numbers of as many digits apart: a changed amount shows in the purse line's
    // pixels (PurseArea, on the window).
    std::wstring ReadPurse(const std::vector<std::wstring>& texts) const;
    RECT PurseArea() const;
    // The pixels of the colour of a crate on the ground around a point of it on the window.
    int CratePixels(const WorldPoint& thing) const;
    // Clicks a thing lying on the ground until the servers received its pick-up; the answer's notice line
    // must read `notice`.
    bool PickUp(const std::string& name, float x, float y, uint16_t object, const std::string& answer,
                const std::wstring& notice);
    // What the fight showed: the step of the attack, that of the monster's skill.
    bool FightSeen(const std::string& attack);
    // Where the monster in the clear is drawn now (FindShowing); false when it is not.
    bool DrawnMonster(POINT& drawn) const;
    // Whether the newest notice line comes to read as `expected` (the road's screen is the last looked at).
    bool ShowsNotice(const std::wstring& expected) const;

    DemoRoad& m_road;
    const DemoServersProcess& m_servers;
    mutable std::unique_ptr<DemoView> m_view; // made by View()
    std::vector<WorldPoint> m_keyWalks;
    test::ScreenCapture m_beforeTurn;
    test::ScreenCapture m_afterZoom;
};

// The object id of a demo thing, as the servers' log lines write it.
std::string IdText(uint32_t objectClass, uint16_t index);
// The colour of a demo model's texture (by its model table id).
uint32_t ModelColour(uint32_t modelID);

} // namespace road
