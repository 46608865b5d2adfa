/*
 * Checks that calls made through the UI layer's interface host reach the handlers registered under
 * the same part number, and that gaps in the registration stay quiet. The tests register handler
 * sets that append to a local call log, drive parts through UI::GetInterfaceHost() and compare the
 * log with the expected order. The fixture installs its own hooks object as the host before a
 * test; afterwards it puts the replaced host back and clears every part number, since the
 * registrations are not members of the fixture and would carry over.
 */
#include "client/windows/InterfaceParts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records each handler call of one owner as "<owner>:<operation>".
sINTERFACE_PART_HANDLERS Recorder(std::vector<std::string>& kCalls, const std::string& strOwner, bool bDraws)
{
    // The handlers hold the log by reference and the owner's name by value, so the log has to
    // outlive the last call made through them, while the name may be a temporary.
    sINTERFACE_PART_HANDLERS kHandlers;
    kHandlers.Create = [&kCalls, strOwner] { kCalls.push_back(strOwner + ":create"); };
    kHandlers.Destroy = [&kCalls, strOwner] { kCalls.push_back(strOwner + ":destroy"); };
    // The time is logged as whole thousandths to keep float formatting out of the comparison: 0.25
    // becomes "update 250".
    kHandlers.Update = [&kCalls, strOwner](float f) { kCalls.push_back(strOwner + ":update " + std::to_string(int(f * 1000))); };
    kHandlers.Render = [&kCalls, strOwner, bDraws](int nLayer) {
        kCalls.push_back(strOwner + ":render " + std::to_string(nLayer));
        return bDraws;
    };
    kHandlers.ResetDevice = [&kCalls, strOwner] { kCalls.push_back(strOwner + ":reset"); };
    return kHandlers;
}

class InterfacePartsTest : public ::testing::Test {
protected:
    void SetUp() override { m_pReplaced = UI::SetInterfaceHost(&m_kHooks); }
    void TearDown() override
    {
        // The host in use is a member of this fixture, so the replaced one must be back before the
        // fixture is destroyed.
        UI::SetInterfaceHost(m_pReplaced);
        for (int nPart = 0; nPart < UI::PART_COUNT; ++nPart)
            UnregisterInterfacePart(nPart);
    }

    cInterfacePartHooks m_kHooks;
    UI::IInterfaceHost* m_pReplaced = nullptr;
};

TEST_F(InterfacePartsTest, EachOwnerReceivesOnlyItsOwnPartsCalls)
{
    std::vector<std::string> kCalls;
    RegisterInterfacePart(UI::PART_POPUP_MENU, Recorder(kCalls, "popup", true));
    RegisterInterfacePart(UI::PART_ALARM, Recorder(kCalls, "alarm", false));
    UI::IInterfaceHost& kSeam = UI::GetInterfaceHost();

    kSeam.CreatePart(UI::PART_ALARM);
    kSeam.CreatePart(UI::PART_POPUP_MENU);
    kSeam.UpdatePart(UI::PART_POPUP_MENU, 0.25f);
    EXPECT_TRUE(kSeam.RenderPart(UI::PART_POPUP_MENU, UI::LAYER_MAIN));
    EXPECT_FALSE(kSeam.RenderPart(UI::PART_ALARM, UI::LAYER_FRONT));
    kSeam.ResetDevicePart(UI::PART_ALARM);
    kSeam.DestroyPart(UI::PART_POPUP_MENU);

    const std::vector<std::string> kExpected = {"alarm:create",   "popup:create",  "popup:update 250", "popup:render 0",
                                                "alarm:render 1", "alarm:reset",   "popup:destroy"};
    EXPECT_EQ(kCalls, kExpected);
}

TEST_F(InterfacePartsTest, PartsWithoutHandlersDoNothing)
{
    std::vector<std::string> kCalls;
    sINTERFACE_PART_HANDLERS kOnlyCreate;
    kOnlyCreate.Create = [&kCalls] { kCalls.push_back("create"); };
    RegisterInterfacePart(UI::PART_MAP_POOL, kOnlyCreate);
    // PART_COUNT is one past the last part. Were this registration stored, the loop below would
    // log "outside" entries.
    RegisterInterfacePart(UI::PART_COUNT, Recorder(kCalls, "outside", true));
    UI::IInterfaceHost& kSeam = UI::GetInterfaceHost();

    // A registered part's missing handlers, an unregistered part and numbers outside the table are all quiet.
    for (int nPart : {-1, int(UI::PART_BOSS_SCENE), int(UI::PART_MAP_POOL), int(UI::PART_COUNT)}) {
        kSeam.UpdatePart(nPart, 1.0f);
        EXPECT_FALSE(kSeam.RenderPart(nPart, UI::LAYER_MAIN));
        kSeam.ResetDevicePart(nPart);
        kSeam.DestroyPart(nPart);
    }
    EXPECT_TRUE(kCalls.empty());

    kSeam.CreatePart(UI::PART_MAP_POOL);
    // The second CreatePart comes after the handlers are gone, so the log keeps the single entry
    // of the first.
    UnregisterInterfacePart(UI::PART_MAP_POOL);
    kSeam.CreatePart(UI::PART_MAP_POOL);
    EXPECT_EQ(kCalls, std::vector<std::string>{"create"});
}

} // namespace
