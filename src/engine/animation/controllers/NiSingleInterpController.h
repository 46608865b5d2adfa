#pragma once
// An interpolating controller with exactly one interpolator (counted). Its subclasses fix the value
// kind and the target; their Update starts with BeginInterpolatedUpdate, which runs steps 1 to 3 of
// the update protocol (NiInterpController.h).

#include "engine/animation/controllers/NiInterpController.h"
#include "engine/animation/interpolators/NiInterpolator.h"

class NiSingleInterpController : public NiInterpController {
    NI_DECLARE_RTTI

public:
    ~NiSingleInterpController() override;

    // --- NiInterpController operations ---
    uint16_t CountInterpolators() const override;                  // 1
    const char* InterpolatorNameAt(uint16_t index) const override;  // null
    uint16_t FindInterpolatorIndex(const char* name) const override;  // 0
    NiInterpolator* InterpolatorAt(uint16_t index) const override;  // the interpolator, whatever the index
    void PutInterpolator(NiInterpolator* interpolator, uint16_t index) override;
    // Outside manager control: the interpolator's time range, (0, 0) without one.
    void RefreshKeyTimeBounds() override;
    void EnsureInterpolatorKeysAtRange(float begin, float end) override;

    // --- the virtual operation added by this class ---
    // Whether `target` is an object the controller can animate (null: no).
    virtual bool AcceptsInterpTarget(NiObjectNET* target) const = 0;

    // AcceptsInterpTarget of `target`.
    bool AcceptsTarget(NiObjectNET* target) const override;

    NiInterpolator* GetInterpolator() const { return m_spInterpolator; }

    // --- NiObject operations ---
    // The interpolator link (files from 10.1.0.104 on), resolved at once; it must name an
    // interpolator. Older files carry an old data link of the subclass instead.
    void LoadFromStream(NifStream& stream) override;
    bool RegisterForSave(NifStream& stream) override;  // then the interpolator
    void SaveToStream(NifStream& stream) override;
    // The NiTimeController test, then both interpolators null, or both present and equal.
    bool IsEqualTo(const NiObject* other) const override;
    // The NiInterpController lines, the header "NiSingleInterpController", the interpolator's lines.
    void CollectDebugStrings(NiDebugStringList& strings) const override;
    void CloneFixup(NiCloneContext& context) override;  // then the interpolator's

protected:
    NiSingleInterpController() = default;

    // The NiTimeController copy; the copy's interpolator is the copy made of it in this operation,
    // else a new one.
    void CopyMembers(NiSingleInterpController* copy, NiCloneContext& context);

    // Steps 1 to 3 of the update protocol: UpdateIsDue, and there is an interpolator to ask.
    bool BeginInterpolatedUpdate(float time);

    // Files before 10.1.0.104 link a key-data block in place of the interpolator; a subclass that had
    // one reads it where its block carries it and turns it into an interpolator in the link step.
    // At load: records the link when the file is that old.
    static void ReadOldDataLink(NifStream& stream);
    // In the link step: the recorded block; null for newer files and null links. A block of another
    // type than `type` fails the load.
    static NiObject* ResolveOldDataLink(NifStream& stream, const NiRunTimeType& type);
    // The link step of those files (after the base's): the recorded block of the named kind becomes
    // the data of a new interpolator of the matching kind, collapsed at once, which becomes the
    // interpolator. Nothing for newer files and null links.
    void ResolveOldFloatData(NifStream& stream);   // NiFloatData -> NiFloatInterpolator
    void ResolveOldPoint3Data(NifStream& stream);  // NiPosData -> NiPoint3Interpolator
    void ResolveOldColorData(NifStream& stream);   // NiColorData -> NiColorInterpolator

    NiInterpolatorPtr m_spInterpolator;
};
