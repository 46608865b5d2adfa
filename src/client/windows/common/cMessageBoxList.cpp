/*
 * Keeps the open message boxes in opening order and decides how each one ends. ShowBox appends,
 * the frame step and the input handlers work on the newest box, and the close methods remove boxes
 * by code or altogether. Since an action may itself open or close boxes, a box is always unlinked
 * first, then acts, and is deleted last.
 */
#include "client/windows/common/cMessageBox.h"

#include "client/shell/event/GameEventMng.h"
#include "client/ui/cButton.h"
#include "client/windows/character/CharacterWindows.h"
#include "client/windows/common/MessageBoxLayout.h"

#include <algorithm>

cMessageBoxList g_MessageBoxList;

namespace {

// The box whose opening is announced, and the event that announces it.
constexpr int ANNOUNCED_CODE = 30492;
constexpr int ANNOUNCE_EVENT = 76;

// Runs the box's answer for a close with the cancel flag: Cancel, or OK on a box without Cancel.
void RunClosingAction(cMessageBox& kBox)
{
    if (kBox.GetCancelButton() != nullptr)
        kBox.OnCancel(true);
    else
        kBox.OnOk(true);
}

} // namespace

cMessageBox* cMessageBoxList::ShowBox(const wchar_t* szTitle, const wchar_t* szText, int nCode, int nButtonSet)
{
    // While the quit box is newest no other box opens, so callers must expect null.
    const cMessageBox* pNewest = GetLastBox();
    if (pNewest != nullptr && pNewest->GetCode() == MessageBoxLayout::QUIT_CODE)
        return nullptr;
    if (MessageBoxLayout::ReplacesOpenBoxes(nCode)) {
        // Closing comes before the new box exists, so it cannot be swept away with the others.
        // Their closing actions still run.
        CloseAll(true);
        CloseTamerDeleteDialog();
    }
    if (nCode == ANNOUNCED_CODE)
        FireGameEvent(ANNOUNCE_EVENT, nullptr);

    // The count is taken before the append: with two boxes open the new one gets 2.
    auto* pBox = new cMessageBox(szTitle, szText, nCode, nButtonSet, GetCount());
    m_kBoxes.push_back(pBox);
    return pBox;
}

cMessageBox* cMessageBoxList::FindBox(int nCode) const
{
    for (cMessageBox* pBox : m_kBoxes) {
        if (pBox->GetCode() == nCode)
            return pBox;
    }
    return nullptr;
}

cMessageBox* cMessageBoxList::GetLastBox() const
{
    return m_kBoxes.empty() ? nullptr : m_kBoxes.back();
}

bool cMessageBoxList::IsListed(const cMessageBox* pBox) const
{
    return std::find(m_kBoxes.begin(), m_kBoxes.end(), pBox) != m_kBoxes.end();
}

bool cMessageBoxList::CloseBox(int nCode, bool bRunCancel)
{
    bool bClosed = false;
    // An action may open or close boxes: each box leaves the list before it acts.
    while (cMessageBox* pBox = FindBox(nCode)) {
        // The search restarts from the front each round, so a box of the same code opened by an
        // action is closed too.
        m_kBoxes.remove(pBox);
        if (bRunCancel)
            RunClosingAction(*pBox);
        delete pBox;
        bClosed = true;
    }
    return bClosed;
}

void cMessageBoxList::CloseAll(bool bRunCancel)
{
    while (!m_kBoxes.empty()) {
        cMessageBox* pBox = m_kBoxes.front();
        m_kBoxes.pop_front();
        if (bRunCancel)
            RunClosingAction(*pBox);
        delete pBox;
    }
}

bool cMessageBoxList::CloseLastBox(float fElapsed)
{
    cMessageBox* pBox = GetLastBox();
    if (pBox == nullptr)
        return false;
    if (pBox->GetResult() == cMessageBox::RESULT_OPEN) {
        pBox->Update(&fElapsed);
        // The pointer may be stale here; the search compares addresses and does not read the box.
        if (!IsListed(pBox))  // its update printed a box that replaced it
            return GetCount() > 0;
        pBox->Update_ForMouse();
    }
    // Read again after the update and mouse steps, so an answer they set is settled in this same
    // frame.
    const int nResult = pBox->GetResult();
    if (nResult == cMessageBox::RESULT_OK || nResult == cMessageBox::RESULT_CANCEL)
        Answer(pBox, nResult == cMessageBox::RESULT_OK, false);
    return true;
}

void cMessageBoxList::RenderAll() const
{
    for (cMessageBox* pBox : m_kBoxes)
        pBox->Render();
}

void cMessageBoxList::ResetDeviceAll() const
{
    for (cMessageBox* pBox : m_kBoxes)
        pBox->ResetDevice();
}

void cMessageBoxList::Answer(cMessageBox* pBox, bool bOk, bool bSound)
{
    // Once unlinked, the box cannot be deleted a second time by an action that closes boxes.
    m_kBoxes.remove(pBox);
    if (bOk)
        pBox->OnOk(true);
    else
        pBox->OnCancel(true);
    if (bSound) {
        // The other button's sound stands in when the answering one is missing; a box without
        // buttons stays silent.
        cButton* pFirst = bOk ? pBox->GetOkButton() : pBox->GetCancelButton();
        cButton* pSecond = bOk ? pBox->GetCancelButton() : pBox->GetOkButton();
        if (cButton* pSounding = pFirst != nullptr ? pFirst : pSecond)
            pSounding->PlayClickSound();
    }
    delete pBox;
}

bool cMessageBoxList::OnEnterKey()
{
    cMessageBox* pBox = GetLastBox();
    if (pBox == nullptr)
        return false;
    // An ignored key still returns true, so it counts as taken.
    if (!MessageBoxLayout::IgnoresEnter(pBox->GetCode()))
        Answer(pBox, true, true);
    return true;
}

bool cMessageBoxList::OnEscapeKey()
{
    cMessageBox* pBox = GetLastBox();
    if (pBox == nullptr)
        return false;
    if (!MessageBoxLayout::IgnoresEscape(pBox->GetCode()))
        Answer(pBox, false, true);
    return true;
}

bool cMessageBoxList::OnMouseInput(CsPoint kPoint)
{
    cMessageBox* pBox = GetLastBox();
    if (pBox == nullptr)
        return false;
    if (pBox->IsInWindow(kPoint) || !pBox->HasButtons())
        return true;
    // A click outside means Cancel if that button exists, otherwise OK: a Yes and No box is
    // cancelled, an OK box accepted.
    if (!MessageBoxLayout::IgnoresOutsideClick(pBox->GetCode()))
        Answer(pBox, pBox->GetCancelButton() == nullptr, true);
    return true;
}
