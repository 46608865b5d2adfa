#include "client/app/road/WorldRoad.h"

#include "client/app/road/InkMask.h"
#include "client/app/road/RoadInput.h"
#include "client/app/road/TextReader.h"
#include "support/install/DemoContent.h"
#include "support/install/WorldMarkModels.h"
#include "support/install/models/InstallFiles.h"
#include "support/net/demo/DemoWorld.h"

#include "client/lobby/InGameCamera.h"
#include "client/map/CsGBCamera.h"
#include "client/windows/common/cNoticeLines.h"
#include "client/windows/hud/cTargetWindow.h"
#include "client/shell/cResist_records.h"
#include "client/windows/commerce/NewCashshopContents.h"
#include "client/windows/commerce/NewCashshopViewer.h"
#include "client/windows/commerce/cCashShopButton.h"
#include "client/windows/commerce/cInventory.h"
#include "client/world/characters/CMoveControl.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace road {

namespace {

// What a step waits for and how near counts as there.
constexpr int kWalkMs = 30000;
constexpr int kAnswerMs = 15000;
constexpr int kSettleMs = 3000; // the other tamer finishes its wandering step
constexpr float kNear = 80.0f;
constexpr float kStepAhead = 350.0f;
constexpr DWORD kHoldMs = 600; // the tamer runs some 350 units: the others stay in view
constexpr float kWalked = 100.0f;
// Where on the window the step looks for what is drawn over a character, around the point it is drawn at.
constexpr int kMarkHalfWidth = 40;
constexpr int kBarHalfWidth = 130; // a monster in battle may stand a step from where it was sent
constexpr int kBarHalfHeight = 30;
constexpr int kRingHalfWidth = 90; // a monster's ring is drawn about its feet
constexpr int kRingHalfHeight = 60; // at its middle or (while the partner fights it) at its feet
constexpr int kMarkPixels = 20; // fewer pixels of a mark's colour are no mark
// The monster that stands in the clear as the tamer arrives, nearer the camera than the NPC and the other
// tamer (the fighting one stands where they can hide it).
constexpr size_t kClearMonster = 1 - demo::kFightingMonster;
// The target window's line with the target's name: the window stands at the top, centred across, the
// name line a little below its title.
constexpr RECT kTargetName{cTargetWindow::DESIGN_X, 12 + 13, cTargetWindow::DESIGN_X + 160, 12 + 31};
constexpr int kDrawnHalfSize = 110; // where a monster's colour is looked for about its middle
constexpr int kCrateHalfSize = 25; // a crate on the ground is some 30 pixels across where the tamer stands
// The party window stands at the left edge, below the portraits; a member's frame shows a good part of
// its 192 x 63 picture between the portraits, name and bars drawn over it.
constexpr RECT kPartyArea{0, 0, 8 + 202 + 40, 207 + 260 + 40};
constexpr int kFramePixels = 192 * 63 / 4;
// The fight: the partner reaches the monster within kWalkMs of the double click (clicked again when the
// servers get no attack); the blows, the skill and the killing blow come within kFightMs of the attack. A
// damage number counts when this many of its pixels show; it has risen when its middle stands this many
// pixels above where it was first seen; the bar has fallen when its fill is shorter by this many pixels
// than the longest seen (a blow takes some six of the 51).
constexpr int kAttackAttempts = 3;
constexpr int kFightMs = 6 * demo::kBlowMs + 15000;
constexpr int kDeathMs = 20000; // the death (1.5 s) and the fade out, on a slow machine
constexpr int kNumberPixels = 12;
constexpr int kNumberRise = 8;
constexpr int kBarFall = 3;
constexpr int kNumberHalfWidth = 150;
constexpr float kNumberHighest = 300.0f; // above the head, where a number ends its rise
constexpr int kBoxReadMs = 6000; // an invitation box is read within this time: it gives up after ten seconds
// An icon fills at least this many pixels of its 32 x 32 slot. The potion picked up goes into the bag's
// first slot, the snacks granted after it into the second.
constexpr int kIconPixels = 400;
constexpr int kPotionSlot = 0;
constexpr int kGrantedSlot = 1;
// The purse's line in the main bag: right-aligned at its right; a mega is a thousand bits.
constexpr RECT kPurseLine{100, 148, cInventory::kWidth - 2, 172};
constexpr uint64_t kBitsPerMega = 1000;
// The newest notice line across the world: on its strip (centred across, a fixed way below the top), older
// ones above it in small type; read inside the strip's edges, looked for this long after the answer (it
// shows six seconds).
constexpr int kNoticeHalfWidth = cNoticeLines::STRIP_WIDTH / 2 - 4;
constexpr int kNoticeTop = cNoticeLines::STRIP_TOP + 2;
constexpr int kNoticeBottom = cNoticeLines::STRIP_TOP + cNoticeLines::STRIP_LINE_HEIGHT - 2;
constexpr int kNoticeMs = 5000;
// The other tamer's walk: looked for this often, this far around its way on the window; a way shorter
// than this many pixels shows no walk.
constexpr int kWalkerLooks = 12;
constexpr int kWalkerLookMs = 250;
constexpr int kWalkerHalfSize = 45;
constexpr float kWalkerLeastWay = 30.0f;

// The cash shop button: 45 x 45 at (829, 687) of the design screen, anchored to the right and bottom edges;
// the shop: 1024 x 768 in the middle of the window.
constexpr POINT kShopButtonMiddle{829 + 45 / 2, 687 + 45 / 2};
static_assert(kShopButtonMiddle.x == cCashShopButton::kDesignAt.x + cCashShopButton::kSize / 2 &&
                  kShopButtonMiddle.y == cCashShopButton::kDesignAt.y + cCashShopButton::kSize / 2,
              "where the client puts the shop button");
constexpr RECT kShopWindow{0, 0, 1024, 768};
static_assert(kShopWindow.right == NewCashshopViewer::kWidth && kShopWindow.bottom == NewCashshopViewer::kHeight &&
                  kShopWindow.right == kDesignWidth && kShopWindow.bottom == kDesignHeight,
              "the shop covers the design screen");
// The shop takes no closing within its opening delay: Esc comes after it.
constexpr DWORD kShopOpenDelayMs = NewCashshopContents::kOpenDelay + 1000;
constexpr int kShopAttempts = 3;

const std::string kTamerID = std::to_string(demo::ObjectID(demo::kObjectClassTamer, demo::kTamerIndex));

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

uint32_t ModelColour(uint32_t modelID)
{
    for (const demo::Model& model : demo::kModels)
        if (model.id == modelID)
            return model.colour;
    return 0;
}

// --- the camera ---

DemoView::DemoView(int width, int height)
    : m_engine(std::make_unique<test::WritingEngine>()), m_camera(std::make_unique<CsGBCamera>()), m_width(width),
      m_height(height)
{
    m_camera->Init(nullptr, nullptr);
    sACCOUNT_C account;
    account.SetDefaults();
    SetInGameCamera(static_cast<int>(account.nCameraDistance), demo::kMapID);
    m_camera->SetAspect(static_cast<float>(width), static_cast<float>(height));
}

DemoView::~DemoView() = default;

POINT DemoView::ToWindow(const WorldPoint& point, const WorldPoint& tamer) const
{
    const float raise = CMoveControl::kCameraFocusRaise * demo::ModelHeight(demo::kTamerType);
    m_camera->SetTargetPos(tamer.x, tamer.y, tamer.z + raise);
    m_camera->GetTargetNode()->Update(0.0f, true);
    // The engine camera's world-to-camera matrix: after the division by the depth (row 3), x and y run
    // from -1 to 1 across the view, y upward.
    const auto& matrix = m_camera->GetCamera()->GetWorldToCameraMatrix();
    const auto row = [&](int r) {
        return matrix[r][0] * point.x + matrix[r][1] * point.y + matrix[r][2] * point.z + matrix[r][3];
    };
    const float depth = row(3);
    if (depth <= 0.0f)
        return {-1, -1};
    const float x = (row(0) / depth + 1.0f) * 0.5f * static_cast<float>(m_width);
    const float y = (1.0f - row(1) / depth) * 0.5f * static_cast<float>(m_height);
    return {static_cast<LONG>(std::lround(x)), static_cast<LONG>(std::lround(y))};
}

WorldPoint DemoView::Ahead() const
{
    const NiPoint3 look = m_camera->GetCamera()->GetWorldDirection();
    const float length = std::hypot(look.x, look.y);
    return {look.x / length, look.y / length, 0.0f};
}

// --- the road ---

WorldRoad::WorldRoad(DemoRoad& road, const DemoServersProcess& servers) : m_road(road), m_servers(servers) {}

WorldRoad::~WorldRoad() = default;

DemoView& WorldRoad::View() const
{
    // Made once the world is there: the camera takes the size of the window the client draws it in.
    if (m_view == nullptr) {
        RECT client{};
        GetClientRect(m_road.Window(), &client);
        m_view = std::make_unique<DemoView>(client.right, client.bottom);
    }
    return *m_view;
}

WorldPoint WorldRoad::OnGround(float x, float y)
{
    return {x, y, demo::GroundHeight(demo::kMapID, x, y)};
}

WorldPoint WorldRoad::OverHead(const WorldPoint& feet, uint32_t modelID, float above)
{
    return {feet.x, feet.y, feet.z + demo::ModelHeight(modelID) + above};
}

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
    return OnGround(position.x, position.y);
}

WorldPoint WorldRoad::MonsterPosition(size_t monster) const
{
    const demo::Placed& placed = demo::kMonsters[monster];
    return OnGround(static_cast<float>(placed.x), static_cast<float>(placed.y));
}

POINT WorldRoad::OnWindow(const WorldPoint& point) const
{
    return View().ToWindow(point, TamerPosition());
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
    const WorldPoint ahead = View().Ahead();
    const WorldPoint goal = OnGround(start.x + ahead.x * kStepAhead, start.y + ahead.y * kStepAhead);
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
    const WorldPoint ahead = View().Ahead();
    const bool forward = walk.x * ahead.x + walk.y * ahead.y > 0.9f;
    return m_road.Record("walk-key", forward, "W walked the tamer along " + Text(walk) + " (the camera looks along " +
                                                  Text(ahead) + ")");
}

bool WorldRoad::TargetClick()
{
    // The click goes where the monster in the clear is drawn, the middle of its colour near its place.
    const demo::Placed& placed = demo::kMonsters[kClearMonster];
    const WorldPoint monster = OverHead(MonsterPosition(kClearMonster), placed.tableID,
                                        -demo::ModelHeight(placed.tableID) / 2.0f);
    POINT drawn{};
    const bool seen = DrawnMonster(drawn);
    const std::string id = IdText(demo::kObjectClassMonster, placed.index);
    // The servers are told the target anew, whatever was the target before.
    const size_t before = Targets().size();
    if (seen)
        Click(m_road.Window(), drawn);
    for (int waited = 0; seen && waited < kAnswerMs && Targets().size() <= before; waited += 200)
        Sleep(200);
    const std::vector<std::string> targets = Targets();
    const bool selected = targets.size() > before && targets.back() == id;
    const int ringed = selected ? RingPixels(kClearMonster) : 0;
    // The target window names it (it stands at the top: only its left moves with the window's width).
    const int left = Centred(m_road.Window(), POINT{kTargetName.left, 0}).x;
    const std::wstring name(demo::kMonsterName);
    const std::wstring named = selected ? ReadText(m_road.SteadyScreen(kAnswerMs),
                                                   {left, kTargetName.top, left + kTargetName.right - kTargetName.left,
                                                    kTargetName.bottom},
                                                   WordsOf({name}))
                                        : std::wstring();
    return m_road.Record("target-click", selected && ringed >= kMarkPixels && named == name,
                         "clicked the monster drawn at (" + std::to_string(drawn.x) + ", " + std::to_string(drawn.y) +
                             ") near " + Text(monster) + ": the servers were told the target " +
                             (targets.size() > before ? targets.back() : std::string("none")) + "; " +
                             std::to_string(ringed) + " pixels of the ring at it; the target window reads \"" +
                             Narrow(named) + "\"");
}

bool WorldRoad::DrawnMonster(POINT& drawn) const
{
    const demo::Placed& placed = demo::kMonsters[kClearMonster];
    const WorldPoint monster =
        OverHead(MonsterPosition(kClearMonster), placed.tableID, -demo::ModelHeight(placed.tableID) / 2.0f);
    const POINT sent = OnWindow(monster);
    return FindShowing(
        m_road.SteadyScreen(kAnswerMs),
        {sent.x - kDrawnHalfSize, sent.y - kDrawnHalfSize, sent.x + kDrawnHalfSize, sent.y + kDrawnHalfSize},
        ModelColour(placed.tableID), kMarkPixels, drawn);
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
    // Each Tab selects the nearest monster but the one selected: two Tabs select both. The ring is looked
    // for under the one in the clear, as soon as Tab selects it.
    const std::string clear = IdText(demo::kObjectClassMonster, demo::kMonsters[kClearMonster].index);
    std::vector<std::string> chosen;
    int ringed = 0;
    for (int tab = 0; tab < 2; ++tab) {
        const size_t before = Targets().size();
        PressKey(m_road.Window(), VK_TAB);
        for (int waited = 0; waited < kAnswerMs && Targets().size() <= before; waited += 200)
            Sleep(200);
        const std::vector<std::string> targets = Targets();
        if (targets.size() <= before)
            continue;
        chosen.push_back(targets.back());
        if (chosen.back() == clear)
            ringed = RingPixels(kClearMonster);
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
    return m_road.Record("tab-target", both && ringed >= kMarkPixels,
                         "Tab, Tab: the servers were told the targets" + told + "; " + std::to_string(ringed) +
                             " pixels of the ring at " + clear);
}

int WorldRoad::RingPixels(size_t monster) const
{
    Sleep(kSettleMs);
    const demo::Placed& placed = demo::kMonsters[monster];
    const float height = demo::ModelHeight(placed.tableID);
    const POINT middle = OnWindow(OverHead(MonsterPosition(monster), placed.tableID, -height / 2.0f));
    const test::ScreenCapture screen = m_road.SteadyScreen(kAnswerMs);
    return CountShowing(screen,
                        {middle.x - kRingHalfWidth, middle.y - kRingHalfHeight, middle.x + kRingHalfWidth,
                         middle.y + kRingHalfHeight},
                        demo::kTargetRingColour);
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
    // The client sets the mark a little above the head, the farther from the camera the higher: it is
    // looked for in a column from the head up.
    const WorldPoint npc = OnGround(static_cast<float>(demo::kNpc.x), static_cast<float>(demo::kNpc.y));
    const POINT head = OnWindow(OverHead(npc, demo::kNpc.tableID, 0.0f));
    const POINT above = OnWindow(OverHead(npc, demo::kNpc.tableID, 300.0f));
    const bool inView = m_servers.HasLine("-> 1006 SyncData in view: NPC " + IdText(demo::kObjectClassNpc, demo::kNpc.index));
    const test::ScreenCapture screen = m_road.SteadyScreen(kAnswerMs);
    const int marked = CountShowing(screen, {above.x - kMarkHalfWidth, above.y, above.x + kMarkHalfWidth, head.y},
                                    demo::kNpcMarkColour);
    return m_road.Record("npc-mark", inView && marked >= kMarkPixels,
                         "the NPC at " + Text(npc) + " has its head at (" + std::to_string(head.x) + ", " +
                             std::to_string(head.y) + ") on the window, " + std::to_string(marked) +
                             " pixels of its mark above it");
}

namespace {

// The longest run along a row of the rectangle of pixels that show the colour.
int LongestRun(const test::ScreenCapture& screen, const RECT& part, uint32_t colour)
{
    int longest = 0;
    const RECT inside = Clipped(screen, part);
    for (int y = inside.top; y < inside.bottom; ++y) {
        int run = 0;
        for (int x = inside.left; x < inside.right; ++x) {
            run = ShowsColour(screen.Pixel(x, y), colour) ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    return longest;
}

} // namespace

bool WorldRoad::HpBar()
{
    // The bar stands on a point just above the head; its fill is as long as the monster's share of HP
    // of the full fill (51 pixels).
    Sleep(kSettleMs);
    const demo::Placed& placed = demo::kMonsters[demo::kFightingMonster];
    const WorldPoint monster = MonsterPosition(demo::kFightingMonster);
    const POINT at = OnWindow(OverHead(monster, placed.tableID, 23.0f));
    const bool fighting = m_servers.HasLine("-> 1034 EnterBattle");
    const test::ScreenCapture screen = m_road.SteadyScreen(kAnswerMs);
    constexpr int kFullFill = 51;
    const int fill = kFullFill * demo::kMonsterHP / 255;
    const int run = LongestRun(screen, {at.x - kBarHalfWidth, at.y - kBarHalfHeight, at.x + kBarHalfWidth, at.y + kBarHalfHeight},
                               demo::kMonsterBarColour);
    return m_road.Record("hp-bar", fighting && std::abs(run - fill) <= 2,
                         "the fighting monster at " + Text(monster) + " has its bar at (" + std::to_string(at.x) + ", " +
                             std::to_string(at.y) + ") on the window, filled " + std::to_string(run) + " of " +
                             std::to_string(kFullFill) + " pixels (" + std::to_string(fill) + " for its HP)");
}

namespace {

// A window rectangle from a point above a character's head down to its feet, `halfWidth` to each side.
RECT Column(POINT top, POINT feet, int halfWidth)
{
    return {std::min(top.x, feet.x) - halfWidth, top.y, std::max(top.x, feet.x) + halfWidth, feet.y};
}

} // namespace

bool WorldRoad::Fight()
{
    // A double click on the monster in the clear sends the partner at it (one click only selects it). The
    // servers answer its attack with the fight, played to the killing blow.
    const demo::Placed& placed = demo::kMonsters[kClearMonster];
    const std::string attack = "<- 1013 Attack partner=" + IdText(demo::kObjectClassPartner, demo::kPartnerIndex) +
                               " target=" + IdText(demo::kObjectClassMonster, placed.index);
    bool attacked = false;
    POINT drawn{};
    for (int attempt = 0; attempt < kAttackAttempts && !attacked; ++attempt) {
        if (!DrawnMonster(drawn))
            continue;
        Click(m_road.Window(), drawn);
        Click(m_road.Window(), drawn);
        attacked = m_servers.WaitForLine(attack, kWalkMs);
    }
    if (!attacked)
        return m_road.Record("fight", false,
                             "double clicked the monster drawn at (" + std::to_string(drawn.x) + ", " +
                                 std::to_string(drawn.y) + "): the servers got no \"" + attack + "\"");
    return FightSeen(attack) && m_servers.WaitForLine("-> 1020 AttackDie", kFightMs);
}

bool WorldRoad::FightSeen(const std::string& attack)
{
    // Watched together, as they come within a blow or two: the numbers over the monster (the first place
    // each is seen, then higher), its bar's fill (the longest, then shorter) and the number over the tamer.
    const demo::Placed& placed = demo::kMonsters[kClearMonster];
    const WorldPoint feet = MonsterPosition(kClearMonster);
    const POINT head = OnWindow(OverHead(feet, placed.tableID, 0.0f));
    const RECT numbers = Column(OnWindow(OverHead(feet, placed.tableID, kNumberHighest)), head, kNumberHalfWidth);
    const POINT barAt = OnWindow(OverHead(feet, placed.tableID, 23.0f));
    const RECT bar{barAt.x - kBarHalfWidth, barAt.y - kBarHalfHeight, barAt.x + kBarHalfWidth,
                   barAt.y + kBarHalfHeight};
    const WorldPoint tamer = TamerPosition();
    const RECT tamerNumbers = Column(OnWindow(OverHead(tamer, demo::kTamerType, kNumberHighest)),
                                     OnWindow(OverHead(tamer, demo::kTamerType, 0.0f)), kNumberHalfWidth);
    LONG firstY = -1;
    LONG highestY = -1;
    int longest = 0;
    int shortest = 0;
    bool rose = false;
    bool fell = false;
    bool hitTamer = false;
    test::ScreenCapture risen;
    test::ScreenCapture struck;
    m_road.WaitForScreen(
        [&](const test::ScreenCapture& screen) {
            POINT middle{};
            if (FindShowing(screen, numbers, test::kDamageNumberColour, kNumberPixels, middle)) {
                firstY = firstY < 0 ? middle.y : firstY;
                highestY = highestY < 0 ? middle.y : std::min(highestY, middle.y);
                if (!rose && middle.y <= firstY - kNumberRise) {
                    rose = true;
                    risen = screen;
                }
            }
            const int run = LongestRun(screen, bar, demo::kMonsterBarColour);
            longest = std::max(longest, run);
            if (run > 0 && (shortest == 0 || run < shortest))
                shortest = run;
            fell = fell || (run > 0 && run <= longest - kBarFall);
            if (!hitTamer && FindShowing(screen, tamerNumbers, test::kDamageNumberColour, kNumberPixels, middle)) {
                hitTamer = true;
                struck = screen;
            }
            return rose && fell && hitTamer;
        },
        kFightMs);
    const bool blown = m_servers.HasLine("-> 1013 Blow");
    const bool fought = m_road.Record(
        "fight", blown && rose && fell,
        "the servers got \"" + attack + "\" and " + (blown ? "told" : "did not tell") +
            " blows: a number over the monster " +
            (firstY < 0 ? std::string("was never seen")
                        : "first seen at y " + std::to_string(firstY) + ", highest at " + std::to_string(highestY)) +
            "; its bar filled " + std::to_string(longest) + " pixels at most, " + std::to_string(shortest) +
            " at least",
        rose ? &risen : nullptr);
    if (!fought)
        return false;
    const bool cast = m_servers.HasLine("-> 1110 MonsterSkill");
    return m_road.Record("monster-skill", cast && hitTamer,
                         std::string("the servers ") + (cast ? "told" : "did not tell") +
                             " the monster's skill on the tamer; " +
                             (hitTamer ? "its number rose over the tamer" : "no number showed over the tamer"),
                         hitTamer ? &struck : nullptr);
}

bool WorldRoad::MonsterDeath()
{
    // The killing blow's death plays out: the monster sinks to the ground and, once its death has played,
    // the client takes it from the world, fading: where it stood, its colour goes.
    const demo::Placed& placed = demo::kMonsters[kClearMonster];
    const POINT middle = OnWindow(
        OverHead(MonsterPosition(kClearMonster), placed.tableID, -demo::ModelHeight(placed.tableID) / 2.0f));
    const RECT around{middle.x - kDrawnHalfSize, middle.y - kDrawnHalfSize, middle.x + kDrawnHalfSize,
                      middle.y + kDrawnHalfSize};
    const uint32_t colour = ModelColour(placed.tableID);
    const int before = CountShowing(m_road.Screen(), around, colour);
    int after = before;
    const bool gone = m_road.WaitForScreen(
        [&](const test::ScreenCapture& screen) {
            after = CountShowing(screen, around, colour);
            return after < kMarkPixels;
        },
        kDeathMs);
    return m_road.Record("monster-death", before >= kMarkPixels && gone,
                         "after the killing blow " + std::to_string(before) + " pixels of the monster, " +
                             std::to_string(after) + (gone ? " once its death had played: the client took it away"
                                                           : ": it is still drawn"));
}

bool WorldRoad::PickUp(const std::string& name, float x, float y, uint16_t object, const std::string& answer,
                       const std::wstring& notice)
{
    WorldPoint thing = OnGround(x, y);
    thing.z += 20.0f; // the middle of the item box
    const std::string request = "3912 PickUp object=" + std::to_string(object);
    const int before = CratePixels(thing);
    bool picked = false;
    for (int attempt = 0; attempt < 3 && !picked; ++attempt) {
        Click(m_road.Window(), OnWindow(thing));
        picked = m_servers.WaitForLine(request, kWalkMs);
    }
    if (!picked)
        return m_road.Record(name, false, "clicked " + Text(thing) + ": the servers got no " + request);
    const bool answered = m_servers.WaitForLine(answer, kAnswerMs);
    // The answer's notice line shows across the world for a few seconds: the step's screen.
    const bool shown = answered && ShowsNotice(notice);
    const test::ScreenCapture told = m_road.Screen();
    // The servers take it out of view: its crate goes from the ground.
    const std::string leave = "1006 SyncData leave " + std::to_string(object);
    const bool left = answered && m_servers.WaitForLine(leave, kAnswerMs);
    if (!left)
        return m_road.Record(name, false, "clicked " + Text(thing) + ": " + request + ", not answered by " + answer +
                                              " and " + leave);
    const int after = CratePixels(thing);
    return m_road.Record(name, before >= kMarkPixels && after < kMarkPixels && shown,
                         "clicked " + Text(thing) + ": " + request + ", answered by " + answer + "; the notice " +
                             (shown ? "reads" : "does not read") + " \"" + Narrow(notice) + "\"; " +
                             std::to_string(before) + " pixels of its crate before, " + std::to_string(after) +
                             " after",
                         &told);
}

bool WorldRoad::ShowsNotice(const std::wstring& expected) const
{
    RECT client{};
    GetClientRect(m_road.Window(), &client);
    const RECT line{client.right / 2 - kNoticeHalfWidth, kNoticeTop, client.right / 2 + kNoticeHalfWidth, kNoticeBottom};
    return m_road.WaitForScreen([&](const test::ScreenCapture& screen) { return ReadsAs(screen, line, expected); },
                                kNoticeMs);
}

int WorldRoad::CratePixels(const WorldPoint& thing) const
{
    Sleep(kSettleMs);
    const POINT at = OnWindow(thing);
    const test::ScreenCapture screen = m_road.SteadyScreen(kAnswerMs);
    return CountShowing(screen, {at.x - kCrateHalfSize, at.y - kCrateHalfSize, at.x + kCrateHalfSize, at.y + kCrateHalfSize},
                        demo::kItemBoxColour);
}

namespace {

// A money amount as the client's notices write it: bits only, below a mega.
std::wstring Bits(uint32_t amount)
{
    return std::to_wstring(amount) + L"[B]";
}

// A text of the message table with its tags filled, in order.
std::wstring Filled(const std::wstring& text, const std::vector<std::wstring>& values)
{
    std::wstring filled = text.substr(0, text.size() - 1); // the "%" that asks for the filling
    size_t at = 0;
    for (const std::wstring& value : values) {
        const size_t open = filled.find(L'[', at);
        filled.replace(open, filled.find(L']', open) - open + 1, value);
        at = open + value.size(); // a value may hold brackets of its own
    }
    return filled;
}

} // namespace

bool WorldRoad::MoneyPickUp()
{
    // The base is the amount with its extra; the purse grows by base and bonus.
    const uint32_t base = demo::kMoneyAmount + demo::kMoneyExtra;
    const std::wstring notice = Filled(demo::kMoneyPickedBonusText,
                                       {Bits(base + demo::kMoneyBonus), Bits(base), Bits(demo::kMoneyBonus)});
    return PickUp("money-pick-up", static_cast<float>(demo::kDroppedMoney.x), static_cast<float>(demo::kDroppedMoney.y),
                  demo::ObjectID(demo::kObjectClassItem, demo::kDroppedMoney.index), "-> 3911 MoneyGain", notice);
}

bool WorldRoad::ItemPickUp()
{
    // The money's greeting ends before the tamer takes the next order.
    Sleep(kSettleMs);
    return PickUp("item-pick-up", static_cast<float>(demo::kDroppedItem.x), static_cast<float>(demo::kDroppedItem.y),
                  demo::ObjectID(demo::kObjectClassItem, demo::kDroppedItem.index), "-> 3953 ItemShow",
                  Filled(demo::kItemGainedText, {demo::kPotionName}));
}

RECT WorldRoad::BagArea() const
{
    // The main bag keeps its distances from the window's right and bottom edges.
    RECT client{};
    GetClientRect(m_road.Window(), &client);
    const LONG left = client.right - cInventory::kRightOffset;
    const LONG top = client.bottom - cInventory::kMainBottomOffset;
    return {left, top, left + cInventory::kWidth, top + cInventory::kMainHeight};
}

int WorldRoad::FilledPixels(const test::ScreenCapture& screen, int slot) const
{
    // The slot's pixels that do not show the bag's own picture: what the slot holds is drawn there.
    const RECT bag = BagArea();
    const LONG left = bag.left + cInventory::kFirstSlot.x + cInventory::kSlotStep * (slot % cInventory::kColumns);
    const LONG top = bag.top + cInventory::kFirstSlot.y + cInventory::kSlotStep * (slot / cInventory::kColumns);
    const RECT inside{left, top, left + cInventory::kSlotSize, top + cInventory::kSlotSize};
    const int all = cInventory::kSlotSize * cInventory::kSlotSize;
    return all - CountShowing(screen, inside, demo::kBagColour);
}

const uint64_t WorldRoad::kPurseAfterPickUps =
    demo::kStartMoney + demo::kMoneyAmount + demo::kMoneyExtra + demo::kMoneyBonus;

std::wstring WorldRoad::PurseText(uint64_t money)
{
    wchar_t text[32];
    std::swprintf(text, std::size(text), L"%u %03u", static_cast<unsigned>(money / kBitsPerMega),
                  static_cast<unsigned>(money % kBitsPerMega));
    return text;
}

RECT WorldRoad::PurseArea() const
{
    const RECT bag = BagArea();
    return {bag.left + kPurseLine.left, bag.top + kPurseLine.top, bag.left + kPurseLine.right,
            bag.top + kPurseLine.bottom};
}

std::wstring WorldRoad::ReadPurse(const std::vector<std::wstring>& texts) const
{
    return ReadText(m_road.SteadyScreen(kAnswerMs), PurseArea(), WordsOf(texts));
}

bool WorldRoad::Bag()
{
    // I opens the bag: the potion picked up stands in a slot, and the purse shows the start money grown
    // by the base and the bonus (a mega and the bits below it, the unit icons between them).
    PressKey(m_road.Window(), 'I');
    const RECT bag = BagArea();
    const int area = (bag.right - bag.left) * (bag.bottom - bag.top);
    const bool shown = m_road.WaitForScreen(
        [&](const test::ScreenCapture& screen) { return CountShowing(screen, bag, demo::kBagColour) > area / 2; },
        kAnswerMs);
    const int potion = shown ? FilledPixels(m_road.Screen(), kPotionSlot) : 0;
    // Read against the purse before the pick-up too: the words it could show, the reading tells them apart.
    const std::wstring expected = PurseText(kPurseAfterPickUps);
    const std::wstring read = shown ? ReadPurse({expected, PurseText(demo::kStartMoney)}) : L"";
    return m_road.Record("bag", shown && potion >= kIconPixels && read == expected,
                         std::string("I ") + (shown ? "opened" : "did not open") + " the bag: its first slot holds " +
                             std::to_string(potion) + " pixels of an icon; the purse reads \"" + Narrow(read) + "\"");
}

bool WorldRoad::GrantedItem()
{
    // The servers put two snacks into the bag, open before the player's eyes: their icon shows in the
    // slot after the potion's. I then closes the bag.
    const int before = FilledPixels(m_road.Screen(), kGrantedSlot);
    const bool granted = m_servers.Command("grant") && m_servers.WaitForLine("-> 3942 ItemAdd", kAnswerMs);
    const bool shows = granted && m_road.WaitForScreen(
                                      [&](const test::ScreenCapture& screen) {
                                          return FilledPixels(screen, kGrantedSlot) >= before + kIconPixels;
                                      },
                                      kAnswerMs);
    const int after = FilledPixels(m_road.Screen(), kGrantedSlot);
    PressKey(m_road.Window(), 'I');
    const RECT bag = BagArea();
    const int area = (bag.right - bag.left) * (bag.bottom - bag.top);
    const bool closed = m_road.WaitForScreen(
        [&](const test::ScreenCapture& screen) { return CountShowing(screen, bag, demo::kBagColour) < area / 100; },
        kAnswerMs);
    return m_road.Record("granted-item", shows && closed,
                         std::string("the servers ") + (granted ? "granted" : "did not grant") +
                             " the snacks: the second slot held " + std::to_string(before) +
                             " pixels of an icon before, " + std::to_string(after) + " after; I " +
                             (closed ? "closed" : "did not close") + " the bag");
}

bool WorldRoad::Party()
{
    // The other tamer invites the player: its box asks, Enter says yes (the box gives up after ten
    // seconds); the servers answer with the party, whose member frame shows at the left. When the other
    // tamer leaves, the notice tells it and the party, left empty, closes its windows.
    const auto framePixels = [](const test::ScreenCapture& screen) {
        return CountShowing(screen, kPartyArea, demo::kPartyFrameColour);
    };
    const int before = framePixels(m_road.SteadyScreen(kAnswerMs));
    const std::wstring asked = Filled(demo::kPartyInvitedText, {Wide(demo::kOtherTamerName)});
    const bool invited = m_servers.Command("party-invite") && m_servers.WaitForLine("-> 2301 PartyInvitation", kAnswerMs);
    const RECT message = CentredRect(m_road.Window(), kFirstBoxMessage);
    const bool read = invited && m_road.WaitForScreen(
                                     [&](const test::ScreenCapture& screen) { return ReadsAs(screen, message, asked); },
                                     kBoxReadMs);
    if (!read)
        return m_road.Record("party", false, std::string("the servers ") + (invited ? "sent" : "did not send") +
                                                 " the invitation; the box does not read \"" + Narrow(asked) + "\"");
    PressKey(m_road.Window(), VK_RETURN);
    const bool joined = m_servers.WaitForLine("<- 2302 PartyAnswer answer=1", kAnswerMs) &&
                        m_servers.WaitForLine("-> 2310 PartyJoined", kAnswerMs);
    const bool framed = joined && m_road.WaitForScreen(
                                      [&](const test::ScreenCapture& screen) {
                                          return framePixels(screen) >= before + kFramePixels;
                                      },
                                      kAnswerMs);
    const test::ScreenCapture inParty = m_road.Screen();
    const int shown = framePixels(inParty);
    if (!framed)
        return m_road.Record("party", false, std::string("the box read \"") + Narrow(asked) + "\"; Enter " +
                                                 (joined ? "joined the party" : "was not answered with the party") +
                                                 "; " + std::to_string(shown) + " pixels of a member frame",
                             &inParty);
    const std::wstring gone = Filled(demo::kPartyMemberLeftText, {Wide(demo::kOtherTamerName)});
    const bool left = m_servers.Command("party-leave") && m_servers.WaitForLine("-> 2307 PartyLeft", kAnswerMs);
    const bool notice = left && ShowsNotice(gone);
    const bool closed = m_road.WaitForScreen(
        [&](const test::ScreenCapture& screen) { return framePixels(screen) <= before + kFramePixels / 10; },
        kAnswerMs);
    return m_road.Record("party", notice && closed,
                         std::string("the box read \"") + Narrow(asked) + "\"; Enter joined the party: " +
                             std::to_string(shown) + " pixels of the member frame (" + std::to_string(before) +
                             " before); the other tamer left: the notice " + (notice ? "reads" : "does not read") +
                             " \"" + Narrow(gone) + "\", the frame " + (closed ? "is gone" : "still shows"),
                         &inParty);
}

bool WorldRoad::OtherTamer()
{
    // The servers walk it to and fro between two points; the client draws it along that way. Its model is
    // looked for about each end, often enough to see it at both: where it is drawn must span most of the
    // way between the two ends on the window.
    const std::string walk = IdText(demo::kObjectClassTamer, demo::kOtherTamer.index) + " to (";
    const bool walked = m_servers.WaitForLine(walk, kAnswerMs);
    const float middle = -demo::ModelHeight(demo::kOtherTamer.tableID) / 2.0f;
    const auto onWindow = [&](int32_t x) {
        return OnWindow(OverHead(OnGround(static_cast<float>(x), static_cast<float>(demo::kOtherTamer.y)),
                                 demo::kOtherTamer.tableID, middle));
    };
    const POINT from = onWindow(demo::kOtherTamer.x);
    const POINT to = onWindow(demo::kOtherTamer.x + demo::kOtherTamerStep);
    const RECT way{std::min(from.x, to.x) - kWalkerHalfSize, std::min(from.y, to.y) - kWalkerHalfSize,
                   std::max(from.x, to.x) + kWalkerHalfSize, std::max(from.y, to.y) + kWalkerHalfSize};
    const float length = std::hypot(static_cast<float>(to.x - from.x), static_cast<float>(to.y - from.y));
    // How far along the way (0 at its first end, 1 at the other) each look saw it drawn.
    float least = 1.0f;
    float most = 0.0f;
    int seen = 0;
    for (int look = 0; walked && look < kWalkerLooks; ++look) {
        POINT drawn{};
        if (FindShowing(m_road.SteadyScreen(kWalkerLookMs), way, ModelColour(demo::kOtherTamer.tableID), kMarkPixels,
                        drawn)) {
            const float along = ((drawn.x - from.x) * (to.x - from.x) + (drawn.y - from.y) * (to.y - from.y)) /
                                (length * length);
            least = std::min(least, along);
            most = std::max(most, along);
            ++seen;
        }
        Sleep(kWalkerLookMs);
    }
    char span[96];
    std::snprintf(span, sizeof(span), "drawn from %.2f to %.2f of its way", least, most);
    return m_road.Record("other-tamer", walked && seen > 1 && length > kWalkerLeastWay && most - least > 0.5f,
                         "the servers walk the other tamer between (" + std::to_string(from.x) + ", " +
                             std::to_string(from.y) + ") and (" + std::to_string(to.x) + ", " + std::to_string(to.y) +
                             ") on the window; seen " + std::to_string(seen) + " times, " + span);
}

bool WorldRoad::OtherEquipment()
{
    // The hat is looked for about the other tamer's head anywhere along its way.
    const auto head = [&](int32_t x) {
        return OnWindow(OverHead(OnGround(static_cast<float>(x), static_cast<float>(demo::kOtherTamer.y)),
                                 demo::kOtherTamer.tableID, 0.0f));
    };
    const POINT from = head(demo::kOtherTamer.x);
    const POINT to = head(demo::kOtherTamer.x + demo::kOtherTamerStep);
    const RECT way{std::min(from.x, to.x) - kWalkerHalfSize, std::min(from.y, to.y) - kWalkerHalfSize,
                   std::max(from.x, to.x) + kWalkerHalfSize, std::max(from.y, to.y) + kWalkerHalfSize};
    const int before = CountShowing(m_road.SteadyScreen(kAnswerMs), way, demo::kHatColour);
    const bool told =
        m_servers.Command("other-equip") &&
        m_servers.WaitForLine("-> 3910 TamerEquip tamer=" + std::to_string(demo::kOtherTamer.index), kAnswerMs);
    const bool drawn = told && m_road.WaitForScreen(
                                   [&](const test::ScreenCapture& screen) {
                                       return CountShowing(screen, way, demo::kHatColour) >= before + kMarkPixels;
                                   },
                                   kAnswerMs);
    return m_road.Record("other-equipment", drawn,
                         std::string("the servers ") + (told ? "told" : "did not tell") +
                             " that the other tamer wears the hat: " + std::to_string(before) +
                             " pixels of it before, " +
                             std::to_string(CountShowing(m_road.Screen(), way, demo::kHatColour)) + " after");
}

bool WorldRoad::ErrorBox()
{
    // The servers' error text comes in a box where the first box goes; its OK closes it.
    const std::wstring text = Wide(demo::kErrorText);
    const std::vector<std::wstring> vocabulary = WordsOf({text, demo::kBoxTitle});
    const RECT message = CentredRect(m_road.Window(), kFirstBoxMessage);
    const bool sent = m_servers.Command("error") && m_servers.WaitForLine("-> 1904 ErrorMessage", kAnswerMs);
    std::wstring shown;
    for (int waited = 0; sent && shown != text && waited < kAnswerMs; waited += kSettleMs) {
        shown = ReadText(m_road.SteadyScreen(kAnswerMs), message, vocabulary);
        if (shown != text)
            Sleep(kSettleMs);
    }
    if (shown != text)
        return m_road.Record("error-box", false, std::string("the servers ") + (sent ? "sent" : "did not send") +
                                                     " their error text; the box read \"" + Narrow(shown) + "\"");
    Click(m_road.Window(), Centred(m_road.Window(), kFirstBoxOk));
    Sleep(kSettleMs);
    const std::wstring after = ReadText(m_road.SteadyScreen(kAnswerMs), message, vocabulary);
    return m_road.Record("error-box", after != text,
                         "the box read \"" + Narrow(shown) + "\"; after its OK it " +
                             (after == text ? "still shows" : "is gone"));
}

bool WorldRoad::CashShop()
{
    // The shop's background is the one picture of its colour: the pixels showing it tell the shop is up.
    const RECT shop = CentredRect(m_road.Window(), kShopWindow);
    const auto shopPixels = [&shop](const test::ScreenCapture& screen) {
        return CountShowing(screen, shop, demo::kShopBackgroundColour);
    };
    const int area = (shop.right - shop.left) * (shop.bottom - shop.top);
    const int before = shopPixels(m_road.SteadyScreen(kAnswerMs));
    const auto shown = [&](const test::ScreenCapture& screen) { return shopPixels(screen) > before + area / 2; };
    const auto gone = [&](const test::ScreenCapture& screen) { return shopPixels(screen) <= before + area / 100; };

    const POINT button = FromFarEdges(m_road.Window(), kShopButtonMiddle);
    bool opened = false;
    for (int attempt = 0; attempt < kShopAttempts && !opened; ++attempt) {
        Click(m_road.Window(), button);
        opened = m_road.WaitForScreen(shown, kAnswerMs / kShopAttempts);
    }
    const test::ScreenCapture open = m_road.Screen();
    const int openPixels = shopPixels(open);
    const std::string balance = m_servers.HasLine("<- 3404 ") ? "the servers were asked for the balance"
                                                              : "the servers were not asked for the balance";
    if (!opened)
        return m_road.Record("cash-shop", false,
                             "a click on the shop button at " + std::to_string(button.x) + "," +
                                 std::to_string(button.y) + " showed " + std::to_string(openPixels) + " of " +
                                 std::to_string(area) + " pixels of the shop; " + balance);

    bool closed = false;
    for (int attempt = 0; attempt < kShopAttempts && !closed; ++attempt) {
        Sleep(kShopOpenDelayMs);
        PressKey(m_road.Window(), VK_ESCAPE);
        closed = m_road.WaitForScreen(gone, kAnswerMs / kShopAttempts);
    }
    const int closedPixels = shopPixels(m_road.Screen());
    return m_road.Record("cash-shop", closed,
                         "a click on the shop button showed the shop over " + std::to_string(openPixels) + " of " +
                             std::to_string(area) + " pixels (" + std::to_string(before) + " before); " + balance +
                             "; after Esc " + std::to_string(closedPixels) + " show it, the shop " +
                             (closed ? "is gone" : "still shows"),
                         &open);
}

bool WorldRoad::PlayInTheWorld()
{
    return NpcMark() && HpBar() && MiniMap() && OtherTamer() && OtherEquipment() && TabTarget() && TargetClick() &&
           Fight() && MonsterDeath() && MoneyPickUp() && ItemPickUp() && Bag() && GrantedItem() && Talk() &&
           WalkKey() && GroundClick() && Camera() && ErrorBox() && CashShop() && Party() && Hatch() && Mail();
}

} // namespace road
