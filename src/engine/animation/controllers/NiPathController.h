#pragma once
// The older form of path animation: a controller that moves its target (a NiAVObject) along the
// path and, with the follow bit, turns it along the curve, writing the local translation and
// rotation directly. The path, its flags and its evaluation are the path interpolator's.

#include "engine/animation/controllers/PathAnimation.h"
#include "engine/main/scene/NiTimeController.h"

class NiPathController : public NiTimeController {
    NI_DECLARE_STREAMABLE(NiPathController)

public:
    NiPathController() = default;  // no data, flags 0x0003
    ~NiPathController() override;

    PathAnimation& GetPath() { return m_kPath; }
    const PathAnimation& GetPath() const { return m_kPath; }

    // --- NiTimeController operations ---
    // With keys and an update that is not skipped: the position at the scaled time becomes the
    // target's local translation and, with the follow bit, the frame its local rotation.
    void Update(float time) override;
    bool AcceptsTarget(NiObjectNET* target) const override;  // a NiAVObject
    bool AffectsTransform() const override;                   // true

    // --- NiObject operations ---
    NiObject* CreateClone(NiCloneContext& context) override;  // shares the key blocks
    void LoadFromStream(NifStream& stream) override;
    void ResolveLinks(NifStream& stream) override;
    bool RegisterForSave(NifStream& stream) override;
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;
    void CollectDebugStrings(NiDebugStringList& strings) const override;

private:
    PathAnimation m_kPath;
};

using NiPathControllerPtr = NiPointer<NiPathController>;
