#pragma once
// Test doubles of the effect tests: a fake world that does the model walks the effect object asks for
// (longest controller end time, looping controllers) on real scene graphs and gives a settable engine
// time (the camera and the material alpha are FakeCameraView's); effect NIFs written by the engine's
// writer (a node with a keyframe controller of a given length); and the hand-over of a loaded root to an
// object, as the loader does.

#include "ObjectTestSupport.h"

#include "client/object/CsC_EffectObject.h"

#include <string>
#include <vector>

namespace object_test {

class EffectWorld : public FakeWorld {
public:
    float GetLongestEndTime(NiAVObject* pRoot) override;
    void SetControllersLoop(NiAVObject* pRoot) override;
    double GetGameTime() override { return dGameTime; }

    double dGameTime = 0.0;
    int32_t nLoopCalls = 0;
};

// A node named "Effect" whose transform controller's keys run from 0 to `fLength` seconds.
NiNode* BuildEffectModel(float fLength);
// Writes BuildEffectModel(fLength) to a file (backslashes become folders).
void WriteEffectNif(const std::string& kPath, float fLength);
// Reads a NIF back and answers its first top object as a node (one reference held by the caller).
NiPointer<NiNode> ReadNifRoot(const std::string& kPath);
// Hands a root to an object as a finished model request, as the loader thread does.
void DeliverRoot(CsC_AvObject& kObject, NiNode* pRoot);
// The controllers' cycle types under a root, in walk order.
std::vector<uint16_t> CycleTypes(NiAVObject* pRoot);

} // namespace object_test
