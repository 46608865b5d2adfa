/*
 * Builds, stores and inspects small animated scene graphs for the effect tests. One recursive walk
 * over the time controllers serves the longest-time query, the switch to looping and the listing
 * of cycle types, so all of them see the same controllers in the same order. BuildEffectModel
 * makes a model with a known length, which can be written to a NIF, read back, or handed to an
 * object as a completed load.
 */
#include "EffectTestSupport.h"

#include "client/object/sLOAD_RESULT.h"
#include "client/object/sTCUnit.h"

#include "engine/animation/keys/AnimKeyOps.h"
#include "engine/animation/controllers/NiTransformController.h"
#include "engine/animation/keys/NiTransformData.h"
#include "engine/animation/interpolators/NiTransformInterpolator.h"
#include "engine/animation/keys/PositionKey.h"
#include "engine/main/scene/NiMaterialProperty.h"
#include "engine/main/object/NiRunTimeType.h"
#include "engine/main/object/NifStream.h"
#include "support/animation/AnimatedModel.h"

#include <algorithm>
#include <filesystem>
#include <functional>

namespace object_test {

namespace {

// Visits a node's own controllers first and then its children in slot order, depth first. The null
// check also covers empty child slots reached by the recursion.
void ForEachController(NiAVObject* pObject, const std::function<void(NiTimeController&)>& kVisit)
{
    if (pObject == nullptr)
        return;
    for (NiTimeController* pController = pObject->GetControllers(); pController != nullptr;
         pController = pController->GetNext())
        kVisit(*pController);
    if (NiNode* pNode = NiTypeCastTo<NiNode>(pObject))
        for (unsigned int i = 0; i < pNode->GetArrayCount(); ++i)
            ForEachController(pNode->GetAt(i), kVisit);
}

} // namespace

float EffectWorld::GetLongestEndTime(NiAVObject* pRoot)
{
    // Starting from zero makes a null root or a graph without controllers answer 0; end times of
    // 1.5 and 2 answer 2.
    float fLongest = 0.0f;
    ForEachController(pRoot, [&](NiTimeController& kController) { fLongest = std::max(fLongest, kController.GetEndKeyTime()); });
    return fLongest;
}

void EffectWorld::SetControllersLoop(NiAVObject* pRoot)
{
    // Counts calls, not controllers, so it rises by one even if the graph holds none.
    ++nLoopCalls;
    ForEachController(pRoot, [](NiTimeController& kController) { kController.SetCycleType(NiTimeController::LOOP); });
}

std::vector<uint16_t> CycleTypes(NiAVObject* pRoot)
{
    std::vector<uint16_t> kTypes;
    ForEachController(pRoot, [&](NiTimeController& kController) { kTypes.push_back(kController.GetCycleType()); });
    return kTypes;
}

// Returns a raw pointer; the caller should put it in an NiPointer, as WriteEffectNif does, so that
// the node is released.
NiNode* BuildEffectModel(float fLength)
{
    auto* pRoot = new NiNode;
    pRoot->SetName(NiSharedString("Effect"));
    auto* pMaterial = new NiMaterialProperty;
    pMaterial->SetAlpha(1.0f);
    pRoot->AddProperty(pMaterial);

    // Two linear keys lift the node from z 0 to z 10 over fLength seconds, so halfway through it
    // stands at z 5.
    AnimKey* pKeys = AnimKeyOps::CreateKeys(PositionKey::CONTENT, AnimKeyType::Linear, 2);
    auto* pTyped = static_cast<PositionKey*>(pKeys);
    pTyped[0].m_fTime = 0.0f;
    pTyped[0].SetValue(NiPoint3(0.0f, 0.0f, 0.0f));
    pTyped[1].m_fTime = fLength;
    pTyped[1].SetValue(NiPoint3(0.0f, 0.0f, 10.0f));
    auto* pData = new NiTransformData;
    pData->ReplacePositionKeys(pKeys, 2, AnimKeyType::Linear);
    auto* pController = new NiTransformController;
    pController->PutInterpolator(new NiTransformInterpolator(pData), 0);
    // The controller's range repeats the key times, since GetLongestEndTime reads the end from the
    // controller and not from the keys. Starting clamped makes a later switch to LOOP visible in
    // CycleTypes.
    pController->SetKeyTimes(0.0f, fLength);
    pController->SetCycleType(NiTimeController::CLAMP);
    pController->SetTarget(pRoot);
    return pRoot;
}

void WriteEffectNif(const std::string& kPath, float fLength)
{
    std::string kDisk = kPath;
    std::replace(kDisk.begin(), kDisk.end(), '\\', '/');
    const std::filesystem::path kFile(kDisk);
    // A bare file name has an empty parent path, so there is no folder to create.
    if (kFile.has_parent_path())
        std::filesystem::create_directories(kFile.parent_path());
    NiPointer<NiNode> spRoot = BuildEffectModel(fLength);
    test::WriteNifFile(kDisk, { spRoot });
}

NiPointer<NiNode> ReadNifRoot(const std::string& kPath)
{
    std::string kDisk = kPath;
    std::replace(kDisk.begin(), kDisk.end(), '\\', '/');
    NifStream kStream;
    if (!kStream.LoadFile(kDisk.c_str()))
        return nullptr;
    // The cast gives null for a top object that is not a node. The returned smart pointer takes
    // its reference before the stream is destroyed.
    return NiTypeCastTo<NiNode>(kStream.GetTopObjectAt(0));
}

void DeliverRoot(CsC_AvObject& kObject, NiNode* pRoot)
{
    sLOAD_NIF* pRecord = sLOAD_NIF::FreeList().Take();
    pRecord->spRoot = pRoot;
    // The request is registered before the result is stored, and completion comes last because it
    // consumes both.
    kObject.AddLoadRequest();
    kObject.SetLoadResult(pRecord);
    kObject.LoadComplete(sTCUnit::KIND_NIF, 1);
}

} // namespace object_test
