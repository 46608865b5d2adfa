#pragma once
// The older form of look-at animation: a controller that turns its target (a NiAVObject) so that
// one axis points at another scene object, every update, whatever the time. It writes only the
// target's local rotation and does not consult the skip test.
//
// The followed object is a plain pointer: it must outlive the controller. After a load it stays
// bound only when it lies in a scene graph the load hands out.

#include "engine/animation/controllers/LookAtFrame.h"
#include "engine/main/scene/NiTimeController.h"

#include <cstdint>

class NiAVObject;

class NiLookAtController : public NiTimeController {
    NI_DECLARE_STREAMABLE(NiLookAtController)

public:
    NiLookAtController();  // follows nothing; the scaled-time flag (0x40) is cleared
    ~NiLookAtController() override;

    NiAVObject* GetLookAt() const { return m_pkLookAt; }
    void SetLookAt(NiAVObject* lookAt) { m_pkLookAt = lookAt; }
    uint16_t GetLookAtFlags() const { return m_usLookAtFlags; }
    void SetLookAtFlags(uint16_t flags) { m_usLookAtFlags = flags; }
    void SetAxis(uint16_t axis, bool flip);

    // --- NiTimeController operations ---
    // Active and following an object: the target's local rotation becomes the look-at frame.
    void Update(float time) override;
    bool AcceptsTarget(NiObjectNET* target) const override;  // a NiAVObject
    bool AffectsTransform() const override;                   // true

    // --- NiObject operations ---
    NiObject* CreateClone(NiCloneContext& context) override;
    void CloneFixup(NiCloneContext& context) override;  // the followed object's copy, when there is one
    void LoadFromStream(NifStream& stream) override;    // controller block, flags, object link
    void ResolveLinks(NifStream& stream) override;
    void CompleteLoad(NifStream& stream) override;      // drops an object the load does not keep
    bool RegisterForSave(NifStream& stream) override;   // then the followed object
    void SaveToStream(NifStream& stream) override;
    // The controller test and the followed objects (both null or both equal); not the flags.
    bool IsEqualTo(const NiObject* other) const override;
    void CollectDebugStrings(NiDebugStringList& strings) const override;

private:
    uint16_t m_usLookAtFlags = 0;
    NiAVObject* m_pkLookAt = nullptr;  // not counted
    // Set while comparing: the followed object's comparison may come back to this controller.
    mutable bool m_bComparing = false;
};

using NiLookAtControllerPtr = NiPointer<NiLookAtController>;
