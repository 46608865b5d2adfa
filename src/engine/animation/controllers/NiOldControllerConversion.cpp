/*
 * Walks the scene graph of an older file and replaces three kinds of self-contained controller
 * with transform controllers that drive interpolators. ConvertOldControllersAfterLoad checks the
 * file version and hands the top object to ConvertOldControllers, which converts one object's
 * controllers in list order and then recurses into its children. List order matters because
 * ConvertRoll builds on the interpolator that ConvertLookAt leaves behind. Each conversion ends by
 * removing the old controller from its target, even when a roll found nothing to attach to.
 */
#include "engine/animation/controllers/NiOldControllerConversion.h"

#include "engine/animation/interpolators/NiFloatInterpolator.h"
#include "engine/animation/controllers/NiLookAtController.h"
#include "engine/animation/interpolators/NiLookAtInterpolator.h"
#include "engine/animation/controllers/NiPathController.h"
#include "engine/animation/interpolators/NiPathInterpolator.h"
#include "engine/animation/interpolators/NiPoint3Interpolator.h"
#include "engine/animation/controllers/NiRollController.h"
#include "engine/animation/controllers/NiTransformController.h"
#include "engine/animation/interpolators/NiTransformInterpolator.h"
#include "engine/main/scene/NiNode.h"
#include "engine/main/object/NifStream.h"
#include "engine/main/object/NifVersion.h"

namespace {

// Only these bits travel in CopyOldControllerTiming; the destination keeps its other flag bits.
constexpr uint16_t TIMING_FLAGS = NiTimeController::ANIMTYPE_MASK | NiTimeController::CYCLETYPE_MASK |
                                  NiTimeController::ACTIVE_MASK | NiTimeController::DIRECTION_MASK;
constexpr uint16_t CARRIED_PATH_FLAGS = PathFlags::OPEN_CURVE | PathFlags::CURVE_FRAME | PathFlags::BANK |
                                        PathFlags::CONSTANT_VELOCITY | PathFlags::FOLLOW | PathFlags::FLIP;

// The cast relies on GetController matching the requested type. A null result stays null, so
// callers must test for it.
NiTransformController* FirstTransformController(NiObjectNET& target)
{
    return static_cast<NiTransformController*>(target.GetController(NiTransformController::ms_kRTTI));
}

// Moves the position and scale keys of `data` into sub-interpolators of `lookAt`; the arrays change
// owner, so the transform data's channels are emptied without being released.
void MoveKeysToLookAt(NiTransformData& data, NiLookAtInterpolator& lookAt)
{
    // The new interpolator must receive the array before the data is emptied, because pointer,
    // count and key type are all read from that same data. Without position keys the look-at gets
    // no translate interpolator here.
    if (data.GetNumPosKeys() > 0) {
        NiPointer<NiPoint3Interpolator> translate = new NiPoint3Interpolator();
        translate->SetKeys(data.GetPosKeys(), data.GetNumPosKeys(), data.GetPosKeyType());
        data.TakePositionKeys(nullptr, 0, AnimKeyType::None);
        lookAt.SetTranslateInterpolator(translate);
    }
    if (data.GetNumScaleKeys() > 0) {
        NiPointer<NiFloatInterpolator> scale = new NiFloatInterpolator();
        scale->ReplaceKeys(data.GetScaleKeys(), data.GetNumScaleKeys(), data.GetScaleKeyType());
        data.TakeScaleKeys(nullptr, 0, AnimKeyType::None);
        lookAt.SetScaleInterpolator(scale);
    }
}

void ConvertLookAt(NiLookAtController& old, NiObjectNET& target)
{
    NiTransformControllerPtr controller = FirstTransformController(target);
    // A controller is reused only when it drives a transform interpolator, whose position and
    // scale keys can be carried over. One that drives something else, such as a path, stays as it
    // is and a second controller is created. A reused controller keeps its own timing.
    const bool keep = controller && NiIsKindOfClass<NiTransformInterpolator>(controller->GetInterpolator());
    if (!keep) {
        controller = new NiTransformController();
        CopyOldControllerTiming(old, *controller);
    }

    NiPointer<NiLookAtInterpolator> lookAt = new NiLookAtInterpolator();
    lookAt->SetLookAt(old.GetLookAt());
    lookAt->SetTargetName(NiSharedString());
    lookAt->SetFlags(old.GetLookAtFlags());

    // The keys have to be moved before PutInterpolator below, since `transform` is a plain pointer
    // to an interpolator the controller may be the last to hold.
    auto* transform = NiTypeCastTo<NiTransformInterpolator>(controller->GetInterpolator());
    if (transform && transform->GetTransformData()) {
        MoveKeysToLookAt(*transform->GetTransformData(), *lookAt);
    }
    controller->PutInterpolator(lookAt, 0);  // drops the transform interpolator and its rotation keys
    lookAt->CollapseConstant();
    if (!keep) {
        controller->SetTarget(&target);
    }
    target.RemoveController(&old);
}

void ConvertRoll(NiRollController& old, NiObjectNET& target)
{
    // The first transform controller that already drives a look-at interpolator takes the roll,
    // and the controller's timing is then overwritten with the roll's.
    for (NiTimeController* each = target.GetControllers(); each; each = each->GetNext()) {
        auto* controller = NiTypeCastTo<NiTransformController>(each);
        auto* lookAt = controller ? NiTypeCastTo<NiLookAtInterpolator>(controller->GetInterpolator()) : nullptr;
        if (!lookAt) {
            continue;
        }
        lookAt->SetRollInterpolator(new NiFloatInterpolator(old.GetFloatData()));
        CopyOldControllerTiming(old, *controller);
        float begin = 0.0f;
        float end = 0.0f;
        // Asked only once the roll is attached, so the range comes from the complete look-at. End
        // keys are ensured before the controller refreshes its bounds, and collapsing comes last.
        lookAt->GetKeyTimeRange(begin, end);
        lookAt->EnsureKeysAtRange(begin, end);
        controller->RefreshKeyTimeBounds();
        lookAt->CollapseConstant();
        break;
    }
    target.RemoveController(&old);
}

void ConvertPath(NiPathController& old, NiObjectNET& target)
{
    NiTransformControllerPtr controller = FirstTransformController(target);

    const PathAnimation& from = old.GetPath();
    NiPointer<NiPathInterpolator> path = new NiPathInterpolator(from.GetPathData(), from.GetPercentData());
    PathAnimation& to = path->GetPath();
    to.SetFlags(static_cast<uint16_t>((to.GetFlags() & ~CARRIED_PATH_FLAGS) | (from.GetFlags() & CARRIED_PATH_FLAGS)));
    to.SetBankSign(from.GetBankSign());
    to.SetBankLimit(from.GetBankLimit());
    to.SetBlendZone(from.GetBlendZone());
    to.SetAxis(from.GetAxis());
    // Tests the merged flags, so it must follow SetFlags.
    if (to.HasFlag(PathFlags::CONSTANT_VELOCITY)) {
        path->RefreshCurveLength();
    }

    // Only a transform controller with an empty interpolator slot is filled in place. With none,
    // or with one already driving something, a new controller is inserted directly after the old
    // one, which keeps its place in the list once the old one is removed.
    if (controller && !controller->GetInterpolator()) {
        controller->PutInterpolator(path, 0);
        CopyOldControllerTiming(old, *controller);
    } else {
        controller = new NiTransformController();
        controller->PutInterpolator(path, 0);
        controller->SetTarget(&target);
        CopyOldControllerTiming(old, *controller);
        target.InsertControllerAfter(controller, &old);
    }
    path->CollapseConstant();
    target.RemoveController(&old);
}

} // namespace

void CopyOldControllerTiming(const NiTimeController& from, NiTimeController& to)
{
    // Clears the masked bits in the destination, then fills them from the source. With an
    // illustrative mask of 0x06, a destination of 0x09 and a source of 0x02 give 0x0B.
    to.SetFlags(static_cast<uint16_t>((to.GetFlags() & ~TIMING_FLAGS) | (from.GetFlags() & TIMING_FLAGS)));
    to.SetFrequency(from.GetFrequency());
    to.SetKeyTimes(from.GetBeginKeyTime(), from.GetEndKeyTime());
}

void ConvertOldControllers(NiObjectNET* object)
{
    if (!NiIsKindOfClass<NiAVObject>(object)) {
        return;
    }
    // Counted pointers matter here: `each` keeps the old controller alive after it is unlinked,
    // while its conversion is still running.
    NiTimeControllerPtr next;
    for (NiTimeControllerPtr each = object->GetControllers(); each; each = next) {
        next = each->GetNext();  // the conversions unlink `each`
        if (auto* roll = NiTypeCastTo<NiRollController>(each)) {
            ConvertRoll(*roll, *object);
        } else if (auto* lookAt = NiTypeCastTo<NiLookAtController>(each)) {
            ConvertLookAt(*lookAt, *object);
        } else if (auto* path = NiTypeCastTo<NiPathController>(each)) {
            ConvertPath(*path, *object);
        }
    }
    if (auto* node = NiTypeCastTo<NiNode>(object)) {
        for (unsigned int i = 0; i < node->GetArrayCount(); ++i) {
            // Child slots may be null and are skipped.
            if (NiAVObject* child = node->GetAt(i)) {
                ConvertOldControllers(child);
            }
        }
    }
}

void ConvertOldControllersAfterLoad(NifStream& stream, NiObject* topObject)
{
    if (stream.GetFileVersion() >= NIF_VERSION_10_1_0_104 || !topObject) {
        return;
    }
    if (auto* object = NiTypeCastTo<NiObjectNET>(topObject)) {
        ConvertOldControllers(object);
    }
}
