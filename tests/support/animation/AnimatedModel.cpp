/*
 * Builds a small named scene tree with a fading material, animation clips that address it by name,
 * and NIF files from given objects. BuildAnimatedModel() creates the tree and passes it to Wrap(),
 * which finds the parts again by name. BuildClip() turns each track into two linear keys spanning
 * the clip and adds them to a sequence under the target's names. The link between clip and model
 * is therefore by strings: node names and controller types must agree on both sides.
 */
#include "support/animation/AnimatedModel.h"

#include "engine/animation/keys/AnimKeyOps.h"
#include "engine/animation/keys/FloatKey.h"
#include "engine/animation/controllers/NiAlphaController.h"
#include "engine/animation/keys/NiFloatData.h"
#include "engine/animation/interpolators/NiFloatInterpolator.h"
#include "engine/animation/sequences/NiTextKeyExtraData.h"
#include "engine/animation/keys/NiTransformData.h"
#include "engine/animation/interpolators/NiTransformInterpolator.h"
#include "engine/animation/keys/PositionKey.h"
#include "engine/main/object/NifStream.h"

namespace test {
namespace {

NiNode* NamedNode(const char* name)
{
    auto* node = new NiNode();
    node->SetName(NiSharedString(name));
    return node;
}

// Two linear keys: `from` at `begin`, `to` at `end`.
template <class K>
AnimKey* TwoKeys(float begin, const typename K::ValueType& from, float end, const typename K::ValueType& to)
{
    AnimKey* keys = AnimKeyOps::CreateKeys(K::CONTENT, AnimKeyType::Linear, 2);
    // The cast comes before indexing because array steps follow the static type. Indexing through
    // the AnimKey pointer would step by the size of the base class.
    K* typed = static_cast<K*>(keys);
    typed[0].m_fTime = begin;
    typed[0].SetValue(from);
    typed[1].m_fTime = end;
    typed[1].SetValue(to);
    return keys;
}

} // namespace

AnimatedModel AnimatedModel::Wrap(NiNode* root)
{
    // Looking parts up by name needs only the root, so this works on any tree that uses the same
    // node names.
    AnimatedModel model;
    model.root = root;
    model.bip = NiTypeCastTo<NiNode>(root->FindByName(NiSharedString("Bip01")));
    model.arm = NiTypeCastTo<NiNode>(root->FindByName(NiSharedString("Arm")));
    model.body = NiTypeCastTo<NiNode>(root->FindByName(NiSharedString("Body")));
    // A tree without a "Body" node gets a null material instead of a call through a null pointer.
    model.material = model.body ? static_cast<NiMaterialProperty*>(
                                      model.body->GetPropertyByType(NiProperty::TYPE_MATERIAL))
                                : nullptr;
    return model;
}

AnimatedModel BuildAnimatedModel()
{
    NiNode* root = NamedNode("Scene Root");
    NiNode* bip = NamedNode("Bip01");
    NiNode* arm = NamedNode("Arm");
    NiNode* body = NamedNode("Body");
    // Arm hangs under Bip01, while Body sits directly under the root, so moving Bip01 carries Arm
    // along but leaves Body in place. The nodes must be attached before Wrap(), which searches
    // down from the root.
    root->AttachChild(bip);
    bip->AttachChild(arm);
    root->AttachChild(body);
    auto* material = new NiMaterialProperty();
    material->SetAlpha(1.0f);
    body->AddProperty(material);
    // Alpha tracks from BuildClip() name this controller type on a material property. Its own
    // interpolator holds a constant 1, matching the alpha set above.
    auto* alpha = new NiAlphaController();
    alpha->PutInterpolator(new NiFloatInterpolator(1.0f), 0);
    alpha->SetTarget(material);
    AnimatedModel model = AnimatedModel::Wrap(root);
    model.root->Update(0.0f, false);
    return model;
}

NiPointer<NiControllerSequence> BuildClip(const ClipSpec& spec)
{
    NiPointer<NiControllerSequence> sequence(new NiControllerSequence());
    sequence->SetName(NiSharedString(spec.name.c_str()));
    sequence->AllocateEntries(0, 1);
    sequence->SetCycleType(spec.cycle);
    // The tracks below place their keys at these same two times, so each one covers the clip from
    // end to end.
    sequence->SetKeyTimes(spec.begin, spec.end);
    for (const ClipTrack& track : spec.tracks) {
        NiControllerSequence::TargetID id;
        id.m_kAVObjectName = track.object.c_str();
        NiInterpolator* interpolator = nullptr;
        // An alpha track reads only the x parts of its values. Going from 1 to 0 over two seconds
        // gives 0.5 after one second.
        if (track.alpha) {
            auto* data = new NiFloatData();
            data->ReplaceKeys(TwoKeys<FloatKey>(spec.begin, track.from.x, spec.end, track.to.x), 2,
                              AnimKeyType::Linear);
            interpolator = new NiFloatInterpolator(data);
            id.m_kPropertyType = "NiMaterialProperty";
            id.m_kCtlrType = "NiAlphaController";
        } else {
            // Only position keys are supplied, so the track describes movement without rotation or
            // scale keys.
            auto* data = new NiTransformData();
            data->ReplacePositionKeys(TwoKeys<PositionKey>(spec.begin, track.from, spec.end, track.to), 2,
                                      AnimKeyType::Linear);
            interpolator = new NiTransformInterpolator(data);
            id.m_kCtlrType = "NiTransformController";
        }
        // Replaces just the controller type. The interpolator and the property type still follow
        // the alpha flag, which lets a clip name a controller that differs from its data.
        if (!track.controllerType.empty()) {
            id.m_kCtlrType = track.controllerType.c_str();
        }
        sequence->AddInterpolator(interpolator, id);
    }
    // Without text keys the sequence gets no text key object at all, rather than an empty one.
    if (!spec.textKeys.empty()) {
        std::vector<NiTextKey> keys;
        for (const auto& [time, text] : spec.textKeys) {
            keys.emplace_back(time, NiSharedString(text.c_str()));
        }
        auto* extra = new NiTextKeyExtraData();
        extra->SetKeys(std::move(keys));
        sequence->SetTextKeys(extra);
    }
    return sequence;
}

bool WriteNifFile(const std::string& path, std::initializer_list<NiObject*> tops)
{
    NifStream stream;
    // Objects go in as top-level entries in the order given, and the result of saving is passed
    // straight to the caller.
    for (NiObject* top : tops) {
        stream.InsertTopObject(top);
    }
    return stream.SaveFile(path.c_str());
}

} // namespace test
