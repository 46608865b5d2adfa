// Binding a lobby window to its content: one table of the registry's states, and what a bound window
// registers on its content.

#include "LobbyTestSupport.h"

#include "client/lobby/CLogin.h"
#include "client/lobby/CLogo.h"
#include "client/lobby/LobbyTable.h"
#include "client/shell/AppMessage.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/contents/eContentsID.h"
#include "support/client/FakeContentsFactory.h"

#include <windows.h>

#include <memory>

namespace lobbytest {
namespace {

// A content of another class registered under the login's and the logo's ids.
class StrangerContents : public LobbyContents<StrangerContents, CONTENTS_LOGIN>
{
};

// Gives the same foreign class for both ids. Its template argument is the login's id, so for the
// login the id agrees and only the class differs: binding has to check the class as well. Other
// ids get null.
IUIContentBase* MakeStrangers(int nContentsID)
{
    return nContentsID == CONTENTS_LOGO || nContentsID == CONTENTS_LOGIN ? new StrangerContents : nullptr;
}

// Null for every id: the registry exists but has no content to hand out.
IUIContentBase* MakeNothing(int)
{
    return nullptr;
}

// The three ways a bind can fail: no registry at all, a registry without the content, and a
// registry whose content is of the wrong class.
enum class Registry { None, Empty, OtherClass };

// The name becomes the end of the generated test's name, so it must be unique and made of letters
// and digits.
struct BindCase
{
    const char* name;
    Registry registry;
};

class BindingTest : public LobbyTest, public testing::WithParamInterface<BindCase>
{
};

TEST_P(BindingTest, AWindowThatCannotBindStaysEmptyAndIgnoresInput)
{
    // The fixture's registry goes first; under None nothing replaces it. In the other cases the
    // fake factory is put in place before CreateAll, because that call makes the contents.
    m_pContents.reset();
    std::unique_ptr<test::FakeContentsFactory> pFakeContents;
    if (GetParam().registry != Registry::None) {
        pFakeContents = std::make_unique<test::FakeContentsFactory>(GetParam().registry == Registry::Empty
                                                                        ? &MakeNothing
                                                                        : &MakeStrangers);
        m_pContents = std::make_unique<ContentsSystem>();
        m_pContents->CreateAll();
    }

    // Each call below is made although the bind failed, as a caller that ignores the result would
    // do. Reaching the end without a crash is part of what is tested.
    CLogo kLogo;
    EXPECT_FALSE(kLogo.BindContents());
    kLogo.Render();
    g_fDeltaTime = 5.0f;
    kLogo.Update();
    EXPECT_EQ(0, kLogo.GetCount()) << "an unbound logo is never built";

    CLogin kLogin;
    EXPECT_FALSE(kLogin.BindContents());
    EXPECT_EQ(nullptr, kLogin.GetContents());
    kLogin.Render();
    kLogin.Render3D();
    EXPECT_EQ(0, kLogin.UpdateMouse());
    const App::sAPP_MESSAGE kEnterUp{nullptr, WM_KEYUP, VK_RETURN, 0, {}};
    EXPECT_EQ(0, kLogin.OnKeyMessage(kEnterUp));
    // Called directly as well as through Enter, so the login itself must refuse to run without a
    // content, not just the key handling.
    kLogin.OnLogin();
    EXPECT_TRUE(m_kMessages.kPrinted.empty()) << "no login was tried";
    // Checked last so that it covers the logo's update as well as the login's input: neither may
    // have led to another flow.
    EXPECT_EQ(-1, TopFlowAfterFrame());

    if (GetParam().registry != Registry::None)
        pFakeContents.reset();
}

INSTANTIATE_TEST_SUITE_P(Registries, BindingTest,
                         testing::Values(BindCase{"NoRegistry", Registry::None},
                                         BindCase{"NoContentOfTheId", Registry::Empty},
                                         BindCase{"ContentOfAnotherClass", Registry::OtherClass}),
                         [](const testing::TestParamInfo<BindCase>& kInfo) { return kInfo.param.name; });

using BoundWindowTest = LobbyTest;

TEST_F(BoundWindowTest, TheLogoRegistersNoNotificationId)
{
    CLogo kLogo;
    ASSERT_TRUE(kLogo.BindContents());
    EXPECT_EQ(Logo(), kLogo.GetContents());
    EXPECT_EQ(0u, Logo()->GetIDCount());
}

// The second bind must find the window already registered: a second entry would make each
// notification arrive twice. Deleting the window removes its observer, and the id goes with its
// last observer, so the id count falls from 1 to 0.
TEST_F(BoundWindowTest, TheLoginRegistersNotificationZeroOnceAndLeavesWhenDeleted)
{
    auto pLogin = std::make_unique<CLogin>();
    ASSERT_TRUE(pLogin->BindContents());
    ASSERT_TRUE(pLogin->BindContents());
    EXPECT_EQ(Login(), pLogin->GetContents());
    EXPECT_EQ(1u, Login()->GetIDCount());
    EXPECT_EQ(1u, Login()->GetObserverCount(0)) << "binding twice notifies once";
    pLogin.reset();
    EXPECT_EQ(0u, Login()->GetIDCount());
}

// kLogin is still alive when the content forgets it, so its destructor later runs against a
// content that no longer knows the window.
TEST_F(BoundWindowTest, HidingTheGameForgetsEveryObserver)
{
    CLogin kLogin;
    ASSERT_TRUE(kLogin.BindContents());
    Login()->OnGameHide();
    EXPECT_EQ(0u, Login()->GetIDCount());
}

TEST_F(BoundWindowTest, TheLoginContentSubscribesToItsThreeGameEventsUntilItGoes)
{
    EXPECT_EQ(1u, m_pEvents->GetHandlerCount(0));
    EXPECT_EQ(1u, m_pEvents->GetHandlerCount(5));
    EXPECT_EQ(1u, m_pEvents->GetHandlerCount(3));
    m_pContents.reset();
    // HasEvent is asked rather than the handler count: the event's entry itself must be gone once
    // its last handler leaves. m_pEvents outlives the contents here, so a handler left behind
    // would show.
    EXPECT_FALSE(m_pEvents->HasEvent(0)) << "the destructor removed its subscriptions";
    EXPECT_FALSE(m_pEvents->HasEvent(5));
    EXPECT_FALSE(m_pEvents->HasEvent(3));
}

} // namespace
} // namespace lobbytest

namespace lobbytest {
namespace {

// Reads a fixed table, so it needs no fixture. A flow that is not a lobby screen, such as
// FLOW_INGAME, gives null.
TEST(LobbyTable, EachScreenNamesItsContentAndFlow)
{
    const Lobby::sSCREEN* pLogo = Lobby::FindScreenOfFlow(FLOW_LOGO);
    const Lobby::sSCREEN* pLogin = Lobby::FindScreenOfFlow(FLOW_LOGIN);
    ASSERT_NE(nullptr, pLogo);
    ASSERT_NE(nullptr, pLogin);
    EXPECT_EQ(LogoContents::kContentsID, pLogo->nContentsID);
    EXPECT_EQ(LoginContents::kContentsID, pLogin->nContentsID);
    EXPECT_TRUE(pLogin->bAnimatedBackground);
    EXPECT_EQ(CONTENTS_SECOND_PASSWORD, Lobby::FindScreenOfFlow(FLOW_SECOND_PASSWORD)->nContentsID);
    EXPECT_EQ(CONTENTS_SERVER_SELECT, Lobby::FindScreenOfFlow(FLOW_SERVER_SELECT)->nContentsID);
    EXPECT_EQ(CONTENTS_CHARACTER_CREATE, Lobby::FindScreenOfFlow(FLOW_PELKO_CREATE)->nContentsID);
    EXPECT_EQ(nullptr, Lobby::FindScreenOfFlow(FLOW_INGAME));
}

} // namespace
} // namespace lobbytest
