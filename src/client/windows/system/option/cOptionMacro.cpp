// cOptionMacro: the list of actions, the defaults and clear buttons, OK and cancel.
#include "client/windows/system/option/cOptionMacro.h"

#include "client/shell/TranslateKorToEng.h"
#include "client/shell/cResist.h"
#include "client/ui/cButton.h"
#include "client/ui/cCheckBox.h"
#include "client/ui/cGameInput.h"
#include "client/ui/cGameInterface.h"
#include "client/ui/cText.h"

#include <cstring>
#include <iterator>

namespace {

// Lets the player edit key bindings on a working copy and writes them to the live settings only on
// OK. Create copies the live bindings and BuildItems makes one button row per action, using the
// action number as both item id and index into aBinding. Pressing a row makes it the frame's
// pending item, which the clear button acts on. Defaults and clear change the working copy alone,
// so cancel leaves the live bindings as they were.
constexpr int kClicked = 4;

// A row of the list: a section's title (szSection set) or an action with its label.
struct sROW
{
    // Tells the two row forms apart. nAction can't, because 0 is also a real action, the first
    // slot of the first quick-slot section.
    const wchar_t* szSection;
    int nAction;
    const wchar_t* szLabel;
};
// These rows cover actions 16 to 44 and 53; the slot sections add 0 to 15 and 45 to 52, so each
// action from 0 to 53 has exactly one row.
constexpr sROW kRows[] = {
    {L"키보드 이동", 0, nullptr},
    {nullptr, 41, L"위로 이동"}, {nullptr, 43, L"우로 이동"}, {nullptr, 44, L"좌로 이동"}, {nullptr, 42, L"아래로 이동"},
    {L"메뉴 단축키", 0, nullptr},
    {nullptr, 22, L"테이머 창"}, {nullptr, 23, L"보카르 창"}, {nullptr, 24, L"테이머 스킬 창"},
    {nullptr, 29, L"펠코 창"}, {nullptr, 30, L"펠코 스킬 창"}, {nullptr, 31, L"펠코 속성 창"},
    {nullptr, 25, L"가방"}, {nullptr, 26, L"카드 인벤토리"}, {nullptr, 27, L"퀘스트 목록"},
    {nullptr, 34, L"친구 목록"}, {nullptr, 36, L"길드 창"}, {nullptr, 38, L"업적 창"}, {nullptr, 28, L"지역 맵"},
    {nullptr, 35, L"축소 맵"}, {nullptr, 39, L"전투 통계"}, {nullptr, 40, L"캐시 샾"}, {nullptr, 53, L"이벤트"},
    {L"기타사항", 0, nullptr},
    {nullptr, 32, L"근처 적 선택"}, {nullptr, 37, L"펠코 탑승"}, {nullptr, 33, L"인터페이스 보이기, 숨기기"},
    {L"빠른 진화 단축키", 0, nullptr},
    {nullptr, 16, L"빠른 진화 버튼 1"}, {nullptr, 17, L"빠른 진화 버튼 2"}, {nullptr, 18, L"빠른 진화 버튼 3"},
    {nullptr, 19, L"빠른 진화 버튼 4"}, {nullptr, 20, L"빠른 진화 버튼 5"}, {nullptr, 21, L"빠른 퇴화 버튼"},
};
// The three quick-slot sections: eight slots each from their first action.
struct sSLOT_SECTION
{
    const wchar_t* szSection;
    int nFirstAction;
};
// Eight labels from each first action give 0 to 7, 8 to 15 and 45 to 52.
constexpr sSLOT_SECTION kSlotSections[] = {{L"테이머 슬롯", 0}, {L"펠코 슬롯", 8}, {L"추가 퀵슬롯", 45}};
constexpr const wchar_t* kSlotLabels[] = {L"슬롯 1", L"슬롯 2", L"슬롯 3", L"슬롯 4",
                                          L"슬롯 5", L"슬롯 6", L"슬롯 7", L"슬롯 8"};

} // namespace

void cOptionMacro::Create(int nValue)
{
    // A window that already exists keeps its buttons and rows; going on would add them twice.
    if (!InitBase(TranslateKorToEng(L"단축키 설정"), nValue))
        return;
    m_pDefaults = AddButtonType(14, 556, 101, 31, 0, TranslateKorToEng(L"기본값"), kSilent);
    m_pClear = AddButtonType(150, 556, 101, 31, 0, TranslateKorToEng(L"키설정 해제"), kSilent);
    if (g_pResist != nullptr)
        std::memcpy(m_kWorking.aBinding, g_pResist->m_MacroKey.aBinding, sizeof m_kWorking.aBinding);
    BuildItems();
    m_kConflict = {};
}

void cOptionMacro::BuildItems()
{
    // Defaults runs this again on a filled list, so the old rows must go first.
    ClearItems();
    m_kConflict = {};
    for (const sROW& kRow : kRows) {
        if (kRow.szSection != nullptr)
            AddTitle(kRow.szSection, 0);
        else
            AddKeyItem(kRow.nAction, kRow.szLabel);
    }
    for (const sSLOT_SECTION& kSection : kSlotSections) {
        AddTitle(kSection.szSection, 0);
        for (int i = 0; i < static_cast<int>(std::size(kSlotLabels)); ++i)
            AddKeyItem(kSection.nFirstAction + i, kSlotLabels[i]);
    }
    SetScrollToItems();
}

cOptionBase::sOP_CHECK_RADIO* cOptionMacro::AddKeyItem(int nAction, const wchar_t* szLabel)
{
    sOP_CHECK_RADIO* pItem = AddCheckRadio(szLabel, L"", kKeyGroup, nAction);
    // Fills the empty value text from the working copy, so a rebuilt row shows edits that aren't
    // saved yet.
    ShowKeyName(*pItem, nAction);
    return pItem;
}

void cOptionMacro::ShowKeyName(sOP_CHECK_RADIO& kItem, int nAction) const
{
    wchar_t szName[64] = {};
    if (!cGameInput::GetKeyName(&m_kWorking, nAction, szName, std::size(szName)))
        szName[0] = L'\0';
    if (kItem.pValue != nullptr)
        kItem.pValue->SetText(szName);
}

cOptionBase::sOP_CHECK_RADIO* cOptionMacro::FindKeyItem(int nAction) const
{
    // The kind is tested as well as the id because section titles carry id 0, the same as action
    // 0.
    for (sOP_BASE* pItem : GetItems())
        if (pItem->GetType() == KIND_CHECK_RADIO && pItem->nID == nAction)
            return static_cast<sOP_CHECK_RADIO*>(pItem);
    return nullptr;
}

void cOptionMacro::EndPending()
{
    if (sOP_CHECK_RADIO* pItem = GetPendingRadio())
        pItem->Release();
    SetPendingRadio(nullptr);
}

int cOptionMacro::Update_ForMouse()
{
    // Both page buttons are handled before the frame's pass, and a click ends the pass, so no row
    // is visited after SetDefaults has rebuilt the list.
    if (m_pDefaults != nullptr && m_pDefaults->Update_ForMouse() == kClicked) {
        SetDefaults();
        return 1;
    }
    if (m_pClear != nullptr && m_pClear->Update_ForMouse() == kClicked) {
        ClearPendingKey();
        return 1;
    }
    return cOptionBase::Update_ForMouse();
}

void cOptionMacro::ClearPendingKey()
{
    sOP_CHECK_RADIO* pItem = GetPendingRadio();
    if (pItem == nullptr)
        return;
    sMACRO_KEY::sBINDING& kBinding = m_kWorking.aBinding[pItem->nID];
    kBinding.nKey = 0;
    kBinding.nModifier = 0;
    // The binding is zeroed first because the name is read back from it.
    ShowKeyName(*pItem, pItem->nID);
    EndPending();
}

void cOptionMacro::SetDefaults()
{
    // Must precede BuildItems, which deletes the row the pending pointer names.
    EndPending();
    sMACRO_KEY kDefaults{};
    kDefaults.SetDefaults();
    std::memcpy(m_kWorking.aBinding, kDefaults.aBinding, sizeof m_kWorking.aBinding);
    BuildItems();
}

void cOptionMacro::OnOk()
{
    if (g_pResist != nullptr)
        std::memcpy(g_pResist->m_MacroKey.aBinding, m_kWorking.aBinding, sizeof m_kWorking.aBinding);
    // Comes after the copy so that the labels are refreshed from the new bindings.
    if (g_pGameIF != nullptr)
        g_pGameIF->RefreshKeyLabels();
    BackToMainOption();
}

void cOptionMacro::OnCancel()
{
    EndPending();
    BackToMainOption();
}
