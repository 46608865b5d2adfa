// The KFM actor of a map object.
#include "client/map/CsGBObjProp.h"

#include "client/map/CsGBObject.h"

#include "client/map/sUDD.h"

#include "base/CsLogFile.h"
#include "engine/main/scene/NiNode.h"

#include <cstring>

namespace {

// Four characters plus the terminator: sizeof gives 5, and that count is used both for the fit
// test and for the copy.
constexpr char KFM_EXTENSION[] = ".kfm";
constexpr size_t MODEL_EXTENSION_LENGTH = 4; // ".nif"

} // namespace

// The last four characters are swapped without checking what they are: "a/b.nif" has length 7 and
// stem 3 and becomes "a/b.kfm". The output is emptied first, so each false return leaves an empty
// string.
bool CsGBObjProp_Actor::MakeKfmPath(const char* szModelPath, char (&szOut)[KFM_PATH_SIZE])
{
    szOut[0] = '\0';
    if (szModelPath == nullptr)
        return false;
    const size_t nLength = std::strlen(szModelPath);
    if (nLength < MODEL_EXTENSION_LENGTH)
        return false;
    const size_t nStem = nLength - MODEL_EXTENSION_LENGTH;
    if (nStem + sizeof(KFM_EXTENSION) > KFM_PATH_SIZE)
        return false;
    std::memcpy(szOut, szModelPath, nStem);
    std::memcpy(szOut + nStem, KFM_EXTENSION, sizeof(KFM_EXTENSION));
    return true;
}

bool CsGBObjProp_Actor::Plays(const CsGBObject& kObject, int32_t nSequenceID)
{
    const auto* pActor = static_cast<const CsGBObjProp_Actor*>(kObject.FindProperty(ACTOR));
    return pActor != nullptr && pActor->spActor != nullptr && pActor->spActor->GetCurrentID() == nSequenceID;
}

int32_t CsGBObjProp_Actor::Release()
{
    spActor = nullptr;
    szName[0] = '\0';
    return CsGBObjProp::Release();
}

void CsGBObjProp_Actor::Update(float, float fTime)
{
    if (spActor != nullptr)
        spActor->Update(fTime);
}

// The old actor and name are dropped first, so after a failed load there is no actor, and Update
// and SetTargetAnimation do nothing. The name from the record is kept even then.
void CsGBObjProp_Actor::Load(const char* szModelPath, const sUDD_ACTOR* pRecord)
{
    spActor = nullptr;
    szName[0] = '\0';
    if (pRecord != nullptr) {
        std::memcpy(szName, pRecord->szName, sizeof(szName));
        szName[sizeof(szName) - 1] = '\0';
    }
    char szKfm[KFM_PATH_SIZE];
    if (!MakeKfmPath(szModelPath, szKfm))
        return;
    NiKfmActorPtr spMade = NiKfmActor::CreateFromFile(szKfm, false, true, nullptr);
    // The actor has to drive the object's own node, so it is stored only after its model root has
    // been reattached to m_pNode.
    if (spMade == nullptr || !spMade->ReattachModelRoot(m_pNode)) {
        WriteTextLog(g_pCriticalLog, L"Map object actor not made from %hs", szKfm);
        return;
    }
    // The start sequence is requested only when the actor has it and is not already heading for
    // it.
    if (spMade->GetTargetID() != START_SEQUENCE && spMade->GetSequence(START_SEQUENCE) != nullptr)
        spMade->SetTargetSequence(START_SEQUENCE);
    spActor = spMade;
}

void CsGBObjProp_Actor::SetTargetAnimation(int32_t nSequenceID)
{
    if (spActor != nullptr)
        spActor->SetTargetSequence(nSequenceID);
}
