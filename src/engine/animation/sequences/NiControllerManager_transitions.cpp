// Transitions between two sequences of a manager: blend (the source freezes and fades out while the
// destination, held at a key, fades in), morph (the destination takes up the source's phase between
// their "morph:" keys) and cross-fade (both play while their weights cross). They set sequence states
// directly, so observers are told of each change here too.
#include "engine/animation/sequences/NiControllerManager.h"

using Sequence = NiControllerSequence;

bool NiControllerManager::StartBlend(NiControllerSequence* source, NiControllerSequence* destination, float duration,
                                     const NiSharedString& destinationKey, int priority, float sourceWeight,
                                     float destinationWeight, NiControllerSequence* syncTo)
{
    if (!source || !destination) {
        return false;
    }
    float frame = destinationKey.IsNull() ? Sequence::NO_TIME : destination->KeyTime(destinationKey);
    if (frame == Sequence::NO_TIME) {
        frame = 0.0f;  // no key, or one the destination lacks: its first frame
    }

    // Stop the source at once, then hold it at the frame it reached while it fades out.
    source->Deactivate(0.0f, true);
    source->SetDestinationFrame(source->GetLastLocalTime() / source->GetFrequency());
    destination->SetDestinationFrame(frame / destination->GetFrequency());
    if (source->GetState() != Sequence::INACTIVE) {
        return false;
    }
    source->SetPartner(nullptr);
    source->JoinBlends(priority);
    const float blendTime = duration > 0.0f ? duration : SHORTEST_BLEND;
    source->SetWeight(sourceWeight);
    source->SetLastTime(Sequence::NO_TIME);
    source->ChangeState(Sequence::ANIMATING);

    if (!destination->Activate(priority, false, destinationWeight, blendTime, syncTo, true)) {
        return false;
    }
    source->Deactivate(blendTime, true);
    return true;
}

bool NiControllerManager::StartMorph(NiControllerSequence* source, NiControllerSequence* destination, float duration,
                                     int priority, float sourceWeight, float destinationWeight)
{
    if (!source || !destination) {
        return false;
    }
    source->Deactivate(0.0f, true);
    // The source follows the destination's phase; they must share their "morph:" keys.
    if (!source->Activate(priority, false, sourceWeight, duration, destination, true)) {
        return false;
    }
    if (destination->GetState() != Sequence::INACTIVE) {
        return false;
    }
    destination->SetPartner(nullptr);
    destination->JoinBlends(priority);
    destination->SetWeight(destinationWeight);
    Sequence::AnimState state = Sequence::ANIMATING;
    if (duration > 0.0f) {
        destination->SetStartTime(Sequence::NO_TIME);
        destination->SetEndTime(duration);
        state = Sequence::TRANSDEST;
    }
    destination->SetTimeOffset(Sequence::NO_TIME);
    destination->SetLastTime(Sequence::NO_TIME);
    destination->ChangeState(state);
    // On its next update the source moves the destination's clock to the matching phase.
    source->ChangeState(Sequence::MORPHSOURCE);
    return true;
}

bool NiControllerManager::StartCrossFade(NiControllerSequence* source, NiControllerSequence* destination,
                                         float duration, int priority, bool startOver, float destinationWeight,
                                         NiControllerSequence* syncTo)
{
    if (!source || !destination || source->GetState() == Sequence::INACTIVE ||
        destination->GetState() != Sequence::INACTIVE) {
        return false;
    }
    source->Deactivate(duration, true);
    return destination->Activate(priority, startOver, destinationWeight, duration, syncTo, true);
}
