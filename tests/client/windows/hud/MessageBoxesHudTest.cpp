// The message-box service as the HUD answers it: every operation the libraries below call reaches the
// open boxes of g_MessageBoxList, and removing the HUD's service puts back the one it replaced.

#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"
#include "client/windows/common/cMessageBox.h"
#include "support/client/FakeMessageBoxes.h"
#include "support/ui/FontTestSupport.h"
#include "support/windows/WindowsTestSupport.h"
#include "support/client/ProgramMessageBoxes.h"
#include "support/windows/QuitMessage.h"

#include <cstdint>
#include <vector>

namespace {

using test::MessageRow;

constexpr int ORDINARY = 500;
constexpr int QUIT_BOX = 19999;  // answering OK quits

const std::vector<MessageRow> kRows = {
    {ORDINARY, 1, 2, L"Question", L"Go on?"},
    {QUIT_BOX, 1, 2, L"Quit", L"Quit the game?"},
};

// Puts the HUD's service on top of a fake one. The fake is a member, so it is already in place
// when SetUp installs the HUD's service, and it becomes current again once that service is
// removed.
class MessageBoxesHudTest : public test::FontTest {
protected:
    void SetUp() override
    {
        FontTest::SetUp();
        cString::CreateElementPools();
        cStringParser::Create();
        test::InstallMessageBoxes();
        // Drops a quit message left from before, so that a later check sees only what the test
        // itself caused; TearDown does the same for the next test.
        test::TakeQuitMessage();
    }
    void TearDown() override
    {
        // Boxes are closed while the service, the parser and the string pools are all still there.
        g_MessageBoxList.CloseAll(false);
        test::RemoveMessageBoxes();
        test::TakeQuitMessage();
        cStringParser::Destroy();
        cString::DestroyElementPools();
        FontTest::TearDown();
    }

    static cMessageBox* Newest() { return g_MessageBoxList.GetLastBox(); }

    test::FakeMessageBoxes m_kOuter;  // what the HUD's service replaces
    test::MessageTable m_kTable{kRows};
};

} // namespace

TEST_F(MessageBoxesHudTest, APrintedBoxIsCountedOpenKeepsItsValuesAndClosesByCode)
{
    EXPECT_FALSE(HasMessageBox());
    // Printing the same code twice opens two boxes; the second neither replaces the first nor is
    // refused.
    EXPECT_NE(PrintMessageByCode(ORDINARY), 0);
    EXPECT_NE(PrintMessageByCode(ORDINARY), 0);
    EXPECT_EQ(GetMessageBoxes().GetMessageBoxCount(), 2);
    EXPECT_TRUE(HasMessageBox());
    EXPECT_TRUE(IsMessageBoxOpen(ORDINARY));
    EXPECT_FALSE(IsMessageBoxOpen(QUIT_BOX));
    EXPECT_TRUE(m_kOuter.kPrinted.empty()) << "the replaced service sees nothing";

    const int32_t anValues[] = {12, 4101, 44};
    GetMessageBoxes().KeepValuesInLastBox(anValues, 3);
    ASSERT_NE(Newest(), nullptr);
    EXPECT_EQ(Newest()->m_nValue1, 12);
    EXPECT_EQ(Newest()->m_nValue3, 44);

    // One call closes both boxes, so the same call afterwards finds none and answers false.
    EXPECT_TRUE(CloseMessageBoxByCode(ORDINARY, false));
    EXPECT_EQ(GetMessageBoxes().GetMessageBoxCount(), 0) << "every box of the code";
    EXPECT_FALSE(CloseMessageBoxByCode(ORDINARY, false));
}

TEST_F(MessageBoxesHudTest, TheManagersFrameKeysAndButtonsGoToTheNewestBox)
{
    IMessageBoxes& kBoxes = GetMessageBoxes();
    EXPECT_FALSE(kBoxes.MessageBoxEscape()) << "no box: the key is not taken";
    EXPECT_FALSE(kBoxes.MessageBoxEnter());
    EXPECT_FALSE(kBoxes.MessageBoxMouse(IMessageBoxes::BUTTON_LEFT_DOWN, 2, 2));
    EXPECT_FALSE(kBoxes.MessageBoxMouse(IMessageBoxes::BUTTON_LEFT_UP, 2, 2));

    // The quit box makes the answer visible from outside: Yes leaves a quit message, No leaves
    // none. Each part below shows a fresh box because the answer before it closed the last one.
    g_MessageBoxList.ShowBox(L"title", L"text", QUIT_BOX, 2);
    EXPECT_TRUE(kBoxes.MessageBoxMouse(IMessageBoxes::BUTTON_LEFT_DOWN, 2, 2)) << "a press is taken";
    EXPECT_EQ(kBoxes.GetMessageBoxCount(), 1) << "and answers nothing";
    EXPECT_TRUE(kBoxes.MessageBoxMouse(IMessageBoxes::BUTTON_RIGHT_UP, 2, 2)) << "a release outside answers";
    EXPECT_EQ(kBoxes.GetMessageBoxCount(), 0);
    EXPECT_FALSE(test::TakeQuitMessage()) << "Yes and No: the release outside is No";

    g_MessageBoxList.ShowBox(L"title", L"text", QUIT_BOX, 2);
    EXPECT_TRUE(kBoxes.MessageBoxEscape());
    EXPECT_EQ(kBoxes.GetMessageBoxCount(), 0);
    EXPECT_FALSE(test::TakeQuitMessage()) << "Escape answers No";
    g_MessageBoxList.ShowBox(L"title", L"text", QUIT_BOX, 2);
    EXPECT_TRUE(kBoxes.MessageBoxEnter());
    EXPECT_EQ(kBoxes.GetMessageBoxCount(), 0);
    // Taking the message also removes it, which is why the later checks can expect false again.
    EXPECT_TRUE(test::TakeQuitMessage()) << "Enter answers Yes";

    // The result is set on the box directly, without key or mouse. The box is then settled by
    // UpdateMessageBox, and a step of 0.0f is enough for that.
    g_MessageBoxList.ShowBox(L"title", L"text", QUIT_BOX, 2)->SetResult(cMessageBox::RESULT_OK);
    kBoxes.UpdateMessageBox(0.0f);
    EXPECT_EQ(kBoxes.GetMessageBoxCount(), 0) << "the frame step settles the answered box";
    EXPECT_TRUE(test::TakeQuitMessage());

    // The quit box lies under an ordinary one, so a deletion that ran the boxes' actions with Yes
    // would leave a quit message behind.
    g_MessageBoxList.ShowBox(L"title", L"text", QUIT_BOX, 2);
    g_MessageBoxList.ShowBox(L"title", L"text", ORDINARY, 2);
    kBoxes.DeleteAllMessageBoxes();
    EXPECT_EQ(kBoxes.GetMessageBoxCount(), 0);
    EXPECT_FALSE(test::TakeQuitMessage()) << "deleted without their actions";
}

TEST_F(MessageBoxesHudTest, RemovingPutsBackTheReplacedService)
{
    test::RemoveMessageBoxes();
    m_kOuter.nMessageBoxes = 3;
    EXPECT_EQ(&GetMessageBoxes(), &m_kOuter);
    // The answer and the recorded code come from the fake, while the real list stays empty: the
    // call reached one service and not both.
    EXPECT_EQ(PrintMessageByCode(ORDINARY), m_kOuter.nPrintAnswer);
    EXPECT_EQ(m_kOuter.kPrinted, std::vector<int>{ORDINARY});
    EXPECT_EQ(g_MessageBoxList.GetCount(), 0);
    // Installed again so that TearDown has a service to remove, as after the other tests.
    test::InstallMessageBoxes();
    EXPECT_NE(&GetMessageBoxes(), &m_kOuter);
}
