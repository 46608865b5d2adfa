/*
 * Builds a read-only page from two pictures and rows of title text. The base class handles the
 * rows, while the page holds the pictures itself, so drawing, device reset, repositioning and
 * destruction each run the base's step and then or first do the same for the pictures.
 */
#include "client/windows/system/option/cOptionUserGrade.h"

#include "client/shell/TranslateKorToEng.h"
#include "client/ui/cSprite.h"
#include "client/windows/OwnedControls.h"

namespace {

constexpr const wchar_t* kRatingLines[] = {
    L"본 게임물은 12세 이용가 게임으로서",
    L"해당 연령 미만의 어린이가 이용하기에는",
    L"다소 폭력적인 내용을 포함하고 있으므로",
    L"보호자의 지도 감독이 필요한 게임입니다.",
};

} // namespace

void cOptionUserGrade::Create(int nValue)
{
    // The title keeps its two spaces: they are part of its dictionary key.
    if (!InitBase(TranslateKorToEng(L" 이용 등급 "), nValue))
        return;
    m_bMovable = false;
    m_pViolence = MakeOwnedSprite(GetRoot(), 210, 90, 120, 140, "CommonUI\\NotViolence.tga");
    m_pRating = MakeOwnedSprite(GetRoot(), 89, 90, 120, 140, "CommonUI\\TotalityLogo.tga");
    for (int i = 0; i < kSpacerTitles; ++i)
        AddTitle(L"", 0);
    for (const wchar_t* szLine : kRatingLines)
        AddTitle(szLine, 0);
    SetScrollToItems();
}

// The pictures were created under the page's root, so they are released before the base takes the
// page down.
void cOptionUserGrade::Destroy()
{
    m_pViolence.reset();
    m_pRating.reset();
    cOptionBase::Destroy();
}

void cOptionUserGrade::Render()
{
    cOptionBase::Render();
    // Either pointer is null before Create has made the pictures and after Destroy.
    for (cSprite* pSprite : {m_pViolence.get(), m_pRating.get()})
        if (pSprite != nullptr)
            pSprite->Render();
}

void cOptionUserGrade::ResetDevice()
{
    cOptionBase::ResetDevice();
    for (cSprite* pSprite : {m_pViolence.get(), m_pRating.get()})
        if (pSprite != nullptr)
            pSprite->ResetDevice();
}

// The pictures follow a move of the page through their ResetDevice, the same call a device reset
// makes.
void cOptionUserGrade::ResetChildPosition()
{
    cOptionBase::ResetChildPosition();
    for (cSprite* pSprite : {m_pViolence.get(), m_pRating.get()})
        if (pSprite != nullptr)
            pSprite->ResetDevice();
}
