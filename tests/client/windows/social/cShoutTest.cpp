// The megaphone: built from the shout item's position (kind icon by the item's kind, focus and native
// input, the chat line closed); sending trims trailing spaces, sends nothing for an empty text and closes
// without sound after a send; another box taking the focus closes it unsent; a second shout item does not
// reopen it; the position "none" builds nothing.
#include "MailTestSupport.h"

#include "client/network/GameProtocol.h"
#include "client/ui/cButton.h"
#include "client/ui/cEditBox.h"
#include "client/ui/cGameInput.h"
#include "client/ui/cSprite.h"
#include "client/windows/social/cShout.h"
#include "support/client/KeyMessages.h"

#include <windows.h>

#include <string>

namespace test {
namespace {

class cShoutTest : public MailTest
{
protected:
    static cShout* Open(int nPosition)
    {
        return dynamic_cast<cShout*>(g_pGameIF->OpenWindow(WT_SHOUT, 0, nPosition, false));
    }
    // Types into the megaphone's box (it has the focus) and presses Enter.
    static void Enter(cShout& kShout, const std::wstring& strText)
    {
        Type(strText);
        kShout.OnEnterKey();
    }
    size_t Sounds() const { return m_kHost.kPlayed.size(); }
};

TEST_F(cShoutTest, ItsKindIconFollowsTheItemsKind)
{
    EXPECT_STREQ(cShout::KindIcon(165), "Chat\\Ye_Icon.tga");
    EXPECT_STREQ(cShout::KindIcon(167), "Chat\\Gr_Icon.tga");
    EXPECT_STREQ(cShout::KindIcon(169), "Chat\\Wh_Icon.tga");
    EXPECT_EQ(cShout::KindIcon(164), nullptr);
    EXPECT_EQ(cShout::KindIcon(170), nullptr);

    cShout* pShout = Open(kShoutPos);
    ASSERT_NE(pShout, nullptr);
    EXPECT_NE(pShout->GetKindIcon(), nullptr) << "the item is of kind 167";
    EXPECT_EQ(pShout->GetItemID(), kShoutItem);
    EXPECT_EQ(pShout->GetRootClient(), (CsPoint{1024 / 2 - 176, 768 / 2 - 37}));
    EXPECT_EQ(g_pFocusEditBox, pShout->GetEditBox());
    EXPECT_EQ(pShout->GetEditBox()->m_nMaxLength, cShout::kTextLimit);
}

TEST_F(cShoutTest, SpacesOnlySendNothingAndTheWindowStays)
{
    cShout* pShout = Open(kShoutPos);
    ASSERT_NE(pShout, nullptr);
    Enter(*pShout, L"   ");
    EXPECT_TRUE(Shown(WT_SHOUT));
    const CsPoint kRoot = pShout->GetRootClient();
    Click(*pShout, {kRoot.x + 298 + 24, kRoot.y + 32 + 16});
    EXPECT_TRUE(Shown(WT_SHOUT)) << "the send button ignores it too";
    m_kNet.ExpectNothingBeforeMarker();
}

TEST_F(cShoutTest, EnterSendsTheTrimmedTextWithThePositionAndClosesSilently)
{
    cShout* pShout = Open(kShoutPos);
    ASSERT_NE(pShout, nullptr);
    const size_t nSounds = Sounds();
    Enter(*pShout, L"hi  ");
    m_kNet.ExpectNext(protocol::TypeShout, PayloadBuilder().Str(L"hi").U32(kShoutPos).Data());
    EXPECT_FALSE(Shown(WT_SHOUT));
    EXPECT_EQ(Sounds(), nSounds) << "closed without sound";
}

// The keyboard's Enter, through the game's key handling, while the megaphone's box holds the keys: a text
// goes out and the window closes; spaces only send nothing and the window stays.
TEST_F(cShoutTest, TheKeyboardsEnterReachesTheWindowWhileItsBoxHasTheKeys)
{
    struct sCASE
    {
        const char* pcName;
        const wchar_t* pcTyped;
        bool bSent;
    };
    const sCASE akCases[] = {
        {"a text", L"hello  ", true},
        {"spaces only", L"   ", false},
    };
    for (const sCASE& kCase : akCases) {
        SCOPED_TRACE(kCase.pcName);
        cGameInput kInput;
        cShout* pShout = Open(kShoutPos);
        ASSERT_NE(pShout, nullptr);
        ASSERT_EQ(g_pFocusEditBox, pShout->GetEditBox());
        Type(kCase.pcTyped);
        PressKey(kInput, VK_RETURN);
        if (kCase.bSent) {
            m_kNet.ExpectNext(protocol::TypeShout, PayloadBuilder().Str(L"hello").U32(kShoutPos).Data());
            EXPECT_FALSE(Shown(WT_SHOUT));
        } else {
            m_kNet.ExpectNothingBeforeMarker();
            EXPECT_TRUE(Shown(WT_SHOUT));
            g_pGameIF->CloseWindow(WT_SHOUT);
        }
    }
}

TEST_F(cShoutTest, TheSendButtonSendsToo)
{
    cShout* pShout = Open(kShoutPos);
    ASSERT_NE(pShout, nullptr);
    Type(L"hello all");
    const CsPoint kRoot = pShout->GetRootClient();
    Click(*pShout, {kRoot.x + 298 + 24, kRoot.y + 32 + 16});
    m_kNet.ExpectNext(protocol::TypeShout, PayloadBuilder().Str(L"hello all").U32(kShoutPos).Data());
    EXPECT_FALSE(Shown(WT_SHOUT));
}

TEST_F(cShoutTest, AnotherBoxTakingTheFocusClosesItUnsent)
{
    cShout* pShout = Open(kShoutPos);
    ASSERT_NE(pShout, nullptr);
    Type(L"unsent");
    cEditBox kOther;
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(9, 1.0f, 1.0f, 1.0f);
    kOther.Init(nullptr, 0, 0, 100, 16, kInfo, false);
    kOther.SetFocus();
    const size_t nSounds = Sounds();
    float fFrame = 0.0f;
    pShout->Update(&fFrame);
    EXPECT_FALSE(Shown(WT_SHOUT));
    EXPECT_EQ(Sounds(), nSounds);
    m_kNet.ExpectNothingBeforeMarker();
}

TEST_F(cShoutTest, ASecondShoutItemDoesNotReopenIt)
{
    cShout* pShout = Open(kShoutPos);
    ASSERT_NE(pShout, nullptr);
    Type(L"kept");
    g_pGameIF->OpenWindow(WT_SHOUT, 0, kShoutPos + 1, false);
    EXPECT_EQ(pShout->GetPosition(), static_cast<uint32_t>(kShoutPos)) << "the first position stays";
    EXPECT_STREQ(pShout->GetEditBox()->GetText(), L"kept");
}

TEST_F(cShoutTest, ThePositionNoneBuildsNothing)
{
    Open(static_cast<int>(cShout::kNoPosition));
    EXPECT_FALSE(Shown(WT_SHOUT));
}

TEST_F(cShoutTest, TheStripDoesNotMoveTheWindow)
{
    cShout* pShout = Open(kShoutPos);
    ASSERT_NE(pShout, nullptr);
    const CsPoint kRoot = pShout->GetRootClient();
    Mouse({kRoot.x + 100, kRoot.y + 10}, CCursor::PRIMARY_DOWN);
    pShout->Update_ForMouse();
    EXPECT_FALSE(pShout->IsDragging()) << "its root is not movable";
}

} // namespace
} // namespace test
