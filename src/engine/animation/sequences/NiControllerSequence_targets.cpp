// Binding's multi-target step: the transforms a sequence plays go through one
// NiMultiTargetTransformController per manager target instead of one transform controller per node.
#include "engine/animation/sequences/NiControllerSequence.h"

#include "engine/animation/controllers/NiMultiTargetTransformController.h"
#include "engine/animation/controllers/NiTransformController.h"
#include "engine/main/scene/NiAVObject.h"
#include "engine/main/scene/NiAVObjectPalette.h"

#include <cstring>

namespace {

constexpr char TRANSFORM_CONTROLLER_TYPE[] = "NiTransformController";

// The slot count counts the type without regard to case...
bool CountsAsTransform(const NiControllerSequence::TargetID& id)
{
    return id.m_kCtlrType.EqualsText(TRANSFORM_CONTROLLER_TYPE);
}

// ...but only the exact type name is routed into the controller.
bool RoutesAsTransform(const NiControllerSequence::TargetID& id)
{
    return !id.m_kCtlrType.IsNull() && std::strcmp(id.m_kCtlrType, TRANSFORM_CONTROLLER_TYPE) == 0;
}

} // namespace

bool NiControllerSequence::SetUpMultiTargetController(NiAVObject* target, NiAVObjectPalette* palette,
                                                      bool cumulative, NiTimeController* manager)
{
    if (!target) {
        return false;
    }
    NiPointer<NiMultiTargetTransformController> controller = NiTypeCastTo<NiMultiTargetTransformController>(
        target->GetController(NiMultiTargetTransformController::ms_kRTTI));
    bool created = false;
    if (!controller) {
        if (m_kEntries.empty()) {
            return false;
        }
        uint32_t count = 0;
        for (const TargetID& id : m_kTargetIDs) {
            count += CountsAsTransform(id) ? 1 : 0;
        }
        const auto slots = static_cast<uint16_t>(count);  // the channel count is 16 bits
        if (slots == 0) {
            return false;
        }
        controller = new NiMultiTargetTransformController();
        controller->AllocateChannels(slots);
        controller->SetTarget(target);
        controller->SetManagerControlled(true);
        if (manager && manager->GetTarget() == target) {
            target->InsertControllerAfter(controller, manager);  // directly behind the manager
        }
        created = true;
    }

    for (uint32_t i = 0; i < m_kEntries.size(); ++i) {
        const TargetID& id = m_kTargetIDs[i];
        if (!RoutesAsTransform(id) || id.m_kAVObjectName.IsNull() || !palette) {
            continue;
        }
        NiAVObject* node = palette->GetAVObject(id.m_kAVObjectName);
        if (!node || (cumulative && node == m_pkAccumRoot)) {
            continue;  // the manager accumulates the root's motion itself
        }
        uint16_t channel = controller->FindTarget(node);
        if (channel != NiInterpController::INVALID_INDEX) {
            node->SetFlags(static_cast<uint16_t>(node->GetFlags() | NiAVObject::SELECTIVE_XFORMS_OVERRIDE_MASK));
        } else {
            channel = controller->AddTarget(node);
            if (channel == NiInterpController::INVALID_INDEX) {
                continue;  // no free channel: the entry does not animate
            }
        }
        if (NiTimeController* own = node->GetController(NiTransformController::ms_kRTTI)) {
            node->RemoveController(own);  // replaced by the multi-target channel
        }
        InterpolatorEntry& entry = m_kEntries[i];
        entry.m_spInterpCtlr = controller.Get();
        entry.m_pkBlendInterp = controller->GetBlendInterpolator(channel);
        entry.m_pkBlendInterp->SetManagerControlled(true);
    }
    return created;
}
