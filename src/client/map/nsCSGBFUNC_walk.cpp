/*
 * Queries and changes whole model subtrees: time controllers, material colours, alpha, texture
 * filters and object flags. The material functions hand a lambda to ForEachTriGeometry, which
 * calls it for triangle geometry under the root, and PropertyOf gives the property to change or
 * null. Properties are changed in place, so a property object shared by several geometries changes
 * for all of them. FindTimeController, GetMaxAnimTime and SetFlagBits do their own recursion, each
 * with its own rule for where to descend.
 */
#include "client/map/nsCSGBFUNC.h"

#include "client/map/SceneWalk.h"

#include "engine/main/scene/NiAlphaProperty.h"
#include "engine/main/scene/NiMaterialProperty.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/object/NiRunTimeType.h"
#include "engine/main/scene/NiTexturingProperty.h"
#include "engine/main/scene/NiTimeController.h"
#include "engine/main/geometry/NiTriBasedGeom.h"
#include "engine/particle/NiMeshParticleSystem.h"

#include <algorithm>
#include <functional>

namespace nsCSGBFUNC {

namespace {

constexpr uint16_t NODE_FLAG_BIT = 0x0100; // the flag word's "is a node" bit

void ForEachController(NiObjectNET* pObject, const std::function<void(NiTimeController*)>& fnVisit)
{
    if (pObject == nullptr)
        return;
    // GetNext is read after fnVisit returns, so the callback must not delete the controller or
    // take it out of the chain.
    for (NiTimeController* pController = pObject->GetControllers(); pController != nullptr;
         pController = pController->GetNext())
        fnVisit(pController);
}

void SetController(NiTimeController* pController, int32_t nAppInit, int32_t nCycleType)
{
    constexpr uint16_t ANIM_TYPE_BIT = 0x1, CYCLE_BITS = 0x6, ACTIVE_BIT = 0x8;
    // Flag bits outside the three masks are kept. Flags 0x0F with nAppInit 0 and nCycleType 2 are
    // cleared to 0, then get 0x8 and 2 << 1 = 0x4, giving 0xC; with nAppInit 1 they become 0x1 |
    // 0x4 = 0x5, the active bit off. A cycle type above 3 loses its upper bits.
    uint16_t wFlags = pController->GetFlags() & ~(ANIM_TYPE_BIT | CYCLE_BITS | ACTIVE_BIT);
    if (nAppInit != 0)
        wFlags |= ANIM_TYPE_BIT;
    else
        wFlags |= ACTIVE_BIT;
    wFlags |= static_cast<uint16_t>((nCycleType << 1) & CYCLE_BITS);
    pController->SetFlags(wFlags);
}

// Starts from 0, so a null object, an object without controllers and negative end times all give
// 0.
float LatestEnd(NiObjectNET* pObject)
{
    float fMax = 0.0f;
    ForEachController(pObject, [&](NiTimeController* pController) { fMax = std::max(fMax, pController->GetEndKeyTime()); });
    return fMax;
}

float LatestEndWithProperties(NiAVObject* pObject)
{
    return std::max({LatestEnd(pObject), LatestEnd(PropertyOf<NiProperty>(pObject, NiProperty::TYPE_TEXTURING)),
                     LatestEnd(PropertyOf<NiProperty>(pObject, NiProperty::TYPE_MATERIAL))});
}

// The controllers of the nodes, of the triangle geometry and of its texturing and material properties.
void ForEachTimeController(NiAVObject* pRoot, const std::function<void(NiTimeController*)>& fnVisit)
{
    ForEachTriGeometry(
        pRoot, [&](NiNode* pNode) { ForEachController(pNode, fnVisit); },
        [&](NiTriBasedGeom* pGeometry) {
            ForEachController(pGeometry, fnVisit);
            ForEachController(PropertyOf<NiProperty>(pGeometry, NiProperty::TYPE_TEXTURING), fnVisit);
            ForEachController(PropertyOf<NiProperty>(pGeometry, NiProperty::TYPE_MATERIAL), fnVisit);
        });
}

} // namespace

// Looks at an object before its children and returns the head of the first controller chain found.
// Only children that are nodes are entered, so a controller on a geometry is found only when that
// geometry is the root.
NiTimeController* FindTimeController(NiAVObject* pRoot)
{
    if (pRoot == nullptr)
        return nullptr;
    if (NiTimeController* pController = pRoot->GetControllers())
        return pController;
    auto* pNode = NiTypeCastTo<NiNode>(pRoot);
    if (pNode == nullptr)
        return nullptr;
    for (unsigned int i = 0; i < pNode->GetArrayCount(); ++i) {
        auto* pChild = NiTypeCastTo<NiNode>(pNode->GetAt(i));
        if (NiTimeController* pFound = pChild != nullptr ? FindTimeController(pChild) : nullptr)
            return pFound;
    }
    return nullptr;
}

void SetTimeControllers(NiAVObject* pRoot, int32_t nAppInit, int32_t nCycleType)
{
    ForEachTimeController(pRoot, [&](NiTimeController* pController) { SetController(pController, nAppInit, nCycleType); });
}

void StartTimeControllers(NiAVObject* pRoot, float fTime)
{
    ForEachTimeController(pRoot, [fTime](NiTimeController* pController) { pController->Start(fTime); });
}

// Takes the largest end time over the object, its texturing and material properties and what lies
// below it: a node ending at 1.5 with a child whose texturing controller ends at 4.0 gives 4.0.
// Culled objects count too.
float GetMaxAnimTime(NiAVObject* pRoot)
{
    if (pRoot == nullptr)
        return 0.0f;
    float fMax = LatestEndWithProperties(pRoot);
    if (auto* pNode = NiTypeCastTo<NiNode>(pRoot)) {
        for (unsigned int i = 0; i < pNode->GetArrayCount(); ++i)
            fMax = std::max(fMax, GetMaxAnimTime(pNode->GetAt(i)));
        return fMax;
    }
    // A particle system that is not a node has no children to walk, so its container node is
    // searched instead; a null container adds 0.
    if (auto* pSystem = NiTypeCastTo<NiMeshParticleSystem>(pRoot))
        fMax = std::max(fMax, GetMaxAnimTime(pSystem->GetContainerNode()));
    return fMax;
}

// The colour goes into the emittance; ambient and diffuse are the business of SetAmbientDiffuse.
void SetMaterialColor(NiAVObject* pRoot, float fR, float fG, float fB)
{
    ForEachTriGeometry(pRoot, [&](NiTriBasedGeom* pGeometry) {
        if (auto* pMaterial = PropertyOf<NiMaterialProperty>(pGeometry, NiProperty::TYPE_MATERIAL))
            pMaterial->SetEmittance(NiColor(fR, fG, fB));
        if (auto* pTexturing = PropertyOf<NiTexturingProperty>(pGeometry, NiProperty::TYPE_TEXTURING))
            pTexturing->SetApplyMode(NiTexturingProperty::APPLY_MODULATE);
        pGeometry->RemovePropertyByType(NiProperty::TYPE_VERTEX_COLOR);
        // Comes last so that the refresh sees the property list without the vertex colour
        // property.
        pGeometry->RefreshPropertyState();
    });
}

void SetAmbientDiffuse(NiAVObject* pRoot, float fR, float fG, float fB)
{
    ForEachTriGeometry(pRoot, [&](NiTriBasedGeom* pGeometry) {
        auto* pMaterial = PropertyOf<NiMaterialProperty>(pGeometry, NiProperty::TYPE_MATERIAL);
        if (pMaterial == nullptr)
            return;
        pMaterial->SetAmbientColor(NiColor(fR, fG, fB));
        pMaterial->SetDiffuseColor(NiColor(fR, fG, fB));
    });
}

void SetTextureFilter(NiAVObject* pRoot, uint32_t nMode)
{
    ForEachTriGeometry(pRoot, [&](NiTriBasedGeom* pGeometry) {
        auto* pTexturing = PropertyOf<NiTexturingProperty>(pGeometry, NiProperty::TYPE_TEXTURING);
        if (pTexturing == nullptr)
            return;
        // The filter mode is stored in the map, so a missing base map is created to hold it. The
        // dark map is only changed where it already exists.
        if (pTexturing->GetMap(NiTexturingProperty::BASE_INDEX) == nullptr)
            pTexturing->SetMap(NiTexturingProperty::BASE_INDEX, new NiTexturingProperty::Map);
        pTexturing->GetMap(NiTexturingProperty::BASE_INDEX)->SetFilterMode(nMode);
        if (NiTexturingProperty::Map* pDark = pTexturing->GetMap(NiTexturingProperty::DARK_INDEX))
            pDark->SetFilterMode(nMode);
    });
}

void SetMaterialAlpha(NiAVObject* pRoot, float fAlpha)
{
    ForEachTriGeometry(pRoot, [&](NiTriBasedGeom* pGeometry) {
        auto* pMaterial = PropertyOf<NiMaterialProperty>(pGeometry, NiProperty::TYPE_MATERIAL);
        if (pMaterial == nullptr)
            return;
        pMaterial->SetAlpha(fAlpha);
        pMaterial->IncRevisionID();
    });
}

// Geometry without an alpha property is left as it is, whereas SetFadeMaterial adds one.
void EnableAlphaBlend(NiAVObject* pRoot)
{
    ForEachTriGeometry(pRoot, [&](NiTriBasedGeom* pGeometry) {
        auto* pAlpha = PropertyOf<NiAlphaProperty>(pGeometry, NiProperty::TYPE_ALPHA);
        if (pAlpha == nullptr)
            return;
        pAlpha->SetAlphaBlending(true);
        pAlpha->SetAlphaTesting(false);
        pGeometry->RefreshPropertyState();
    });
}

void SetFadeMaterial(NiAVObject* pRoot, float fAlpha)
{
    ForEachTriGeometry(pRoot, [&](NiTriBasedGeom* pGeometry) {
        auto* pAlpha = PropertyOf<NiAlphaProperty>(pGeometry, NiProperty::TYPE_ALPHA);
        if (pAlpha == nullptr) {
            pAlpha = new NiAlphaProperty;
            pGeometry->AddProperty(pAlpha);
        }
        // Without a material there is nothing to carry fAlpha, but blending is still switched on
        // below.
        if (auto* pMaterial = PropertyOf<NiMaterialProperty>(pGeometry, NiProperty::TYPE_MATERIAL)) {
            pMaterial->SetAlpha(fAlpha);
            pMaterial->IncRevisionID();
            pMaterial->SetEmittance(NiColor(1.0f, 1.0f, 1.0f));
        }
        pAlpha->SetAlphaBlending(true);
        pAlpha->SetAlphaTesting(false);
        if (auto* pTexturing = PropertyOf<NiTexturingProperty>(pGeometry, NiProperty::TYPE_TEXTURING))
            pTexturing->SetApplyMode(NiTexturingProperty::APPLY_MODULATE);
        pGeometry->RemovePropertyByType(NiProperty::TYPE_VERTEX_COLOR);
        pGeometry->RefreshPropertyState();
    });
}

void SetFlagBits(NiAVObject* pObject, bool bOn, uint16_t wMask)
{
    if (pObject == nullptr)
        return;
    const uint16_t wFlags = pObject->GetFlags();
    pObject->SetFlags(bOn ? static_cast<uint16_t>(wFlags | wMask) : static_cast<uint16_t>(wFlags & ~wMask));
    // The node bit is tested in the flags as they were before the change, so a mask containing
    // 0x0100 does not affect whether this call goes on to the children. A node without the bit is
    // changed alone. Example: 0x0103 with mask 0x0002 switched off becomes 0x0101, and the
    // children follow.
    if ((wFlags & NODE_FLAG_BIT) == 0)
        return;
    auto* pNode = NiTypeCastTo<NiNode>(pObject);
    if (pNode == nullptr)
        return;
    for (unsigned int i = 0; i < pNode->GetArrayCount(); ++i)
        SetFlagBits(pNode->GetAt(i), bOn, wMask);
}

} // namespace nsCSGBFUNC
