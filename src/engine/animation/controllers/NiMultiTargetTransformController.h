#pragma once
// Drives the local transforms of many scene objects from one controller: one embedded transform
// blend per driven object (a channel). The controller sequence creates it with one channel per
// transform it plays, binds each channel to an object under the controller's own target and feeds
// the embedded blends; every update writes each blended transform into its object.
//
// The blends are held by value, in one array, each with one extra reference: releasing a reference
// handed out by InterpolatorAt or MakeBlendInterpolator never frees an element. They live and die
// with the controller.
//
// Targets are plain pointers (not counted): the scene graph that owns them must outlive the
// controller. After a load only objects in the subtree of the controller's own target stay bound,
// and when that target is destroyed every channel is unbound.
//
// The update does not consult the active flag, the skip test or the scaled time: the time passes
// straight to the blends, which take their items' times from the sequence.

#include "engine/animation/interpolators/NiBlendTransformInterpolator.h"
#include "engine/animation/controllers/NiInterpController.h"

#include <cstdint>

class NiAVObject;

class NiMultiTargetTransformController : public NiInterpController {
    NI_DECLARE_STREAMABLE(NiMultiTargetTransformController)

public:
    NiMultiTargetTransformController() = default;  // no channels
    ~NiMultiTargetTransformController() override;

    // Replaces the channels with `count` default blends and unbound targets (none for 0).
    void AllocateChannels(uint16_t count);
    uint16_t GetChannelCount() const { return m_usNumInterps; }
    NiAVObject* GetChannelTarget(uint16_t channel) const;  // null outside the channels or unbound
    // Binds (or with null unbinds) a channel; false outside the channels.
    bool SetChannelTarget(uint16_t channel, NiAVObject* object);
    NiBlendTransformInterpolator* GetBlendInterpolator(uint16_t channel) const;  // null outside
    // Binds `node` to the first unbound channel and sets its object flag 0x80 (transforms driven
    // from here; never cleared); returns the channel. 0xFFFF, with nothing changed, when every
    // channel is bound (or for null).
    uint16_t AddTarget(NiAVObject* node);
    uint16_t FindTarget(const NiAVObject* node) const;  // the first channel bound to it; 0xFFFF when none

    // --- NiTimeController operations ---
    // Each bound target whose selective-update flag (0x0002) is set gets its channel's blended
    // transform, valid parts only (NiQuatTransform::ApplyToLocalTransform).
    void Update(float time) override;
    bool AcceptsTarget(NiObjectNET* target) const override;  // a NiAVObject

    // --- NiInterpController operations ---
    uint16_t CountInterpolators() const override;                   // the channel count
    const char* InterpolatorNameAt(uint16_t index) const override;  // the target's name
    // The first channel whose target's name is exactly `name` (case counts); 0xFFFF for a null name,
    // no channels or no match.
    uint16_t FindInterpolatorIndex(const char* name) const override;
    NiInterpolator* InterpolatorAt(uint16_t index) const override;  // the embedded blend
    void PutInterpolator(NiInterpolator* interpolator, uint16_t index) override;  // nothing
    // Outside manager control: the smallest begin and greatest end of the blends' ranges; (0, 0)
    // without channels.
    void RefreshKeyTimeBounds() override;
    // A NiTransformInterpolator holding the channel target's current local transform (null unbound).
    NiInterpolator* MakePoseInterpolator(uint16_t index) override;
    void MatchPoseToTarget(NiInterpolator* interpolator, uint16_t index) override;  // nothing
    // The channel's embedded blend; nothing is created.
    NiBlendInterpolator* MakeBlendInterpolator(uint16_t index, bool managerControlled, bool accumulate,
                                               float weightThreshold, uint8_t arraySize) override;
    void EnsureInterpolatorKeysAtRange(float begin, float end) override;  // every blend's
    bool AcceptsInterpolator(const NiInterpolator* interpolator, uint16_t index) const override;

    // --- NiObject operations ---
    // The copy has the same channel count and copies of the blends; its targets are set in
    // CloneFixup (to the targets' copies of the same operation, else left unbound).
    NiObject* CreateClone(NiCloneContext& context) override;
    void CloneFixup(NiCloneContext& context) override;
    // The NiInterpController block, the channel count, a target link per channel (resolved at once;
    // each must name a scene object). The blends are not streamed.
    void LoadFromStream(NifStream& stream) override;
    // Unbinds targets outside the subtree of the controller's own target (none without one).
    void CompleteLoad(NifStream& stream) override;
    void SaveToStream(NifStream& stream) override;  // the targets are not registered here
    // The NiTimeController test, equal counts, and per channel both unbound or equal targets.
    bool IsEqualTo(const NiObject* other) const override;
    // The NiInterpController lines, the header "NiMultiTargetTransformController",
    // "m_usNumInterps" and a "Target%d" pointer line per bound target.
    void CollectDebugStrings(NiDebugStringList& strings) const override;

protected:
    void OnTargetDestroyed() override;  // the channel targets go with it

private:
    void FreeChannels();

    NiBlendTransformInterpolator* m_pkBlendInterps = nullptr;  // m_usNumInterps elements (NiNewArray)
    NiAVObject** m_ppkTargets = nullptr;                       // m_usNumInterps plain pointers (NiNewArray)
    uint16_t m_usNumInterps = 0;
    // Set while this controller compares its targets: a target whose own comparison comes back to
    // this controller (the controller's own target among its targets) must not recurse forever.
    mutable bool m_bComparing = false;
};

using NiMultiTargetTransformControllerPtr = NiPointer<NiMultiTargetTransformController>;
