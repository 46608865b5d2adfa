// Colours, the process-wide size factor, placing and drawing of the overhead label.
#include "client/world/characters/cCharLabel.h"

#include "client/object/CsC_AvObject.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/event/eGameEvent.h"
#include "client/ui/ICameraView.h"
#include "client/ui/cText3D.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

float s_fLabelScale = 1.0f;

// The raises above the line below: after the guild line, before the achievement line, the mark and the
// title.
constexpr float kGuildRaise = 50.0f;
constexpr float kAchieveRaise = 40.0f;
constexpr float kMarkRaise = 50.0f;
constexpr float kTitleRaise = 60.0f;
constexpr float kLabelLift = 46.0f;  // above the owner's tool height

} // namespace

// --- size factor ---

void cCharLabel::UpdateLabelScale()
{
    // The camera is asked for afresh on each call, so the factor follows the field of view only as
    // often as this runs. The result goes into one static, so the next Render of every label picks
    // it up without touching the labels.
    UI::ICameraView& kCamera = UI::GetCameraView();
    if (kCamera.GetWorldCamera() == nullptr)
        return;
    s_fLabelScale = std::tan(kCamera.GetCameraFov() * 0.5f) * 0.0135f;
}

float cCharLabel::GetLabelScale()
{
    return s_fLabelScale;
}

void cCharLabel::SetLabelScale(float fScale)
{
    s_fLabelScale = fScale;
}

float cCharLabel::TextSize(float fDistance, float fLabelScale)
{
    // Size grows with the two-thirds power of the distance: eight times as far gives a text four
    // times as large, so a distant label still shrinks on screen, but slower than the model under
    // it. With distance 1000 and factor 0.01 the root is about 246.6 and the size about 0.89.
    return std::cbrt(fDistance * fDistance * 15.0f) * fLabelScale * 0.36f;
}

float cCharLabel::Step(float k, float fSize)
{
    // Both forms give k at size 1, so the spacing does not jump there. For k = 50 a size of 0.5
    // raises by 25 and a size of 4 by 100, not 200.
    return fSize > 1.0f ? k * std::sqrt(fSize) : k * fSize;
}

bool cCharLabel::IsReady(const cText3D* pText)
{
    return pText != nullptr && pText->GetTexture() != nullptr;
}

// --- colours ---

void cCharLabel::Refresh()
{
    NiColor kName = kDefaultNameColor;
    if (m_pNameText != nullptr)
        kName = OwnerColor();
    if (m_pAchieveText != nullptr) {
        const NiColor kAchieve = HasFlag(FLAG_AWAY) ? kAwayColor : OwnerColor();
        m_pAchieveText->SetColor(kAchieve.r, kAchieve.g, kAchieve.b);
    }
    // The event must be answered before FireGameEvent returns, as the payload lives on this stack
    // frame and is read right after. A yes overrides the owner's own colour, for the name only.
    sPARTY_QUERY kQuery;
    kQuery.nObjectID = m_pOwner != nullptr ? static_cast<uint32_t>(m_pOwner->GetID()) : 0;
    FireGameEvent(GE_PARTY_NAME_COLOR, &kQuery);
    if (kQuery.bPartyMember)
        kName = kPartyColor;
    if (m_pNameText != nullptr)
        m_pNameText->SetColor(kName.r, kName.g, kName.b);
}

void cCharLabel::SetAlpha(float fAlpha)
{
    for (cText3D* pText : {m_pNameText, m_pTitleText, m_pAchieveText, m_pGuildText, m_pMarkText}) {
        if (pText != nullptr)
            pText->SetAlpha(fAlpha);
    }
}

// --- placing and drawing ---

std::vector<cCharLabel::sPLACED> cCharLabel::Place(float fSize, float fBaseZ) const
{
    // At size 1 and base 100 a full label gives guild 100, name 150, achievement 190, mark 240 and
    // title 300. Without a guild line the name drops to 100 and the rest follow.
    std::vector<sPLACED> kOut;
    float z = fBaseZ;
    if (IsReady(m_pGuildText)) {
        kOut.push_back({m_pGuildText, z});
        z += Step(kGuildRaise, fSize);
    }
    if (IsReady(m_pNameText))
        kOut.push_back({m_pNameText, z});
    if (IsReady(m_pAchieveText)) {
        z += Step(kAchieveRaise, fSize);
        kOut.push_back({m_pAchieveText, z});
    }
    if (m_pMarkText != nullptr) {
        // The mark takes its raise even while its picture is lost, so the title above keeps its
        // height.
        z += Step(kMarkRaise, fSize);
        if (IsReady(m_pMarkText))
            kOut.push_back({m_pMarkText, z});
    }
    if (IsReady(m_pTitleText)) {
        z += Step(kTitleRaise, fSize);
        kOut.push_back({m_pTitleText, z});
    }
    return kOut;
}

void cCharLabel::RepairLines()
{
    // A lost text is freed first: its string is the stored one, so handing it the same string again
    // would not rebuild its picture.
    if (!IsReady(m_pGuildText) && (m_pGuildText != nullptr || HasFlag(FLAG_GUILD))) {
        DeleteText(m_pGuildText);
        // The setter gets a copy, so its argument does not point into the field that holds the
        // stored string.
        wchar_t szGuild[kGuildLength];
        std::copy(std::begin(m_szGuildName), std::end(m_szGuildName), szGuild);
        SetGuildName(szGuild);
    }
    if (!IsReady(m_pNameText) && (m_pNameText != nullptr || HasFlag(FLAG_NAME))) {
        DeleteText(m_pNameText);
        if (m_szName[0] != L'\0') {
            // The name text comes back through the icon setters, so its icons are restored with
            // it.
            if (m_nMonsterType != 0)
                SetMonsterIcons(m_nMonsterType);
            else
                RefreshNameIcon();
        }
    }
    if (!IsReady(m_pAchieveText) && (m_pAchieveText != nullptr || HasFlag(FLAG_ACHIEVEMENT))) {
        DeleteText(m_pAchieveText);
        // Away notice and achievement share one text; the away flag wins.
        if (HasFlag(FLAG_AWAY))
            SetAway(true);
        else
            SetAchievement(m_nAchieveID);
    }
    if (!IsReady(m_pTitleText) && (m_pTitleText != nullptr || HasFlag(FLAG_TITLE))) {
        DeleteText(m_pTitleText);
        wchar_t szTitle[kNameLength];
        std::copy(std::begin(m_szTitle), std::end(m_szTitle), szTitle);
        SetTitle(szTitle);
    }
}

void cCharLabel::Render()
{
    if (m_pOwner == nullptr || !m_pOwner->IsShowName())
        return;
    const NiPoint3& kPos = m_pOwner->GetPos();
    const float fDistance = (UI::GetCameraView().GetCameraPos() - kPos).Length();
    const float fSize = TextSize(fDistance, s_fLabelScale);
    const float fBaseZ = m_pOwner->GetToolHeight() + kLabelLift + kPos.z;
    for (const sPLACED& kLine : Place(fSize, fBaseZ))
        kLine.pText->Render(kPos.x, kPos.y, kLine.fZ, 0.0f, 0.0f, fSize);
    // Kept after the drawing loop, because it may delete texts whose raw pointers the placed list
    // holds. A repaired line is therefore drawn from the next Render on.
    RepairLines();
}
