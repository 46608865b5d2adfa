// The purchase dialog's view of a gift: the friend combo over the single view's parts.
#include "client/windows/commerce/NewCashshopPresentViewer.h"

#include "client/table/CsUITextMng.h"
#include "client/ui/cComboBox.h"
#include "client/ui/cString.h"

#include <list>

namespace {

constexpr float kWhite[3] = {0.98f, 0.98f, 0.98f};
constexpr int kLabelPoints = 13;

} // namespace

// Compared with the single view's default layout, the text box starts 40 lower (140 instead of
// 100) to make room for the friend combo. It is also 40 shorter, so its bottom edge stays at 420.
NewCashshopPresentViewer::NewCashshopPresentViewer()
    : NewCashshopPurchaseSingleViewer(sLAYOUT{330, 330, {-8, 140}, {350, 280}, {10, 160}, {320, 250}})
{
}

void NewCashshopPresentViewer::DeleteControls()
{
    // The base takes the controls down, the friend combo among them, so the pointer has to be
    // reset afterwards.
    NewCashshopPurchaseSingleViewer::DeleteControls();
    m_pFriends = nullptr;
}

void NewCashshopPresentViewer::Create(cWindow* pParent)
{
    // Calls the parts step and not the single view's Create, which would add the option combo
    // before the friend combo.
    CreatePackageParts(pParent);
    cText::sTEXTINFO kLabel;
    kLabel.InitDefaultFont(kLabelPoints, kWhite[0], kWhite[1], kWhite[2]);
    kLabel.uAlign = cText::ALIGN_RIGHT;
    kLabel.SetText(GetUIText("CASHSHOP_PRESENT_WINDOW_TEXT_FRIENT_SELECT"));
    AddText(&kLabel, kFriendLabelAt.x, kFriendLabelAt.y);
    // The option combo comes last: its open list lies over the friend combo.
    m_pFriends = AddCombo(kFriendsAt);
    CreateOptionCombo();
}

void NewCashshopPresentViewer::SetData(const std::list<int>& kPurchaseList)
{
    if (!FillPackage(kPurchaseList) || m_pFriends == nullptr)
        return;
    // Cleared before refilling, or each SetData would append the same names again.
    m_pFriends->ClearItems();
    std::list<std::wstring> kNames;
    if (m_kModel != nullptr)
        m_kModel->FillFriendNames(kNames);
    int nIndex = 0;
    for (const std::wstring& strName : kNames)
        m_pFriends->AddItem(strName.c_str(), nIndex++, kWhite[0], kWhite[1], kWhite[2]);
}

std::wstring NewCashshopPresentViewer::GetFriendName() const
{
    const cString* pLine = m_pFriends != nullptr ? m_pFriends->GetCurItem() : nullptr;
    // No choice, or a first element that is not text, ends in an empty string.
    const auto* pText = pLine != nullptr ? dynamic_cast<const cString::sTEXT*>(pLine->GetElement(0)) : nullptr;
    return pText != nullptr ? pText->m_kText.GetInfo().GetText() : std::wstring();
}

int NewCashshopPresentViewer::Update_ForMouse()
{
    // The option combo is asked first because its open list covers the friend combo. The first
    // control that takes the mouse keeps it from the ones below.
    if (OptionsTakeMouse())
        return 1;
    if (m_pFriends != nullptr && m_pFriends->Update_ForMouse() != cComboBox::MOUSE_NONE)
        return 1;
    return DescriptionTakesMouse() ? 1 : 0;
}
