#pragma once
// Drives one component of a texture map's transform (translation u or v, rotation, scale u or v)
// from a float interpolator. The target is a NiTexturingProperty; the map is named by where it sits
// there: one of the base map slots, or (shader-map flag set) one of the shader maps.
//
// The first update that delivers a value gives a map without a texture transform one with the
// defaults (no translation or rotation, scale 1, centre (0.5, 0.5), method 2); the controller never
// removes it. The resolved map is cached (not counted) until the target changes.
//
// Stream form after the NiSingleInterpController block: shader-map flag (u8), map index (u32),
// operation (u32). Files before 20.1.0.5 number the base map slots two lower from slot 6 on (a stored
// index above 5 loads increased by 2); files before 10.1.0.104 add the old float data link.

#include "engine/animation/controllers/NiFloatInterpController.h"
#include "engine/main/object/NiSharedString.h"
#include "engine/main/scene/NiTexturingProperty.h"

#include <cstdint>

class NiTextureTransformController : public NiFloatInterpController {
    NI_DECLARE_STREAMABLE(NiTextureTransformController)

public:
    enum Operation : uint32_t {
        TT_TRANSLATE_U = 0,
        TT_TRANSLATE_V = 1,
        TT_ROTATE = 2,
        TT_SCALE_U = 3,
        TT_SCALE_V = 4,
    };

    NiTextureTransformController() = default;
    // Targets `target` and locates `map` among its base maps, then its shader maps. A map found
    // nowhere (or null) leaves base map 0.
    NiTextureTransformController(NiTexturingProperty* target, NiTexturingProperty::Map* map, Operation operation);
    ~NiTextureTransformController() override;

    bool IsShaderMap() const { return m_bShaderMap; }
    uint32_t GetMapIndex() const { return m_uiMapIndex; }
    uint32_t GetOperation() const { return m_eOperation; }
    // The driven map: the cached one, else (and cached) the shader map or base map at the index of
    // the target; null without a target or when the index names no map.
    NiTexturingProperty::Map* GetAffectedMap();

    // A free link copied by cloning and compared by IsEqualTo; the controller does not read it.
    NiObject* GetLinkedObject() const { return m_pkLinkedObject; }
    void SetLinkedObject(NiObject* object) { m_pkLinkedObject = object; }

    // --- NiTimeController operations ---
    // The update protocol; then a value and a resolvable map set the operation's component.
    void Update(float time) override;
    void SetTarget(NiObjectNET* target) override;  // a different target forgets the cached map

    // --- NiInterpController / NiFloatInterpController operations ---
    // "<flag>-<index>-TT_<OPERATION>", e.g. "0-3-TT_ROTATE", as a shared string (cached); an
    // operation outside 0-4 gives the empty text.
    const char* GetControllerKey() const override;
    bool AcceptsInterpTarget(NiObjectNET* target) const override;  // a NiTexturingProperty
    // The operation's component of the map's transform; 0 without a map or transform.
    void ReadTargetValue(float& value) const override;

    // --- NiObject operations ---
    NiObject* CreateClone(NiCloneContext& context) override;
    void LoadFromStream(NifStream& stream) override;
    void ResolveLinks(NifStream& stream) override;
    void SaveToStream(NifStream& stream) override;
    // The base test, then equal link, shader-map flag, map index and operation.
    bool IsEqualTo(const NiObject* other) const override;
    // The NiFloatInterpController lines and the header "NiTextureTransformController".
    void CollectDebugStrings(NiDebugStringList& strings) const override;

private:
    void ForgetControllerKey() { m_kControllerKey.Release(); }
    NiTexturingProperty::Map* ResolveMap() const;

    NiObject* m_pkLinkedObject = nullptr;                // not counted
    NiTexturingProperty::Map* m_pkMapCache = nullptr;    // owned by the target
    bool m_bShaderMap = false;
    uint32_t m_uiMapIndex = 0;
    uint32_t m_eOperation = TT_TRANSLATE_U;
    mutable NiSharedString m_kControllerKey;
};

using NiTextureTransformControllerPtr = NiPointer<NiTextureTransformController>;
