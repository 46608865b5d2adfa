/*
 * Drives dialogs made from the test template, modeless through Create and modal through DoModal,
 * and checks callback order, control binding and return values. RecordingDialog logs the exchange,
 * init, ok and cancel steps in the order they arrive and keeps timer ids apart. DoModal blocks, so
 * the modal tests set up a ModalScript beforehand, whose steps then act on the dialog from inside
 * the running loop.
 */
#include "platform/mfc/CFrameApp.h"
#include "platform/mfc/CFrameDialog.h"
#include "platform/mfc/CFrameProgress.h"
#include "platform/mfc/CFrameStatic.h"

#include "FrameTestResources.h"
#include "support/ModalScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Records what the frame hands to a dialog.
class RecordingDialog : public CFrameDialog
{
public:
    RecordingDialog() : CFrameDialog(kTestDialog) {}

    std::vector<std::string> calls;
    bool staticBound = false;
    bool progressBound = false;
    // Starts as the opposite of the expected answer, so a false afterwards proves that BindControl
    // was asked and refused.
    bool missingBound = true;
    HWND boundAtInit = nullptr;
    std::vector<UINT_PTR> timers;
    // When set, OnCancel is still logged but the base class is not called, which keeps the dialog
    // open.
    bool swallowCancel = false;

    CFrameStatic label;
    CFrameProgress progress;
    CFrameStatic missing;

protected:
    void DoDataExchange() override
    {
        calls.push_back("exchange");
        staticBound = BindControl(kTestStatic, label);
        progressBound = BindControl(kTestProgress, progress);
        missingBound = BindControl(kMissingControl, missing);
    }
    BOOL OnInitDialog() override
    {
        calls.push_back("init");
        // Taken during the callback, because a look after Create could not show that the handle
        // was already bound at this point.
        boundAtInit = GetSafeHwnd();
        return CFrameDialog::OnInitDialog();
    }
    void OnOK() override
    {
        calls.push_back("ok");
        CFrameDialog::OnOK();
    }
    void OnCancel() override
    {
        calls.push_back("cancel");
        if (!swallowCancel)
            CFrameDialog::OnCancel();
    }
    void OnTimer(UINT_PTR id) override { timers.push_back(id); }
};

// Posts the key instead of sending it, so that it passes through the modal loop, where dialog key
// handling turns Enter into IDOK and Escape into IDCANCEL. A sent message would go straight to the
// window procedure and miss that step. The last argument is a repeat count of 1; for the release,
// 0xC0000001 also sets bits 30 and 31, which mark a key that was down and is now going up.
void PostKey(HWND window, WPARAM key)
{
    PostMessageW(window, WM_KEYDOWN, key, 1);
    PostMessageW(window, WM_KEYUP, key, 0xC0000001);
}

} // namespace

TEST(CFrameDialog, BindsControlsBeforeInitDialogAndNotMissingOnes)
{
    RecordingDialog dialog;
    ASSERT_TRUE(dialog.Create());
    // Stops the test here on a wrong count, since the indexing below would otherwise read past the
    // end.
    ASSERT_EQ(dialog.calls.size(), 2u);
    EXPECT_EQ(dialog.calls[0], "exchange");
    EXPECT_EQ(dialog.calls[1], "init");
    EXPECT_EQ(dialog.boundAtInit, dialog.GetSafeHwnd()) << "the window is bound when OnInitDialog runs";
    EXPECT_TRUE(dialog.staticBound);
    EXPECT_TRUE(dialog.progressBound);
    EXPECT_FALSE(dialog.missingBound) << "a control the template lacks cannot be bound";
    EXPECT_EQ(dialog.label.GetSafeHwnd(), GetDlgItem(dialog.GetSafeHwnd(), kTestStatic));

    dialog.DestroyWindow();
    EXPECT_FALSE(dialog.IsBound());
    EXPECT_FALSE(dialog.label.IsBound()) << "controls die with their dialog and are forgotten";
}

TEST(CFrameDialog, EnterEndsTheModalRunThroughOnOK)
{
    RecordingDialog dialog;
    // The handle is read when the step runs, not here, where the dialog has no window yet.
    test::ModalScript script({[&] { PostKey(dialog.GetSafeHwnd(), VK_RETURN); }});
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.calls.back(), "ok");
    EXPECT_FALSE(script.RanOut());
    EXPECT_FALSE(dialog.IsBound()) << "the window is destroyed when the modal run ends";
}

TEST(CFrameDialog, EscapeReachesOnCancelWhichDecidesWhetherTheRunEnds)
{
    {
        // The inner scope ends this dialog and its script before the second pair is set up.
        RecordingDialog ends;
        test::ModalScript script({[&] { PostKey(ends.GetSafeHwnd(), VK_ESCAPE); }});
        EXPECT_EQ(ends.DoModal(), IDCANCEL);
    }
    RecordingDialog stays;
    stays.swallowCancel = true;
    bool openAfterEscape = false;
    // The second step looks at the window after Escape was posted in the first. The third has to
    // post a quit, since a swallowed cancel leaves nothing else to end the run.
    test::ModalScript script({[&] { PostKey(stays.GetSafeHwnd(), VK_ESCAPE); },
                              [&] { openAfterEscape = IsWindowVisible(stays.GetSafeHwnd()) != FALSE; },
                              [&] { PostQuitMessage(0); }});
    EXPECT_EQ(stays.DoModal(), -1) << "only the quit ended it";
    EXPECT_TRUE(openAfterEscape);
    EXPECT_EQ(std::count(stays.calls.begin(), stays.calls.end(), "cancel"), 1);
}

TEST(CFrameDialog, QuitMessageEndsTheModalRunAndIsConsumed)
{
    RecordingDialog dialog;
    test::ModalScript script({[] { PostQuitMessage(7); }});
    // The exit code 7 does not come through; a quit gives -1, which differs from both IDOK and
    // IDCANCEL.
    EXPECT_EQ(dialog.DoModal(), -1);
    MSG message;
    EXPECT_FALSE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE))
        << "nothing after the modal run must see the quit again";
}

TEST(CFrameDialog, TimersArriveAsOnTimerWithTheirId)
{
    RecordingDialog dialog;
    // The timer has id 12 and a period of 10 milliseconds. The two empty steps leave room for
    // ticks before the last step stops it and ends the run.
    test::ModalScript script({[&] { dialog.SetTimer(12, 10); }, [] {}, [] {},
                              [&] {
                                  dialog.KillTimer(12);
                                  dialog.EndModal(IDOK);
                              }});
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Without this check the loop below would pass even if no tick had arrived.
    ASSERT_FALSE(dialog.timers.empty());
    for (UINT_PTR id : dialog.timers)
        EXPECT_EQ(id, 12u);
}

TEST(CFrameDialog, MissingTemplateFailsToRun)
{
    class NoTemplate : public CFrameDialog
    {
    public:
        // The number 399 serves as a template number here, so the resources must not contain a
        // dialog with it either.
        NoTemplate() : CFrameDialog(kMissingControl) {}
    } dialog;
    EXPECT_EQ(dialog.DoModal(), -1);
    EXPECT_FALSE(dialog.IsBound());
}

TEST(CFrameProgress, PassesRangeAndPositionToTheControl)
{
    RecordingDialog dialog;
    ASSERT_TRUE(dialog.Create());
    // The range has to be set first: a progress bar starts with 0 to 100, where the later 90 would
    // be accepted unchanged.
    dialog.progress.SendRange(0, 40);
    dialog.progress.SendPos(25);
    EXPECT_EQ(dialog.progress.GetControlPos(), 25);
    dialog.progress.SendPos(90);
    EXPECT_EQ(dialog.progress.GetControlPos(), 40) << "the control clamps into its range";
}
