// The mini map in the top right corner and the small map a key opens over the bottom left.
#include "client/app/road/WorldRoad.h"

#include "client/app/road/InkMask.h"
#include "client/app/road/RoadInput.h"
#include "client/app/road/TextReader.h"
#include "support/install/DemoContent.h"
#include "support/net/demo/DemoWorld.h"

#include "client/windows/quest/map/cMiniMap.h"
#include "client/windows/quest/map/cSmallMap.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace road {

namespace {

static_assert(demo::kMiniMapWidth == cMiniMap::kWidth && demo::kMiniMapHeight == cMiniMap::kHeight &&
                  demo::kMiniMapViewX == cMiniMap::kViewX && demo::kMiniMapViewY == cMiniMap::kViewY &&
                  demo::kMiniMapViewSize == cMiniMap::kViewSize,
              "the demo's frame is clear where the client shows the map");

constexpr int kMapAnswerMs = 15000;
// The arrow (32 x 32, turned with the camera) is looked for this far about the view's centre, where it
// fills at least this many pixels. The NPC's icon (22 x 16) is looked for this far about where the client
// puts its middle, where it covers at least this many pixels of the map's image.
constexpr int kArrowHalfSize = 24;
constexpr int kArrowPixels = 400;
constexpr int kMapIconHalfWidth = 13;
constexpr int kMapIconHalfHeight = 10;
constexpr int kMapIconPixels = 22 * 16 / 2;
// The small map's tamer point (17 x 17, turned) and quest icons (14 x 11).
constexpr int kPointHalfSize = 14;
constexpr int kPointPixels = 100;
constexpr int kSmallIconPixels = 14 * 11 / 2;
// The frame's second line, under the map's name and above the view: the name of the region the tamer
// stands in (window pixels).
constexpr int kRegionLineTop = 20;
constexpr int kRegionLineBottom = cMiniMap::kViewY - 1;
// The small map opens with the default key binding.
constexpr UINT kSmallMapKey = 'N';

int AreaOf(const RECT& part)
{
    return (part.right - part.left) * (part.bottom - part.top);
}

RECT Around(POINT middle, int halfWidth, int halfHeight)
{
    return {middle.x - halfWidth, middle.y - halfHeight, middle.x + halfWidth, middle.y + halfHeight};
}

std::string PointText(POINT point)
{
    return "(" + std::to_string(point.x) + ", " + std::to_string(point.y) + ")";
}

// The pixels of a rectangle that something drawn over a plain picture of the colour covers.
int Covering(const test::ScreenCapture& screen, const RECT& part, uint32_t colour)
{
    return AreaOf(Clipped(screen, part)) - CountShowing(screen, part, colour);
}

std::string ColourText(COLORREF pixel)
{
    char text[16];
    std::snprintf(text, sizeof(text), "#%02X%02X%02X", GetRValue(pixel), GetGValue(pixel), GetBValue(pixel));
    return text;
}

// What a look at the mini map counted of each of its colours.
struct MiniMapSeen
{
    int frame = 0;
    int image = 0;
    int arrow = 0;
    int icon = 0;    // of the icons' colour
    int covered = 0; // of the map's image that the icon covers
};

} // namespace

bool WorldRoad::MiniMap()
{
    // The mini map stands at the top, kept at its distance from the right edge. Its view shows the map's
    // mini image, the tamer at its centre: a map unit is 512 x zoom / the map's side pixels there (zoom 1
    // as the world starts).
    const int left = FromFarEdges(m_road.Window(), POINT{cMiniMap::kX, 0}).x;
    const RECT frame{left, cMiniMap::kY, left + cMiniMap::kWidth, cMiniMap::kY + cMiniMap::kHeight};
    const RECT view{frame.left + cMiniMap::kViewX, frame.top + cMiniMap::kViewY,
                    frame.left + cMiniMap::kViewX + cMiniMap::kViewSize,
                    frame.top + cMiniMap::kViewY + cMiniMap::kViewSize};
    const POINT centre{frame.left + cMiniMap::kCentreX, frame.top + cMiniMap::kCentreY};
    const WorldPoint tamer = TamerPosition();
    const float perUnit = cMiniMap::kImagePixels / static_cast<float>(demo::kMapSide);
    const POINT npc{centre.x + std::lround((static_cast<float>(demo::kNpc.x) - tamer.x) * perUnit),
                    centre.y - std::lround((static_cast<float>(demo::kNpc.y) - tamer.y) * perUnit)};
    const int border = AreaOf(frame) - AreaOf(view);
    const auto look = [&](const test::ScreenCapture& screen) {
        MiniMapSeen seen;
        seen.frame = CountShowing(screen, frame, demo::kMiniMapFrameColour);
        seen.image = CountShowing(screen, view, demo::kMiniImageColour);
        seen.arrow = CountShowing(screen, Around(centre, kArrowHalfSize, kArrowHalfSize), demo::kMapPlayerColour);
        const RECT icon = Around(npc, kMapIconHalfWidth, kMapIconHalfHeight);
        seen.icon = CountShowing(screen, icon, demo::kMapIconColour);
        seen.covered = Covering(screen, icon, demo::kMiniImageColour);
        return seen;
    };
    // The tamer stands in the demo's named region as the world starts: its name is the second line.
    const RECT regionLine{frame.left + cMiniMap::kViewX, frame.top + kRegionLineTop, view.right,
                          frame.top + kRegionLineBottom};
    const auto shown = [&](const MiniMapSeen& seen) {
        return seen.frame > border / 2 && seen.image > AreaOf(view) / 2 && seen.arrow >= kArrowPixels &&
               seen.covered >= kMapIconPixels;
    };
    // The NPC's icon may blink: the screen is looked at until it shows.
    const bool drawn = m_road.WaitForScreen([&](const test::ScreenCapture& s) { return shown(look(s)); }, kMapAnswerMs);
    const MiniMapSeen mini = look(m_road.Screen());
    const bool regionNamed = ReadsAs(m_road.Screen(), regionLine, demo::kRegionName);
    std::string line = "the mini map at " + PointText({frame.left, frame.top}) + ": " + std::to_string(mini.frame) +
                       " pixels of its frame, its second line " + (regionNamed ? "reads" : "does not read") +
                       " the region \"" + Narrow(demo::kRegionName) + "\", " + std::to_string(mini.image) +
                       " of the map's image in its view, " +
                       std::to_string(mini.arrow) + " of the arrow at " + PointText(centre) + ", " +
                       "the NPC's icon at " + PointText(npc) + " covers " + std::to_string(mini.covered) +
                       " pixels of the image, " + std::to_string(mini.icon) + " of its colour (" +
                       ColourText(m_road.Screen().Pixel(npc.x, npc.y)) + " in its middle)";
    if (!drawn || !regionNamed)
        return m_road.Record("mini-map", false, line);

    // N opens the small map at its first place: the map's zone image, the tamer's point where the tamer
    // stands on it and the quest NPC's icon; N again closes it.
    const RECT small{cSmallMap::kX, cSmallMap::kY, cSmallMap::kX + cSmallMap::kImageSide,
                     cSmallMap::kY + cSmallMap::kImageSide};
    const float perUnitSmall = static_cast<float>(cSmallMap::kImageSide) / static_cast<float>(demo::kMapSide);
    const auto onSmall = [&](float x, float y) {
        return POINT{small.left + std::lround(x * perUnitSmall),
                     small.top + std::lround((static_cast<float>(demo::kMapSide) - y) * perUnitSmall)};
    };
    const POINT point = onSmall(tamer.x, tamer.y);
    const POINT smallNpc = onSmall(static_cast<float>(demo::kNpc.x), static_cast<float>(demo::kNpc.y));
    const auto zonePixels = [&](const test::ScreenCapture& s) { return CountShowing(s, small, demo::kZoneImageColour); };
    const auto pointPixels = [&](const test::ScreenCapture& s) {
        return CountShowing(s, Around(point, kPointHalfSize, kPointHalfSize), demo::kMapPlayerColour);
    };
    const auto smallIconPixels = [&](const test::ScreenCapture& s) {
        return Covering(s, Around(smallNpc, kMapIconHalfWidth, kMapIconHalfHeight), demo::kZoneImageColour);
    };
    PressKey(m_road.Window(), kSmallMapKey);
    const bool opened = m_road.WaitForScreen(
        [&](const test::ScreenCapture& s) {
            return zonePixels(s) > AreaOf(small) / 2 && pointPixels(s) >= kPointPixels &&
                   smallIconPixels(s) >= kSmallIconPixels;
        },
        kMapAnswerMs);
    const test::ScreenCapture open = m_road.Screen();
    line += "; N opened the small map: " + std::to_string(zonePixels(open)) + " pixels of the zone image, " +
            std::to_string(pointPixels(open)) + " of the tamer's point at " + PointText(point) + ", " +
            "the NPC's icon at " + PointText(smallNpc) + " covers " + std::to_string(smallIconPixels(open)) +
            " pixels of the image (" + ColourText(open.Pixel(smallNpc.x, smallNpc.y)) + " in its middle)";
    if (!opened)
        return m_road.Record("mini-map", false, line, &open);
    PressKey(m_road.Window(), kSmallMapKey);
    const bool closed = m_road.WaitForScreen(
        [&](const test::ScreenCapture& s) { return zonePixels(s) < AreaOf(small) / 100 && shown(look(s)); }, kMapAnswerMs);
    line += std::string("; N again ") + (closed ? "closed it, the mini map stays" : "did not close it");
    return m_road.Record("mini-map", closed, line, &open);
}

} // namespace road
