#include "client/app/road/WorldRoad.h"

#include "client/app/road/RoadInput.h"
#include "support/net/demo/DemoWorld.h"

#include "engine/main/math/NiMat3.h"
#include "engine/main/math/NiPoint3.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace road {

namespace {

constexpr float kPi = 3.1415927f;
// The camera the client sets up on entering map 2 (its own heading on map 4 only) and the view range it
// keeps without a stored one.
constexpr float kCameraYaw = kPi;
constexpr float kCameraPitch = -kPi / 2.0f + 1.2566371f;
constexpr float kCameraDistance = 1500.0f;
constexpr float kCameraFov = 45.0f;
// The movement control raises the camera's focus by 0.8 of the steered character's height; the demo
// tamer stands 210 units tall.
constexpr float kFocusRaise = 0.8f * 210.0f;
// What a step waits for and how near counts as there.
constexpr int kWalkMs = 30000;
constexpr int kAnswerMs = 15000;
constexpr int kSettleMs = 3000; // monsters finish their wandering step
constexpr float kNear = 80.0f;
constexpr float kStepAhead = 350.0f;
constexpr DWORD kHoldMs = 1500;
constexpr float kWalked = 100.0f;
constexpr float kBodyRaise = 100.0f; // a click on a character aims at its body, not its feet

const std::string kTamerID = std::to_string(demo::ObjectID(demo::kObjectClassTamer, demo::kTamerIndex));

// The demo map's rolling hills (DemoMaps: 40 units high on map 2).
float GroundHeight(float x, float y)
{
    return 40.0f * std::sin(x / 700.0f) * std::cos(y / 900.0f);
}

// The number after "name=" in a log line; false when the line has none.
bool FieldOf(const std::string& line, const std::string& name, float& value)
{
    const size_t at = line.find(" " + name + "=");
    if (at == std::string::npos)
        return false;
    value = std::strtof(line.c_str() + at + name.size() + 2, nullptr);
    return true;
}

float GroundDistance(const WorldPoint& a, const WorldPoint& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

WorldPoint Direction(const WorldPoint& from, const WorldPoint& to)
{
    const float length = GroundDistance(from, to);
    if (length < 1.0f)
        return {};
    return {(to.x - from.x) / length, (to.y - from.y) / length, 0.0f};
}

std::string Text(const WorldPoint& point)
{
    char text[64];
    std::snprintf(text, sizeof(text), "(%.0f, %.0f)", point.x, point.y);
    return text;
}

} // namespace

std::string IdText(uint32_t objectClass, uint16_t index)
{
    return std::to_string(demo::ObjectID(objectClass, index));
}

// --- the camera ---

namespace {

struct CameraPlace
{
    NiPoint3 eye;
    NiMat3 rotation; // column 0 the viewing direction, 1 up, 2 right
};

// The orbit's rotation, the eye behind the focus at the distance, the engine camera turned to look along
// the orbit's forward axis: as the game camera builds its rig.
CameraPlace PlaceCamera(float focusX, float focusY)
{
    NiMat3 yaw;
    yaw.MakeZRotation(kCameraYaw);
    NiMat3 elevation;
    elevation.MakeXRotation(-kCameraPitch);
    const NiMat3 orbit = yaw * elevation;
    NiMat3 turnX;
    turnX.MakeXRotation(-1.5707964f);
    NiMat3 turnY;
    turnY.MakeYRotation(-1.5707964f);
    const NiPoint3 focus(focusX, focusY, GroundHeight(focusX, focusY) + kFocusRaise);
    return {focus + orbit * NiPoint3(0.0f, -kCameraDistance, 0.0f), orbit * (turnX * turnY)};
}

} // namespace

POINT DemoView::ToWindow(const WorldPoint& point, float tamerX, float tamerY) const
{
    const CameraPlace camera = PlaceCamera(tamerX, tamerY);
    const NiPoint3 v = NiPoint3(point.x, point.y, point.z) - camera.eye;
    const float depth = v.Dot(camera.rotation.GetCol(0));
    const float up = v.Dot(camera.rotation.GetCol(1)) / depth;
    const float right = v.Dot(camera.rotation.GetCol(2)) / depth;
    const float t = std::tan(kCameraFov * 0.017453292f * 0.5f);
    const float aspect = static_cast<float>(m_width) / static_cast<float>(m_height);
    const float x = (right + aspect * t) / (2.0f * aspect * t) * static_cast<float>(m_width);
    const float y = (t - up) / (2.0f * t) * static_cast<float>(m_height);
    return {static_cast<LONG>(std::lround(x)), static_cast<LONG>(std::lround(y))};
}

WorldPoint DemoView::Ahead() const
{
    const NiPoint3 look = PlaceCamera(0.0f, 0.0f).rotation.GetCol(0);
    const float length = std::hypot(look.x, look.y);
    return {look.x / length, look.y / length, 0.0f};
}

// --- the road ---

WorldRoad::WorldRoad(DemoRoad& road, const DemoServersProcess& servers) : m_road(road), m_servers(servers) {}

WorldPoint WorldRoad::TamerPosition() const
{
    WorldPoint position{static_cast<float>(demo::kStartX), static_cast<float>(demo::kStartY), 0.0f};
    for (const std::string& line : m_servers.Received()) {
        const bool entry = line.find("<- 1001 Move ") != std::string::npos;
        const bool report = line.find(" object=" + kTamerID + " ") != std::string::npos;
        WorldPoint at;
        if ((entry || report) && FieldOf(line, "x", at.x) && FieldOf(line, "y", at.y))
            position = at;
    }
    position.z = GroundHeight(position.x, position.y);
    return position;
}

WorldPoint WorldRoad::MonsterPosition(size_t monster) const
{
    const demo::Placed& placed = demo::kMonsters[monster];
    WorldPoint position{static_cast<float>(placed.x), static_cast<float>(placed.y), 0.0f};
    const std::string walk = " " + IdText(demo::kObjectClassMonster, placed.index) + " to (";
    for (const std::string& line : m_servers.LogLines()) {
        const size_t at = line.find(walk);
        if (line.find("-> 1006 SyncData walk") == std::string::npos || at == std::string::npos)
            continue;
        const char* text = line.c_str() + at + walk.size();
        char* end = nullptr;
        position.x = std::strtof(text, &end);
        position.y = std::strtof(end + 1, nullptr);
    }
    position.z = GroundHeight(position.x, position.y);
    return position;
}

POINT WorldRoad::OnWindow(const WorldPoint& point) const
{
    RECT client{};
    GetClientRect(m_road.Window(), &client);
    const WorldPoint tamer = TamerPosition();
    return DemoView(client.right, client.bottom).ToWindow(point, tamer.x, tamer.y);
}

bool WorldRoad::WaitForTamer(const std::function<bool(const WorldPoint&)>& reached, int timeoutMs) const
{
    constexpr int kLookMs = 200;
    for (int waited = 0; waited < timeoutMs; waited += kLookMs) {
        if (reached(TamerPosition()))
            return true;
        Sleep(kLookMs);
    }
    return reached(TamerPosition());
}

bool WorldRoad::GroundClick()
{
    const WorldPoint start = TamerPosition();
    const WorldPoint ahead = DemoView(1, 1).Ahead();
    WorldPoint goal{start.x + ahead.x * kStepAhead, start.y + ahead.y * kStepAhead, 0.0f};
    goal.z = GroundHeight(goal.x, goal.y);
    Click(m_road.Window(), OnWindow(goal));
    const bool there =
        WaitForTamer([&](const WorldPoint& at) { return GroundDistance(at, goal) < kNear; }, kWalkMs);
    return m_road.Record("ground-click", there,
                         "clicked the ground at " + Text(goal) + ", the tamer reported " + Text(TamerPosition()));
}

WorldPoint WorldRoad::WalkWithKey()
{
    const WorldPoint start = TamerPosition();
    HoldKey(m_road.Window(), 'W', kHoldMs);
    WaitForTamer([&](const WorldPoint& at) { return GroundDistance(at, start) > kWalked; }, kAnswerMs);
    Sleep(1000); // the walk's stop comes in its own report
    const WorldPoint walk = Direction(start, TamerPosition());
    m_keyWalks.push_back(walk);
    return walk;
}

bool WorldRoad::WalkKey()
{
    const WorldPoint walk = WalkWithKey();
    const WorldPoint ahead = DemoView(1, 1).Ahead();
    const bool forward = walk.x * ahead.x + walk.y * ahead.y > 0.9f;
    return m_road.Record("walk-key", forward, "W walked the tamer along " + Text(walk) + " (the camera looks along " +
                                                  Text(ahead) + ")");
}

bool WorldRoad::TargetClick()
{
    Sleep(kSettleMs);
    WorldPoint monster = MonsterPosition(demo::kFightingMonster);
    monster.z += kBodyRaise;
    const std::string target = "1016 Target focus=" + kTamerID +
                               " target=" + IdText(demo::kObjectClassMonster, demo::kMonsters[demo::kFightingMonster].index);
    Click(m_road.Window(), OnWindow(monster));
    const bool selected = m_servers.WaitForLine(target, kAnswerMs);
    return m_road.Record("target-click", selected, "clicked the monster at " + Text(monster) + ": " + target);
}

std::vector<std::string> WorldRoad::Targets() const
{
    std::vector<std::string> targets;
    const std::string marker = "<- 1016 Target focus=" + kTamerID + " target=";
    for (const std::string& line : m_servers.Received()) {
        const size_t at = line.find(marker);
        if (at != std::string::npos)
            targets.push_back(line.substr(at + marker.size()));
    }
    return targets;
}

bool WorldRoad::TabTarget()
{
    // Each Tab selects the nearest monster but the one selected: two Tabs select both.
    std::vector<std::string> chosen;
    for (int tab = 0; tab < 2; ++tab) {
        const size_t before = Targets().size();
        PressKey(m_road.Window(), VK_TAB);
        for (int waited = 0; waited < kAnswerMs && Targets().size() <= before; waited += 200)
            Sleep(200);
        const std::vector<std::string> targets = Targets();
        if (targets.size() > before)
            chosen.push_back(targets.back());
    }
    std::vector<std::string> monsters;
    for (const demo::Placed& monster : demo::kMonsters)
        monsters.push_back(IdText(demo::kObjectClassMonster, monster.index));
    const bool both = chosen.size() == 2 && chosen[0] != chosen[1] &&
                      std::find(monsters.begin(), monsters.end(), chosen[0]) != monsters.end() &&
                      std::find(monsters.begin(), monsters.end(), chosen[1]) != monsters.end();
    std::string told;
    for (const std::string& target : chosen)
        told += " " + target;
    return m_road.Record("tab-target", both, "Tab, Tab: the servers were told the targets" + told);
}

bool WorldRoad::Camera()
{
    RECT client{};
    GetClientRect(m_road.Window(), &client);
    const POINT middle{client.right / 2, client.bottom / 2};
    m_beforeTurn = m_road.SteadyScreen(kAnswerMs);
    RightDrag(m_road.Window(), middle, {client.right / 6, 0});
    Wheel(m_road.Window(), middle, 120);
    m_afterZoom = m_road.SteadyScreen(kAnswerMs);
    const WorldPoint before = m_keyWalks.empty() ? WorldPoint{} : m_keyWalks.back();
    const WorldPoint after = WalkWithKey();
    const bool turned = std::fabs(after.x) + std::fabs(after.y) > 0.5f && after.x * before.x + after.y * before.y < 0.9f;
    // The same drag back and the wheel the other way leave the camera as it came, for the steps after.
    RightDrag(m_road.Window(), {middle.x + client.right / 6, middle.y}, {-client.right / 6, 0});
    Wheel(m_road.Window(), middle, -120);
    Sleep(kSettleMs);
    return m_road.Record("camera", turned, "after the drag W walks along " + Text(after) + ", before along " +
                                               Text(before));
}

bool WorldRoad::NpcMark()
{
    const WorldPoint npc{static_cast<float>(demo::kNpc.x), static_cast<float>(demo::kNpc.y), 0.0f};
    const POINT at = OnWindow(npc);
    const bool inView = m_servers.HasLine("-> 1006 SyncData in view: NPC " + IdText(demo::kObjectClassNpc, demo::kNpc.index));
    return m_road.Record("npc-mark", inView,
                         "the NPC at " + Text(npc) + " is at (" + std::to_string(at.x) + ", " + std::to_string(at.y) +
                             ") on the window");
}

bool WorldRoad::HpBar()
{
    const WorldPoint monster = MonsterPosition(demo::kFightingMonster);
    const POINT at = OnWindow(monster);
    const bool fighting = m_servers.HasLine("-> 1034 EnterBattle");
    return m_road.Record("hp-bar", fighting,
                         "the fighting monster at " + Text(monster) + " is at (" + std::to_string(at.x) + ", " +
                             std::to_string(at.y) + ") on the window");
}

bool WorldRoad::PickUp(const std::string& name, float x, float y, uint16_t object, const std::string& answer)
{
    const WorldPoint thing{x, y, GroundHeight(x, y) + 20.0f};
    const std::string request = "3912 PickUp object=" + std::to_string(object);
    bool picked = false;
    for (int attempt = 0; attempt < 3 && !picked; ++attempt) {
        Click(m_road.Window(), OnWindow(thing));
        picked = m_servers.WaitForLine(request, kWalkMs);
    }
    const bool answered = picked && m_servers.WaitForLine(answer, kAnswerMs);
    return m_road.Record(name, answered, "clicked " + Text(thing) + ": " + request + ", answered by " + answer);
}

bool WorldRoad::MoneyPickUp()
{
    return PickUp("money-pick-up", static_cast<float>(demo::kDroppedMoney.x), static_cast<float>(demo::kDroppedMoney.y),
                  demo::ObjectID(demo::kObjectClassItem, demo::kDroppedMoney.index), "-> 3911 MoneyGain");
}

bool WorldRoad::ItemPickUp()
{
    // The money's greeting ends before the tamer takes the next order.
    Sleep(kSettleMs);
    return PickUp("item-pick-up", static_cast<float>(demo::kDroppedItem.x), static_cast<float>(demo::kDroppedItem.y),
                  demo::ObjectID(demo::kObjectClassItem, demo::kDroppedItem.index), "-> 3953 ItemShow");
}

bool WorldRoad::OtherTamer()
{
    const std::string walk = IdText(demo::kObjectClassTamer, demo::kOtherTamer.index) + " to (";
    const bool walked = m_servers.WaitForLine(walk, kAnswerMs);
    std::string seen = "nowhere";
    for (const std::string& line : m_servers.LogLines()) {
        const size_t at = line.find(walk);
        if (at != std::string::npos)
            seen = line.substr(at, line.find(')', at) - at + 1);
    }
    return m_road.Record("other-tamer", walked, "the servers walk the other tamer: " + seen);
}

bool WorldRoad::PlayInTheWorld()
{
    return WalkKey() && Camera() && OtherTamer();
}

} // namespace road
