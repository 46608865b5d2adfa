// The values a caller gives the message box it just showed (the item use's confirmations among them) go
// through the message-box service the program installs (the HUD's) to the newest box, whose answer
// reads them.
#include "client/shell/IMessageBoxes.h"
#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"
#include "client/windows/common/cMessageBox.h"
#include "engine/system/EngineStartup.h"
#include "engine/system/NiAllocatorHolder.h"
#include "engine/system/NiStandardAllocator.h"
#include "support/ui/FontTestSupport.h"
#include "support/client/ProgramMessageBoxes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace {

constexpr int kOrdinaryBox = 500;

class MessageBoxValuesWiring : public test::FontTest
{
protected:
    void SetUp() override
    {
        m_pEngine = std::make_unique<NiAllocatorHolder>(new NiStandardAllocator, true);
        EngineStartup(m_pEngine.get());
        FontTest::SetUp();
        cString::CreateElementPools();
        cStringParser::Create();
        test::InstallMessageBoxes();
    }
    void TearDown() override
    {
        g_MessageBoxList.CloseAll(false);
        test::RemoveMessageBoxes();
        cStringParser::Destroy();
        cString::DestroyElementPools();
        FontTest::TearDown();
        EngineShutdown();
    }

    std::unique_ptr<NiAllocatorHolder> m_pEngine;
};

} // namespace

TEST_F(MessageBoxValuesWiring, TheNewestBoxKeepsTheThreeValuesGivenThroughTheMessageBoxes)
{
    cMessageBox* pOlder = g_MessageBoxList.ShowBox(L"title", L"first", kOrdinaryBox, 2);
    ASSERT_NE(pOlder, nullptr);
    const int32_t anFirst[] = { 3, 4, 5 };
    GetMessageBoxes().KeepValuesInLastBox(anFirst, 3);
    cMessageBox* pNewer = g_MessageBoxList.ShowBox(L"title", L"second", kOrdinaryBox, 2);
    ASSERT_NE(pNewer, nullptr);
    const int32_t anSecond[] = { 12, 4101, 44 }; // a position, a user id and a request kind
    GetMessageBoxes().KeepValuesInLastBox(anSecond, 3);

    EXPECT_EQ(pNewer->m_nValue1, 12);
    EXPECT_EQ(pNewer->m_nValue2, 4101);
    EXPECT_EQ(pNewer->m_nValue3, 44);
    EXPECT_EQ(pOlder->m_nValue1, 3) << "the older box keeps its own";
    EXPECT_EQ(pOlder->m_nValue2, 4);
    EXPECT_EQ(pOlder->m_nValue3, 5);
}
