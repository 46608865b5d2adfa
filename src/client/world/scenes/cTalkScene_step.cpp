// cTalkScene's frame: waiting for the actors, the title's fade, the buttons and clicks, and the steps with
// their portraits and dialogue.
#include "client/world/scenes/cTalkScene.h"

#include "client/object/CsC_AvObject.h"
#include "client/object/CsC_EffectObject.h"
#include "client/shell/ShellGlobals.h"
#include "client/shell/sound/CSoundMgr.h"
#include "client/ui/CCursor.h"
#include "client/ui/cButton.h"
#include "client/ui/cStringParser.h"
#include "client/world/characters/CharacterLoad.h"
#include "client/world/ICharacters.h"

namespace {

// Event actors (plain models and tamers) carry the names the dialogue shows.
constexpr int32_t kEventActorClass = 7;
constexpr int32_t kEventTamerClass = 8;
constexpr float kPartnerPortraitHeight = 1.2f;
constexpr float kEffectScale = 1.5f;
constexpr uint32_t kEffectFlags = 512;
constexpr int kGapPointSize = 7;
constexpr int kNamePointSize = 19;
constexpr int kTextPointSize = 15;
constexpr int kTextMargin = 300;
constexpr int kExpandedLength = 320;
constexpr float kTitleFadeOut = 2.0f;

bool IsEventActor(CsC_AvObject* pActor)
{
    // A missing actor counts as class 0, which matches neither event class, so callers may pass
    // the result of a failed lookup.
    const int32_t nClass = pActor != nullptr ? pActor->GetClassID() : 0;
    return nClass == kEventActorClass || nClass == kEventTamerClass;
}

void EnableButton(cButton* pButton, bool bEnable)
{
    if (pButton != nullptr)
        pButton->SetEnable(bEnable);
}

int ButtonResult(cButton* pButton)
{
    return pButton != nullptr ? pButton->Update_ForMouse() : 0;
}

} // namespace

const CsSceneDataMng::sSCENE_LINE* cTalkScene::CurrentLine() const
{
    // The size is cast to signed so that the comparison with the step stays signed. A scene
    // without lines gives null even at step 0.
    if (m_pScene == nullptr || m_nStep < 0 || m_nStep >= static_cast<int32_t>(m_pScene->vecLine.size()))
        return nullptr;
    return &m_pScene->vecLine[static_cast<size_t>(m_nStep)];
}

bool cTalkScene::AreActorsLoaded() const
{
    // With no actors at all the loop finds nothing unloaded, and the scene is ready at its first
    // update.
    for (const auto& [nActorID, pActor] : m_kActors)
        if (!pActor->IsLoaded())
            return false;
    return true;
}

void cTalkScene::Update(float fDeltaTime)
{
    if (!IsPlaying())
        return;
    // Runs before the ready test, so the actors are also updated while the scene waits for their
    // models.
    for (const auto& [nActorID, pActor] : m_kActors)
        if (IsEventActor(pActor))
            pActor->Update(fDeltaTime);

    if (m_bReady == 0) {
        const bool bLoaded = AreActorsLoaded();
        EnableButton(m_pSkip.get(), bLoaded);
        EnableButton(m_pNext.get(), bLoaded);
        // Leaving here holds back the title fade and all input until the last model has loaded.
        if (!bLoaded)
            return;
        // Shown once on becoming ready. The portraits are filled before the flag is set, as Render
        // draws them as soon as it sees the flag.
        ShowStep();
        m_bReady = 1;
    }

    UpdateTitle(fDeltaTime);

    if (m_pScene->kInfo.nSwitch == 1 && ButtonResult(m_pSkip.get()) == 4) {
        End();
        // End has cleared the scene pointer, so nothing below may run in this frame.
        return;
    }
    // Button and mouse press share one condition, so a press that satisfies both advances a single
    // line. The cursor state is looked at only when the button gave no result of 4.
    if (ButtonResult(m_pNext.get()) == 4 || (g_pCursor != nullptr && g_pCursor->GetButtonState() == CCursor::PRIMARY_DOWN))
        NextStep();
}

void cTalkScene::UpdateTitle(float fDeltaTime)
{
    // Rises by 1 per second and falls by 2 per second: about one second in, half a second out. At
    // 0 it stays there, and Render stops drawing the title.
    if (m_bTitleFadeIn != 0) {
        m_fTitleAlpha += fDeltaTime;
        if (m_fTitleAlpha > 1.0f)
            m_bTitleFadeIn = 0;
    } else {
        m_fTitleAlpha -= kTitleFadeOut * fDeltaTime;
        if (m_fTitleAlpha < 0.0f)
            m_fTitleAlpha = 0.0f;
    }
    m_kTitle.SetAlpha(m_fTitleAlpha);
}

void cTalkScene::NextStep()
{
    if (!IsPlaying())
        return;
    // With three lines the steps are 0, 1 and 2; the call that reaches 3 ends the scene and shows
    // nothing.
    ++m_nStep;
    if (m_nStep >= static_cast<int32_t>(m_pScene->vecLine.size())) {
        End();
        return;
    }
    ShowStep();
}

void cTalkScene::ShowStep()
{
    const CsSceneDataMng::sSCENE_LINE* pLine = CurrentLine();
    if (pLine == nullptr)
        return;
    int32_t anIDs[kPortraitCount];
    for (int i = 0; i < kPortraitCount; ++i)
        anIDs[i] = pLine->GetPortraitID(i);
    for (int i = 0; i < kPortraitCount; ++i) {
        sPORTRAIT& kPortrait = m_akPortrait[i];
        // Emptied first, so each early continue below leaves the slot blank and not with the last
        // step's actor. Ids 0, 1 and 2 end that way, as no actor is created for them.
        kPortrait = sPORTRAIT{};
        CsC_AvObject* pActor = FindActor(anIDs[i]);
        if (pActor == nullptr)
            continue;
        // The partner's model varies by player, so its camera values are looked up by model.
        // Without an entry the distance is worked out from the model height, with a fixed height
        // factor of 1.2.
        if (anIDs[i] == kPartnerActor) {
            CsC_AvObject* pPartner = GetCharacters().GetPlayerPartner();
            const CsSceneDataMng::sTARGET* pEntry =
                g_pSceneDataMng != nullptr && pPartner != nullptr
                    ? g_pSceneDataMng->FindTargetByModel(static_cast<int32_t>(pPartner->GetModelID()))
                    : nullptr;
            kPortrait.nActorID = anIDs[i];
            if (pEntry != nullptr) {
                kPortrait.fDistance = pEntry->fValue1;
                kPortrait.fHeight = pEntry->fValue2;
            } else {
                kPortrait.fDistance = PartnerPortraitDistance(pPartner != nullptr ? pPartner->m_fModelHeight : 0.0f);
                kPortrait.fHeight = kPartnerPortraitHeight;
            }
            continue;
        }
        const CsSceneDataMng::sTARGET* pRecord =
            g_pSceneDataMng != nullptr ? FindRecord(g_pSceneDataMng->GetTargetMap(), static_cast<uint32_t>(anIDs[i]))
                                       : nullptr;
        // The player's tamer also takes this path, so id 10001 needs a record of its own in the
        // table to be shown.
        if (pRecord == nullptr)
            continue;
        kPortrait.nActorID = anIDs[i];
        kPortrait.fDistance = pRecord->fValue1;
        kPortrait.fHeight = pRecord->fValue2;
    }

    // The speaker's geometry stands out from the others'.
    CsC_AvObject* pSpeaker = FindActor(pLine->GetSpeakerID());
    // All loaded actors are collected again, not just the new speaker, because the previous
    // speaker has to return to the listeners' option. If the speaker has no actor, everyone counts
    // as a listener.
    for (const auto& [nActorID, pActor] : m_kActors) {
        CsC_NodeHolder* pHolder = pActor->GetNodeHolder();
        if (pHolder != nullptr && pActor->IsLoaded())
            pHolder->Recollect(CharacterGeomOption(pActor != pSpeaker));
    }

    // Animation 0 leaves the speaker in the animation already playing.
    if (pSpeaker != nullptr && pLine->GetAnimationID() != 0)
        pSpeaker->SetAnimation(pLine->GetAnimationID(), 1.0f);
    if (pSpeaker != nullptr && pLine->GetEffectFile()[0] != '\0')
        pSpeaker->AddEffect(pLine->GetEffectFile(), kEffectScale, kEffectFlags | CsC_EffectObject::AT_LOOP, false);

    ShowText(*pLine);

    if (pLine->GetSoundFile()[0] != '\0' && g_pSoundMgr != nullptr)
        g_pSoundMgr->PlaySound(pLine->GetSoundFile());
}

void cTalkScene::ShowText(const CsSceneDataMng::sSCENE_LINE& kLine)
{
    // The old lines must go first, as the calls below append to the list.
    m_kLines.Delete();
    m_kLines.AddEmptyString(kGapPointSize);
    // The wrapping width leaves 300 pixels free: 724 on a screen 1024 wide.
    const int nWidth = g_nScreenWidth - kTextMargin;
    CsC_AvObject* pSpeaker = FindActor(kLine.GetSpeakerID());
    // A speaker without an actor or a name gets no name line; the text still follows after the
    // second gap.
    if (g_pStringParser != nullptr && IsEventActor(pSpeaker) && pSpeaker->GetName() != nullptr) {
        cText::sTEXTINFO kName;
        kName.InitDefaultFont(kNamePointSize, 1.0f, 1.0f, 0.667f);
        g_pStringParser->AddStringListValue(&m_kLines, nWidth, pSpeaker->GetName(), &kName);
    }
    m_kLines.AddEmptyString(kGapPointSize);
    if (g_pStringParser != nullptr) {
        wchar_t szText[kExpandedLength];
        // The table's text is a fixed field: it is read only up to its own end.
        wchar_t szSource[std::size(kLine.szText) + 1] = {};
        std::copy(std::begin(kLine.szText), std::end(kLine.szText), szSource);
        cStringParser::ExpandNames(szText, kExpandedLength, szSource);
        cText::sTEXTINFO kText;
        kText.InitDefaultFont(kTextPointSize, 0.98f, 0.98f, 0.98f);
        g_pStringParser->AddStringList(&m_kLines, nWidth, szText, &kText);
    }
    // The lines are made transparent at once, so they are not seen at full strength before Render
    // takes its first fade step. A quick change of line restarts the fade from 0.
    m_nDialogueFade = FADE_IN;
    m_fDialogueAlpha = 0.0f;
    m_kLines.SetAlpha(0.0f);
}
