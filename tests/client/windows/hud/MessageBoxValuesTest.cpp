// The newest box keeps the values its answer uses: the item use and the server's item messages give them
// right after the box is shown.
#include "client/windows/common/MessageBoxValues.h"

#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"
#include "client/windows/common/cMessageBox.h"
#include "support/client/FakeMessageBoxes.h"
#include "support/ui/FontTestSupport.h"

#include <cstdint>

namespace {

constexpr int ORDINARY = 500;

// Shows real boxes in the global g_MessageBoxList, which outlives each test, so whatever a test
// opens must be closed again in TearDown.
class MessageBoxValuesTest : public test::FontTest {
protected:
    void SetUp() override
    {
        FontTest::SetUp();
        cString::CreateElementPools();
        cStringParser::Create();
    }
    void TearDown() override
    {
        // The boxes go first, while the parser and the string pools made in SetUp still exist; the
        // rest is undone in the reverse order of its creation.
        g_MessageBoxList.CloseAll(false);
        cStringParser::Destroy();
        cString::DestroyElementPools();
        FontTest::TearDown();
    }

    static cMessageBox& Show()
    {
        cMessageBox* pBox = g_MessageBoxList.ShowBox(L"title", L"text", ORDINARY, 2);
        EXPECT_NE(pBox, nullptr);
        return *pBox;
    }

    test::FakeMessageBoxes m_kMessages;
};

} // namespace

TEST_F(MessageBoxValuesTest, TheNewestBoxKeepsTheValuesAndTheOlderOneItsOwn)
{
    // This reference is read again after the second box is shown, so showing a box must leave the
    // earlier one open and in place.
    cMessageBox& kOlder = Show();
    const int32_t anFirst[] = { 7, 8, 9 };
    KeepValuesInNewestBox(anFirst, 3);
    cMessageBox& kNewer = Show();
    const int32_t anSecond[] = { 4001, 3, -5 };
    KeepValuesInNewestBox(anSecond, 3);

    EXPECT_EQ(kNewer.m_nValue1, 4001);
    EXPECT_EQ(kNewer.m_nValue2, 3);
    EXPECT_EQ(kNewer.m_nValue3, -5);
    EXPECT_EQ(kOlder.m_nValue1, 7);
    EXPECT_EQ(kOlder.m_nValue2, 8);
    EXPECT_EQ(kOlder.m_nValue3, 9);
}

TEST_F(MessageBoxValuesTest, FewerValuesLeaveTheRestAndAFourthIsNotKept)
{
    cMessageBox& kBox = Show();
    // The 33 is a marker: a call with two values must leave it alone, where clearing the rest
    // would turn it into 0.
    kBox.m_nValue3 = 33;
    const int32_t anTwo[] = { 1, 2 };
    KeepValuesInNewestBox(anTwo, 2);
    EXPECT_EQ(kBox.m_nValue1, 1);
    EXPECT_EQ(kBox.m_nValue2, 2);
    EXPECT_EQ(kBox.m_nValue3, 33) << "no third value given";

    const int32_t anFour[] = { 10, 20, 30, 40 };
    // With a count of 4 the first three values replace 1, 2 and 33, and the 40 is dropped.
    KeepValuesInNewestBox(anFour, 4);
    EXPECT_EQ(kBox.m_nValue3, 30);
    EXPECT_EQ(kBox.m_nValue4, 0) << "the box keeps three values from the callers";
}

TEST_F(MessageBoxValuesTest, WithoutABoxOrValuesNothingHappens)
{
    const int32_t anValues[] = { 1, 2, 3 };
    KeepValuesInNewestBox(anValues, 3); // no box open
    EXPECT_EQ(g_MessageBoxList.GetCount(), 0);

    cMessageBox& kBox = Show();
    kBox.m_nValue1 = 5;
    // The count still says 3, so the null pointer itself must be noticed before anything is read,
    // and the 5 stays.
    KeepValuesInNewestBox(nullptr, 3);
    EXPECT_EQ(kBox.m_nValue1, 5);
}
