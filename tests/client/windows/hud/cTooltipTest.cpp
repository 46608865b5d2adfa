// The tooltip's requests, delay, placement and sizes, the remaining-time texts and the holder's compare
// placement.
#include "TooltipTestSupport.h"

#include "client/shell/ShellGlobals.h"
#include "client/shell/TranslateKorToEng.h"
#include "client/table/cItemData.h"
#include "client/ui/cPopUp.h"
#include "client/windows/common/cTooltipMng.h"

#include <cwchar>
#include <functional>
#include <string>

namespace test {
namespace {

// Plays frames by hand: a request, a step of g_dGameTime, then Render, with the build count and
// the drawn position as evidence. A tooltip builds when its request differs from the last one,
// shows once the delay has run, and forgets the request when a Render comes without one. Many
// cases use a kind that builds no lines, so the fixed frame turns positions into exact sums on the
// 1024 x 768 screen. The holder's case runs two tooltips together, with the compare one placed
// from the main one.
constexpr int kUnknownKind = 99;  // builds nothing: a 20 x 25 frame

std::wstring Format(const wchar_t* pKorean, int a, int b = 0, int c = 0)
{
    wchar_t szText[64];
    std::swprintf(szText, 64, TranslateKorToEng(pKorean), a, b, c);
    return szText;
}

// Whether the tooltip drew in this frame: its drawn position moves to the placement (tests anchor away
// from the origin first).
bool DrawsAt(cTooltip& kTooltip, const CsPoint& kAt)
{
    // A Render that draws nothing leaves the earlier position in place, so the answer only tells
    // something when the tooltip has not already stood at kAt.
    kTooltip.Render();
    return kTooltip.GetDrawnPos().x == kAt.x && kTooltip.GetDrawnPos().y == kAt.y;
}

using cTooltipTest = TooltipTest;

TEST_F(cTooltipTest, OneRequestPerFrameBuildsOnceAndShowsAfterTheDelay)
{
    auto pTooltip = MakeTooltip();
    const CsPoint kAt{132, 100};  // right of a control at x 100, 32 wide; top aligned
    for (int nFrame = 0; nFrame < 3; ++nFrame) {
        // Asked again in each frame, because a Render without a request since the last one resets
        // the tooltip.
        pTooltip->SetTooltip(100, 100, 32, 32, 0, kUnknownKind, 5, 0);
        pTooltip->Render();
    }
    EXPECT_EQ(pTooltip->GetBuildCount(), 1);
    EXPECT_EQ(pTooltip->GetDrawnPos().x, 0) << "still waiting";

    // The delay is 0.3 as a float, about 0.3000000119. At 100.3 the elapsed time is just short of
    // it; at 100.3000002 it is about 0.3000002 and the tooltip shows.
    g_dGameTime = 100.3;
    pTooltip->SetTooltip(100, 100, 32, 32, 0, kUnknownKind, 5, 0);
    EXPECT_FALSE(DrawsAt(*pTooltip, kAt)) << "0.3 s after the build the single-precision delay has not passed";
    g_dGameTime = 100.3000002;
    pTooltip->SetTooltip(100, 100, 32, 32, 0, kUnknownKind, 5, 0);
    EXPECT_TRUE(DrawsAt(*pTooltip, kAt));
    EXPECT_EQ(pTooltip->GetBuildCount(), 1);

    // One frame without a request: the ids reset and the delay restarts; the same request rebuilds.
    g_dGameTime = 101.0;
    pTooltip->Render();
    EXPECT_EQ(pTooltip->GetMainId(), -1);
    EXPECT_DOUBLE_EQ(pTooltip->GetHoverStart(), 101.0);
    // Identical to the earlier request, yet it builds, since the reset took away the ids it would
    // have matched.
    pTooltip->SetTooltip(100, 100, 32, 32, 0, kUnknownKind, 5, 0);
    EXPECT_EQ(pTooltip->GetBuildCount(), 2);
    EXPECT_EQ(pTooltip->GetMainId(), 5);
}

TEST_F(cTooltipTest, OnlyAChangedRequestRebuilds)
{
    auto pTooltip = MakeTooltip();
    cItemData kSlot{};
    kSlot.m_nType = cItemData::PackType(4001, 3);
    auto Request = [&](int x, int nValue1) {
        pTooltip->SetTooltip(x, 200, 32, 32, 0, kUnknownKind, 4001, 0, nValue1, 0, 0, 0, 0, 0, &kSlot);
    };
    Request(300, 0);
    ASSERT_EQ(pTooltip->GetBuildCount(), 1);

    struct sCASE
    {
        const char* pcWhat;
        std::function<void()> fnChange;
        bool bRebuilds;
    };
    // The cases run in order and each starts from the state the one before left, so moving one can
    // change its expected result. The build count goes from 1 to 2, 2, 3, 4 and 5.
    const sCASE kCases[] = {
        {"a moved anchor", [&] { Request(340, 0); }, true},
        {"same everything", [&] { Request(340, 0); }, false},
        {"another slot with the same item", [&] { Request(380, 0); }, true},
        {"only the stack count", [&] { kSlot.m_nType = cItemData::PackType(4001, 4); Request(380, 0); }, true},
        {"a value1 change", [&] { Request(380, 7); }, true},
    };
    for (const sCASE& kCase : kCases) {
        const int nBefore = pTooltip->GetBuildCount();
        kCase.fnChange();
        EXPECT_EQ(pTooltip->GetBuildCount() != nBefore, kCase.bRebuilds) << kCase.pcWhat;
    }

    auto pCompare = MakeTooltip();
    pCompare->SetTooltipCompare(300, 200, 32, 32, 0, kUnknownKind, 4001, 0);
    pCompare->SetTooltipCompare(700, 500, 32, 32, 0, kUnknownKind, 4001, 0);
    EXPECT_EQ(pCompare->GetBuildCount(), 1) << "a moved anchor does not rebuild the compare tooltip";

    auto pText = MakeTooltip();
    pText->SetTextTooltip(10, 10, 20, 20, L"Hello", 9);
    pText->SetTextTooltip(10, 10, 20, 20, L"Hello", 9);
    EXPECT_EQ(pText->GetBuildCount(), 1) << "same text, same size";
    pText->SetTextTooltip(10, 10, 20, 20, L"Hello", 11);
    EXPECT_EQ(pText->GetBuildCount(), 2) << "same text, another point size";
    EXPECT_EQ(pText->GetKind(), cTooltip::KIND_TEXT);
}

TEST_F(cTooltipTest, AnOpenPopUpMenuSilencesTheMainRequestsButNotTheCompare)
{
    auto pTooltip = MakeTooltip();
    auto pCompare = MakeTooltip();
    m_kPopUp.bOpen = true;
    pTooltip->SetTooltip(100, 100, 32, 32, 0, kUnknownKind, 1, 0);
    EXPECT_FALSE(pTooltip->IsRequested());
    pTooltip->SetTextTooltip(100, 100, 32, 32, L"Text", 9);
    EXPECT_FALSE(pTooltip->IsRequested());
    EXPECT_EQ(pTooltip->GetBuildCount(), 0);

    pCompare->SetTooltipCompare(100, 100, 32, 32, 0, kUnknownKind, 1, 0);
    EXPECT_TRUE(pCompare->IsRequested());
    g_dGameTime = 101.0;
    pCompare->SetTooltipCompare(100, 100, 32, 32, 0, kUnknownKind, 1, 0);
    pCompare->RenderBeside(400, 300, true);
    EXPECT_EQ(pCompare->GetDrawnPos().x, 400) << "the compare tooltip still shows";
}

TEST_F(cTooltipTest, PlacementFacesTheScreenCentre)
{
    struct sCASE
    {
        int x, y, w, h;
        CsPoint kFrame;  // top-left of the 20 x 25 frame
    };
    // The centre is (512, 384). Anchor x 600 lies right of it: 600 - 20 = 580. Anchor x 100 lies
    // left: 100 + 32 = 132. Anchor y 500 lies below: 500 + 32 - 25 = 507, while y 100 keeps the
    // tops level.
    const sCASE kCases[] = {
        {600, 100, 32, 32, {580, 100}},  // right of the centre: right edge at the anchor's x
        {100, 100, 32, 32, {132, 100}},  // left: left edge after the control
        {100, 500, 32, 32, {132, 507}},  // below the centre: bottom edge at 532
    };
    for (const sCASE& kCase : kCases) {
        auto pTooltip = MakeTooltip();
        pTooltip->SetTooltip(kCase.x, kCase.y, kCase.w, kCase.h, 0, kUnknownKind, 0, 0);
        // The clock moves after the request, because the delay counts from the build.
        g_dGameTime += 1.0;
        EXPECT_TRUE(DrawsAt(*pTooltip, kCase.kFrame)) << kCase.x << "," << kCase.y;
        EXPECT_EQ(pTooltip->GetFrameSize().x, 20);
        EXPECT_EQ(pTooltip->GetFrameSize().y, 25);
    }

    // Beside a given point, not exact: the own anchor right of the centre puts it left of the point.
    auto pBeside = MakeTooltip();
    pBeside->SetTooltip(700, 100, 32, 32, 0, kUnknownKind, 0, 0);
    g_dGameTime += 1.0;
    // The anchor at 700 picks the side, not the point at 300, which itself lies left of the
    // centre: 300 - 20 = 280.
    pBeside->RenderBeside(300, 50, false);
    EXPECT_EQ(pBeside->GetDrawnPos().x, 280);
    EXPECT_EQ(pBeside->GetDrawnPos().y, 50);
}

TEST_F(cTooltipTest, FramesAreSizedToTheirContent)
{
    // A given width of 200 is taken as it is, and 0 means content plus 20. The height is content
    // plus 25, or plus 12 for a plain text: 40 gives 65 and 52.
    EXPECT_EQ(cTooltip::FrameSizeOf({100, 40}, 200).x, 200);
    EXPECT_EQ(cTooltip::FrameSizeOf({100, 40}, 200).y, 65);
    EXPECT_EQ(cTooltip::FrameSizeOf({100, 40}, 0).x, 120);
    EXPECT_EQ(cTooltip::TextFrameSizeOf({100, 40}).x, 120);
    EXPECT_EQ(cTooltip::TextFrameSizeOf({100, 40}).y, 52);

    auto pTooltip = MakeTooltip();
    pTooltip->SetTooltip(10, 10, 5, 5, 0, kUnknownKind, 0, 0);
    EXPECT_EQ(pTooltip->GetMainLines().GetSize(), 0);
    EXPECT_EQ(pTooltip->GetFrameSize().x, 20);
    EXPECT_EQ(pTooltip->GetFrameSize().y, 25);
    ASSERT_NE(pTooltip->GetFrame(), nullptr);
    EXPECT_EQ(pTooltip->GetFrame()->GetFrameSize().x, 20) << "the frame itself is resized";

    // A text: its measured lines with the gaps, plus 20 x 12.
    pTooltip->SetTextTooltip(10, 10, 5, 5, L"Hello", 9);
    const CsPoint kContent = pTooltip->GetMainLines().CalMaxSize(cTooltip::kMainGap);
    // Without this, a font that measured nothing would let the two sums below pass on an empty
    // text.
    ASSERT_GT(kContent.x, 0);
    EXPECT_EQ(pTooltip->GetFrameSize().x, kContent.x + 20);
    EXPECT_EQ(pTooltip->GetFrameSize().y, kContent.y + 12);
}

TEST_F(cTooltipTest, TimeLeftTextsFollowTheirFormats)
{
    constexpr uint32_t kNow = 1000000;
    struct sCASE
    {
        uint32_t nEnd;
        int nFormat;
        std::wstring kExpected;
    };
    // 90061 is 86400 + 3600 + 60 + 1, so one day, one hour and one minute with the odd second
    // dropped; 3725 is 3600 + 2 x 60 + 5. An end in the past, kNow - 5, gets its own text in
    // format 3 rather than a huge unsigned remainder.
    const sCASE kCases[] = {
        {kNow + 90, 0, Format(L"%d 분", 1)},
        {kNow + 30, 3, TranslateKorToEng(L"1분 미만")},
        {kNow, 2, L"00:00:00"},
        {kNow + 90061, 0, Format(L"%d 일 %d 시간 %d 분", 1, 1, 1)},
        {kNow + 172800, 1, Format(L"%d 일", 2)},
        {kNow + 3725, 2, L"01:02:05"},
        {kNow + 45, 0, Format(L"%d 초", 45)},
        {kNow - 5, 3, TranslateKorToEng(L"온라인")},
        {kNow, 0, TranslateKorToEng(L"0 초")},
    };
    for (const sCASE& kCase : kCases)
        EXPECT_EQ(GetTimeLeftText(kCase.nEnd, kNow, kCase.nFormat), kCase.kExpected) << kCase.nEnd - kNow;

    // The text buffer lives on between calls, so this call has to come directly before the format
    // 4 one, which hands back what it finds there.
    const std::wstring kBefore = GetTimeLeftText(kNow + 3725, kNow, 2);
    EXPECT_EQ(GetTimeLeftText(kNow + 60, kNow, 4), kBefore) << "format 4 leaves the buffer";
}

TEST_F(cTooltipTest, UpdateWritesEndedInRedWhileRequested)
{
    auto pTooltip = MakeTooltip();
    pTooltip->SetTooltip(10, 10, 5, 5, 0, kUnknownKind, 0, 0);
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(9, 1.0f, 1.0f, 1.0f);
    kInfo.SetText(L"soon");
    auto* pLine = new cString;
    // pText points into the line, and the time-left entry writes through that pointer; neither may
    // be used once the line is gone.
    cString::sTEXT* pText = pLine->AddText(&kInfo);
    pTooltip->GetMainLines().AddTail(pLine);
    pTooltip->AddTimeLeftEntry(cTooltip::kPeriodEnded, pText);

    pTooltip->Update(0.016f);
    EXPECT_STREQ(pText->m_kText.GetInfo().GetText(), TranslateKorToEng(L"종료"));
    EXPECT_FLOAT_EQ(pText->m_kText.GetInfo().fRed, cTooltip::kRed[0]);
    EXPECT_FLOAT_EQ(pText->m_kText.GetInfo().fGreen, cTooltip::kRed[1]);

    // A rebuild empties the entries.
    pTooltip->SetTooltip(10, 10, 5, 5, 0, kUnknownKind, 1, 0);
    EXPECT_TRUE(pTooltip->GetTimeLeftEntries().empty());
}

TEST_F(cTooltipTest, TheHolderDrawsTheCompareBesideTheMainTooltip)
{
    struct sCASE
    {
        int nAnchorX;
        int nExpectedX;  // of the 20-pixel compare frame
    };
    // The main frame (20 wide) stands at 580 for an anchor at 600, at 132 for one at 100.
    const sCASE kCases[] = {{600, 560}, {100, 152}};
    for (const sCASE& kCase : kCases) {
        cTooltipMng kHolder;
        kHolder.Create();
        ASSERT_EQ(g_pTooltipMng, &kHolder);
        kHolder.GetTooltip()->SetTooltip(kCase.nAnchorX, 100, 32, 32, 0, kUnknownKind, 1, 0);
        kHolder.GetCompareTooltip()->SetTooltipCompare(kCase.nAnchorX, 100, 32, 32, 0, kUnknownKind, 2, 0);
        g_dGameTime += 1.0;
        // The first pair of requests starts the delays; this pair keeps both tooltips requested in
        // the frame that is drawn.
        kHolder.GetTooltip()->SetTooltip(kCase.nAnchorX, 100, 32, 32, 0, kUnknownKind, 1, 0);
        kHolder.GetCompareTooltip()->SetTooltipCompare(kCase.nAnchorX, 100, 32, 32, 0, kUnknownKind, 2, 0);
        kHolder.Update(0.016f);
        kHolder.Render();
        EXPECT_EQ(kHolder.GetCompareTooltip()->GetDrawnPos().x, kCase.nExpectedX) << kCase.nAnchorX;
        EXPECT_EQ(kHolder.GetCompareTooltip()->GetDrawnPos().y, kHolder.GetTooltip()->GetDrawnPos().y);
    }
    // Each holder ends with its loop turn and leaves the global empty, so the next one can take
    // its place.
    EXPECT_EQ(g_pTooltipMng, nullptr);
}

TEST_F(cTooltipTest, NatureNamesAreCutToTheBuffer)
{
    // Filled with x so that a missing terminator shows: three places hold two letters and the
    // zero.
    wchar_t szName[3] = {L'x', L'x', L'x'};
    GetNatureNameByType(szName, 3, 18);
    const std::wstring kFire = TranslateKorToEng(L"불");
    ASSERT_GE(kFire.size(), 2u);
    EXPECT_EQ(szName[0], kFire[0]);
    EXPECT_EQ(szName[1], kFire[1]);
    EXPECT_EQ(szName[2], L'\0');

    wchar_t szKept[8] = L"kept";
    GetNatureNameByType(szKept, 8, 27);
    EXPECT_STREQ(szKept, L"kept") << "a type outside 16-26 leaves the buffer";
    GetNatureNameByType(szKept, 8, 23);
    EXPECT_STREQ(szKept, std::wstring(TranslateKorToEng(L"암흑")).substr(0, 7).c_str());
}

} // namespace
} // namespace test
