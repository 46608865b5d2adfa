// The keys of a map-object model's "UserPropBuffer" text: each sets flag-word bits and some make a
// typed record from the value tokens that follow them.
#include "client/map/CsGBObjectResMng.h"

#include "client/map/CsUserPropReader.h"
#include "client/map/nsCSGBFUNC.h"
#include "client/map/sUSER_DEFINE.h"

#include "base/CsLogFile.h"
#include "engine/main/scene/NiNode.h"
#include "engine/system/EngineServices.h"
#include "pack/PackPathHash.h"

#include <cstring>
#include <iterator>

namespace {

constexpr float DEGREE_TO_RADIAN = 0.017453292f;

// What a key does beyond or-ing its bits into the flag word.
enum class eKEY_ACTION {
    FLAG,       // the bits only
    STOP,       // the rest of the text is ignored
    NO_PICK,    // the flag word becomes the bits
    ACTOR,      // name
    ROTATE,     // speed
    SWING,      // speed, lo, hi
    DARK_MAP,   // size
    ACT,        // name
    ANI_RANDOM, // min, max
    SOUND,      // interval, min, max, file
    QUEST_ON,   // count, ids
    QUEST_OFF,  // count, ids
    PATH,       // name, four values
};

struct sKEY
{
    const char* szKey;
    uint32_t dwFlags;
    eKEY_ACTION eAction;
    bool bAnimates; // sets the model's time controllers
};

constexpr sKEY kKeys[] = {
    {"no", 0, eKEY_ACTION::STOP, false},
    {"ns", UD_NO_SHOW_UPDATE, eKEY_ACTION::FLAG, false},
    {"ani", UD_ANIMATION, eKEY_ACTION::FLAG, true},
    {"actor", UD_ACTOR, eKEY_ACTION::ACTOR, false},
    {"ca", UD_CAMERA_ALPHA, eKEY_ACTION::FLAG, false},
    {"cap", UD_CAMERA_ALPHA_PICK, eKEY_ACTION::FLAG, false},
    {"table", UD_TABLE, eKEY_ACTION::FLAG, false},
    {"shadow", UD_SHADOW, eKEY_ACTION::FLAG, false},
    {"nf", UD_NO_FOG, eKEY_ACTION::FLAG, false},
    {"nl", UD_NO_LIGHT, eKEY_ACTION::FLAG, false},
    {"pt", UD_PORTAL, eKEY_ACTION::FLAG, false},
    {"tbp", UD_TERRAIN_BASE_PICK, eKEY_ACTION::FLAG, false},
    {"ro", UD_ROTATION, eKEY_ACTION::ROTATE, false},
    {"rol", UD_ROTATION_LIMIT, eKEY_ACTION::SWING, false},
    {"cc", UD_CAMERA_COLLISION, eKEY_ACTION::FLAG, false},
    {"dm", UD_DARKMAP | UD_SHADOW, eKEY_ACTION::DARK_MAP, false},
    {"thp", UD_TERRAIN_HIDE_PICK, eKEY_ACTION::FLAG, false},
    {"awani", UD_ALWAYS_ANIMATION, eKEY_ACTION::FLAG, true},
    {"act", UD_ACT, eKEY_ACTION::ACT, false},
    {"anir", UD_ANIMATION_RANDOM, eKEY_ACTION::ANI_RANDOM, true},
    {"sd", UD_SOUND, eKEY_ACTION::SOUND, false},
    {"skin", UD_SKIN, eKEY_ACTION::FLAG, false},
    {"f1", UD_SORT_PASS_2, eKEY_ACTION::FLAG, false},
    {"nopick", UD_NO_PICK | UD_NO_LIGHT | UD_NO_FOG, eKEY_ACTION::NO_PICK, false},
    {"queston", UD_QUEST_ON, eKEY_ACTION::QUEST_ON, false},
    {"questoff", UD_QUEST_OFF, eKEY_ACTION::QUEST_OFF, false},
    {"ef", UD_EFFECT, eKEY_ACTION::FLAG, false},
    {"path", UD_PATH, eKEY_ACTION::PATH, false},
};
static_assert(std::size(kKeys) == 28);

const sKEY* FindKey(const char* szToken)
{
    for (const sKEY& kKey : kKeys) {
        if (std::strcmp(kKey.szKey, szToken) == 0)
            return &kKey;
    }
    return nullptr;
}

// A fresh record of the kind under its type code; an earlier one is released and deleted.
template <class RECORD> RECORD& Replace(sUSER_DEFINE& kUserDefine, int32_t nType)
{
    sUDD_BASE*& pSlot = kUserDefine.Get(nType);
    if (pSlot != nullptr) {
        pSlot->Release();
        delete pSlot;
    }
    auto* pRecord = new RECORD();
    pSlot = pRecord;
    return *pRecord;
}

// Appends a condition with at most `count` ids, read while tokens remain; a count of 0 or below makes an
// empty condition, which no quest meets.
template <class RECORD> void AddQuestCondition(sUSER_DEFINE& kUserDefine, int32_t nType, CsUserPropReader& kReader)
{
    sUDD_BASE*& pSlot = kUserDefine.Get(nType);
    if (pSlot == nullptr)
        pSlot = new RECORD();
    auto* pCondition = new sQUEST_CONDITION();
    static_cast<RECORD*>(pSlot)->m_List.push_back(pCondition);
    const int32_t nCount = kReader.NextInt();
    int32_t nQuestID = 0;
    for (int32_t i = 0; i < nCount && kReader.TryNextInt(nQuestID); ++i)
        pCondition->m_QuestIDs.push_back(nQuestID);
}

// Applies one key; false when reading stops.
bool ApplyKey(const sKEY& kKey, sUSER_DEFINE& kUserDefine, CsUserPropReader& kReader)
{
    kUserDefine.m_dwFlags |= kKey.dwFlags;
    switch (kKey.eAction) {
    case eKEY_ACTION::FLAG:
        break;
    case eKEY_ACTION::STOP:
        return false;
    case eKEY_ACTION::NO_PICK:
        kUserDefine.m_dwFlags = kKey.dwFlags;
        break;
    case eKEY_ACTION::ACTOR: {
        auto& kActor = Replace<sUDD_ACTOR>(kUserDefine, UDD_ACTOR);
        std::strncpy(kActor.szName, kReader.NextName(), sizeof(kActor.szName) - 1);
        break;
    }
    case eKEY_ACTION::ROTATE: {
        auto& kRotation = Replace<sUDD_Rotation>(kUserDefine, UDD_ROTATION);
        kRotation.fSpeed = static_cast<float>(kReader.NextInt()) * DEGREE_TO_RADIAN / 60.0f;
        break;
    }
    case eKEY_ACTION::SWING: {
        auto& kRotation = Replace<sUDD_Rotation>(kUserDefine, UDD_ROTATION);
        kRotation.fSpeed = static_cast<float>(kReader.NextInt()) * DEGREE_TO_RADIAN / 60.0f;
        kRotation.fMin = static_cast<float>(kReader.NextInt()) * DEGREE_TO_RADIAN;
        kRotation.fMax = static_cast<float>(kReader.NextInt()) * DEGREE_TO_RADIAN;
        break;
    }
    case eKEY_ACTION::DARK_MAP:
        Replace<sUDD_DARKMAP>(kUserDefine, UDD_DARKMAP).nSize = kReader.NextInt();
        break;
    case eKEY_ACTION::ACT:
        Replace<sUDD_ACT>(kUserDefine, UDD_ACT).nKey = static_cast<int32_t>(PackPathHash(kReader.NextName()));
        break;
    case eKEY_ACTION::ANI_RANDOM: {
        auto& kRandom = Replace<sUDD_ANI_RANDOM>(kUserDefine, UDD_ANI_RANDOM);
        kRandom.nMin = kReader.NextInt();
        kRandom.nMax = kReader.NextInt();
        break;
    }
    case eKEY_ACTION::SOUND: {
        auto& kSound = Replace<sUDD_Sound>(kUserDefine, UDD_SOUND);
        kSound.fInterval = kReader.NextFloat();
        kSound.fMinDist = kReader.NextFloat() * 100.0f;
        kSound.fMaxDist = kReader.NextFloat() * 100.0f;
        // A name too long for the record leaves it empty rather than naming another file.
        if (SafeFormat(kSound.szFile, sizeof(kSound.szFile), "Map\\%s", kReader.NextName()) < 0)
            kSound.szFile[0] = '\0';
        break;
    }
    case eKEY_ACTION::QUEST_ON:
        AddQuestCondition<sUDD_QuestOn>(kUserDefine, UDD_QUEST_ON, kReader);
        break;
    case eKEY_ACTION::QUEST_OFF:
        AddQuestCondition<sUDD_QuestOff>(kUserDefine, UDD_QUEST_OFF, kReader);
        break;
    case eKEY_ACTION::PATH: {
        auto& kPath = Replace<sUDD_PATH>(kUserDefine, UDD_PATH);
        kPath.nKey = static_cast<int32_t>(PackPathHash(kReader.NextName()));
        for (int32_t& nValue : kPath.nValue)
            nValue = kReader.NextInt();
        break;
    }
    }
    return true;
}

} // namespace

sUSER_DEFINE* CsGBObjectResMng::ParseUserDefine(const char* szModelPath, NiNode* pModel)
{
    if (g_pUserDefinePool == nullptr) {
        WriteTextLog(g_pCriticalLog, L"User data of %hs read before the world engine's pools exist",
                     szModelPath != nullptr ? szModelPath : "");
        return nullptr;
    }
    sUSER_DEFINE* pUserDefine = g_pUserDefinePool->Take();
    pUserDefine->m_dwFlags = 0;
    pUserDefine->m_nModelOption = 0;

    const char* szText = CsUserPropReader::FindText(nsCSGBFUNC::GetFirstVisibleChild(pModel));
    if (szText == nullptr)
        return pUserDefine;
    CsUserPropReader kReader(szText);
    bool bAnimates = false;
    while (const char* szToken = kReader.NextToken()) {
        const sKEY* pKey = FindKey(szToken);
        if (pKey == nullptr)
            continue;
        bAnimates = bAnimates || pKey->bAnimates;
        if (!ApplyKey(*pKey, *pUserDefine, kReader))
            break;
    }
    if (bAnimates)
        nsCSGBFUNC::SetTimeControllers(pModel, 0, 0);
    return pUserDefine;
}
