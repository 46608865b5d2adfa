// Plays 1,000 Bezier rotation keys forward in small time steps, as an animation does frame by frame,
// once through the hinted search (which walks on from the last interval) and once through the plain
// lookup (which searches from the first key every time), and reports the hinted rate as a ratio to
// the plain one.
#include "AnimationBenches.h"
#include "support/Bench.h"

#include "engine/animation/keys/AnimKeyOps.h"
#include "engine/animation/keys/BezierRotationKey.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr uint32_t KEY_COUNT = 1000;
constexpr uint32_t FRAMES = 200000;
constexpr float DURATION = static_cast<float>(KEY_COUNT - 1);
constexpr float STEP = DURATION / FRAMES;
constexpr AnimKeyType BEZIER = AnimKeyType::Bezier;

AnimKey* MakeKeys()
{
    AnimKey* keys = AnimKeyOps::CreateKeys(AnimKeyContent::Rotation, BEZIER, KEY_COUNT);
    auto* typed = static_cast<BezierRotationKey*>(keys);
    for (uint32_t i = 0; i < KEY_COUNT; ++i) {
        const float half = 0.05f * static_cast<float>(i);
        typed[i].m_fTime = static_cast<float>(i);
        typed[i].m_kQuat = NiQuaternion(std::cos(half), 0.0f, 0.0f, std::sin(half));
    }
    AnimKeyOps::FillDerived(AnimKeyContent::Rotation, BEZIER, keys, KEY_COUNT, sizeof(BezierRotationKey));
    return keys;
}

} // namespace

int RunKeyLookupBench()
{
    AnimKey* keys = MakeKeys();
    const uint8_t size = AnimKeyOps::KeySize(AnimKeyContent::Rotation, BEZIER);
    volatile float sink = 0.0f;
    const bench::sTIMING hinted = bench::Measure([&] {
        uint32_t hint = 0;
        float sum = 0.0f;
        for (uint32_t frame = 0; frame < FRAMES; ++frame) {
            sum += RotationKey::KeyValueAtWithHint(frame * STEP, keys, BEZIER, KEY_COUNT, hint, size).m_fW;
        }
        sink = sink + sum;
    });
    const bench::sTIMING plain = bench::Measure([&] {
        float sum = 0.0f;
        for (uint32_t frame = 0; frame < FRAMES; ++frame) {
            sum += RotationKey::KeyValueAt(frame * STEP, keys, BEZIER, KEY_COUNT, size).m_fW;
        }
        sink = sink + sum;
    });
    AnimKeyOps::DeleteKeys(AnimKeyContent::Rotation, BEZIER, keys);
    std::printf("%u frames over %u Bezier rotation keys\n", FRAMES, KEY_COUNT);
    bench::Report("hinted lookup", FRAMES, "lookups", hinted, plain, "plain lookup");
    return 0;
}
