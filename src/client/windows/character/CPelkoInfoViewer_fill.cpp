// The information view's shown partner: its texts, rank, type icons and the turning preview of a local-only
// copy of it.
#include "client/windows/character/CPelkoInfoViewer.h"

#include "client/map/nsCSGBFUNC.h"
#include "client/object/CsC_ModelTable.h"
#include "client/table/CsPelkoMng.h"
#include "client/table/CsPelkoMng_records.h"
#include "client/table/CsTacticsMng.h"
#include "client/table/CsUITextMng.h"
#include "client/ui/cImage.h"
#include "client/ui/cRenderTex.h"
#include "client/ui/cText.h"
#include "client/windows/character/CharacterRecords.h"
#include "client/windows/character/PelkoArchiveCell.h"
#include "client/world/characters/CCharMng.h"
#include "client/world/characters/CPelko.h"

#include "base/StringReplace.h"

#include <cwchar>
#include <iterator>

namespace {

constexpr int kTypeIconKind = 22;
constexpr int kTypeIconSize = 19;
// The preview's partner stands at the origin; the preview's camera looks at it wherever it is.
constexpr float kPreviewX = 0.0f;
constexpr float kPreviewY = 0.0f;
constexpr float kPreviewZ = 0.0f;
constexpr float kPreviewHeading = 0.0f;

// The tags are replaced in list order, each on the result of the one before, so a value that
// itself holds a later tag would be replaced too.
std::wstring Filled(const char* pcKey, std::initializer_list<std::pair<const wchar_t*, std::wstring>> kTags)
{
    std::wstring strText = GetUIText(pcKey);
    for (const auto& [pcTag, strValue] : kTags)
        ReplaceAllW(strText, pcTag, strValue);
    return strText;
}

} // namespace

void CPelkoInfoViewer::ShowInfo(const sCHAR_INFO* pInfo)
{
    if (pInfo != nullptr && pInfo->nBaseEvoUnit != 0)
        FillInfo(*pInfo);
    else
        ClearInfo();
}

void CPelkoInfoViewer::FillInfo(const sCHAR_INFO& kInfo)
{
    // Both records are needed before a control is touched: the creature gives the model id and the
    // type icons, the model gives the height. If a table or record is missing, the view is emptied
    // rather than left mixing two partners. Past this check g_pPelkoMng is known to be non-null,
    // which the rank lookup below relies on.
    const CsPelkoMng::sINFO* pCreature =
        g_pPelkoMng != nullptr ? FindRecord(g_pPelkoMng->GetPelkoMap(), kInfo.nBaseEvoUnit) : nullptr;
    const CsC_ModelTable::sMODEL* pModel =
        pCreature != nullptr && g_pModelTable != nullptr ? g_pModelTable->GetModel(pCreature->nModelId) : nullptr;
    if (pModel == nullptr) {
        ClearInfo();
        return;
    }
    // The length is capped at the array size, so a name that fills szName without a terminator is
    // not read past its end.
    if (m_pNameText != nullptr)
        m_pNameText->SetText(std::wstring(kInfo.szName, wcsnlen(kInfo.szName, std::size(kInfo.szName))).c_str());

    // The factors stay single-precision, as the stored scale is: 0.95 shows 95, not 94.
    const float fScale = kInfo.fScale;
    // The casts cut the fraction off. With a model scale of 1.0, a model height of 2.0 and a
    // partner scale of 1.25, nTall is 250 and nPercent is 125.
    const int nTall = static_cast<int>(CharacterRecords::ModelHeightFactor(pModel->kInfo) * fScale * 100.0f);
    const int nPercent = static_cast<int>(fScale * 100.0f);
    if (m_pSizeText != nullptr)
        m_pSizeText->SetText(Filled("Pelko_Storage_PelkoInfo",
                                    {{L"#PelkoTall#", std::to_wstring(nTall)},
                                     {L"#PelkoPercent#", std::to_wstring(nPercent)},
                                     {L"#HatchLV#", std::to_wstring(CharacterRecords::HatchLevel(kInfo))}})
                                 .c_str());
    // The stored level is one above the shown one: a stored 6 shows as 5, a stored 1 as 0.
    if (m_pEnchantText != nullptr)
        m_pEnchantText->SetText(Filled("Pelko_Storage_PelkoEnchant",
                                       {{L"#CurrEnchantLv#", std::to_wstring(CharacterRecords::EnchantLevel(kInfo) - 1)},
                                        {L"#MaxEnchantLv#", kMaxEnchantLevel}})
                                    .c_str());
    // A missing table or entry leaves just the type name empty; the other texts are still filled.
    const CsTacticsMng::sEXPLAIN* pEntry =
        g_pTacticsMng != nullptr ? g_pTacticsMng->FindEntry(static_cast<int32_t>(kInfo.nBaseEvoUnit)) : nullptr;
    const std::wstring strType =
        pEntry != nullptr ? std::wstring(pEntry->szName, wcsnlen(pEntry->szName, std::size(pEntry->szName))) : L"";
    if (m_pTypeText != nullptr)
        m_pTypeText->SetText(Filled("Pelqo_Storage_PelkoType2", {{L"#PelkoType#", strType}}).c_str());
    if (m_pLevelText != nullptr)
        m_pLevelText->SetText((GetUIText("Pelko_Storage_PelkoLevel1") +
                               Filled("Pelko_Storage_PelkoLevel2", {{L"#PelkoLevel#", std::to_wstring(kInfo.nLevel)}}))
                                  .c_str());

    // The loop below adds to this line, so it is emptied first; otherwise the last partner's icons
    // would stay in it.
    m_strIcons.Delete();
    const int32_t nRank = g_pPelkoMng->GetStatusMark(kInfo.nBaseEvoUnit);
    // Ranks count from 1 and image states from 0: rank 3 gives state 2. Rank 0 or below gives -1
    // and hides the image.
    m_nRankState = nRank > 0 ? nRank - 1 : -1;
    if (m_pRankImage != nullptr) {
        m_pRankImage->SetVisible(nRank > 0);
        if (nRank > 0)
            m_pRankImage->SetState(m_nRankState);
    }
    for (const auto& [nGroup, nCell] : CreatureTypeIcons(*pCreature))
        m_strIcons.AddIcon(kTypeIconSize, kTypeIconSize, kTypeIconKind, nGroup, nCell);

    // The old partner is handed back before m_pModel is overwritten. Without a preview or a
    // character manager m_pModel stays null and the texts are shown without a model.
    DeleteModel();
    if (m_pPreview != nullptr && g_pCharMng != nullptr) {
        const CsC_AvObject::sCREATE_INFO kCreate{kModelProps, kModelLoad,
                                                 static_cast<uint32_t>(nsCSGBFUNC::GetCharGeomOption())};
        m_pModel = g_pCharMng->AddTempPelko(kCreate, kPreviewX, kPreviewY, kPreviewZ, kPreviewHeading,
                                            kInfo.nBaseEvoUnit);
    }
}

// Also the way out of FillInfo when a record is missing. The fixed labels keep their text; the
// value texts, rank, icons and model go together.
void CPelkoInfoViewer::ClearInfo()
{
    for (cText* pText : {m_pLevelText, m_pNameText, m_pSizeText, m_pTypeText, m_pEnchantText}) {
        if (pText != nullptr)
            pText->SetText(L"");
    }
    if (m_pRankImage != nullptr)
        m_pRankImage->SetVisible(false);
    m_nRankState = -1;
    m_strIcons.Delete();
    DeleteModel();
}

void CPelkoInfoViewer::DeleteModel()
{
    // The local-only partner goes back to the character manager; a replaced one would stay in its table.
    if (m_pModel != nullptr && g_pCharMng != nullptr)
        g_pCharMng->DeleteTempChar(m_pModel);
    // Cleared even when the manager is gone, so a second call does nothing and AnimatePreview
    // stops at its null test.
    m_pModel = nullptr;
}

void CPelkoInfoViewer::AnimatePreview(float fFrameTime)
{
    if (m_pModel == nullptr || m_pPreview == nullptr)
        return;
    // Update runs while the model is still loading too; the animation waits until it is loaded.
    m_pModel->Update(fFrameTime);
    if (m_pModel->IsLoaded())
        m_pModel->AdvanceAnimation();
}
