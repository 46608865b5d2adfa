#pragma once
// A transform that turns its object so that one axis points at another scene object, with an
// optional roll about that axis and an optional translation and scale from sub-interpolators. It
// is recomputed every frame, also when the animation time stands still (the followed object moves).
//
// The followed object is a plain pointer: it must outlive the interpolator or be rebound. An
// interpolator read from an animation file may hold only the object's name; the sequence binds it
// with ResolveObjectReferences through the palette of the scene it plays on.

#include "engine/animation/controllers/LookAtFrame.h"
#include "engine/animation/interpolators/NiQuatTransform.h"
#include "engine/main/object/NiSharedString.h"
#include "engine/animation/interpolators/NiInterpolator.h"

#include <cstdint>

class NiAVObject;

class NiLookAtInterpolator : public NiInterpolator {
    NI_DECLARE_STREAMABLE(NiLookAtInterpolator)

public:
    NiLookAtInterpolator() = default;  // no object, axis x, flip clear
    // Follows `lookAt` (not counted); the pose value stays invalid, no sub-interpolators.
    NiLookAtInterpolator(NiAVObject* lookAt, uint16_t axis, bool flip);
    ~NiLookAtInterpolator() override;

    NiAVObject* GetLookAt() const { return m_pkLookAt; }
    void SetLookAt(NiAVObject* lookAt) { m_pkLookAt = lookAt; }
    const NiSharedString& GetTargetName() const { return m_kTargetName; }
    void SetTargetName(const NiSharedString& name) { m_kTargetName = name; }
    uint16_t GetFlags() const { return m_usLookAtFlags; }
    void SetFlags(uint16_t flags) { m_usLookAtFlags = flags & (LookAtFlags::FLIP | LookAtFlags::AXIS_MASK); }
    bool GetFlip() const { return (m_usLookAtFlags & LookAtFlags::FLIP) != 0; }
    uint16_t GetAxis() const { return (m_usLookAtFlags & LookAtFlags::AXIS_MASK) >> LookAtFlags::AXIS_POS; }
    const NiQuatTransform& GetPoseValue() const { return m_kPoseValue; }

    // The sub-interpolators (each optional): a point for the translation, floats for the roll angle
    // about the pointing axis (radians) and for the scale.
    NiInterpolator* GetTranslateInterpolator() const { return m_spTranslateInterp; }
    NiInterpolator* GetRollInterpolator() const { return m_spRollInterp; }
    NiInterpolator* GetScaleInterpolator() const { return m_spScaleInterp; }
    void SetTranslateInterpolator(NiInterpolator* interpolator) { m_spTranslateInterp = interpolator; }
    void SetRollInterpolator(NiInterpolator* interpolator) { m_spRollInterp = interpolator; }
    void SetScaleInterpolator(NiInterpolator* interpolator) { m_spScaleInterp = interpolator; }

    // --- NiInterpolator operations ---
    // Without a followed object, or when an attached sub-interpolator fails: everything invalid and
    // false. Otherwise the pose value (rotation from the frame; translation and scale from the
    // sub-interpolators when attached, else as stored) is the output; false only when all of it is
    // invalid. `target` (a NiAVObject) supplies the position without a translation interpolator.
    bool UpdateTransform(float time, NiObjectNET* target, NiQuatTransform& value) override;
    bool SupportsTransform() const override;
    void CollapseConstant() override;  // each sub-interpolator's
    // The union of the sub-interpolators' ranges whose begin and end differ; (0, 0) when none.
    void GetKeyTimeRange(float& begin, float& end) const override;
    void EnsureKeysAtRange(float begin, float end) override;
    NiInterpolatorPtr CopyForTimeRange(float begin, float end) override;
    // True when already bound; else binds the object the palette has under the target name.
    bool ResolveObjectReferences(NiAVObjectPalette* palette) override;
    // Keeps the followed object's name and drops the pointer (true); without an object the name is
    // cleared and the result is false.
    bool ReleaseObjectReferences() override;
    bool NeedsUpdateEveryFrame() const override;  // true

    // --- NiObject operations ---
    NiObject* CreateClone(NiCloneContext& context) override;  // sub-interpolators fully copied
    void CloneFixup(NiCloneContext& context) override;  // the followed object's copy, when there is one
    // Flags, object link, target name, pose value, three interpolator links (all resolved at once).
    void LoadFromStream(NifStream& stream) override;
    // A followed object outside the scenes the load hands out is dropped (its name is kept).
    void CompleteLoad(NifStream& stream) override;
    bool RegisterForSave(NifStream& stream) override;
    void SaveToStream(NifStream& stream) override;
    bool IsEqualTo(const NiObject* other) const override;
    void CollectDebugStrings(NiDebugStringList& strings) const override;

private:
    uint16_t m_usLookAtFlags = 0;
    NiAVObject* m_pkLookAt = nullptr;  // not counted
    NiSharedString m_kTargetName;
    NiQuatTransform m_kPoseValue;
    NiInterpolatorPtr m_spTranslateInterp;
    NiInterpolatorPtr m_spRollInterp;
    NiInterpolatorPtr m_spScaleInterp;
};

using NiLookAtInterpolatorPtr = NiPointer<NiLookAtInterpolator>;
