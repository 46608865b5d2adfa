#pragma once
// What the tests of the full-screen room scenes (the enchant card room, the data trade centre) share: a
// camera whose state follows what the scene sets and that records every call by name with its values,
// and the pieces of the room files the tests write with the engine's NIF writer (a named square of
// geometry, so it has a bound; a file holding one top object).

#include "support/client/FakeCameraView.h"

#include "engine/main/geometry/NiTriShape.h"
#include "engine/main/object/NifStream.h"
#include "engine/main/scene/NiNode.h"
#include "engine/system/NiMemObject.h"

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace test {

// Calls by name with their values.
class NamedCallLog
{
public:
    // The values of the last call of a name ("target", "rotation", "range", ...); empty when none.
    std::vector<float> Last(const std::string& kName) const
    {
        for (auto it = kNamedCalls.rbegin(); it != kNamedCalls.rend(); ++it)
            if (it->first == kName)
                return it->second;
        return {};
    }
    int Count(const std::string& kName) const
    {
        return static_cast<int>(std::count_if(kNamedCalls.begin(), kNamedCalls.end(),
                                              [&](const auto& kCall) { return kCall.first == kName; }));
    }

    std::vector<std::pair<std::string, std::vector<float>>> kNamedCalls;

protected:
    void Note(const std::string& kName, std::vector<float> kValues) { kNamedCalls.emplace_back(kName, std::move(kValues)); }
};

// The camera as the scene moves it: its state, and every call by name with its values ("target" with the
// height offset then set, "rotation", "offset", "current distance", "reset", "range", "distance", "pitch
// limit", "speeds", "material colour").
class SceneCamera : public FakeCameraView, public NamedCallLog
{
public:
    using NamedCallLog::Count;

    void SetCameraTarget(const NiPoint3& kPoint) override
    {
        kTarget = kPoint;
        Note("target", {kPoint.x, kPoint.y, kPoint.z, fOffset});
    }
    void SetCameraRotation(float fNewYaw, float fNewPitch) override
    {
        fYaw = fNewYaw;
        fPitch = fNewPitch;
        Note("rotation", {fNewYaw, fNewPitch});
    }
    void SetCameraHeightOffset(float fNewOffset) override
    {
        fOffset = fNewOffset;
        Note("offset", {fNewOffset});
    }
    void SetCameraCurrentDistance(float fNewDistance) override
    {
        fDistance = fNewDistance;
        Note("current distance", {fNewDistance});
    }
    float GetCameraHeading() override { return fYaw; }
    void ResetCamera(const sCAMERA_RESET& kReset) override
    {
        Note("reset", {kReset.fDistance, kReset.fNear, kReset.fFar, kReset.fFOV, kReset.kTarget.x, kReset.kTarget.y,
                       kReset.kTarget.z, kReset.fYaw, kReset.fPitch});
    }
    bool GetCameraDistanceRange(float& fOutMin, float& fOutMax) override
    {
        fOutMin = fMin;
        fOutMax = fMax;
        return true;
    }
    void SetCameraDistanceRange(float fNewMin, float fNewMax) override
    {
        fMin = fNewMin;
        fMax = fNewMax;
        Note("range", {fNewMin, fNewMax});
    }
    void SetCameraDistance(float fNewDistance) override
    {
        fTargetDistance = fNewDistance;
        Note("distance", {fNewDistance});
    }
    float GetCameraDistance() override { return fDistance; }
    float GetCameraPitch() override { return fPitch; }
    void SetCameraPitchLimit(float fNewMin, float fNewMax) override { Note("pitch limit", {fNewMin, fNewMax}); }
    void SetCameraSpeeds(float fTurnSpeed, float fZoomFactor) override { Note("speeds", {fTurnSpeed, fZoomFactor}); }
    void SetMaterialColor(NiAVObject* /*pRoot*/, float fR, float fG, float fB) override
    {
        Note("material colour", {fR, fG, fB});
    }
    void RenderSortList(CsGBSubCamera*) override { ++nSortListDraws; }

    NiPoint3 kTarget{0.0f, 0.0f, 0.0f};
    float fYaw = 0.0f;
    float fPitch = 0.0f;
    float fOffset = 0.0f;
    float fDistance = 0.0f;       // present
    float fTargetDistance = 0.0f; // where it eases to
    float fMin = 250.0f;
    float fMax = 1500.0f;
    int nSortListDraws = 0;
};

// A flat square of geometry around its own origin, named.
inline NiPointer<NiTriShape> NamedSquare(const char* szName, float fHalf)
{
    const auto Copy = [](auto kValues) {
        using T = typename decltype(kValues)::value_type;
        auto* pArray = static_cast<T*>(NiMemAlloc(sizeof(T) * kValues.size()));
        std::copy(kValues.begin(), kValues.end(), pArray);
        return pArray;
    };
    auto* pVertices = Copy(std::initializer_list<NiPoint3>{
        {-fHalf, -fHalf, 0.0f}, {fHalf, -fHalf, 0.0f}, {fHalf, fHalf, 0.0f}, {-fHalf, fHalf, 0.0f}});
    auto* pIndices = Copy(std::initializer_list<uint16_t>{0, 1, 2, 0, 2, 3});
    NiPointer<NiTriShape> spSquare = new NiTriShape(4, pVertices, nullptr, nullptr, nullptr, 0, 0, 2, pIndices);
    spSquare->SetName(szName);
    return spSquare;
}

// Writes one top object into a NIF file, making its folders.
inline bool SaveNif(NiAVObject* pTop, const std::filesystem::path& kFile)
{
    std::filesystem::create_directories(kFile.parent_path());
    NifStream kOut;
    kOut.InsertTopObject(pTop);
    return kOut.SaveFile(kFile.string().c_str());
}

} // namespace test
