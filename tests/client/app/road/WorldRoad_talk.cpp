// The talk with the NPC: a double click on it walks the tamer there and opens its talk window; the
// window's store row opens the NPC's store. Each window is told by the plain colour of its picture.
#include "client/app/road/WorldRoad.h"

#include "client/app/road/RoadInput.h"
#include "client/app/road/TextReader.h"
#include "support/install/DemoContent.h"
#include "support/net/demo/DemoWorld.h"

#include "client/windows/commerce/cStore.h"
#include "client/windows/quest/TalkRows.h"
#include "client/windows/quest/cTalk.h"

#include <cmath>
#include <string>
#include <vector>

namespace road {

namespace {

constexpr int kWalkMs = 30000;
constexpr int kAnswerMs = 15000;
constexpr int kClickAttempts = 3;
constexpr int kNpcHalfSize = 110; // where the NPC's colour is looked for about its middle
constexpr int kNpcPixels = 20;
// A window shows when its colour covers more than half its rectangle, and is gone when a hundredth or
// less of it shows more than before.
constexpr int kShownShare = 2;
constexpr int kGoneShare = 100;
// The talk window stands at the top, centred across (only its left moves with the window's width); its
// title is written a little right of its corner, its rows from the row point down, each row's caption
// after its icon. The rows are read above the picture at its bottom.
constexpr RECT kTalkDesign{cTalk::kDesignX, cTalk::kDesignY, cTalk::kDesignX + cTalk::kWidth,
                           cTalk::kDesignY + cTalk::kHeight};
constexpr RECT kTalkTitle{40, 6, 40 + 200, 6 + 30};
constexpr int kCaptionX = cTalk::kRowsX + TalkRows::kIconSize + TalkRows::kIconGap;
constexpr RECT kTalkRows{cTalk::kRowsX, cTalk::kRowsY, cTalk::kRowsX + cTalk::kRowBoxWidth, cTalk::kHeight - 16};
// The store stands where its design puts it on any window.
constexpr RECT kStoreWindow{cStore::kDesignX, cStore::kDesignY, cStore::kDesignX + cStore::kWidth,
                            cStore::kDesignY + cStore::kHeight};
// Esc closes one window a press: the store, the bag beside it, the talk window, and a press more at most.
constexpr int kEscapes = 4;

int Area(const RECT& part)
{
    return (part.right - part.left) * (part.bottom - part.top);
}

RECT Moved(const RECT& part, LONG x, LONG y)
{
    return {part.left + x, part.top + y, part.right + x, part.bottom + y};
}

std::string Text(POINT point)
{
    return "(" + std::to_string(point.x) + ", " + std::to_string(point.y) + ")";
}

} // namespace

bool WorldRoad::Talk()
{
    const LONG talkLeft = Centred(m_road.Window(), POINT{kTalkDesign.left, 0}).x;
    const RECT talk = Moved(kTalkDesign, talkLeft - kTalkDesign.left, 0);
    const RECT bag = BagArea();
    // What shows of the three windows, against what showed before the step.
    struct Shown
    {
        int talk = 0;
        int store = 0;
        int bag = 0;
    };
    const auto shownOf = [&](const test::ScreenCapture& screen) {
        return Shown{CountShowing(screen, talk, demo::kTalkColour), CountShowing(screen, kStoreWindow, demo::kStoreColour),
                     CountShowing(screen, bag, demo::kBagColour)};
    };
    const Shown before = shownOf(m_road.SteadyScreen(kAnswerMs));
    const auto talkShown = [&](const Shown& now) { return now.talk > before.talk + Area(talk) / kShownShare; };
    const auto storeShown = [&](const Shown& now) {
        return now.store > before.store + Area(kStoreWindow) / kShownShare;
    };
    const auto openWindows = [&](const Shown& now) {
        return (now.talk > before.talk + Area(talk) / kGoneShare ? 1 : 0) +
               (now.store > before.store + Area(kStoreWindow) / kGoneShare ? 1 : 0) +
               (now.bag > before.bag + Area(bag) / kGoneShare ? 1 : 0);
    };

    // One click selects the NPC, the second within a second acts on it: the tamer walks up to it and
    // the talk window opens.
    const WorldPoint feet = OnGround(static_cast<float>(demo::kNpc.x), static_cast<float>(demo::kNpc.y));
    const WorldPoint middle = OverHead(feet, demo::kNpc.tableID, -demo::ModelHeight(demo::kNpc.tableID) / 2.0f);
    POINT drawn{};
    bool opened = false;
    for (int attempt = 0; attempt < kClickAttempts && !opened; ++attempt) {
        const POINT sent = OnWindow(middle);
        if (!FindShowing(m_road.SteadyScreen(kAnswerMs),
                         {sent.x - kNpcHalfSize, sent.y - kNpcHalfSize, sent.x + kNpcHalfSize, sent.y + kNpcHalfSize},
                         ModelColour(demo::kNpc.tableID), kNpcPixels, drawn))
            continue;
        Click(m_road.Window(), drawn);
        Click(m_road.Window(), drawn);
        opened = m_road.WaitForScreen([&](const test::ScreenCapture& screen) { return talkShown(shownOf(screen)); },
                                      kWalkMs);
    }
    const test::ScreenCapture talking = m_road.SteadyScreen(kAnswerMs);
    const Shown atTalk = shownOf(talking);
    const WorldPoint tamer = TamerPosition();
    const std::string walked = "double clicked the NPC drawn at " + Text(drawn) + ": the tamer stands " +
                               std::to_string(std::lround(std::hypot(tamer.x - feet.x, tamer.y - feet.y))) +
                               " units from it; the talk window shows over " + std::to_string(atTalk.talk) + " of " +
                               std::to_string(Area(talk)) + " pixels (" + std::to_string(before.talk) + " before)";
    if (!opened)
        return m_road.Record("talk", false, walked, &talking);

    // Its title is the NPC's name, its first line the NPC's talk; the store row is the line of captions
    // that reads as the store.
    const bool titled = ReadsAs(talking, Moved(kTalkTitle, talk.left, talk.top), demo::kNpcName);
    const RECT rows = Moved(kTalkRows, talk.left, talk.top);
    const std::vector<RECT> lines = InkLines(talking, {talk.left + kCaptionX, rows.top, rows.right, rows.bottom});
    const std::vector<std::wstring> vocabulary = WordsOf({demo::kNpcTalkText, demo::kQuestTitle, demo::kStoreRowCaption});
    bool talked = false;
    LONG storeRow = -1;
    std::vector<std::wstring> read;
    for (size_t n = 0; n < lines.size(); ++n) {
        const RECT line{rows.left, lines[n].top - 2, rows.right, lines[n].bottom + 2};
        if (n == 0) {
            talked = ReadsAs(talking, line, demo::kNpcTalkText);
            read.push_back(talked ? demo::kNpcTalkText : L"?");
            continue;
        }
        read.push_back(ReadText(talking, {talk.left + kCaptionX, line.top, line.right, line.bottom}, vocabulary));
        if (storeRow < 0 && read.back() == demo::kStoreRowCaption)
            storeRow = (line.top + line.bottom) / 2;
    }
    std::string lineText;
    for (const std::wstring& text : read)
        lineText += (lineText.empty() ? "\"" : ", \"") + Narrow(text) + "\"";
    const std::string told = walked + "; its title " + (titled ? "reads" : "does not read") + " \"" +
                             Narrow(demo::kNpcName) + "\", its lines read " + lineText;

    // The store row: the talk window gives way to the store and the bags; the store asks the servers for
    // what was sold to the NPC and waits for their answer.
    const std::string asked = "<- 3979 StoreItems npc=" + std::to_string(demo::kNpc.tableID);
    bool stored = false;
    bool answered = false;
    test::ScreenCapture inStore = talking;
    if (storeRow >= 0) {
        Click(m_road.Window(), {talk.left + kCaptionX + 10, storeRow});
        answered = m_servers.WaitForLine(asked, kAnswerMs) && m_servers.WaitForLine("-> 3979 StoreItems", kAnswerMs);
        stored = m_road.WaitForScreen(
            [&](const test::ScreenCapture& screen) {
                const Shown now = shownOf(screen);
                return storeShown(now) && now.talk <= before.talk + Area(talk) / kGoneShare;
            },
            kAnswerMs);
        inStore = m_road.SteadyScreen(kAnswerMs);
    }
    const Shown atStore = shownOf(inStore);

    // Esc closes the windows the step opened, one a press; no press is made when none shows (Esc in the
    // bare world opens the game's options).
    int escapes = 0;
    for (int open = openWindows(shownOf(m_road.SteadyScreen(kAnswerMs))); open > 0 && escapes < kEscapes; ++escapes) {
        PressKey(m_road.Window(), VK_ESCAPE);
        m_road.WaitForScreen([&](const test::ScreenCapture& screen) { return openWindows(shownOf(screen)) < open; },
                             kAnswerMs);
        open = openWindows(shownOf(m_road.SteadyScreen(kAnswerMs)));
    }
    const bool closed = openWindows(shownOf(m_road.Screen())) == 0;
    return m_road.Record(
        "talk", titled && talked && stored && answered && closed,
        told + "; " +
            (storeRow < 0 ? std::string("no line reads \"") + Narrow(demo::kStoreRowCaption) + "\""
                          : "a click on the store row showed the store over " + std::to_string(atStore.store) +
                                " of " + std::to_string(Area(kStoreWindow)) + " pixels and the bag over " +
                                std::to_string(atStore.bag) + " (the talk window over " +
                                std::to_string(atStore.talk) + "); the servers " +
                                (answered ? "got" : "did not get") + " \"" + asked + "\" and answered") +
            "; " + std::to_string(escapes) + " Esc " + (closed ? "closed every window" : "left a window open"),
        &talking);
}

} // namespace road
