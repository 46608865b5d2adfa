#pragma once
// The cursor tests' set-up: a cursor (g_pCursor), a settings object whose handedness byte the test sets,
// and fakes in every cursor hook that record what the cursor asked and answer what the test says. The
// hooks, the host's game window and the message printer are put back afterwards.

#include "client/shell/MessageHooks.h"
#include "client/shell/cResist.h"
#include "client/table/cItemData.h"
#include "client/ui/CCursor.h"
#include "client/ui/HostHooks.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace test {

// What the fakes answer and what they saw; reset by every test.
struct CursorWorld
{
    bool bCameraDrag = false;       // the game input's flag; taken (read and cleared) by the cursor
    int nModifierResets = 0;
    bool bIconPressTaken = false;   // the window manager's answers
    bool bIconDropTaken = false;
    std::vector<std::string> kCalls;  // "press x y", "drop kind id count", "release", "secondary", "card"
    std::map<int, bool> kShownWindows;
    int nMessageBoxes = 0;
    std::vector<int> kTalks;
    std::map<std::pair<int, int>, cItemData> kSlotItems;  // (kind, held id) -> slot record
    std::map<uint32_t, std::pair<std::wstring, int>> kItems;  // table id -> (name, grade)
    std::vector<std::pair<int, int>> kDropped;  // (index, count) dropped on the ground
    bool bUseAccepted = false;
    std::vector<int> kUsed;
    std::vector<int> kMoved;
    std::map<uint32_t, cItemData> kWarehouse;  // index -> slot record
    std::vector<std::string> kDrawn;  // "skill owner n byId x y", "picture n x y"
    std::map<std::pair<int, int>, bool> kSkills;  // (owner, skill) -> there

    // A slot record holding only its first word.
    static cItemData Slot(uint32_t uType)
    {
        cItemData kItem{};
        kItem.m_nType = uType;
        return kItem;
    }
};

class CursorTest : public testing::Test {
public:
    static CursorWorld s_kWorld;
    static std::vector<std::pair<int, std::wstring>> s_kPrinted;  // (code, first argument as text)

protected:
    void SetUp() override;
    void TearDown() override;

    // The handedness byte: true makes the left button primary.
    void SetLeftPrimary(bool bLeft) { m_kResist.m_Global.bRightHanded = bLeft ? 1 : 0; }
    // Every cursor hook set to its fake.
    static void InstallFakes();

    cResist m_kResist;
    std::unique_ptr<CCursor> m_pCursor;

private:
    UI::CursorHooks m_kSavedCursorHooks;
    UI::HostHooks m_kSavedHostHooks;
    PrintMessageHandler m_pfnSavedPrint = nullptr;
};

} // namespace test
