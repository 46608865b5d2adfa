// The option hub: the system group registers the hub and its pages; a page button opens its page and
// closes the hub quietly, Esc closes it with its sound, and logout and quit are refused in battle or stop
// the player's characters and open the count-down box with the experience event's value.
#include "OptionTestSupport.h"

#include "client/shell/event/GameEventMng.h"
#include "client/ui/InterfaceResources.h"
#include "client/ui/cButton.h"
#include "client/ui/cGameInterface.h"
#include "client/windows/common/cMessageBox.h"
#include "client/windows/event/EventContents.h"
#include "client/windows/system/option/cMainOption.h"
#include "client/windows/system/option/cOptionMacro.h"
#include "client/windows/system/option/cOptionSound.h"
#include "client/windows/system/option/cOptionUserGrade.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace test {
namespace {

using Lines = std::vector<std::string>;

// Answers game event 99 with a fixed value.
struct ExpAnswer
{
    // The event manager keeps this object's address, so the answer holds only while the object
    // lives; its destructor takes it out again.
    explicit ExpAnswer(int32_t nValue) : nAnswer(nValue)
    {
        g_pGameEventMng->AddEvent(EventContents::EVENT_EXP_QUERY, this, &ExpAnswer::OnQuery);
    }
    ~ExpAnswer() { g_pGameEventMng->RemoveOwnerEvents(this); }
    // The payload works in both directions: the asker passes the address of an integer, and the
    // handler writes the answer into it.
    void OnQuery(void* pPayload) { *static_cast<int32_t*>(pPayload) = nAnswer; }
    int32_t nAnswer;
};

class MainOptionTest : public OptionTest
{
protected:
    void ClickButton(cMainOption& kHub, int nButton) { ClickControl(*kHub.GetButton(nButton), kHub); }
};

TEST_F(MainOptionTest, TheSystemGroupRegistersTheHubAndItsPages)
{
    struct sROW
    {
        int nType;
        const char* szName;
        // A dynamic_cast needs its class at compile time, so each row brings its own check as a
        // lambda without captures, which converts to a plain function pointer.
        bool (*pfnIs)(cBaseWindow*);
    };
    const sROW kRows[] = {
        {67, "MainOption", [](cBaseWindow* p) { return dynamic_cast<cMainOption*>(p) != nullptr; }},
        {68, "OptionSound", [](cBaseWindow* p) { return dynamic_cast<cOptionSound*>(p) != nullptr; }},
        {69, "OptionMacro", [](cBaseWindow* p) { return dynamic_cast<cOptionMacro*>(p) != nullptr; }},
        {72, "OptionUserGrade", [](cBaseWindow* p) { return dynamic_cast<cOptionUserGrade*>(p) != nullptr; }},
    };
    for (const sROW& kRow : kRows) {
        cBaseWindow* pWindow = g_pGameIF->OpenWindow(kRow.nType);
        ASSERT_NE(pWindow, nullptr) << kRow.nType;
        EXPECT_TRUE(kRow.pfnIs(pWindow)) << kRow.nType;
        EXPECT_EQ(pWindow->GetWindowType(), kRow.nType);
        EXPECT_EQ(pWindow->GetWindowName(), kRow.szName);
        // Each window is closed before the next is opened, since shown windows can block others:
        // the hub, for one, refuses to open while a page is shown.
        pWindow->Close(false);
    }
}

TEST_F(MainOptionTest, APageButtonOpensItsPageAndClosesTheHubWithoutItsSound)
{
    auto* pHub = Open<cMainOption>();
    ASSERT_NE(pHub, nullptr);
    // The hub is placed from the middle of the 1024 x 768 screen, which puts its corner at 379,
    // 220.
    EXPECT_EQ(pHub->GetRootClient(), (CsPoint{1024 / 2 - 133, 768 / 2 - 164}));
    EXPECT_EQ(pHub->GetButton(cMainOption::BT_GRAPHIC)->GetLocalPos(), (CsPoint{43, 83}));
    // Sounds from opening the hub are dropped, so the check below sees only what the click itself
    // plays.
    m_kHost.kPlayed.clear();
    ClickButton(*pHub, cMainOption::BT_GRAPHIC);
    EXPECT_TRUE(g_pGameIF->IsShowWindow(WT_OPTION_GRAPHIC));
    EXPECT_FALSE(g_pGameIF->IsShowWindow(WT_MAIN_OPTION));
    EXPECT_FALSE(Played(UI_SOUND_WINDOW_CLOSE));
    EXPECT_EQ(g_pGameIF->OpenWindow(WT_MAIN_OPTION), nullptr) << "refused while a page is shown";
}

TEST_F(MainOptionTest, EscClosesTheHubWithItsSound)
{
    ASSERT_NE(Open<cMainOption>(), nullptr);
    // The list is emptied after opening, so a close sound found below must come from Esc.
    m_kHost.kPlayed.clear();
    EXPECT_TRUE(g_pGameIF->OnEscape());
    EXPECT_FALSE(g_pGameIF->IsShowWindow(WT_MAIN_OPTION));
    EXPECT_TRUE(Played(UI_SOUND_WINDOW_CLOSE));
}

TEST_F(MainOptionTest, LogoutInBattlePrints16002AndShowsNoBox)
{
    // The battle state is kept under the character's address and is set before the click. The
    // refusal must come before any effect: no character is stopped, no box opens and the hub
    // stays.
    m_pSeam->kSeam.kInBattle[&m_pSeam->kTamer] = true;
    auto* pHub = Open<cMainOption>();
    ASSERT_NE(pHub, nullptr);
    ClickButton(*pHub, cMainOption::BT_LOGOUT);
    EXPECT_EQ(TakePrinted(), (std::vector<int>{cMainOption::kMsgInBattle}));
    EXPECT_EQ(g_MessageBoxList.GetCount(), 0);
    EXPECT_TRUE(m_pSeam->kSeam.Calls("StopCharacter").empty());
    EXPECT_TRUE(g_pGameIF->IsShowWindow(WT_MAIN_OPTION)) << "the hub stays";
}

TEST_F(MainOptionTest, LogoutStopsTheCharactersAndKeepsTheEventsValueInItsBox)
{
    for (int32_t nAnswer : {7, 0}) {
        // The answer is made anew in each round and removed at its end, so the 0 of the second
        // round does not compete with the 7 of the first.
        ExpAnswer kAnswer(nAnswer);
        auto* pHub = Open<cMainOption>();
        ASSERT_NE(pHub, nullptr);
        // Without this the second round would also find the two stops of the first and see four
        // calls.
        m_pSeam->kSeam.kCalls.clear();
        ClickButton(*pHub, cMainOption::BT_LOGOUT);
        EXPECT_EQ(m_pSeam->kSeam.Calls("StopCharacter"), (Lines{"StopCharacter Taichi", "StopCharacter Koromon"}));
        const cMessageBox* pBox = g_MessageBoxList.FindBox(cMainOption::kLogoutBox);
        ASSERT_NE(pBox, nullptr) << nAnswer;
        EXPECT_EQ(pBox->m_nValue2, nAnswer) << "0 leaves the value unset";
        EXPECT_NE(pBox->GetCancelButton(), nullptr);
        EXPECT_FALSE(g_pGameIF->IsShowWindow(WT_MAIN_OPTION));
        EXPECT_TRUE(TakePrinted().empty());
        // The box of this round has to go, or the next search could find it again with the old
        // value.
        g_MessageBoxList.CloseAll(false);
    }
}

TEST_F(MainOptionTest, QuitAsksTheEventModelForItsValue)
{
    // The real event model takes the place of the fixed answer used for logout, and it must exist
    // before the event below is fired, or nothing would keep the values.
    EventContents kEvents;
    // The other values differ from the third one, 7, so finding 7 in the box shows that exactly
    // this one was kept and handed back.
    uint32_t aInfo[5] = {0, 150, 7, 1, 0};
    FireGameEvent(EventContents::EVENT_EXP_INFO, aInfo);
    auto* pHub = Open<cMainOption>();
    ASSERT_NE(pHub, nullptr);
    ClickButton(*pHub, cMainOption::BT_QUIT);
    const cMessageBox* pBox = g_MessageBoxList.FindBox(cMainOption::kQuitBox);
    ASSERT_NE(pBox, nullptr);
    EXPECT_EQ(pBox->m_nValue2, 7);
}

} // namespace
} // namespace test
