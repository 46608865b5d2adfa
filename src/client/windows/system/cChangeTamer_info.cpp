// One row of the tamer change windows: the tamer's portrait, texts and description.
#include "client/windows/system/cChangeTamer.h"

#include "client/shell/TranslateKorToEng.h"
#include "client/ui/CFont.h"
#include "client/ui/cSprite.h"
#include "client/ui/cStringParser.h"
#include "client/ui/cText.h"
#include "client/windows/character/CharacterRecords.h"
#include "client/world/IWorldHost.h"
#include "client/world/characters/cCharImage.h"

#include <cwchar>
#include <string>

namespace {

constexpr float kGrey = 0.98f;
// Drawn 7 pixels inside the 272-pixel picture, text of this width ends at 262 and leaves 10 pixels
// on the right.
constexpr int kDescriptionWidth = 255;
constexpr int kPortraitSize = 44;
constexpr CsPoint kPictureSize{272, 208};

cText::sTEXTINFO Style(float r, float g, float b, uint32_t uAlign = cText::ALIGN_LEFT)
{
    cText::sTEXTINFO kInfo;
    kInfo.Init(CFont::GetFirstFont(), 9, r, g, b);
    kInfo.uAlign = uAlign;
    return kInfo;
}

// The style is taken by value, so setting the text leaves the caller's copy unchanged and one
// style can serve several texts, as kPlain does in Build.
std::unique_ptr<cText> MakeText(cText::sTEXTINFO kInfo, const std::wstring& strText)
{
    kInfo.SetText(strText);
    auto pText = std::make_unique<cText>();
    pText->Init(nullptr, 0, 0, kInfo, false);
    return pText;
}

// A fixed text field of the record, which need not end within its units.
template <size_t N> std::wstring FieldText(const wchar_t (&szField)[N])
{
    // Stops at the first terminator or at N, so a 4-unit field holding abcd without a terminator
    // gives abcd and nothing beyond it is read.
    return std::wstring(szField, wcsnlen(szField, N));
}
// For a field reached through a pointer, which no longer carries its array size; nUnits must not
// exceed the real length.
std::wstring FieldText(const wchar_t* szField, size_t nUnits)
{
    return std::wstring(szField, wcsnlen(szField, nUnits));
}

} // namespace

void cChangeTamerBase::sTAMER_INFO::Build(int32_t nID)
{
    // Building over a filled row first gives back its portrait and empties kDescription, so old
    // lines cannot mix with the new ones.
    Release();
    nTamerID = nID;
    pPortrait = GetWorldHost().GetPortrait(static_cast<uint32_t>(nID));
    // A missing table is treated like a missing record: name, affiliation and title become empty
    // texts and the description gets no lines.
    pRecord = g_pTamerMng != nullptr ? FindRecord(g_pTamerMng->GetTamerMap(), static_cast<uint32_t>(nID)) : nullptr;

    const std::wstring strName = pRecord != nullptr ? FieldText(pRecord->szName) : std::wstring();
    std::wstring strAffiliation;
    if (pRecord != nullptr) {
        strAffiliation = TranslateKorToEng(L"소속 : ");
        strAffiliation += FieldText(CharacterRecords::TamerAffiliation(*pRecord), std::size(pRecord->szText28));
        // The limit covers the translated prefix too: a prefix of 5 units leaves 58 for the
        // affiliation.
        if (strAffiliation.size() > kAffiliationLength)
            strAffiliation.resize(kAffiliationLength);
    }
    const cText::sTEXTINFO kPlain = Style(kGrey, kGrey, kGrey);
    pName = MakeText(kPlain, strName);
    pAffiliation = MakeText(kPlain, strAffiliation);
    pPicture = std::make_unique<cSprite>();
    pPicture->Init(nullptr, 0, 0, kPictureSize.x, kPictureSize.y, "CharCreate\\Discript.tga", false, 1.0f, 1.0f, 1.0f);
    // The title repeats the name as a separate text because its colour and alignment differ from
    // the row's.
    pTitle = MakeText(Style(247.0f / 255.0f, 211.0f / 255.0f, 153.0f / 255.0f, cText::ALIGN_CENTER), strName);
    if (pRecord != nullptr && g_pStringParser != nullptr) {
        cText::sTEXTINFO kInfo = Style(kGrey, kGrey, kGrey);
        const std::wstring strDescription = FieldText(pRecord->szDesc);
        g_pStringParser->AddStringListValue(&kDescription, kDescriptionWidth, strDescription.c_str(), &kInfo);
    }
}

void cChangeTamerBase::sTAMER_INFO::Release()
{
    // The portrait is handed back, not deleted. Clearing the pointer afterwards lets Release run
    // twice, as it does when the destructor follows the window's Destroy.
    if (pPortrait != nullptr)
        GetWorldHost().ReleasePortrait(pPortrait);
    pPortrait = nullptr;
    pName.reset();
    pAffiliation.reset();
    pTitle.reset();
    pPicture.reset();
    kDescription.Delete();
    // Only forgotten, not deleted, since the row merely looked the record up.
    pRecord = nullptr;
    nTamerID = 0;
}

void cChangeTamerBase::sTAMER_INFO::RenderRow(int x, int y, cSprite* pSelectionBar)
{
    // Drawn first, so the portrait and the texts lie on top of the bar.
    if (pSelectionBar != nullptr)
        pSelectionBar->RenderAt(x, y);
    if (pPortrait != nullptr)
        pPortrait->RenderMedium({x + 2, y + 2}, {kPortraitSize, kPortraitSize});
    if (pName != nullptr)
        pName->RenderAt(x + 50, y + 10);
    if (pAffiliation != nullptr)
        pAffiliation->RenderAt(x + 50, y + 27);
}

void cChangeTamerBase::sTAMER_INFO::RenderDescription(int x, int y)
{
    if (pPicture != nullptr)
        pPicture->RenderAt(x, y);
    if (pTitle != nullptr)
        pTitle->RenderAlign(x + kPictureSize.x / 2, y + 6, cText::ALIGN_CENTER);
    kDescription.Render(x + 7, y + 44, 2, cText::ALIGN_LEFT);
}

void cChangeTamerBase::sTAMER_INFO::ResetDevice()
{
    for (cText* pText : {pName.get(), pAffiliation.get()})
        if (pText != nullptr)
            pText->ResetDevice();
    // Null before Build and after Release, so the window can reset a row that was never filled.
    if (pPicture != nullptr)
        pPicture->ResetDevice();
    kDescription.ResetDevice();
}
