// Talk balloons: the fade and life of a chat line, shop signs that stay and are not displaced, the
// replace rule, the size of the text with and without a name line, the lift over the head, the target's
// label, and the partner's help tip on the client clock.
#include "RichTextTestSupport.h"

#include "client/shell/ShellGlobals.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/sCHAT_MSG.h"
#include "client/table/CsTableBase.h"
#include "client/table/CsTalkMng.h"
#include "client/ui/cStringParser.h"
#include "client/ui/cTalkBalloon.h"
#include "client/ui/cText.h"

#include "support/TableFileWriter.h"
#include "support/client/FakeClientClock.h"
#include "support/client/FakeCameraView.h"
#include "support/client/FakeWorldView.h"

#include <climits>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <memory>

namespace test {
namespace {

constexpr uint32_t kTamerID = 7;
constexpr uint32_t kPartnerID = 8;

// Shared state for the balloon tests: a fake world and camera, a tamer and a partner already in
// that world, and a newly created balloon manager. Play mode and frame time are globals of the
// client, so SetUp saves both and TearDown puts them back; otherwise a value set by one test would
// reach the next.
class cTalkBalloonTest : public RichTextTest {
protected:
    void SetUp() override
    {
        RichTextTest::SetUp();
        cStringParser::Create();
        m_kHost.pSecondFont = s_pFirstFont;
        m_nSavedPlayMode = g_nPlayMode;
        g_nPlayMode = 1;
        m_fSavedDelta = g_fDeltaTime;
        Put(kTamerID, 13, L"Tamer");
        Put(kPartnerID, 11, L"Partner");
        CreateTalkBalloon();
    }
    // Undoes SetUp in reverse, so the balloon manager goes while the string parser and the base
    // fixture still exist. The fakes are members and outlive this call, so the manager can still
    // reach them while it is destroyed.
    void TearDown() override
    {
        DestroyTalkBalloon();
        g_fDeltaTime = m_fSavedDelta;
        g_nPlayMode = m_nSavedPlayMode;
        cStringParser::Destroy();
        RichTextTest::TearDown();
    }

    // Registers a character and returns the world's own entry. The height of 100 is the base the
    // anchor test subtracts again. The entry is filed under OBJECT_CHARACTER only; the shop tests
    // use the same ids with OBJECT_SHOP and register nothing more.
    UI::sWORLD_OBJECT& Put(uint32_t nID, int nClass, const wchar_t* pcName)
    {
        UI::sWORLD_OBJECT& kObject = m_kWorld.Object(UI::OBJECT_CHARACTER, nID);
        kObject.nClassID = nClass;
        kObject.strName = pcName;
        kObject.fHeight = 100.0f;
        kObject.bLoaded = kObject.bRender = true;
        return kObject;
    }
    // Frames of 0.1 s.
    void Frames(int nCount)
    {
        // Update takes no time argument and reads this global, so n calls advance the balloons by
        // n * 0.1 s; 49 frames are 4.9 s.
        g_fDeltaTime = 0.1f;
        for (int i = 0; i < nCount; ++i)
            g_pTalkBalloon->Update();
    }
    size_t Count() const { return g_pTalkBalloon->GetBalloons().size(); }
    // Searches from the newest record backwards, since a label may be set many times in one test.
    // The result -1 means that no alpha was recorded for the id, and it can't match an expected 0
    // or 1.
    float LastLabelAlpha(uint32_t nID) const
    {
        for (auto it = m_kWorld.kLabelAlphas.rbegin(); it != m_kWorld.kLabelAlphas.rend(); ++it) {
            if (it->nID == nID)
                return it->fAlpha;
        }
        return -1.0f;
    }

    FakeWorldView m_kWorld;
    FakeCameraView m_kCamera;
    int32_t m_nSavedPlayMode = 1;
    float m_fSavedDelta = 0.0f;
};

TEST_F(cTalkBalloonTest, AChatLineFadesInIsOpaqueUntilItsLifeEndsThenFadesOut)
{
    sBALLOON* pBalloon = g_pTalkBalloon->SetBalloon(0, kTamerID, L"hello", true, UI::OBJECT_CHARACTER, 5.0f);
    ASSERT_NE(pBalloon, nullptr);
    EXPECT_EQ(pBalloon->fAlpha, 0.0f) << "the first line over a character fades in";
    Frames(5);
    EXPECT_NEAR(pBalloon->fAlpha, 1.0f, 1e-6f) << "opaque at 0.5 s";
    // The checks stand at 5 + 44 = 49 frames and at 51 frames, on either side of the 5 s life.
    // Fifty additions of 0.1f need not give exactly 5, so a check at frame 50 could go either way.
    Frames(44);
    EXPECT_EQ(pBalloon->nFadingOut, 0) << "at 4.9 s";
    Frames(2);
    EXPECT_EQ(pBalloon->nFadingOut, 1) << "at 5.1 s";
    // Continues the count from the 5 + 44 + 2 frames already run. The limit of 100 ends the loop
    // if the balloon never leaves, and the upper bound below then fails. The accepted 54 to 56
    // frames are 5.4 to 5.6 s. From here on only Count is read, because pBalloon is no longer in
    // the list once the loop ends.
    int nFrames = 51;
    while (Count() != 0 && nFrames < 100) {
        Frames(1);
        ++nFrames;
    }
    EXPECT_GE(nFrames, 54);
    EXPECT_LE(nFrames, 56) << "gone about half a second after its life";
    EXPECT_EQ(LastLabelAlpha(kTamerID), 1.0f) << "the tamer's label is shown again";
}

TEST_F(cTalkBalloonTest, AShopSignNeverFadesAndAChatLineForItsTargetReturnsItUnchanged)
{
    sBALLOON* pSign =
        g_pTalkBalloon->SetBalloon(4, kTamerID, L"상점 준비중", true, UI::OBJECT_SHOP, sBALLOON::kNoExpiry);
    ASSERT_NE(pSign, nullptr);
    // 200 frames are 20 s, four times the life given to the chat lines.
    Frames(200);
    ASSERT_EQ(Count(), 1u);
    EXPECT_NEAR(pSign->fAlpha, 1.0f, 1e-6f);
    EXPECT_EQ(pSign->nFadingOut, 0);
    // The replace argument is true here and still has no effect on a sign: the caller gets the
    // sign's own pointer back, so a non-null result doesn't prove that the new text is shown.
    EXPECT_EQ(g_pTalkBalloon->SetBalloon(0, kTamerID, L"hi", true, UI::OBJECT_CHARACTER, 5.0f), pSign);
    EXPECT_EQ(pSign->nType, 4);
    // FindText gives INT_MAX when the text is absent, so "not equal" means found.
    EXPECT_NE(pSign->kLines.FindText(L"상점 준비중"), INT_MAX) << "the sign's text stays";
}

TEST_F(cTalkBalloonTest, ASecondTipWithoutReplacementKeepsTheOldText)
{
    sBALLOON* pTip = g_pTalkBalloon->SetBalloon(1, kPartnerID, L"first", false, UI::OBJECT_CHARACTER, 5.0f);
    // With the replace argument false the call returns the balloon already there and drops the new
    // text.
    EXPECT_EQ(g_pTalkBalloon->SetBalloon(1, kPartnerID, L"second", false, UI::OBJECT_CHARACTER, 5.0f), pTip);
    EXPECT_NE(pTip->kLines.FindText(L"first"), INT_MAX);
    EXPECT_EQ(pTip->kLines.FindText(L"second"), INT_MAX);
    EXPECT_EQ(Count(), 1u);
}

TEST_F(cTalkBalloonTest, AReplacingLineStartsOpaque)
{
    g_pTalkBalloon->SetBalloon(0, kTamerID, L"one", true, UI::OBJECT_CHARACTER, 5.0f);
    // No Update runs between the two calls, so the first line is still at alpha 0. The 1.0
    // expected below therefore comes from the replacement itself and not from a fade that had time
    // to finish.
    sBALLOON* pSecond = g_pTalkBalloon->SetBalloon(0, kTamerID, L"two", true, UI::OBJECT_CHARACTER, 5.0f);
    ASSERT_NE(pSecond, nullptr);
    EXPECT_EQ(pSecond->fAlpha, 1.0f);
    EXPECT_NE(pSecond->kLines.FindText(L"two"), INT_MAX);
    EXPECT_EQ(Count(), 1u);
}

TEST_F(cTalkBalloonTest, SizesFollowTheTextAndTheNameLine)
{
    sBALLOON* pNamed = g_pTalkBalloon->SetBalloon(0, kTamerID, L"the same words", true, UI::OBJECT_CHARACTER, 5.0f);
    // The two balloons need different targets to exist side by side. Their words are equal, so the
    // text takes the same height in both and the difference is the name line alone.
    sBALLOON* pSign = g_pTalkBalloon->SetBalloon(4, kPartnerID, L"the same words", true, UI::OBJECT_SHOP, -1.0f);
    ASSERT_NE(pNamed, nullptr);
    ASSERT_NE(pSign, nullptr);
    EXPECT_EQ(pSign->nHeight, pNamed->nHeight - 24) << "a balloon without a name line is 24 pixels shorter";
    EXPECT_EQ(pNamed->nWidth, pNamed->kLines.CalMaxSize(3).x + 60);

    Put(9, 13, L"Averyveryverylongname Averyveryverylongname");
    sBALLOON* pShort = g_pTalkBalloon->SetBalloon(0, 9, L"Hi", true, UI::OBJECT_CHARACTER, 5.0f);
    ASSERT_NE(pShort, nullptr);
    // Makes sure the name really is the wider part before the width is compared. With a text of 20
    // pixels and a name of 200, the text asks for 80 and the name for 220, so the balloon is 220
    // wide.
    EXPECT_GT(pShort->pName->GetWidth() + 20, pShort->kLines.CalMaxSize(3).x + 60);
    EXPECT_EQ(pShort->nWidth, pShort->pName->GetWidth() + 20) << "a one-word message takes the name's width";
}

TEST_F(cTalkBalloonTest, LongTextWrapsAtTwoHundredFiftyPixels)
{
    std::wstring kLong;
    // Gives 200 characters with a space after every word, so the lines have places to break.
    for (int i = 0; i < 40; ++i)
        kLong += L"word ";
    sBALLOON* pBalloon = g_pTalkBalloon->SetBalloon(0, kTamerID, kLong.c_str(), true, UI::OBJECT_CHARACTER, 5.0f);
    ASSERT_NE(pBalloon, nullptr);
    EXPECT_GT(pBalloon->kLines.GetSize(), 1);
    EXPECT_LE(pBalloon->kLines.CalMaxSize(3).x, sBALLOON::kWrapWidth + 1) << "the drop shadow's pixel beyond";
}

TEST_F(cTalkBalloonTest, AtDistanceOneThousandTheAnchorRisesWithTheCameraFieldOfView)
{
    // The expected rises are measured from the object's height of 100. The character's line stands
    // 59.30 - (-10.70) = 70 units higher than the two shop types.
    struct Case {
        int nType;
        int nKind;
        float fRise;
    };
    m_kCamera.kCameraPos = {1000.0f, 0.0f, 0.0f};
    for (const Case& kCase : {Case{0, UI::OBJECT_CHARACTER, 59.30f}, Case{3, UI::OBJECT_SHOP, -10.70f},
                              Case{5, UI::OBJECT_SHOP, -10.70f}}) {
        // All cases share one target, and a sign left over it could be handed back instead of the
        // next type. Releasing first also leaves one balloon to project, as the size check needs.
        g_pTalkBalloon->ReleaseAll();
        ASSERT_NE(g_pTalkBalloon->SetBalloon(kCase.nType, kTamerID, L"x", true, kCase.nKind, 5.0f), nullptr);
        m_kWorld.kProjected.clear();
        g_pTalkBalloon->Render();
        ASSERT_EQ(m_kWorld.kProjected.size(), 1u);
        EXPECT_NEAR(m_kWorld.kProjected[0].z - 100.0f, kCase.fRise, 0.01f) << "type " << kCase.nType;
    }
}

TEST_F(cTalkBalloonTest, DrawingFadesTheLabelAndRemoveShowsItAgain)
{
    sBALLOON* pBalloon = g_pTalkBalloon->SetBalloon(0, kTamerID, L"x", true, UI::OBJECT_CHARACTER, 5.0f);
    Frames(5);
    ASSERT_EQ(pBalloon->fAlpha, 1.0f);
    g_pTalkBalloon->Render();
    EXPECT_EQ(LastLabelAlpha(kTamerID), 0.0f) << "label alpha = 1 - balloon alpha";
    // No Update follows, so Remove has to drop the balloon and restore the label at once, without
    // the fade that ends a normal life.
    g_pTalkBalloon->Remove(kTamerID);
    EXPECT_EQ(LastLabelAlpha(kTamerID), 1.0f);
    EXPECT_EQ(Count(), 0u);
}

TEST_F(cTalkBalloonTest, ABalloonWhoseTargetDisappearsLeavesInTheNextUpdate)
{
    g_pTalkBalloon->SetBalloon(2, kPartnerID, L"x", true, UI::OBJECT_CHARACTER, 5.0f);
    m_kWorld.kObjects.erase({UI::OBJECT_CHARACTER, kPartnerID});
    // One frame is 0.1 s, far short of the 5 s life, so the balloon leaves because its target is
    // gone and without fading out.
    Frames(1);
    EXPECT_EQ(Count(), 0u);
    EXPECT_EQ(g_pTalkBalloon->SetBalloon(0, kPartnerID, L"x", true, UI::OBJECT_CHARACTER, 5.0f), nullptr)
        << "nothing is shown over a missing target";
}

TEST_F(cTalkBalloonTest, ReleasedBalloonsGoBackToTheirPoolButCustomSkinsAreDeleted)
{
    g_pTalkBalloon->SetBalloon(0, kTamerID, L"x", true, UI::OBJECT_CHARACTER, 5.0f);
    g_pTalkBalloon->SetBalloon(5, kPartnerID, L"shop", true, UI::OBJECT_SHOP, -1.0f);
    // The chat line was set first, so it is at the front. After ReleaseAll this pointer is only
    // compared, never read: getting the same address again, with the capacity still 1, shows that
    // the pooled balloon was reused.
    sBALLOON* pChat = g_pTalkBalloon->GetBalloons().front();
    g_pTalkBalloon->ReleaseAll();
    EXPECT_EQ(g_TalkBalloonPool[0]->GetFreeCount(), 1u);
    EXPECT_EQ(g_TalkBalloonPool[5], nullptr) << "custom skins are never pooled";
    EXPECT_EQ(g_pTalkBalloon->SetBalloon(0, kTamerID, L"y", true, UI::OBJECT_CHARACTER, 5.0f), pChat);
    EXPECT_EQ(g_TalkBalloonPool[0]->GetCapacity(), 1u);
}

// --- the partner help tip ---

class PelkoHelpTest : public cTalkBalloonTest {
protected:
    // The timer is created last, when the talk table, the event handler and the partner are in
    // place. It starts at the fake clock's 1000, which makes the first tip due at 61000.
    void SetUp() override
    {
        cTalkBalloonTest::SetUp();
        WriteTalkTable(L"Feed me!");
        m_pSavedTalk = g_pTalkMng;
        g_pTalkMng = &m_kTalk;
        m_pEvents = std::make_unique<GameEventMng>();
        m_pEvents->AddEvent(35, this, &PelkoHelpTest::OnChatLine);
        m_kWorld.kOwn.bPartner = true;
        m_kWorld.kOwn.nPartnerID = kPartnerID;
        CreatePelkoHelpTimer();
    }
    // Stops the timer before the event manager and the table go away. The global table pointer is
    // restored here because m_kTalk dies with the fixture.
    void TearDown() override
    {
        DestroyPelkoHelpTimer();
        m_pEvents.reset();
        g_pTalkMng = m_pSavedTalk;
        cTalkBalloonTest::TearDown();
    }
    void WriteTalkTable(const wchar_t* pcTip)
    {
        CsTalkMng::sPELKO_TIP kTip{};
        std::wcsncpy(kTip.szText, pcTip, 199);
        TableFileWriter kFile;
        // Order matters: three empty tables, then one with a single entry made of an integer and
        // the tip record, then another empty one.
        kFile.Count(0).Count(0).Count(0).Count(1).I32(0).Record(kTip).Count(0);
        const std::filesystem::path kDir = m_kFolder.Path() / "bin";
        std::filesystem::create_directories(kDir);
        // The stream is a temporary, closed at the end of this statement, so the whole file is on
        // disk before Load opens it.
        std::ofstream(kDir / "Talk.bin", std::ios::binary) << kFile.Str();
        ASSERT_TRUE(m_kTalk.Load(kDir.string().c_str(), FT_FILE));
    }
    // Copies the payload, so the tests can look at a line after the event has ended.
    void OnChatLine(void* pPayload) { m_kLines.push_back(*static_cast<sCHAT_MSG*>(pPayload)); }
    // Moves only the client clock and never calls Update, so a tip's balloon doesn't age between
    // ticks.
    void Tick(uint32_t uNow)
    {
        m_kClock.uNow = uNow;
        PelkoHelpTick();
    }

    FakeClientClock m_kClock{1000};
    CsTalkMng m_kTalk;
    std::unique_ptr<GameEventMng> m_pEvents;
    std::vector<sCHAT_MSG> m_kLines;

private:
    CsTalkMng* m_pSavedTalk = nullptr;
};

TEST_F(PelkoHelpTest, ATipComesAtMostOncePerMinuteAsABalloonAndTheChatLine)
{
    Tick(60999);
    EXPECT_EQ(Count(), 0u) << "a minute has not passed since the timer started";
    Tick(61000);
    ASSERT_EQ(Count(), 1u);
    const sBALLOON* pTip = g_pTalkBalloon->GetBalloons().front();
    EXPECT_EQ(pTip->nType, 1);
    EXPECT_EQ(pTip->nTargetID, kPartnerID);
    ASSERT_EQ(m_kLines.size(), 1u);
    EXPECT_EQ(m_kLines[0].nKind, static_cast<int32_t>(kPartnerID));
    EXPECT_EQ(m_kLines[0].nCode, 3335);
    EXPECT_EQ(m_kLines[0].strText, L"Feed me!");
    Tick(120999);
    EXPECT_EQ(m_kLines.size(), 1u);
    // The next minute counts from the last tip: 61000 + 60000 = 121000, and one millisecond
    // earlier nothing comes.
    Tick(121000);
    EXPECT_EQ(m_kLines.size(), 2u);
}

TEST_F(PelkoHelpTest, NoTipInPlayModeTwoOrWhileThePartnerFightsOrWalks)
{
    struct Case {
        int32_t nPlayMode;
        bool bBattle, bWalking;
        const char* pcWhy;
    };
    uint32_t uNow = 1000;
    for (const Case& kCase : {Case{2, false, false, "play mode 2"}, Case{1, true, false, "in battle"},
                              Case{1, false, true, "walking"}}) {
        g_nPlayMode = kCase.nPlayMode;
        m_kWorld.kOwn.bPartnerInBattle = kCase.bBattle;
        m_kWorld.kOwn.bPartnerWalking = kCase.bWalking;
        // Each case ticks a full minute later, at 61000, 121000 and 181000, so the silence comes
        // from the case's condition and not from the timer. All three settings are written each
        // time, which also clears the one that blocked the case before.
        uNow += 60000;
        Tick(uNow);
        EXPECT_TRUE(m_kLines.empty()) << kCase.pcWhy;
        EXPECT_EQ(Count(), 0u) << kCase.pcWhy;
    }
}

} // namespace
} // namespace test
