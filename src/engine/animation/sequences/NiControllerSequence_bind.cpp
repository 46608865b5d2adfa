// Binding a sequence to the scene graph below its manager's target: each entry's target ID names an
// object, optionally one of its properties, a controller on it and a slot of that controller; the
// entry is bound to the blend interpolator in that slot.
#include "engine/animation/sequences/NiControllerSequence.h"

#include "engine/animation/interpolators/NiBlendInterpolator.h"
#include "engine/animation/sequences/NiControllerManager.h"
#include "engine/main/scene/NiAVObject.h"
#include "engine/main/scene/NiDefaultAVObjectPalette.h"

#include <cstdint>
#include <cstring>

namespace {

bool SameText(const char* a, const char* b)
{
    return a && b && std::strcmp(a, b) == 0;
}

// The object's first property whose run-time type name is exactly `type`; the object itself when it
// has none.
NiObjectNET* PropertyOrObject(NiAVObject* object, const char* type)
{
    const NiPropertyList& properties = object->GetPropertyList();
    for (NiTListIterator pos = properties.GetHeadPos(); pos; pos = properties.GetNextPos(pos)) {
        NiProperty* property = properties.Get(pos);
        if (property && SameText(property->GetType()->GetName(), type)) {
            return property;
        }
    }
    return object;
}

// The first controller of `target` whose run-time type name is exactly `type` and whose own ID
// matches `id` (both absent, or both present and equal).
NiInterpController* FindController(NiObjectNET* target, const char* type, const char* id)
{
    for (NiTimeController* controller = target->GetControllers(); controller; controller = controller->GetNext()) {
        if (!SameText(controller->GetType()->GetName(), type)) {
            continue;
        }
        auto* interpController = NiTypeCastTo<NiInterpController>(controller);
        if (!interpController) {
            continue;  // only controllers with interpolator slots can be fed
        }
        const char* key = interpController->GetControllerKey();
        if ((!key && !id) || SameText(key, id)) {
            return interpController;
        }
    }
    return nullptr;
}

// The blend interpolator in the controller's slot; one is made and put there when the slot holds
// another kind of interpolator. Null when none can be had.
NiBlendInterpolator* BlendInSlot(NiInterpController* controller, uint16_t slot, bool accumulate)
{
    if (auto* blend = NiTypeCastTo<NiBlendInterpolator>(controller->InterpolatorAt(slot))) {
        return blend;
    }
    const NiPointer<NiBlendInterpolator> made(controller->MakeBlendInterpolator(slot, true, accumulate, 0.0f, 2));
    if (!made) {
        return nullptr;
    }
    controller->PutInterpolator(made, slot);
    // The controller holds it from now on; one that did not take it cannot be fed through it.
    return controller->InterpolatorAt(slot) == made.Get() ? made.Get() : nullptr;
}

} // namespace

bool NiControllerSequence::BindToManager(NiAVObject* target)
{
    NiControllerManager* manager = m_pkOwner;
    NiAVObjectPalette* palette = manager ? manager->GetObjectPalette() : nullptr;
    if (!target || !palette) {
        return true;  // nothing to find objects in: every entry stays unbound
    }
    const bool cumulative = manager->GetCumulative();

    if (!m_kAccumRootName.IsNull()) {
        m_pkAccumRoot = palette->GetAVObject(m_kAccumRootName);
    }
    const bool created = SetUpMultiTargetController(target, palette, cumulative, manager);
    bool controllersChanged = false;

    for (uint32_t i = 0; i < m_kEntries.size(); ++i) {
        InterpolatorEntry& entry = m_kEntries[i];
        const TargetID& id = m_kTargetIDs[i];
        if (!entry.m_spInterpolator || !entry.m_spInterpolator->ResolveObjectReferences(palette) ||
            entry.m_pkBlendInterp || id.m_kAVObjectName.IsNull()) {
            continue;
        }
        NiAVObject* object = palette->GetAVObject(id.m_kAVObjectName);
        if (!object) {
            continue;
        }
        NiObjectNET* animated = id.m_kPropertyType.IsNull() ? object : PropertyOrObject(object, id.m_kPropertyType);

        NiInterpController* controller = FindController(animated, id.m_kCtlrType, id.m_kCtlrID);
        if (!controller) {
            controller = entry.m_spInterpCtlr;
            // The entry's own controller (from the file) joins the object, when it can drive it.
            if (!controller || !controller->AcceptsTarget(animated)) {
                continue;
            }
            controller->SetTarget(animated);
            controllersChanged = true;
            if (animated == manager->GetTarget()) {
                animated->InsertControllerAfter(controller, manager);
            }
        }

        const uint16_t slot = controller->FindInterpolatorIndex(id.m_kInterpolatorID);
        if (slot == NiInterpController::INVALID_INDEX) {
            continue;
        }
        const bool accumulate = animated == m_pkAccumRoot && cumulative;
        NiBlendInterpolator* blend = BlendInSlot(controller, slot, accumulate);
        if (!blend) {
            continue;
        }
        controller->SetManagerControlled(true);
        entry.m_spInterpCtlr = controller;
        entry.m_pkBlendInterp = blend;
    }

    if (created || controllersChanged) {
        bool selectiveUpdate = false;
        bool rigid = false;
        target->SetSelectiveUpdateFlags(selectiveUpdate, true, rigid);
    }

    // Ascending blend interpolator addresses (pairwise exchange; equal keys may change order).
    const auto key = [this](uint32_t index) { return reinterpret_cast<uintptr_t>(m_kEntries[index].m_pkBlendInterp); };
    for (uint32_t i = 1; i < m_kEntries.size(); ++i) {
        for (uint32_t j = 0; j < i; ++j) {
            if (key(j) > key(i)) {
                SwapEntries(i, j);
            }
        }
    }
    return true;
}

void NiControllerSequence::DropControllers()
{
    for (InterpolatorEntry& entry : m_kEntries) {
        entry.m_spInterpCtlr = nullptr;
        entry.m_pkBlendInterp = nullptr;
    }
}
