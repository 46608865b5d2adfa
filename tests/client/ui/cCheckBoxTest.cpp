/*
 * Checks the check box and the radio group, which differ in what a click means: a check box flips
 * its own mark, while a group moves one mark among its nodes. Both are fed whole frames of cursor,
 * mouse pass, draw and end of frame, and their state outlasts the draw. The group is itself node
 * 0. Listeners are attached to the group alone, and the event's argument tells which node was
 * chosen.
 */
#include "ControlTestSupport.h"

#include "client/shell/TranslateKorToEng.h"
#include "client/ui/cCheckBox.h"
#include "client/ui/cRadioButton.h"

namespace test {
namespace {

class cCheckBoxTest : public ControlTest {
protected:
    int Frame(cCheckBox& kBox, int x, int y, int nState)
    {
        Mouse(x, y, nState);
        const int nResult = kBox.Update_ForMouse();
        kBox.Render();
        m_pCursor->EndFrame();
        return nResult;
    }
    // The group answers in its own codes: -1 with the cursor on no node, -2 for a press or for a
    // click that changes nothing, and 4 when a click has moved the selection.
    int Frame(cRadioButton& kGroup, int x, int y, int nState)
    {
        Mouse(x, y, nState);
        const int nResult = kGroup.Update_ForMouse();
        kGroup.Render();
        m_pCursor->EndFrame();
        return nResult;
    }
    // A group of three nodes 20 x 20 at x 0, 30, 60 (y 0), each with a label.
    void BuildGroup(cRadioButton& kGroup)
    {
        WriteTga("System\\Btn_Radio1.tga", 20, 92);
        m_kInfo.InitDefaultFont(9, 0.98f, 0.98f, 0.98f);
        m_kInfo.SetText(L"A");
        kGroup.InitType(nullptr, 0, 0, 20, 20, 6, &m_kInfo, false);
        kGroup.AddNodeType(30, 0, 20, 20, 6, &m_kInfo);
        kGroup.AddNodeType(60, 0, 20, 20, 6, &m_kInfo);
        m_kRecorder.Listen(kGroup);
    }
    // The grey of a label shows the selection: 0.98 for the chosen node, 0.833 for the others. Red
    // stands for all three parts. The node needs a label, as the pointer is not tested.
    static float LabelGrey(cRadioButton& kGroup, int nNode)
    {
        return kGroup.GetNode(nNode)->GetLabel()->GetInfo().fRed;
    }

    cText::sTEXTINFO m_kInfo;
};

TEST_F(cCheckBoxTest, AClickTogglesBetweenCheckedAndOver)
{
    WriteTga("Box.tga", 20, 100);
    cCheckBox kBox;
    kBox.Init(nullptr, 10, 10, 20, 20, "Box.tga", false);
    kBox.SetTexToken(0, 20);
    m_kRecorder.Listen(kBox);
    EXPECT_EQ(kBox.GetType(), CT_CHECKBOX);

    // A check box takes the first press without a hover frame before it, unlike cButton.
    EXPECT_EQ(Frame(kBox, 15, 15, CCursor::PRIMARY_DOWN), 2);
    EXPECT_EQ(kBox.GetState(), cCheckBox::STATE_PRESSED);
    EXPECT_EQ(Frame(kBox, 15, 15, CCursor::PRIMARY_UP), 4);
    EXPECT_EQ(kBox.GetState(), cCheckBox::STATE_CHECKED);
    EXPECT_TRUE(kBox.IsCheck());
    EXPECT_EQ(Frame(kBox, 15, 15, CCursor::NONE), 1);
    EXPECT_EQ(kBox.GetState(), cCheckBox::STATE_CHECKED) << "a check box keeps its state across frames";
    EXPECT_EQ(Frame(kBox, 15, 15, CCursor::PRIMARY_DOWN), 2);
    EXPECT_EQ(kBox.GetState(), cCheckBox::STATE_CHECKED) << "a checked box shows no pressed look";
    EXPECT_EQ(Frame(kBox, 15, 15, CCursor::PRIMARY_UP), 4);
    // Unchecking ends in the over state rather than normal, because the cursor is still on the
    // box.
    EXPECT_EQ(kBox.GetState(), cCheckBox::STATE_OVER);
    EXPECT_EQ(m_kRecorder.Ids(), (std::vector<int>{0, 1, 0, 1}));
}

TEST_F(cCheckBoxTest, LeavingBeforeTheReleaseChangesNothing)
{
    WriteTga("Box.tga", 20, 100);
    cCheckBox kBox;
    kBox.Init(nullptr, 10, 10, 20, 20, "Box.tga", false);
    m_kRecorder.Listen(kBox);
    EXPECT_EQ(Frame(kBox, 15, 15, CCursor::PRIMARY_DOWN), 2);
    // Dragging out gives up the press at once with 0, where a cButton would keep it. The release
    // that follows has nothing to finish, so event 1 is not fired.
    EXPECT_EQ(Frame(kBox, 100, 100, CCursor::PRIMARY_HELD), 0);
    EXPECT_EQ(Frame(kBox, 100, 100, CCursor::PRIMARY_UP), 0);
    EXPECT_FALSE(kBox.IsCheck());
    EXPECT_EQ(kBox.GetState(), cCheckBox::STATE_NORMAL);
    EXPECT_EQ(m_kRecorder.Ids(), std::vector<int>{0});
}

TEST_F(cCheckBoxTest, EnablingUnchecksAndDisabledIgnoresTheMouse)
{
    cCheckBox kBox;
    kBox.InitType(nullptr, 0, 0, 0, 0, 40, nullptr, false);
    EXPECT_EQ(kBox.GetSize(), (CsPoint{76, 26}));
    EXPECT_EQ(kBox.GetScreen(), nullptr) << "styles above 13 have no quad";
    kBox.SetCheck(true);
    // Enabling resets the mark, even on a box that was not disabled, so code that restores a saved
    // mark has to enable first and check afterwards.
    kBox.SetEnable(true);
    EXPECT_FALSE(kBox.IsCheck());
    kBox.SetEnable(false);
    EXPECT_EQ(Frame(kBox, 5, 5, CCursor::PRIMARY_DOWN), 0);
    EXPECT_EQ(kBox.GetState(), cCheckBox::STATE_DISABLED);
}

TEST_F(cCheckBoxTest, CellsAndTheDisabledCell)
{
    WriteTga("System\\Btn_Radio2.tga", 20, 140);
    cCheckBox kBox;
    kBox.InitType(nullptr, 0, 0, 20, 20, 7, nullptr, false);
    // Cells are 26 high on a picture 140 high. Cell 4 starts at 104 / 140 = 0.743 and would end at
    // 130 / 140 = 0.929, but it is stretched to 1.0.
    const float d = 26.0f / 140.0f;
    EXPECT_NEAR(kBox.GetCell(3).top, 3 * d, 1e-6f);
    EXPECT_NEAR(kBox.GetCell(3).bottom, 4 * d, 1e-6f);
    EXPECT_NEAR(kBox.GetCell(4).top, 4 * d, 1e-6f);
    EXPECT_NEAR(kBox.GetCell(4).bottom, 1.0f, 1e-6f);
    EXPECT_NEAR(kBox.GetCell(4).right, 1.0f, 1e-6f);
}

TEST_F(cCheckBoxTest, ChatStylesTakeTheDictionarysWord)
{
    WriteTga("Chat\\ChatType\\Ch_Party.tga", 40, 75);
    cText::sTEXTINFO kInfo;
    kInfo.InitDefaultFont(9, 0.98f, 0.98f, 0.98f);
    kInfo.SetText(L"caller");
    cCheckBox kBox;
    // For a chat style the label's word comes from the style, and InitType() writes it into the
    // caller's own record, so the text set above is lost.
    kBox.InitType(nullptr, 0, 0, 40, 15, 1, &kInfo, false);
    EXPECT_STREQ(kInfo.GetText(), TranslateKorToEng(L"파티"));
    // The dictionary answers an unknown word with this text, so without the check the comparison
    // above could pass on two failed lookups.
    EXPECT_STRNE(kInfo.GetText(), L"Translation needed");
    ASSERT_NE(kBox.GetLabel(), nullptr);
    EXPECT_STREQ(kBox.GetLabel()->GetInfo().GetText(), kInfo.GetText());
    for (int nStyle = 0; nStyle < 6; ++nStyle)
        EXPECT_STRNE(TranslateKorToEng(cCheckBox::GetStyleWord(nStyle)), L"Translation needed") << nStyle;
    EXPECT_EQ(cCheckBox::GetStyleWord(6), nullptr);
}

TEST_F(cCheckBoxTest, ARadioGroupMovesTheSelectionAndTheLabelColours)
{
    cRadioButton kGroup;
    BuildGroup(kGroup);
    ASSERT_EQ(kGroup.GetNodeCount(), 3);
    EXPECT_EQ(kGroup.GetNode(0), &kGroup) << "the group is node 0";
    EXPECT_EQ(kGroup.GetType(), CT_RADIOBUTTON);
    EXPECT_EQ(kGroup.GetSelectedNode(), nullptr);
    // Node 0 is selected silently first, so the click below has a selection to take away and the
    // one event recorded comes from that click.
    kGroup.SetCheckIndex(0, false);
    EXPECT_TRUE(m_kRecorder.kEvents.empty());

    // Node 2 covers x 60 to 79, so x 65 hits it.
    EXPECT_EQ(Frame(kGroup, 65, 5, CCursor::PRIMARY_DOWN), -2) << "a node is being pressed";
    EXPECT_EQ(Frame(kGroup, 65, 5, CCursor::PRIMARY_UP), 4);
    EXPECT_TRUE(kGroup.GetNode(2)->IsCheck());
    EXPECT_FALSE(kGroup.GetNode(0)->IsCheck());
    EXPECT_FALSE(kGroup.GetNode(1)->IsCheck());
    EXPECT_EQ(kGroup.GetCheckIndex(), 2);
    EXPECT_EQ(kGroup.GetSelectedNode(), kGroup.GetNode(2));
    EXPECT_FLOAT_EQ(LabelGrey(kGroup, 2), 0.98f);
    EXPECT_FLOAT_EQ(LabelGrey(kGroup, 0), 0.833f);
    ASSERT_EQ(m_kRecorder.kEvents.size(), 1u);
    EXPECT_EQ(m_kRecorder.kEvents[0].first, 0);
    EXPECT_EQ(m_kRecorder.kEvents[0].second, kGroup.GetNode(2));

    EXPECT_EQ(Frame(kGroup, 65, 5, CCursor::PRIMARY_DOWN), -2);
    // A click on the selected node cannot clear it, so once a node is chosen the mouse can only
    // move the mark, not remove it.
    EXPECT_EQ(Frame(kGroup, 65, 5, CCursor::PRIMARY_UP), -2) << "the selected node clicked again";
    EXPECT_TRUE(kGroup.GetNode(2)->IsCheck());
    EXPECT_EQ(m_kRecorder.kEvents.size(), 1u);
    EXPECT_EQ(Frame(kGroup, 200, 5, CCursor::NONE), -1);
}

TEST_F(cCheckBoxTest, ADisabledNodeIsOnlyDimmed)
{
    cRadioButton kGroup;
    BuildGroup(kGroup);
    kGroup.GetNode(1)->SetEnable(false);
    // Selecting a disabled node fires the event but leaves its state disabled and its label
    // dimmed.
    kGroup.SetCheckIndex(1, true);
    EXPECT_EQ(kGroup.GetNode(1)->GetState(), cCheckBox::STATE_DISABLED);
    EXPECT_FLOAT_EQ(LabelGrey(kGroup, 1), 0.833f);
    ASSERT_EQ(m_kRecorder.kEvents.size(), 1u) << "a valid index fires, even for a disabled node";
    kGroup.SetCheckIndex(0, false);
    EXPECT_TRUE(kGroup.GetNode(0)->IsCheck());
    EXPECT_EQ(kGroup.GetNode(1)->GetState(), cCheckBox::STATE_DISABLED);
    EXPECT_FLOAT_EQ(LabelGrey(kGroup, 1), 0.833f);
    EXPECT_FLOAT_EQ(LabelGrey(kGroup, 0), 0.98f);
    EXPECT_EQ(m_kRecorder.kEvents.size(), 1u) << "SetCheckIndex without firing";
}

TEST_F(cCheckBoxTest, AnIndexOutsideTheNodesSelectsNone)
{
    cRadioButton kGroup;
    BuildGroup(kGroup);
    kGroup.SetCheckIndex(1, false);
    // An index with no node clears the selection instead of being ignored. The event is left out
    // even though firing was asked for.
    kGroup.SetCheckIndex(7, true);
    EXPECT_TRUE(m_kRecorder.kEvents.empty()) << "no node 7 to fire with";
    EXPECT_EQ(kGroup.GetSelectedNode(), nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(kGroup.GetNode(i)->IsCheck()) << i;
    EXPECT_EQ(kGroup.GetNode(7), nullptr);

    EXPECT_EQ(Frame(kGroup, 35, 5, CCursor::PRIMARY_DOWN), -2);
    EXPECT_EQ(Frame(kGroup, 35, 5, CCursor::PRIMARY_UP), 4);
    EXPECT_EQ(kGroup.GetSelectedNode(), kGroup.GetNode(1));
    EXPECT_FLOAT_EQ(LabelGrey(kGroup, 1), 0.98f);
    EXPECT_FLOAT_EQ(LabelGrey(kGroup, 0), 0.833f) << "from the earlier selection only";
    EXPECT_FLOAT_EQ(LabelGrey(kGroup, 2), 0.833f);
}

TEST_F(cCheckBoxTest, NodePositionsAndTheOtherBuilders)
{
    WriteTga("Radio.tga", 16, 80);
    cRadioButton kGroup;
    kGroup.InitTexture(nullptr, 0, 0, 16, 16, 0, 16, "Radio.tga", false);
    ASSERT_NE(kGroup.AddNodeTexture(0, 0, 16, 16, 0, 16, "Radio.tga"), nullptr);
    ASSERT_NE(kGroup.AddNodeText(0, 0, 16, 16, 40, L"Text"), nullptr);
    EXPECT_EQ(kGroup.GetNodeCount(), 3);
    EXPECT_EQ(kGroup.GetNode(1)->GetNodeCount(), 1) << "a node holds itself alone";
    // Node i goes to (100 + 20 i, 50 + 5 i), so node 2 lands at (140, 60).
    kGroup.SetNodePositions(100, 50, 20, 5);
    EXPECT_EQ(kGroup.GetNode(0)->GetClient(), (CsPoint{100, 50}));
    EXPECT_EQ(kGroup.GetNode(2)->GetClient(), (CsPoint{140, 60}));
    // Deleting empties the node list including the group's own entry, so the count drops to 0 and
    // not to 1.
    kGroup.Delete();
    EXPECT_EQ(kGroup.GetNodeCount(), 0);
}

} // namespace
} // namespace test
