// The stats tab: nine stats of the partner against their base values, the radar of the six combat stats
// (a white polygon of the bases under a red one of the current values) and the stat tooltips, whose parts
// the active encyclopedia deck may raise.
#include "client/windows/character/cPelkoStatus.h"

#include "client/shell/ShellGlobals.h"
#include "client/shell/event/GameEventMng.h"
#include "client/shell/formula/GameFormula.h"
#include "client/ui/cSprite.h"
#include "client/ui/cText.h"
#include "client/windows/character/CharacterRecords.h"
#include "client/windows/character/EncyclopediaContents.h"
#include "client/windows/character/cTamerStatus.h"
#include "client/windows/common/cTooltip.h"
#include "client/windows/common/cTooltipMng.h"
#include "client/world/playerdata/CDataMng.h"
#include "client/world/characters/CPelkoUser.h"
#include "client/world/characters/CTamerUser.h"
#include "client/world/playerdata/WorldFormulaPlayer.h"
#include "client/world/skills/cBuffList.h"
#include "client/world/playerdata/cData_Vokar.h"
#include "engine/main/geometry/NiScreenElements.h"
#include "engine/main/render/NiRenderer.h"
#include "engine/main/scene/NiAlphaProperty.h"
#include "engine/main/scene/NiVertexColorProperty.h"

#include <algorithm>
#include <cwchar>
#include <iterator>

namespace {

// StatRow gathers a stat's current value, its base and its tooltip parts from the partner, the
// tamer and the formulas. UpdateStatsTab turns those rows into coloured texts and two stored
// vertex arrays, and RenderStatsTab only draws what was stored, so a changed stat, window position
// or screen size shows after the next update. MouseStatsTab asks StatRow afresh and lets
// ApplyDeckEffects alter the parts, so deck raises reach the tooltip but neither the texts nor the
// radar. CreateRadar makes the radar element apart from CreateStatsTab, while DestroyStatsTab
// drops both.
constexpr char kBackground[] = "PelkoStatus\\Nimb_Ability.tga";
constexpr int kValueX = 125;
constexpr int kRowTop = 50;
constexpr int kRowPitch = 27;
constexpr float kGrey = 0.98f;
constexpr int kStatTooltipWidth = 190;
constexpr int kAxisTooltipWidth = 310;
constexpr int kRadarPolygon = 0;

// The rows' apply types, top to bottom.
constexpr int kRowApply[cPelkoStatus::kStatRows] = {3, 4, 5, 10, 6, 12, 7, 17, 8};
// These numbers leave this code: ChipsetBonus hands them to the equip formula and the row tooltip
// gets them as its first value, so they cannot be renumbered here alone.
enum eAPPLY : int { APPLY_HP = 3, APPLY_DS = 4, APPLY_AT = 5, APPLY_CR = 6, APPLY_DE = 7, APPLY_EV = 8,
                    APPLY_AS = 10, APPLY_HT = 12, APPLY_BL = 17 };

// The axis labels of the radar (tooltip kind 6 with the axis index).
constexpr CsRect kAxisRects[cPelkoStatus::kRadarAxes] = {
    {234, 59, 263, 77}, {161, 211, 190, 229}, {312, 94, 341, 112},
    {312, 211, 341, 229}, {234, 252, 263, 270}, {161, 94, 190, 112},
};

// The radar's centre in the window and its axes in design pixels, in vertex order: attack, attack speed,
// block, defence, evasion, critical.
constexpr float kCentreX = 251.0f;
constexpr float kCentreY = 162.0f;
// Offsets from the centre at full length, with y growing downwards: attack points up and ends at
// (251, 118.5) in the window.
constexpr float kAxes[cPelkoStatus::kRadarAxes][2] = {
    {0.0f, -43.5f}, {-62.0f, -35.0f}, {-37.5f, 21.5f}, {0.0f, 43.5f}, {37.5f, 21.5f}, {37.5f, -21.5f},
};
// Starts at 1 because vertex 0 is the fan's centre, so kAxes is read at the vertex number less
// one. V_CLOSE is 7 and has no axis; it repeats V_ATTACK.
enum eAXIS_VERTEX : int { V_ATTACK = 1, V_SPEED, V_BLOCK, V_DEFENCE, V_EVASION, V_CRITICAL, V_CLOSE };
constexpr NiColorRGBA kBaseColour(1.0f, 1.0f, 1.0f, 0.9f);
constexpr NiColorRGBA kCurrentColour(1.0f, 0.0f, 0.0f, 0.5f);

// Caps the top only. A negative share passes through and moves a vertex backwards along its axis,
// which is how a stat below its base draws inside the white polygon.
float AtMost1(float f) { return std::min(f, 1.0f); }

// The partner's form as the formulas take it.
GameFormula::sPELKO_KEY PelkoKey(const CPelkoUser& kPartner, uint32_t nCreatureId)
{
    GameFormula::sPELKO_KEY kKey;
    kKey.nPelkoId = nCreatureId;
    // The cast only lets GetBaseStat be called through a const partner; the level is read and
    // nothing is written.
    kKey.nLevel = const_cast<CPelkoUser&>(kPartner).GetBaseStat()->m_nLevel;
    kKey.fSizeFactor = kPartner.GetSizeRatio();
    return kKey;
}

// The answer of a deck query for effect n (a 16-bit value after the index); 0 unanswered.
int AskDeck(int nEvent, int nEffect)
{
    // The receiver finds the effect index first and writes its answer into the second field. The
    // struct lives on the stack, so the answer must be in place when FireGameEvent returns.
    struct
    {
        int32_t nIndex;
        int32_t nAnswer;
    } kQuery{nEffect, 0};
    FireGameEvent(nEvent, &kQuery);
    return kQuery.nAnswer & 0xFFFF;
}

// A deck effect that lasts for a time counts only while the tamer carries its activation.
bool TamerCarriesDeckEffect(int nEffect)
{
    CTamerUser* pTamer = GetPlayerTamerUser();
    if (pTamer == nullptr)
        return false;
    // Only the first half of each timed key is compared with the effect index.
    for (const auto& kKey : pTamer->GetBuffList()->GetTimedKeys())
        if (kKey.first == nEffect)
            return true;
    return false;
}

// Multiplies before dividing, so the fraction is cut only once: 1005 raised by 10 gives 1005 + 100
// = 1105. The product must fit 32 bits; at 100 percent n may reach 21,474,836.
int32_t Raised(int32_t n, int nPercent) { return n + n * nPercent / 100; }
int32_t Lowered(int32_t n, int nPercent) { return n - n * nPercent / 100; }

} // namespace

// --- the rules ---

int32_t cPelkoStatus::ChipsetBonus(const GameFormula::sPELKO_KEY& kKey, int nApply)
{
    // Without player data or a tamer with stats the bonus is 0, so a row can still be built. The
    // key describes the partner, but the level passed beside it is the tamer's.
    CTamerUser* pTamer = GetPlayerTamerUser();
    if (g_pDataMng == nullptr || pTamer == nullptr || pTamer->GetUserStat() == nullptr)
        return 0;
    cData_Vokar& kDevice = g_pDataMng->GetVokar();
    IGameFormulaPlayer::sEQUIP_SLOT akSlots[cData_Vokar::kChipCount];
    // The formula takes its own slot form, so each chip is converted first. GetChip must give a
    // chip for each index below kChipCount, as the result is dereferenced unchecked.
    for (int i = 0; i < cData_Vokar::kChipCount; ++i)
        akSlots[i] = MakeFormulaEquipSlot(*kDevice.GetChip(i));
    return GameFormula::GetPelkoEquipBonus(&kKey, nApply, pTamer->GetUserStat()->m_nLevel, akSlots,
                                           cData_Vokar::kChipCount);
}

int32_t cPelkoStatus::TamerShare(int nApply, int32_t nFriendship)
{
    CTamerUser* pTamer = GetPlayerTamerUser();
    if (pTamer == nullptr || pTamer->GetUserStat() == nullptr)
        return 0;
    GameFormula::sTAMER_KEY kKey;
    kKey.nTamerId = pTamer->GetModelID();
    kKey.nLevel = pTamer->GetUserStat()->m_nLevel;
    // Friendship goes in as the key's percentage, so the formulas decide how much of the tamer's
    // stat counts. Only HP, DS, attack and defence have a share; other apply types give 0.
    kKey.nPercent = nFriendship;
    switch (nApply) {
    case APPLY_HP: return GameFormula::GetTamerMaxHP(&kKey);
    case APPLY_DS: return GameFormula::GetTamerMaxKvessa(&kKey);
    case APPLY_AT: return GameFormula::GetTamerAttack(&kKey);
    case APPLY_DE: return GameFormula::GetTamerDefence(&kKey);
    default: return 0;
    }
}

cPelkoStatus::sSTAT_ROW cPelkoStatus::StatRow(int nRow) const
{
    sSTAT_ROW kRow;
    // Without a partner or with a row out of range the caller gets the row's defaults, so
    // UpdateStatsTab can run before a partner is set.
    if (m_pPartner == nullptr || nRow < 0 || nRow >= kStatRows)
        return kRow;
    const CPelkoUser::sUSER_STAT& kStat = *m_pPartner->GetUserStat();
    const GameFormula::sPELKO_KEY kKey = PelkoKey(*m_pPartner, m_nCreatureId);
    kRow.nApply = kRowApply[nRow];
    switch (kRow.nApply) {
    case APPLY_HP:
        kRow.nValue = kStat.GetMaxHP();
        kRow.nBase = GameFormula::GetStatBonusMaxHP(&kKey);
        kRow.nTypeBonus = GameFormula::GetEvoStatMaxHP(&kKey);
        break;
    case APPLY_DS:
        kRow.nValue = kStat.GetMaxKV();
        kRow.nBase = GameFormula::GetStatBonusMaxKvessa(&kKey);
        kRow.nTypeBonus = GameFormula::GetEvoStatMaxKvessa(&kKey);
        break;
    case APPLY_AT:
        kRow.nValue = CharacterRecords::PartnerAttack(kStat);
        kRow.nBase = GameFormula::GetStatBonusC(&kKey);
        kRow.nTypeBonus = GameFormula::GetEvoStatAttack(&kKey);
        break;
    case APPLY_AS:
        kRow.nValue = kStat.GetAttackSpeed();
        // The table's time is in seconds and the row holds milliseconds, to match nValue: 1.5
        // becomes 1500, and any fraction of a millisecond is cut.
        kRow.nBase = static_cast<int32_t>(GameFormula::GetAttackSpeed(m_nCreatureId) * 1000.0f);
        break;
    case APPLY_CR:
        kRow.nValue = CharacterRecords::PartnerCritical(kStat);
        kRow.nBase = GameFormula::GetStatBonusB(&kKey);
        break;
    case APPLY_HT:
        kRow.nValue = CharacterRecords::PartnerHitRate(kStat);
        kRow.nBase = GameFormula::GetStatBonusHitRate(&kKey);
        break;
    case APPLY_DE:
        kRow.nValue = CharacterRecords::PartnerDefence(kStat);
        kRow.nBase = GameFormula::GetStatBonusDefence(&kKey);
        kRow.nTypeBonus = GameFormula::GetEvoStatDefence(&kKey);
        break;
    case APPLY_BL:
        // Block comes only from enchanting: no base, no part of its own in the tooltip.
        kRow.nValue = CharacterRecords::PartnerBlock(kStat);
        // Returning here skips the chipset and tamer parts below as well, so those fields keep
        // their defaults.
        return kRow;
    case APPLY_EV:
        kRow.nValue = CharacterRecords::PartnerEvasion(kStat);
        kRow.nBase = GameFormula::GetStatBonusA(&kKey);
        break;
    default:
        break;
    }
    // Reached by each type but block. The parts are kept beside nValue for the tooltip and are not
    // added to it.
    kRow.nChipset = ChipsetBonus(kKey, kRow.nApply);
    kRow.nShare = TamerShare(kRow.nApply, CharacterRecords::PartnerFriendship(kStat));
    return kRow;
}

bool cPelkoStatus::IsBetterThanBase(const sSTAT_ROW& kRow)
{
    // Decides the green text in UpdateStatsTab. A value equal to its base is not better and stays
    // grey; for attack speed 1200 against a base of 1500 is better.
    switch (kRow.nApply) {
    case APPLY_AS: return kRow.nBase > kRow.nValue;  // a shorter time is better
    case APPLY_BL: return kRow.nValue >= 1;
    default: return kRow.nBase < kRow.nValue;
    }
}

std::wstring cPelkoStatus::StatText(const sSTAT_ROW& kRow)
{
    wchar_t szText[32] = {};
    // Critical and evasion are held in hundredths of a percent, so 1250 prints as 12% with the
    // rest cut, while block is already a whole percent. Attack speed prints its milliseconds as
    // seconds: 1500 becomes 1.500.
    switch (kRow.nApply) {
    case APPLY_AS:
        std::swprintf(szText, std::size(szText), L"%.3f", static_cast<double>(static_cast<float>(kRow.nValue) * 0.001f));
        break;
    case APPLY_CR:
    case APPLY_EV:
        std::swprintf(szText, std::size(szText), L"%d%%", kRow.nValue / 100);
        break;
    case APPLY_BL:
        std::swprintf(szText, std::size(szText), L"%d%%", kRow.nValue);
        break;
    default:
        std::swprintf(szText, std::size(szText), L"%d", kRow.nValue);
        break;
    }
    return szText;
}

void cPelkoStatus::ApplyDeckEffects(sSTAT_ROW& kRow)
{
    // The variable starts as "no deck" and the event's receiver overwrites it, so an unanswered
    // event counts as no active deck and the row stays as it was.
    int32_t nDeck = EncyclopediaContents::kNoDeck;
    FireGameEvent(EncyclopediaContents::EVENT_ASK_USE_DECK, &nDeck);
    if (nDeck == EncyclopediaContents::kNoDeck)
        return;
    for (int n = 0; n < kDeckEffects; ++n) {
        const int nKind = AskDeck(EncyclopediaContents::EVENT_ASK_EFFECT, n);
        const int nCondition = AskDeck(EncyclopediaContents::EVENT_ASK_ACTIVATION, n);
        const int nValue = AskDeck(EncyclopediaContents::EVENT_ASK_VALUE, n);
        // Only the timed condition is tested against the tamer's buffs; an effect with another
        // condition counts as soon as its deck is active.
        if (nCondition == kDeckTimedCondition && !TamerCarriesDeckEffect(n))
            continue;
        // Effects of the same kind compound, since each works on the result of the one before: a
        // base of 1000 under two raises of 10 percent becomes 1100, then 1210. The chipset part is
        // left alone.
        if (nKind == kDeckRaiseHP && kRow.nApply == APPLY_HP) {
            kRow.nBase = Raised(kRow.nBase, nValue);
            kRow.nTypeBonus = Raised(kRow.nTypeBonus, nValue);
            kRow.nShare = Raised(kRow.nShare, nValue);
        } else if (nKind == kDeckQuickerAttack && kRow.nApply == APPLY_AS) {
            // Lowering the time is the gain here: 1500 ms at 10 percent becomes 1350.
            kRow.nBase = Lowered(kRow.nBase, nValue);
        }
    }
}

void cPelkoStatus::RadarPolygons(CsPoint kWindow, int nScreenWidth, int nScreenHeight, const sRADAR& kBase,
                                 const sRADAR& kCurrent, RadarVertices& akBase, RadarVertices& akCurrent)
{
    const float fW = static_cast<float>(nScreenWidth);
    const float fH = static_cast<float>(nScreenHeight);
    // Vertices are fractions of the screen, so both screen sizes must be above zero. A window at
    // (100, 50) on a 1000 x 800 screen puts the centre at (0.351, 0.265).
    const NiPoint2 kCentre((static_cast<float>(kWindow.x) + kCentreX) / fW, (static_cast<float>(kWindow.y) + kCentreY) / fH);
    const auto Axis = [&](int nVertex) {
        return NiPoint2(kAxes[nVertex - 1][0] / fW, kAxes[nVertex - 1][1] / fH);
    };
    const auto Along = [&](const NiPoint2& kFrom, int nVertex, float f) {
        const NiPoint2 kAxis = Axis(nVertex);
        return NiPoint2(kFrom.x + kAxis.x * f, kFrom.y + kAxis.y * f);
    };
    // Speeds arrive in seconds and the scale is in milliseconds. The share grows as the time
    // shrinks: 1.1 s gives (4400 - 1100) / 4400 = 0.75 of the axis, and 4.4 s lies on the centre.
    const float fBaseSpeed = kBase.fAttackSpeed * 1000.0f;
    akBase[0] = kCentre;
    akBase[V_ATTACK] = Along(kCentre, V_ATTACK, AtMost1(static_cast<float>(kBase.nAttack) / 700.0f));
    akBase[V_SPEED] = Along(kCentre, V_SPEED, AtMost1((4400.0f - fBaseSpeed) / 4400.0f));
    // Block has no base, so the white polygon touches the centre on this axis.
    akBase[V_BLOCK] = kCentre;
    akBase[V_DEFENCE] = Along(kCentre, V_DEFENCE, AtMost1(static_cast<float>(kBase.nDefence) / 80.0f));
    akBase[V_EVASION] = Along(kCentre, V_EVASION, AtMost1(static_cast<float>(kBase.nEvasion) / 3000.0f));
    akBase[V_CRITICAL] = Along(kCentre, V_CRITICAL, AtMost1(static_cast<float>(kBase.nCritical) / 2000.0f));
    akBase[V_CLOSE] = akBase[V_ATTACK];

    // The red vertices of attack, defence, evasion and critical start from the white ones and add
    // the gain on a coarser scale. Attack with base 350 and value 1000 has its white vertex at 0.5
    // and adds 650 / 1300 = 0.5, ending at the full axis. With both shares capped at 1, a red
    // vertex can reach twice the axis.
    const auto Gain = [](int32_t nValue, int32_t nBase, float fScale) {
        return AtMost1(static_cast<float>(nValue - nBase) / fScale);
    };
    akCurrent[0] = kCentre;
    akCurrent[V_ATTACK] = Along(akBase[V_ATTACK], V_ATTACK, Gain(kCurrent.nAttack, kBase.nAttack, 1300.0f));
    // The attack speed is not held to the axis: a time below zero never comes.
    akCurrent[V_SPEED] = Along(kCentre, V_SPEED, (4400.0f - kCurrent.fAttackSpeed * 1000.0f) / 4400.0f);
    // Block is measured from the centre, as is the current attack speed, and fills the axis at 100
    // percent.
    akCurrent[V_BLOCK] = Along(kCentre, V_BLOCK, AtMost1(static_cast<float>(kCurrent.nBlock) / 100.0f));
    akCurrent[V_DEFENCE] = Along(akBase[V_DEFENCE], V_DEFENCE, Gain(kCurrent.nDefence, kBase.nDefence, 100.0f));
    akCurrent[V_EVASION] = Along(akBase[V_EVASION], V_EVASION, Gain(kCurrent.nEvasion, kBase.nEvasion, 7000.0f));
    akCurrent[V_CRITICAL] = Along(akBase[V_CRITICAL], V_CRITICAL, Gain(kCurrent.nCritical, kBase.nCritical, 8000.0f));
    akCurrent[V_CLOSE] = akCurrent[V_ATTACK];
}

// --- build ---

void cPelkoStatus::CreateRadar()
{
    // One polygon's data serves both radar shapes; DrawRadarPolygon refills it for each.
    NiScreenElementsDataPtr spData = new NiScreenElementsData(false, true, 0, 1, 1, kRadarVertices, 1, kRadarTriangles, 1);
    // A fan about the centre: vertex 7 closes it on vertex 1.
    if (spData->AddPolygon(kRadarVertices) == NiScreenElementsData::INVALID_POLYGON)
        return;
    m_spRadar = new NiScreenElements(spData);
    auto* pColours = new NiVertexColorProperty;
    // The vertex colours act as emissive light and only that term is used, so the polygon shows
    // its set colour without any scene light.
    pColours->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
    pColours->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    m_spRadar->AddProperty(pColours);
    auto* pAlpha = new NiAlphaProperty;
    // Both polygon colours carry an alpha below 1, which has no effect unless blending is on.
    pAlpha->SetAlphaBlending(true);
    m_spRadar->AddProperty(pAlpha);
    // Runs after both properties are attached, so that the element's state includes them.
    m_spRadar->RefreshPropertyState();
    m_spRadar->Update(0.0f, false);
}

void cPelkoStatus::CreateStatsTab()
{
    m_pStatsBack = NewSprite(0, 0, kWidth, kHeight, kBackground);
    for (int r = 0; r < kStatRows; ++r) {
        const int y = kRowTop + kRowPitch * r;
        m_apStatValue[static_cast<size_t>(r)] = NewText(kValueX, y, L"", 9, cText::ALIGN_RIGHT);
        // The hover area is 17 pixels high in a pitch of 27, which leaves 10 pixels between rows
        // without a tooltip. The last row starts at 50 + 27 * 8 = 266.
        m_akStatRow[static_cast<size_t>(r)] = {58, y, 136, y + 17};
    }
    // Fills the empty texts at once and computes the radar's vertices, so the first render has
    // values to draw.
    UpdateStatsTab();
}

void cPelkoStatus::DestroyStatsTab()
{
    // Only the pointers to the texts and the background are cleared; no control is deleted here.
    // The radar goes too, so CreateRadar must run again before one is drawn.
    m_apStatValue = {};
    m_pStatsBack = nullptr;
    m_spRadar = nullptr;
}

// --- the value update ---

void cPelkoStatus::UpdateStatsTab()
{
    sRADAR kBase;
    sRADAR kCurrent;
    for (int r = 0; r < kStatRows; ++r) {
        const sSTAT_ROW kRow = StatRow(r);
        if (cText* pText = m_apStatValue[static_cast<size_t>(r)]) {
            if (IsBetterThanBase(kRow))
                pText->SetColor(0.0f, kGrey, 0.0f);
            else
                pText->SetColor(kGrey, kGrey, kGrey);
            pText->SetText(StatText(kRow).c_str());
        }
        // The radar takes nBase alone, without nTypeBonus, so its white polygon can lie below the
        // base shown in the tooltip.
        switch (kRow.nApply) {
        case APPLY_AT: kBase.nAttack = kRow.nBase; kCurrent.nAttack = kRow.nValue; break;
        // Back to seconds, the unit RadarPolygons expects for both speeds.
        case APPLY_AS: kCurrent.fAttackSpeed = static_cast<float>(kRow.nValue) * 0.001f; break;
        case APPLY_BL: kCurrent.nBlock = kRow.nValue; break;
        case APPLY_DE: kBase.nDefence = kRow.nBase; kCurrent.nDefence = kRow.nValue; break;
        case APPLY_EV: kBase.nEvasion = kRow.nBase; kCurrent.nEvasion = kRow.nValue; break;
        case APPLY_CR: kBase.nCritical = kRow.nBase; kCurrent.nCritical = kRow.nValue; break;
        default: break;
        }
    }
    // The base attack speed is the creature's own time, as the table gives it.
    kBase.fAttackSpeed = GameFormula::GetAttackSpeed(m_nCreatureId);
    // The window's position is worked into the vertices here, so they do not follow a moved window
    // by themselves.
    RadarPolygons(GetRootClient(), g_nScreenWidth, g_nScreenHeight, kBase, kCurrent, m_akRadarBase, m_akRadarCurrent);
}

// --- render ---

void cPelkoStatus::DrawRadarPolygon(const RadarVertices& akVertices, const NiColorRGBA& kColour)
{
    auto* pData = m_spRadar != nullptr ? m_spRadar->GetScreenData() : nullptr;
    if (pData == nullptr)
        return;
    // Both polygons share this one data block. It must be filled and rendered at once, since the
    // next call overwrites it.
    pData->SetVertices(kRadarPolygon, akVertices.data());
    pData->SetColors(kRadarPolygon, kColour);
    m_spRadar->RenderImmediate(NiRenderer::GetCurrent());
}

void cPelkoStatus::RenderStatsTab()
{
    if (m_pStatsBack != nullptr)
        m_pStatsBack->Render();
    for (cText* pText : m_apStatValue)
        if (pText != nullptr)
            pText->Render();
    // The white polygon goes first and the half-transparent red one over it, so the bases stay
    // visible beneath.
    DrawRadarPolygon(m_akRadarBase, kBaseColour);
    DrawRadarPolygon(m_akRadarCurrent, kCurrentColour);
}

// --- mouse ---

bool cPelkoStatus::MouseStatsTab()
{
    const CsPoint kPoint = WindowPoint();
    cTooltip* pTooltip = g_pTooltipMng != nullptr ? g_pTooltipMng->GetTooltip() : nullptr;
    for (int a = 0; a < kRadarAxes; ++a) {
        // The label index is not the vertex order: the rectangles run attack, block, critical,
        // evasion, defence, attack speed. The tooltip gets this index, so reordering the table
        // would show the wrong text.
        const CsRect& kRect = kAxisRects[a];
        if (!kRect.PtInRect(kPoint))
            continue;
        if (pTooltip != nullptr) {
            const CsPoint kAt = ScreenOf(kRect);
            pTooltip->SetTooltip(kAt.x, kAt.y, kRect.right - kRect.left, kRect.bottom - kRect.top, kAxisTooltipWidth,
                                 cTooltip::KIND_STAT_TEXT, a, 0);
        }
        // The hover counts as handled even when no tooltip could be set; the row loop below does
        // the same.
        return true;
    }
    for (int r = 0; r < kStatRows; ++r) {
        const CsRect& kRect = m_akStatRow[static_cast<size_t>(r)];
        if (!kRect.PtInRect(kPoint) || m_pPartner == nullptr)
            continue;
        // A fresh row is built for each hover, and the deck effects change only this copy.
        sSTAT_ROW kRow = StatRow(r);
        ApplyDeckEffects(kRow);
        if (pTooltip != nullptr) {
            // Summed in 64 bits so that two large parts cannot overflow. The tooltip takes plain
            // ints, so each amount travels as a low and a high half.
            const int64_t nBase = int64_t{kRow.nBase} + kRow.nTypeBonus;
            const CsPoint kAt = ScreenOf(kRect);
            pTooltip->SetTooltip(kAt.x, kAt.y, kRect.right - kRect.left, kRect.bottom - kRect.top, kStatTooltipWidth,
                                 cTooltip::KIND_STAT_DETAIL, kRow.nApply, 0, Low32(nBase), High32(nBase),
                                 Low32(kRow.nChipset), High32(kRow.nChipset), Low32(kRow.nShare),
                                 High32(kRow.nShare), m_pPartner);
        }
        return true;
    }
    return false;
}

// Shifts the unsigned form, so the sign survives in the upper half: 5 gives 0 and -5 gives -1, and
// joining both halves restores the number.
int cPelkoStatus::High32(int64_t n) { return static_cast<int>(static_cast<uint32_t>(static_cast<uint64_t>(n) >> 32)); }
