// The owner-bound lifecycle over a stub dialog class, with owners that are windows of the manager.
#include "client/windows/system/cOwnerBoundDialog.h"

#include "support/ui/UITestSupport.h"

#include "client/ui/WindowFactory.h"
#include "client/ui/cGameInterface.h"

#include <gtest/gtest.h>

namespace {

class StubDialog;
StubDialog* g_pStubDialog = nullptr;

class StubDialog : public cOwnerBoundDialog<StubDialog>
{
public:
    // Returns a reference to the pointer, so the base template can replace or clear the single
    // instance as well as read it.
    static StubDialog*& Global() { return g_pStubDialog; }
    // Goes up in the constructor and down in the destructor, so a leaked or second dialog shows as
    // a wrong count. SetUp does not reset it; TearDown demands that it is back at 0.
    static inline int s_nAlive = 0;
    static inline int s_nUpdates = 0;
    static inline int s_nRenders = 0;

    StubDialog() { ++s_nAlive; }
    ~StubDialog() override
    {
        ResetWindow();
        --s_nAlive;
    }
    // This overload would hide the Create functions of the base, which the using declaration below
    // brings back into view.
    void Create(int nOwnerType, int nOwnerSubID, int nValue)
    {
        // When the window refuses to begin, neither the value nor the owner is set.
        if (!BeginCreate())
            return;
        m_nValue = nValue;
        SetOwner(nOwnerType, nOwnerSubID);
    }
    using cOwnerBoundDialog<StubDialog>::Create;
    int GetWindowType() const override { return 99; }
    void Destroy() override {}
    void Update(float*) override { ++s_nUpdates; }
    // 7 is an arbitrary nonzero answer: a test that gets it knows the call reached the dialog,
    // since a refused pass answers 0.
    int Update_ForMouse() override { return IsShowWindow() ? 7 : 0; }
    void Render() override
    {
        if (IsShowWindow())
            ++s_nRenders;
    }
    void ResetDevice() override {}

    int m_nValue = 0;
};

// The owners: plain windows of the factory's type 55 (any sub id).
class OwnerWindow : public cBaseWindow
{
public:
    int GetWindowType() const override { return 55; }
    void Destroy() override {}
    void Create(int) override { BeginCreate(); }
    void Update(float*) override {}
    void Render() override {}
    void ResetDevice() override {}
};
cBaseWindow* MakeOwner() { return new OwnerWindow; }

class OwnerBoundDialogTest : public test::UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        // Registering hands back the creator it replaces, which TearDown registers again.
        m_pfnSaved = UI::RegisterWindowCreator(55, &MakeOwner);
        cGameInterface::Create();
        StubDialog::s_nUpdates = StubDialog::s_nRenders = 0;
    }
    void TearDown() override
    {
        // The dialog goes before the manager whose windows own it. This is also fine for a test
        // that has already deleted it, as the call then just answers false.
        StubDialog::DeleteInstance();
        cGameInterface::DestroyGameIF();
        UI::RegisterWindowCreator(55, m_pfnSaved);
        EXPECT_EQ(StubDialog::s_nAlive, 0);
        UITest::TearDown();
    }

    UI::WindowCreator m_pfnSaved = nullptr;
};

TEST_F(OwnerBoundDialogTest, AHeldOwnerRefusesANewDialog)
{
    cBaseWindow* pOwner = g_pGameIF->OpenWindow(55, 0, 0, false);
    ASSERT_NE(pOwner, nullptr);
    // The dialog belongs to sub id 1, while the open window is sub id 0, so disabling that window
    // later concerns only the new request.
    StubDialog::NewInstance(55, 1, 10);
    StubDialog* pFirst = g_pStubDialog;
    ASSERT_NE(pFirst, nullptr);

    pOwner->SetEnableWindow(false);  // shown and disabled: a dialog holds it
    // The refusal has to come before the old instance is deleted: the dialog of (55, 1) with value
    // 10 must survive the request for (55, 0).
    StubDialog::NewInstance(55, 0, 20);
    EXPECT_EQ(g_pStubDialog, pFirst) << "nothing changed";
    EXPECT_EQ(g_pStubDialog->m_nValue, 10);

    pOwner->SetEnableWindow(true);
    StubDialog::NewInstance(55, 0, 30);
    ASSERT_NE(g_pStubDialog, nullptr);
    EXPECT_EQ(g_pStubDialog->m_nValue, 30);
    // The count of 1 proves that the replaced dialog was destroyed and not merely forgotten.
    EXPECT_EQ(StubDialog::s_nAlive, 1);
}

TEST_F(OwnerBoundDialogTest, ASecondOwnerReplacesTheFirst)
{
    StubDialog::NewInstance(55, 0, 1);
    // Neither owner is open as a window here, and an owner that is not open does not refuse a
    // dialog.
    StubDialog::NewInstance(56, 0, 2);
    EXPECT_EQ(StubDialog::s_nAlive, 1);
    EXPECT_FALSE(StubDialog::UpdateInstance(55, 0));
    EXPECT_FALSE(StubDialog::IsInstanceOf(55, 0));
    EXPECT_TRUE(StubDialog::IsInstanceOf(56, 0));
    EXPECT_TRUE(StubDialog::UpdateInstance(56, 0));
    // Only the call for (56, 0) got through; the earlier one for (55, 0) must not have updated the
    // new dialog.
    EXPECT_EQ(StubDialog::s_nUpdates, 1);
}

TEST_F(OwnerBoundDialogTest, StrangersNeitherUpdateNorDraw)
{
    StubDialog::NewInstance(55, 0, 1);
    // An owner matches by type and sub id together: this call has the wrong sub id, the next one
    // the wrong type.
    EXPECT_FALSE(StubDialog::UpdateInstance(55, 1));
    StubDialog::RenderInstance(57, 0);
    EXPECT_EQ(StubDialog::s_nUpdates, 0);
    EXPECT_EQ(StubDialog::s_nRenders, 0);
    EXPECT_FALSE(StubDialog::DeleteInstanceOf(55, 1));
    StubDialog::RenderInstance(55, 0);
    EXPECT_EQ(StubDialog::s_nRenders, 1);
    EXPECT_EQ(StubDialog::UpdateInstanceMouse(55, 0), 7);
    EXPECT_TRUE(StubDialog::DeleteInstanceOf(55, 0));
    EXPECT_EQ(g_pStubDialog, nullptr);
}

TEST_F(OwnerBoundDialogTest, AClosedDialogIsDeletedByItsOwnersNextUpdate)
{
    StubDialog::NewInstance(55, 0, 1);
    // Closing only hides the dialog. The instance stays until an update or mouse pass finds it
    // closed and deletes it.
    ASSERT_TRUE(g_pStubDialog->Close(false));
    StubDialog::RenderInstance(55, 0);
    EXPECT_EQ(StubDialog::s_nRenders, 0) << "not drawn";
    EXPECT_NE(g_pStubDialog, nullptr) << "kept until the owner's update";
    EXPECT_FALSE(StubDialog::UpdateInstance(55, 0));
    EXPECT_EQ(g_pStubDialog, nullptr);
    EXPECT_EQ(StubDialog::s_nAlive, 0);
}

TEST_F(OwnerBoundDialogTest, AStrangersMousePassAnswersZeroYetDeletesAClosedDialog)
{
    StubDialog::NewInstance(55, 0, 1);
    EXPECT_EQ(StubDialog::UpdateInstanceMouse(56, 0), 0);
    EXPECT_NE(g_pStubDialog, nullptr) << "an open dialog stays";
    g_pStubDialog->Close(false);
    // The clean-up of a closed dialog does not depend on the owner, unlike the answer, which stays
    // 0 for a stranger.
    EXPECT_EQ(StubDialog::UpdateInstanceMouse(56, 0), 0);
    EXPECT_EQ(g_pStubDialog, nullptr);
}

TEST_F(OwnerBoundDialogTest, DeleteInstanceAnswersWhetherOneExisted)
{
    EXPECT_FALSE(StubDialog::DeleteInstance());
    StubDialog::NewInstance(55, 0, 1);
    EXPECT_TRUE(StubDialog::DeleteInstance());
    EXPECT_FALSE(StubDialog::DeleteInstance());
}

} // namespace
