// The partner tab: level, height, experience, the type icons with the ride mark and the explanation.
#include "client/windows/character/cPelkoStatus.h"

#include "client/shell/TranslateKorToEng.h"
#include "client/shell/formula/FormulaRecords.h"
#include "client/shell/formula/GameFormula.h"
#include "client/table/CsEvolutionMng.h"
#include "client/table/CsEvolutionMng_records.h"
#include "client/table/CsPelkoMng.h"
#include "client/table/CsPelkoMng_records.h"
#include "client/table/CsTacticsMng.h"
#include "client/table/RecordLookup.h"
#include "client/ui/CCursor.h"
#include "client/ui/cImage.h"
#include "client/ui/cProgressBar.h"
#include "client/ui/cScrollBar.h"
#include "client/ui/cSprite.h"
#include "client/ui/cString.h"
#include "client/ui/cStringParser.h"
#include "client/ui/cText.h"
#include "client/windows/common/HudFrameSupport.h"
#include "client/windows/common/HudRecords.h"
#include "client/windows/common/cTooltip.h"
#include "client/windows/common/cTooltipMng.h"
#include "client/world/characters/CPelkoUser.h"
#include "client/world/skills/cBuffList.h"

#include <cwchar>
#include <string>

namespace {

constexpr char kBackground[] = "PelkoStatus\\Pelko_Win.tga";
constexpr char kBarTexture[] = "PelkoStatus\\Nimb_ExpBar.tga";
constexpr char kRideTexture[] = "PelkoStatus\\Ride.tga";
// Positions in this block are relative to the window's root. Controls get them with GetRoot() as
// parent, while the line lists and tooltips need GetRootClient() added by hand.
constexpr CsPoint kLevelAt{189, 82};
constexpr CsPoint kHeightAt{276, 82};
constexpr CsRect kBarRect{183, 114, 342, 121};
constexpr CsPoint kExplainAt{182, 198};
constexpr int kExplainWidth = 139;
constexpr int kExplainGap = 2;
constexpr CsRect kScrollRect{325, 194, 341, 281};
constexpr CsPoint kScrollButton{16, 15};
// Handed to the scroll bar as four edges, unlike kScrollRect, which Init receives as a position
// plus width and height.
constexpr CsRect kWheelRect{185, 192, 333, 282};
constexpr int kScrollStyle = 0;
constexpr int kRideSize = 19;
constexpr float kGrey = 0.98f;

// Icon kinds of the type lines.
constexpr int kIconEvoType = 21;
constexpr int kIconType = 22;
constexpr int kIconTendency = 23;
constexpr int kFamilyGroup = 1;   // the family cells of the type sheet
constexpr int kFamilyFirst = 6;   // family ids start there

// Indexed by m_nRideCell, so the order has to follow the RIDE_ values that RideCell returns. A
// cell outside the array gets no tooltip in MouseInfoTab.
constexpr const wchar_t* kRideTexts[] = {
    L"라이딩 기능이 사용가능한 상태입니다.",
    L"라이딩 기능이 오픈되지 않은 상태입니다.",
    L"라이딩 기능을 사용할 수 없는 진화체 입니다.",
};

bool CanRide(int32_t nCreatureId)
{
    return g_pPelkoMng != nullptr && g_pPelkoMng->HasRide(static_cast<uint32_t>(nCreatureId));
}

} // namespace

// Both numbers are cut, not rounded: 182.9 cm at ratio 1.25 reads "182 cm (125%)". The added
// 0.0001 keeps a float product just below a whole percent, such as 114.99999, from showing as 114.
std::wstring cPelkoStatus::HeightText(float fCentimetres, float fRatio)
{
    wchar_t szText[64];
    std::swprintf(szText, std::size(szText), L"%d cm (%d%%)", static_cast<int>(fCentimetres),
                  static_cast<int>(fRatio * 100.0f + 0.0001f));
    return szText;
}

// Picks the ride mark in three steps. If the current form can be ridden, its evolution slot
// decides between open and closed. If not, any rideable form in the evolution tree gives
// RIDE_OTHER_FORM, and otherwise RIDE_NONE leaves the mark out of the line.
int cPelkoStatus::RideCell(const CPelkoUser& kPartner)
{
    const uint32_t nCreature = const_cast<CPelkoUser&>(kPartner).GetModelID();
    if (CanRide(static_cast<int32_t>(nCreature))) {
        const sEVOLUTION_SLOT* pSlot = kPartner.GetCurEvolSlot();
        // A partner without a current slot counts as closed, since nothing shows the ride as
        // opened.
        return pSlot != nullptr && pSlot->IsRideOpened() ? RIDE_OPEN : RIDE_CLOSED;
    }
    const CsEvolutionMng::sEVO_INFO* pTree = kPartner.GetEvolTree();
    if (pTree == nullptr)
        return RIDE_NONE;
    for (int32_t n = 0; n < CPelkoUser::kSlotCount; ++n) {
        const CsEvolutionMng::sEVO_SLOT* pEntry = pTree->FindSlotByTarget(n);
        // Targets without an entry in the tree are skipped, and the first rideable form settles
        // the answer.
        if (pEntry != nullptr && CanRide(pEntry->nCreatureID))
            return RIDE_OTHER_FORM;
    }
    return RIDE_NONE;
}

// The bars have to exist before the two calls at the end: RefreshInfoContent sets the explanation
// bar's range and UpdateInfoTab fills the experience bar, and both skip a null bar. The height
// text and the ride image are not made here but on first need during a refresh.
void cPelkoStatus::CreateInfoTab()
{
    m_pLevel = NewText(kLevelAt.x, kLevelAt.y, L"", 9, cText::ALIGN_CENTER);
    m_pInfoBack = NewSprite(0, 0, kWidth, kHeight, kBackground);
    m_pExpBar = AdoptControl(hud_frames::MakeBar(GetRoot(), kBarRect.left, kBarRect.top, kBarRect.right - kBarRect.left,
                                                 kBarRect.bottom - kBarRect.top, kBarTexture));
    m_pExplainBar = AdoptControl(std::make_unique<cScrollBar>());
    m_pExplainBar->Init(kScrollStyle, GetRoot(), kScrollRect.left, kScrollRect.top,
                        kScrollRect.right - kScrollRect.left, kScrollRect.bottom - kScrollRect.top, kScrollButton.x,
                        kScrollButton.y, kWheelRect.left, kWheelRect.top, kWheelRect.right, kWheelRect.bottom,
                        kExplainVisible, false);
    // Ties the list to the bar, so DestroyInfoTab has to undo this with a null bar.
    m_kExplainLines.SetScrollBar(m_pExplainBar);
    RefreshInfoContent();
    UpdateInfoTab();
}

// Empties both line lists and unlinks the scroll bar, so the explanation list keeps no pointer to
// a control of a closed tab. The ride cell goes back to RIDE_NONE along with the line that showed
// it.
void cPelkoStatus::DestroyInfoTab()
{
    m_kTypeLines.Delete();
    m_kExplainLines.Delete();
    m_kExplainLines.SetScrollBar(nullptr);
    m_nRideCell = RIDE_NONE;
}

void cPelkoStatus::RefreshPartnerLevel()
{
    if (m_pLevel != nullptr && m_pPartner != nullptr)
        m_pLevel->SetTextNumber(m_pPartner->GetBaseStat()->m_nLevel);
}

// Does nothing before the window is created, because the text control is made here on first use
// and needs a window to belong to.
void cPelkoStatus::RefreshPartnerHeight()
{
    if (m_pPartner == nullptr || !IsCreated())
        return;
    if (m_pHeight == nullptr)
        m_pHeight = NewText(kHeightAt.x, kHeightAt.y, L"", 9, cText::ALIGN_CENTER);
    m_pHeight->SetText(HeightText(m_pPartner->GetSizeCm(), m_pPartner->GetSizeRatio()).c_str());
    // The control is kept between calls, so both branches set a colour; without the grey one the
    // text would stay green after the growth buff ends.
    if (m_pPartner->GetBuffList()->HasBuff(kGrowthBuff))
        m_pHeight->SetColor(0.0f, 1.0f, 0.0f);
    else
        m_pHeight->SetColor(kGrey, kGrey, kGrey);
}

// Rebuilds everything that depends on the partner's form. The old lines go first, then exactly two
// type lines are added, even for an unknown creature, because MouseInfoTab reads them by index 0
// and 1. Without a partner the previous content stays as it is.
void cPelkoStatus::RefreshInfoContent()
{
    if (m_pPartner == nullptr)
        return;
    RefreshPartnerLevel();
    RefreshPartnerHeight();
    m_kTypeLines.Delete();
    m_kExplainLines.Delete();
    m_nRideCell = RIDE_NONE;

    const CsPelkoMng::sINFO* pCreature = g_pPelkoMng != nullptr ? FindRecord(g_pPelkoMng->GetPelkoMap(), m_nCreatureId) : nullptr;
    auto* pFirst = new cString;
    pFirst->AddIcon(80, 19, kIconEvoType, pCreature != nullptr ? pCreature->GetCreatureType() : 0);
    m_kTypeLines.AddTail(pFirst);

    auto* pSecond = new cString;
    if (pCreature != nullptr) {
        // Class values start at 1 and icon cells at 0: value 3 uses cell 2, and MouseInfoTab adds
        // the 1 back for the tooltip.
        pSecond->AddIcon(30, 19, kIconTendency, GameFormula::Records::ClassValue(*pCreature) - 1);
        for (int i = 0; i < 3; ++i)
            if (const int32_t nFamily = GameFormula::Records::Family(*pCreature, i); nFamily != 0)
                pSecond->AddIcon(19, 19, kIconType, kFamilyGroup, nFamily - kFamilyFirst);
    }
    m_nRideCell = RideCell(*m_pPartner);
    if (m_nRideCell != RIDE_NONE) {
        // The image is created once and reused by later rebuilds; only the cell number passed to
        // InsertImage changes.
        if (m_pRide == nullptr) {
            m_pRide = AdoptControl(std::make_unique<cImage>());
            m_pRide->Init(GetRoot(), 0, 0, kRideSize, kRideSize, kRideTexture, false, 1.0f, 1.0f, 1.0f);
            m_pRide->SetTexToken(kRideSize, 0);
        }
        pSecond->InsertImage(m_pRide, m_nRideCell);
    }
    m_kTypeLines.AddTail(pSecond);

    const CsTacticsMng::sEXPLAIN* pExplain =
        g_pTacticsMng != nullptr ? g_pTacticsMng->FindEntry(static_cast<int32_t>(m_nFamilyId)) : nullptr;
    if (pExplain != nullptr && g_pStringParser != nullptr) {
        cText::sTEXTINFO kInfo;
        kInfo.InitDefaultFont(9, kGrey, kGrey, kGrey);
        const std::wstring strText = HudRecords::FieldText(pExplain->szText);
        g_pStringParser->AddStringListValue(&m_kExplainLines, kExplainWidth, strText.c_str(), &kInfo);
    }
    if (m_pExplainBar != nullptr) {
        // Has to follow the filling of the list, since the range is its line count. An empty
        // explanation gives a range of 0, and the position returns to the top because the old one
        // belonged to the previous text.
        m_pExplainBar->SetRange(0, m_kExplainLines.GetSize());
        m_pExplainBar->SetCurPosIndex(0);
    }
}

void cPelkoStatus::UpdateInfoTab()
{
    if (m_pExpBar == nullptr || m_pPartner == nullptr)
        return;
    const int64_t nNeeded = GameFormula::GetPelkoExpPercentUnit(m_nCreatureId, m_pPartner->GetBaseStat()->m_nLevel);
    // The needed amount goes first, the gained one second. Both are narrowed to 32 bits for the
    // bar, while the tooltip in MouseInfoTab gets them unnarrowed.
    hud_frames::SetBar(m_pExpBar, Low32(nNeeded), Low32(m_pPartner->GetUserStat()->GetExp()));
}

// The background has to be drawn first, as everything else lies on top of it. The line lists hold
// no position of their own, so the root is added on each call and they follow the window when it
// moves.
void cPelkoStatus::RenderInfoTab()
{
    const CsPoint kRoot = GetRootClient();
    if (m_pInfoBack != nullptr)
        m_pInfoBack->Render();
    if (m_pLevel != nullptr)
        m_pLevel->Render();
    if (m_pHeight != nullptr)
        m_pHeight->Render();
    if (m_pExpBar != nullptr)
        m_pExpBar->Render();
    if (m_pExplainBar != nullptr)
        m_pExplainBar->Render();
    m_kTypeLines.Render(kRoot.x + kTypeLinesAt.x, kRoot.y + kTypeLinesAt.y, 0, cText::ALIGN_LEFT);
    m_kExplainLines.Render(kRoot.x + kExplainAt.x, kRoot.y + kExplainAt.y, kExplainGap, cText::ALIGN_LEFT);
}

// Returns true when the tab has taken the mouse. The experience area is tested first, then the
// icons of the second type line, and the scroll bar is only updated when neither was hit.
bool cPelkoStatus::MouseInfoTab()
{
    const CsPoint kPoint = WindowPoint();
    const CsPoint kRoot = GetRootClient();
    if (kExpRect.PtInRect(kPoint)) {
        if (m_pPartner != nullptr)
            hud_frames::ShowExpTooltip(kRoot.x + kExpRect.left, kRoot.y + kExpRect.top, kExpRect.right - kExpRect.left,
                                       kExpRect.bottom - kExpRect.top, m_pPartner->GetUserStat()->GetExp(),
                                       GameFormula::GetPelkoExpPercentUnit(m_nCreatureId,
                                                                           m_pPartner->GetBaseStat()->m_nLevel));
        return true;
    }

    const cString* pFirst = m_kTypeLines.GetString(0);
    const cString* pSecond = m_kTypeLines.GetString(1);
    cTooltip* pTooltip = g_pTooltipMng != nullptr ? g_pTooltipMng->GetTooltip() : nullptr;
    if (pFirst != nullptr && pSecond != nullptr) {
        int x = kTypeLinesAt.x;
        // Rebuilds the layout of the second line by hand: it starts below the tallest element of
        // the first. This relies on the line gap of 0 that RenderInfoTab passes, so a change there
        // has to be repeated here.
        const int y = kTypeLinesAt.y + pFirst->GetMaxSize().y;
        for (const cString::sELEMENT* pElement : pSecond->GetElements()) {
            const CsRect kRect{x, y, x + pElement->m_nWidth, y + pElement->m_nHeight};
            // Advanced before the hit test so that the continue below cannot skip it. With a 30
            // wide tendency icon and one 19 wide family icon, the ride mark starts at offset 49.
            x += pElement->m_nWidth;
            if (!kRect.PtInRect(kPoint))
                continue;
            const int nScreenX = kRoot.x + kRect.left;
            const int nScreenY = kRoot.y + kRect.top;
            if (pElement->GetType() == cString::IMAGE) {
                if (pTooltip != nullptr && m_nRideCell >= 0 && m_nRideCell < static_cast<int>(std::size(kRideTexts)))
                    pTooltip->SetTextTooltip(nScreenX, nScreenY, pElement->m_nWidth, pElement->m_nHeight,
                                             TranslateKorToEng(kRideTexts[m_nRideCell]), 9);
                return true;
            }
            if (pElement->GetType() != cString::ICON)
                continue;
            const auto* pIcon = static_cast<const cString::sICON*>(pElement);
            if (pTooltip != nullptr && pIcon->m_nKind == kIconType)
                pTooltip->SetTooltip(nScreenX, nScreenY, pElement->m_nWidth, pElement->m_nHeight, 0,
                                     cTooltip::KIND_ATTRIBUTE, pIcon->m_nIndex, 0, pIcon->m_nSubIndex);
            else if (pTooltip != nullptr && pIcon->m_nKind == kIconTendency)
                pTooltip->SetTooltip(nScreenX, nScreenY, pElement->m_nWidth, pElement->m_nHeight, 0,
                                     cTooltip::KIND_ATTACK_TENDENCY, pIcon->m_nIndex + 1, 0);
            // An icon takes the mouse even when no tooltip could be shown.
            return true;
        }
    }
    return m_pExplainBar != nullptr && m_pExplainBar->Update_ForMouse() != 0;
}
