// The cash shop button: its place, one event 39 per click, the tooltip with the shop's key, and the
// overlay animation that plays only in the button's normal look.
#include "CashshopWindowTestSupport.h"

#include "client/shell/TranslateKorToEng.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInput.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cSpriteAni.h"
#include "client/windows/commerce/cCashShopButton.h"
#include "client/windows/common/cTooltip.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace test {
namespace {

// Drives the shop button as the game would and watches what comes out. The fixture opens the
// window through g_pGameIF, and the tests place the cursor and call Update_ForMouse by hand, so
// nothing happens between two updates. ToggleCounter listens on g_pGameEventMng for the button's
// event, and its count tells one raise from none or two. The fixture must have set up the event
// manager before a counter is made, and the counter must go before the manager does.
class ToggleCounter
{
public:
    ToggleCounter() { g_pGameEventMng->AddEvent(cCashShopButton::kToggleEvent, this, &ToggleCounter::On); }
    // The handler is bound to this object's address, so it has to be removed before the object
    // ends, or a later event would call into a dead local.
    ~ToggleCounter() { g_pGameEventMng->RemoveOwnerEvents(this); }
    ToggleCounter(const ToggleCounter&) = delete;
    ToggleCounter& operator=(const ToggleCounter&) = delete;
    int nCount = 0;

private:
    void On(void*) { ++nCount; }
};

class cCashShopButtonTest : public CashshopWindowTest
{
protected:
    void SetUp() override
    {
        CashshopWindowTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so this check keeps
        // the lines below from using an interface that was never made.
        if (HasFatalFailure())
            return;
        m_pButton = dynamic_cast<cCashShopButton*>(g_pGameIF->OpenWindow(cCashShopButton::kWindowType));
        ASSERT_NE(m_pButton, nullptr);
    }
    // Read from the button's present place, so the tests follow it if the layout moves; 20 pixels
    // in is near the middle of a side of 45.
    CsPoint Middle() const
    {
        const cButton* pButton = m_pButton->GetButton();
        return {pButton->GetClient().x + 20, pButton->GetClient().y + 20};
    }

    cCashShopButton* m_pButton = nullptr;
};

TEST_F(cCashShopButtonTest, StandsAtTheBottomRightWithItsOverlay)
{
    EXPECT_EQ(m_pButton->GetRootClient(), (CsPoint{829, 687}));
    EXPECT_EQ(m_pButton->GetRootSize(), (CsPoint{45, 45}));
    EXPECT_EQ(m_pButton->GetAnchorX(), cScriptUI::ANCHOR_FAR_EDGE);
    EXPECT_EQ(m_pButton->GetAnchorY(), cScriptUI::ANCHOR_FAR_EDGE);
    const cSpriteAni* pOverlay = m_pButton->GetButton()->GetAnimation();
    ASSERT_NE(pOverlay, nullptr);
    EXPECT_EQ(pOverlay->GetFrameCount(), 8);
    EXPECT_FLOAT_EQ(pOverlay->GetFrameTime(), 0.2f);
    EXPECT_EQ(m_pButton->GetButton()->GetStateMask(), 1u) << "drawn only in the normal look";
}

TEST_F(cCashShopButtonTest, AClickRaisesTheToggleOnce)
{
    ToggleCounter kCounter;
    Click(*m_pButton->GetButton(), [this] { return m_pButton->Update_ForMouse(); });
    EXPECT_EQ(kCounter.nCount, 1);
    EXPECT_TRUE(ShopShown()) << "the model opened the shop";
    // The cursor stays on the button with nothing pressed, so a second update must leave the count
    // at 1.
    Mouse(Middle(), CCursor::NONE);
    m_pButton->Update_ForMouse();
    EXPECT_EQ(kCounter.nCount, 1) << "resting on it raises nothing";
}

TEST_F(cCashShopButtonTest, HoveringNamesTheShopWithItsKeyAndStopsTheOverlay)
{
    cGameInput kInput;
    sMACRO_KEY kKeys{};
    kKeys.aBinding[cCashShopButton::kKeyBinding] = {VK_F1, MACRO_MODIFIER_LEFT_SHIFT, 0, {}};
    kInput.SetBindings(&kKeys);

    Mouse(Middle(), CCursor::NONE);
    EXPECT_EQ(m_pButton->Update_ForMouse(), 1);
    const cTooltip& kTooltip = *m_pTooltips->GetTooltip();
    EXPECT_EQ(std::wstring(kTooltip.GetRequestText()), std::wstring(TranslateKorToEng(L"캐시 샾")) + L" [Sft F1]");
    // The tooltip hangs from the window's top right corner: 829 + 45 = 874, with the top at 687.
    EXPECT_EQ(kTooltip.GetAnchor(), (CsPoint{874, 687}));
    // Only the state is checked here, not the drawing: the overlay's mask admits the normal look
    // alone, so STATE_OVER means it is not drawn.
    EXPECT_EQ(m_pButton->GetButton()->GetState(), cButton::STATE_OVER) << "no overlay in the hovered look";

    Mouse({10, 10}, CCursor::NONE);
    EXPECT_EQ(m_pButton->Update_ForMouse(), 0);
    EXPECT_EQ(m_pButton->GetButton()->GetState(), cButton::STATE_NORMAL) << "the overlay plays again";
    EXPECT_FALSE(m_pButton->OnEscape());
    EXPECT_FALSE(m_pButton->OnHotKey(0));
}

} // namespace
} // namespace test
