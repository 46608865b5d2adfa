#include "CursorTestSupport.h"

#include <cstdio>

namespace test {

CursorWorld CursorTest::s_kWorld;
std::vector<std::pair<int, std::wstring>> CursorTest::s_kPrinted;

namespace {

std::string Say(const char* pcFormat, int a = 0, int b = 0, int c = 0, int d = 0, int e = 0)
{
    char szLine[128];
    std::snprintf(szLine, sizeof(szLine), pcFormat, a, b, c, d, e);
    return szLine;
}

int RecordPrint(int nCode, void* P1, void*, void*, void*, void*)
{
    CursorTest::s_kPrinted.emplace_back(nCode, P1 != nullptr ? static_cast<const wchar_t*>(P1) : L"");
    return 1;
}

} // namespace

void CursorTest::InstallFakes()
{
    UI::CursorHooks& k = UI::GetCursorHooks();
    k.pfnTakeCameraDrag = [] {
        const bool bWas = s_kWorld.bCameraDrag;
        s_kWorld.bCameraDrag = false;
        return bWas;
    };
    k.pfnResetModifier = [] { ++s_kWorld.nModifierResets; };
    k.pfnIconPress = [](int x, int y, int nKind, int nId, int nCount) {
        s_kWorld.kCalls.push_back(Say("icon press %d %d %d %d %d", x, y, nKind, nId, nCount));
        return s_kWorld.bIconPressTaken;
    };
    k.pfnIconDrop = [](int x, int y, int nKind, int nId, int nCount) {
        s_kWorld.kCalls.push_back(Say("icon drop %d %d %d %d %d", x, y, nKind, nId, nCount));
        return s_kWorld.bIconDropTaken;
    };
    k.pfnPress = [](int x, int y) { s_kWorld.kCalls.push_back(Say("press %d %d", x, y)); };
    k.pfnRelease = [](int x, int y) { s_kWorld.kCalls.push_back(Say("release %d %d", x, y)); };
    k.pfnSecondaryRelease = [](int x, int y) { s_kWorld.kCalls.push_back(Say("secondary release %d %d", x, y)); };
    k.pfnIsWindowShown = [](int nType) {
        const auto it = s_kWorld.kShownWindows.find(nType);
        return it != s_kWorld.kShownWindows.end() && it->second;
    };
    k.pfnMessageBoxCount = [] { return s_kWorld.nMessageBoxes; };
    k.pfnShowPelkoTalk = [](int nCode) { s_kWorld.kTalks.push_back(nCode); };
    k.pfnGetSlotItem = [](int nKind, int nHeldId) -> const cItemData* {
        const auto it = s_kWorld.kSlotItems.find({nKind, nHeldId});
        return it != s_kWorld.kSlotItems.end() ? &it->second : nullptr;
    };
    k.pfnDescribeItem = [](uint32_t uItemType, const wchar_t** ppcName, int* pnGrade) {
        const auto it = s_kWorld.kItems.find(uItemType);
        if (it == s_kWorld.kItems.end())
            return false;
        *ppcName = it->second.first.c_str();
        *pnGrade = it->second.second;
        return true;
    };
    k.pfnDropInventoryItem = [](int nIndex, int nCount) { s_kWorld.kDropped.emplace_back(nIndex, nCount); };
    k.pfnUseItem = [](int nPosition) {
        s_kWorld.kUsed.push_back(nPosition);
        return s_kWorld.bUseAccepted;
    };
    k.pfnMoveToEmptySlot = [](int nPosition) { s_kWorld.kMoved.push_back(nPosition); };
    k.pfnCreateWarehouseView = []() -> UI::ICursorWarehouse* {
        struct View : UI::ICursorWarehouse {
            const cItemData* GetItem(int nIndex) const override
            {
                const auto it = s_kWorld.kWarehouse.find(static_cast<uint32_t>(nIndex));
                return it != s_kWorld.kWarehouse.end() ? &it->second : nullptr;
            }
        };
        return new View;
    };
    k.pfnDrawSkillIcon = [](int nOwner, int nSkill, bool bById, int x, int y) {
        const auto it = s_kWorld.kSkills.find({nOwner, nSkill});
        const bool bThere = it != s_kWorld.kSkills.end() && it->second;
        if (bThere)
            s_kWorld.kDrawn.push_back(Say("skill %d %d %d %d %d", nOwner, nSkill, bById ? 1 : 0, x, y));
        return bThere;
    };
    k.pfnDrawPicture = [](int nPicture, int x, int y) {
        s_kWorld.kDrawn.push_back(Say("picture %d %d %d", nPicture, x, y));
    };
}

void CursorTest::SetUp()
{
    m_kSavedCursorHooks = UI::GetCursorHooks();
    m_kSavedHostHooks = UI::GetHostHooks();
    m_pfnSavedPrint = SetPrintMessageHandler(&RecordPrint);
    s_kWorld = CursorWorld{};
    s_kPrinted.clear();
    InstallFakes();
    UI::GetHostHooks().pfnGameWindow = nullptr;
    SetLeftPrimary(true);
    m_pCursor = std::make_unique<CCursor>();
}

void CursorTest::TearDown()
{
    m_pCursor.reset();
    SetPrintMessageHandler(m_pfnSavedPrint);
    UI::GetCursorHooks() = m_kSavedCursorHooks;
    UI::GetHostHooks() = m_kSavedHostHooks;
}

} // namespace test
