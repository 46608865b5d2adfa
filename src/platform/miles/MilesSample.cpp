// Sample handles: decoded sound played through one DirectSound secondary buffer each (fed by
// MilesFeeder.cpp). Mono data gets a 3D buffer (DirectSound refuses stereo 3D buffers); other data a 2D
// buffer whose 3D settings are only kept.
#include "platform/miles/MilesInternal.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using miles::Arg;
using miles::ArgHandle;
using miles::ArgPtr;

// Implements the sample calls on a per-handle record and its DirectSound buffer. A sample is
// allocated, bound to decoded sound, then started; starting or seeking does nothing until a sound
// is bound. Volume, rate and 3D settings are stored on the record and passed to the buffer if
// there is one, and BindSample applies the stored values to each new buffer, so they can be set
// before a sound is loaded. The calls that start, stop, seek or report progress hold FeedLock,
// since the feeding thread works on the same fields.
bool Alive(HSAMPLE sample)
{
    return miles::SampleAlive(sample);
}

// DirectSound volume in hundredths of a decibel for a linear level.
LONG VolumeOf(float level)
{
    // Levels of zero or below have no logarithm. The cut-off is also where the scale ends: 0.00001
    // is -100 dB, or -10000 in these units.
    if (level <= 0.00001f) {
        return DSBVOLUME_MIN;
    }
    // A level of 0.5 gives about -602, which is 6 dB down. Levels above 1 count as 1, because a
    // DirectSound buffer can only attenuate.
    const double db100 = 2000.0 * std::log10(std::min(1.0f, level));
    return static_cast<LONG>(std::lround(std::max<double>(db100, DSBVOLUME_MIN)));
}

// Turns the two side levels into one volume and a pan. Left 0.5 and right 0.25 give volume -602
// and pan -602: the left side plays at -602, the right at -1204, which is 0.25. Does nothing
// without a buffer; BindSample calls it again once there is one.
void ApplyVolume(MilesSample* s)
{
    if (!s->buffer) {
        return;
    }
    const float loud = std::max(s->left, s->right);
    s->buffer->SetVolume(VolumeOf(loud));
    if (!s->buffer3D && s->format.channels == 1) {
        return;
    }
    // A 3D buffer gets its left and right balance from its position, so only a 2D buffer is
    // panned.
    if (!s->buffer3D) {
        // The quieter side is attenuated by its difference to the louder one.
        LONG pan = 0;
        if (s->left != s->right) {
            pan = s->left > s->right ? VolumeOf(s->right / s->left) : -VolumeOf(s->left / s->right);
        }
        s->buffer->SetPan(std::clamp<LONG>(pan, DSBPAN_LEFT, DSBPAN_RIGHT));
    }
}

// Sends all stored 3D settings at once, which suits both a new buffer and a change to a few of
// them. DS3D_IMMEDIATE makes each take effect without waiting for a commit on the listener.
void Apply3D(MilesSample* s)
{
    if (!s->buffer3D) {
        return;
    }
    s->buffer3D->SetPosition(s->position.x, s->position.y, s->position.z, DS3D_IMMEDIATE);
    s->buffer3D->SetVelocity(s->velocity.x, s->velocity.y, s->velocity.z, DS3D_IMMEDIATE);
    s->buffer3D->SetConeOrientation(s->face.x, s->face.y, s->face.z, DS3D_IMMEDIATE);
    // DirectSound has no use for a distance of zero or less, so the buffer gets a small positive
    // one. The record keeps the caller's number, which AIL_sample_3D_distances returns.
    s->buffer3D->SetMinDistance(std::max(s->minDistance, 0.0001f), DS3D_IMMEDIATE);
    s->buffer3D->SetMaxDistance(std::max(s->maxDistance, 0.0001f), DS3D_IMMEDIATE);
    // DirectSound takes whole degrees, so fractions are dropped: 90.7 becomes 90.
    s->buffer3D->SetConeAngles(static_cast<DWORD>(s->coneInner), static_cast<DWORD>(s->coneOuter), DS3D_IMMEDIATE);
    s->buffer3D->SetConeOutsideVolume(VolumeOf(s->coneVolume), DS3D_IMMEDIATE);
}

// At 44100 Hz, 16-bit stereo, a second is 176400 bytes, so 88200 bytes are 500 ms. A sample that
// has had no format yet has 0 bytes per second and gives 0 instead of a division by zero.
uint32_t BytesToMs(const MilesSample* s, uint64_t bytes)
{
    const uint64_t perSecond = uint64_t(s->format.rate) * s->format.FrameBytes();
    return perSecond ? static_cast<uint32_t>(bytes * 1000u / perSecond) : 0;
}

// Length of a single pass, whatever the loop count; 0 while no sound is bound.
uint64_t TotalBytes(const MilesSample* s)
{
    return s->source ? s->source->TotalBytes() : 0;
}

}  // namespace

namespace miles {

// Looks the pointer up in the open driver's list without reading through it, so a handle that was
// already released can be tested. Only the address is compared: a new sample placed at the same
// address counts as alive. Without a driver no sample is alive.
bool SampleAlive(const MilesSample* sample)
{
    return sample && g_pDriver && std::find(g_pDriver->samples.begin(), g_pDriver->samples.end(), sample) !=
                                      g_pDriver->samples.end();
}

// The caller must pass a live sample, as its driver is read here. The lock covers all steps, so
// the feeding thread cannot come upon a sample that is half taken apart or already deleted.
void ReleaseSample(MilesSample* sample)
{
    FeedGuard hold(FeedLock());
    UnbindSource(sample);
    auto& list = sample->driver->samples;
    list.erase(std::remove(list.begin(), list.end(), sample), list.end());
    delete sample;
}

// The last step of loading. BindSource has to come first, because it makes the buffer and sets the
// format that the volume and 3D settings depend on. `bound` is set at the very end and lets the
// start and seek calls through.
bool BindSample(MilesSample* sample, std::unique_ptr<PcmSource> source)
{
    FeedGuard hold(FeedLock());
    if (!BindSource(sample, std::move(source))) {
        return false;
    }
    ApplyVolume(sample);
    // A new buffer plays at the rate of its own sound, so a rate chosen earlier has to be applied
    // again. 0 means that none was chosen.
    if (sample->playbackRate > 0) {
        sample->buffer->SetFrequency(static_cast<DWORD>(sample->playbackRate));
    }
    Apply3D(sample);
    sample->bound = true;
    return true;
}

}  // namespace miles

HSAMPLE AIL_allocate_sample_handle(HDIGDRIVER driver)
{
    MILES_LOG("AIL_allocate_sample_handle", ArgHandle(driver));
    miles::FeedGuard hold(miles::FeedLock());
    // The null test is needed on its own: with no driver open, g_pDriver is null too and a null
    // argument would compare equal.
    if (!driver || driver != miles::g_pDriver) {
        miles::SetLastError("no output driver");
        return nullptr;
    }
    auto* sample = new MilesSample();
    sample->id = miles::NextHandleId();
    sample->driver = driver;
    // Being in this list is what makes the handle valid for the other calls.
    driver->samples.push_back(sample);
    return sample;
}

void AIL_release_sample_handle(HSAMPLE sample)
{
    MILES_LOG("AIL_release_sample_handle", ArgHandle(sample));
    // ReleaseSample locks again, which works because the mutex is recursive. Holding it here keeps
    // the check and the release together.
    miles::FeedGuard hold(miles::FeedLock());
    if (Alive(sample)) {
        miles::ReleaseSample(sample);
    }
}

// Returns 1 once the sound is bound and 0 otherwise. The old sound is dropped before the new image
// is examined, so an image that cannot be decoded leaves the sample with no sound. `block` is only
// logged.
int32_t AIL_set_sample_file(HSAMPLE sample, const void* image, int32_t block)
{
    MILES_LOG("AIL_set_sample_file", ArgHandle(sample), ArgPtr(image), Arg(block));
    if (!Alive(sample) || !image) {
        return 0;
    }
    {
        // The inner scope gives the lock back before the decoding starts; BindSample takes it
        // again for the final step.
        miles::FeedGuard hold(miles::FeedLock());
        miles::UnbindSource(sample);
    }
    // Decoded before the feeding thread is held up: other sounds play on meanwhile.
    miles::WavLayout wav;
    // Images come without a size: a WAV image says its own; MPEG audio does not, so it is played only
    // from a block of platform memory (AIL_file_read), whose size the layer knows.
    // An empty block (a known size of 0) is refused like memory of unknown size.
    const uint32_t size =
        miles::ParseWav(image, std::nullopt, wav) ? wav.imageSize : miles::PlatformBlockSize(image).value_or(0);
    miles::PcmSound sound;
    if (size == 0 || !miles::DecodeImage(image, size, sound) || sound.bytes.empty()) {
        return 0;
    }
    return miles::BindSample(sample, miles::MakeMemorySource(std::move(sound))) ? 1 : 0;
}

void AIL_start_sample(HSAMPLE sample)
{
    MILES_LOG("AIL_start_sample", ArgHandle(sample));
    miles::FeedGuard hold(miles::FeedLock());
    // Begins at byte 0 even if the sample is already playing or paused.
    if (Alive(sample) && sample->bound) {
        miles::StartFeeding(sample, 0);
    }
}

void AIL_stop_sample(HSAMPLE sample)
{
    MILES_LOG("AIL_stop_sample", ArgHandle(sample));
    miles::FeedGuard hold(miles::FeedLock());
    // Before the first start there is nothing to stop, and the sample keeps its status instead of
    // becoming stopped.
    if (Alive(sample) && sample->buffer && sample->started) {
        miles::ServiceSample(sample);  // counts what played up to here
        sample->buffer->Stop();
        sample->stopped = true;
    }
}

void AIL_resume_sample(HSAMPLE sample)
{
    MILES_LOG("AIL_resume_sample", ArgHandle(sample));
    miles::FeedGuard hold(miles::FeedLock());
    if (Alive(sample) && sample->buffer && sample->stopped) {
        // A sample whose last pass has played out has only silence in its ring, so the buffer is
        // not restarted and the status becomes done. Otherwise Play loops, since the buffer is a
        // ring, and picks up at the cursor where Stop left it. If Play fails, the sample stays
        // stopped.
        if (sample->finished || SUCCEEDED(sample->buffer->Play(0, 0, DSBPLAY_LOOPING))) {
            sample->stopped = false;
        }
    }
}

// The tests run from the strongest state down: no live handle is done, no sound is free, then
// stopped. A stopped sample reports stopped even if its last pass had already ended.
uint32_t AIL_sample_status(HSAMPLE sample)
{
    MILES_LOG("AIL_sample_status", ArgHandle(sample));
    miles::FeedGuard hold(miles::FeedLock());
    if (!Alive(sample)) {
        return AIL_SMP_DONE;  // nothing plays
    }
    if (!sample->bound) {
        return AIL_SMP_FREE;
    }
    if (sample->stopped) {
        return AIL_SMP_STOPPED;
    }
    // Brings `finished` up to date with the play cursor, so the end is seen here without waiting
    // for the feeding thread. A sample that is bound but not started yet reports done.
    miles::ServiceSample(sample);
    return sample->started && !sample->finished ? AIL_SMP_PLAYING : AIL_SMP_DONE;
}

void AIL_set_sample_loop_count(HSAMPLE sample, int32_t count)
{
    MILES_LOG("AIL_set_sample_loop_count", ArgHandle(sample), Arg(count));
    miles::FeedGuard hold(miles::FeedLock());
    if (Alive(sample)) {
        // Negative counts become 0, the value for which the remaining passes are not counted. The
        // stored count serves later starts, while SetPassesLeft changes the sound playing now.
        sample->loopCount = std::max(count, 0);
        miles::SetPassesLeft(sample, sample->loopCount);
    }
}

int32_t AIL_sample_loop_count(HSAMPLE sample)
{
    MILES_LOG("AIL_sample_loop_count", ArgHandle(sample));
    miles::FeedGuard hold(miles::FeedLock());
    return Alive(sample) ? sample->loopCount : 0;
}

void AIL_set_sample_volume_levels(HSAMPLE sample, float left, float right)
{
    MILES_LOG("AIL_set_sample_volume_levels", ArgHandle(sample), Arg(left), Arg(right));
    miles::FeedGuard hold(miles::FeedLock());
    if (Alive(sample)) {
        sample->left = left;
        sample->right = right;
        // Both levels must be stored first, as the volume and the pan are worked out from the
        // pair.
        ApplyVolume(sample);
    }
}

void AIL_sample_volume_levels(HSAMPLE sample, float* left, float* right)
{
    MILES_LOG("AIL_sample_volume_levels", ArgHandle(sample), ArgPtr(left), ArgPtr(right));
    miles::FeedGuard hold(miles::FeedLock());
    // Either pointer may be null if the caller wants only one value. A handle that is not alive
    // gives 0 for both.
    const bool alive = Alive(sample);
    if (left) *left = alive ? sample->left : 0.0f;
    if (right) *right = alive ? sample->right : 0.0f;
}

void AIL_set_sample_playback_rate(HSAMPLE sample, int32_t rate)
{
    MILES_LOG("AIL_set_sample_playback_rate", ArgHandle(sample), Arg(rate));
    miles::FeedGuard hold(miles::FeedLock());
    // Rates of zero or below are ignored and leave the earlier rate in force.
    if (Alive(sample) && rate > 0) {
        sample->playbackRate = rate;
        if (sample->buffer) {
            sample->buffer->SetFrequency(static_cast<DWORD>(rate));
        }
    }
}

int32_t AIL_sample_playback_rate(HSAMPLE sample)
{
    MILES_LOG("AIL_sample_playback_rate", ArgHandle(sample));
    miles::FeedGuard hold(miles::FeedLock());
    if (!Alive(sample)) {
        return 0;
    }
    // Until a rate has been set, the answer is the sound's own rate.
    return sample->playbackRate > 0 ? sample->playbackRate : static_cast<int32_t>(sample->format.rate);
}

void AIL_set_sample_position(HSAMPLE sample, uint32_t bytes)
{
    MILES_LOG("AIL_set_sample_position", ArgHandle(sample), Arg(bytes));
    miles::FeedGuard hold(miles::FeedLock());
    if (Alive(sample) && sample->bound) {
        miles::SeekFeeding(sample, bytes);
    }
}

uint32_t AIL_sample_position(HSAMPLE sample)
{
    MILES_LOG("AIL_sample_position", ArgHandle(sample));
    miles::FeedGuard hold(miles::FeedLock());
    return Alive(sample) ? static_cast<uint32_t>(miles::PlayingPosition(sample)) : 0;
}

void AIL_set_sample_ms_position(HSAMPLE sample, int32_t milliseconds)
{
    MILES_LOG("AIL_set_sample_ms_position", ArgHandle(sample), Arg(milliseconds));
    miles::FeedGuard hold(miles::FeedLock());
    if (Alive(sample) && sample->bound) {
        const uint64_t perSecond = uint64_t(sample->format.rate) * sample->format.FrameBytes();
        // Negative times go to the start. The product needs 64 bits: 30000 ms at 176400 bytes per
        // second is 5292000000 before the division, more than 32 bits hold; the result is byte
        // 5292000.
        miles::SeekFeeding(sample, perSecond * static_cast<uint64_t>(std::max(milliseconds, 0)) / 1000u);
    }
}

void AIL_sample_ms_position(HSAMPLE sample, int32_t* total, int32_t* current)
{
    MILES_LOG("AIL_sample_ms_position", ArgHandle(sample), ArgPtr(total), ArgPtr(current));
    miles::FeedGuard hold(miles::FeedLock());
    const bool alive = Alive(sample);
    // The total covers one pass, and the current value is the place within the sound, so looping
    // does not add up in either of them.
    if (total) *total = alive ? static_cast<int32_t>(BytesToMs(sample, TotalBytes(sample))) : 0;
    if (current) *current = alive ? static_cast<int32_t>(BytesToMs(sample, miles::PlayingPosition(sample))) : 0;
}

void AIL_set_sample_reverb_levels(HSAMPLE sample, float dry, float wet)
{
    MILES_LOG("AIL_set_sample_reverb_levels", ArgHandle(sample), Arg(dry), Arg(wet));
    if (Alive(sample)) {
        // Kept on the record for AIL_sample_reverb_levels to return; no buffer setting is changed
        // here.
        sample->dry = dry;
        sample->wet = wet;
    }
}

void AIL_sample_reverb_levels(HSAMPLE sample, float* dry, float* wet)
{
    MILES_LOG("AIL_sample_reverb_levels", ArgHandle(sample), ArgPtr(dry), ArgPtr(wet));
    const bool alive = Alive(sample);
    if (dry) *dry = alive ? sample->dry : 0.0f;
    if (wet) *wet = alive ? sample->wet : 0.0f;
}

void AIL_set_sample_occlusion(HSAMPLE sample, float occlusion)
{
    MILES_LOG("AIL_set_sample_occlusion", ArgHandle(sample), Arg(occlusion));
    if (Alive(sample)) {
        // Stored and read back only, like the reverb levels.
        sample->occlusion = occlusion;
    }
}

float AIL_sample_occlusion(HSAMPLE sample)
{
    MILES_LOG("AIL_sample_occlusion", ArgHandle(sample));
    return Alive(sample) ? sample->occlusion : 0.0f;
}

void AIL_set_sample_obstruction(HSAMPLE sample, float obstruction)
{
    MILES_LOG("AIL_set_sample_obstruction", ArgHandle(sample), Arg(obstruction));
    if (Alive(sample)) {
        sample->obstruction = obstruction;
    }
}

float AIL_sample_obstruction(HSAMPLE sample)
{
    MILES_LOG("AIL_sample_obstruction", ArgHandle(sample));
    return Alive(sample) ? sample->obstruction : 0.0f;
}

void AIL_set_sample_3D_position(HSAMPLE sample, float x, float y, float z)
{
    MILES_LOG("AIL_set_sample_3D_position", ArgHandle(sample), Arg(x), Arg(y), Arg(z));
    if (Alive(sample)) {
        // Stored even when there is no 3D buffer, so that a mono sound bound later starts at this
        // position through Apply3D.
        sample->position = {x, y, z};
        if (sample->buffer3D) {
            sample->buffer3D->SetPosition(x, y, z, DS3D_IMMEDIATE);
        }
    }
}

void AIL_sample_3D_position(HSAMPLE sample, float* x, float* y, float* z)
{
    MILES_LOG("AIL_sample_3D_position", ArgHandle(sample), ArgPtr(x), ArgPtr(y), ArgPtr(z));
    // Vec3 starts at zero, so a handle that is not alive reads as the origin.
    const miles::Vec3 v = Alive(sample) ? sample->position : miles::Vec3{};
    if (x) *x = v.x;
    if (y) *y = v.y;
    if (z) *z = v.z;
}

void AIL_set_sample_3D_velocity_vector(HSAMPLE sample, float dx, float dy, float dz)
{
    MILES_LOG("AIL_set_sample_3D_velocity_vector", ArgHandle(sample), Arg(dx), Arg(dy), Arg(dz));
    if (Alive(sample)) {
        // Movement is only described, not carried out: the stored position stays put until the
        // caller sets a new one.
        sample->velocity = {dx, dy, dz};
        if (sample->buffer3D) {
            sample->buffer3D->SetVelocity(dx, dy, dz, DS3D_IMMEDIATE);
        }
    }
}

void AIL_sample_3D_velocity(HSAMPLE sample, float* dx, float* dy, float* dz)
{
    MILES_LOG("AIL_sample_3D_velocity", ArgHandle(sample), ArgPtr(dx), ArgPtr(dy), ArgPtr(dz));
    const miles::Vec3 v = Alive(sample) ? sample->velocity : miles::Vec3{};
    if (dx) *dx = v.x;
    if (dy) *dy = v.y;
    if (dz) *dz = v.z;
}

void AIL_set_sample_3D_orientation(HSAMPLE sample, float xFace, float yFace, float zFace, float xUp, float yUp,
                                   float zUp)
{
    MILES_LOG("AIL_set_sample_3D_orientation", ArgHandle(sample), Arg(xFace), Arg(yFace), Arg(zFace), Arg(xUp),
              Arg(yUp), Arg(zUp));
    if (Alive(sample)) {
        sample->face = {xFace, yFace, zFace};
        // The buffer takes a single direction for its cone, so the up vector is kept only to be
        // read back.
        sample->up = {xUp, yUp, zUp};
        if (sample->buffer3D) {
            sample->buffer3D->SetConeOrientation(xFace, yFace, zFace, DS3D_IMMEDIATE);
        }
    }
}

void AIL_sample_3D_orientation(HSAMPLE sample, float* xFace, float* yFace, float* zFace, float* xUp, float* yUp,
                               float* zUp)
{
    MILES_LOG("AIL_sample_3D_orientation", ArgHandle(sample), ArgPtr(xFace), ArgPtr(yFace), ArgPtr(zFace),
              ArgPtr(xUp), ArgPtr(yUp), ArgPtr(zUp));
    const bool alive = Alive(sample);
    // A dead handle gives zero vectors, unlike a newly allocated sample, which faces along +z with
    // +y up.
    const miles::Vec3 face = alive ? sample->face : miles::Vec3{};
    const miles::Vec3 up = alive ? sample->up : miles::Vec3{};
    if (xFace) *xFace = face.x;
    if (yFace) *yFace = face.y;
    if (zFace) *zFace = face.z;
    if (xUp) *xUp = up.x;
    if (yUp) *yUp = up.y;
    if (zUp) *zUp = up.z;
}

// The maximum comes before the minimum in the arguments. auto3D is stored and returned but does
// not affect the buffer here.
void AIL_set_sample_3D_distances(HSAMPLE sample, float maxDistance, float minDistance, int32_t auto3D)
{
    MILES_LOG("AIL_set_sample_3D_distances", ArgHandle(sample), Arg(maxDistance), Arg(minDistance), Arg(auto3D));
    if (Alive(sample)) {
        sample->maxDistance = maxDistance;
        sample->minDistance = minDistance;
        sample->auto3D = auto3D;
        // Goes through Apply3D for its lower limit on distances; the other 3D settings are sent
        // again unchanged.
        Apply3D(sample);
    }
}

void AIL_sample_3D_distances(HSAMPLE sample, float* maxDistance, float* minDistance, int32_t* auto3D)
{
    MILES_LOG("AIL_sample_3D_distances", ArgHandle(sample), ArgPtr(maxDistance), ArgPtr(minDistance), ArgPtr(auto3D));
    const bool alive = Alive(sample);
    if (maxDistance) *maxDistance = alive ? sample->maxDistance : 0.0f;
    if (minDistance) *minDistance = alive ? sample->minDistance : 0.0f;
    if (auto3D) *auto3D = alive ? sample->auto3D : 0;
}

void AIL_set_sample_3D_cone(HSAMPLE sample, float innerAngle, float outerAngle, float outerVolume)
{
    MILES_LOG("AIL_set_sample_3D_cone", ArgHandle(sample), Arg(innerAngle), Arg(outerAngle), Arg(outerVolume));
    if (Alive(sample)) {
        sample->coneInner = innerAngle;
        sample->coneOuter = outerAngle;
        // A linear level, like the side volumes, which Apply3D converts: 1 leaves the sound
        // outside the cone at full volume, 0 silences it.
        sample->coneVolume = outerVolume;
        Apply3D(sample);
    }
}

void AIL_sample_3D_cone(HSAMPLE sample, float* innerAngle, float* outerAngle, float* outerVolume)
{
    MILES_LOG("AIL_sample_3D_cone", ArgHandle(sample), ArgPtr(innerAngle), ArgPtr(outerAngle), ArgPtr(outerVolume));
    const bool alive = Alive(sample);
    if (innerAngle) *innerAngle = alive ? sample->coneInner : 0.0f;
    if (outerAngle) *outerAngle = alive ? sample->coneOuter : 0.0f;
    if (outerVolume) *outerVolume = alive ? sample->coneVolume : 0.0f;
}

// Only logs its arguments: `before` and `after` are not written, and the result is 0 for each
// stage and name.
int32_t AIL_sample_stage_property(void* handle, int32_t stage, const char* name, void* before, const void* value,
                                  void* after)
{
    MILES_LOG("AIL_sample_stage_property", ArgPtr(handle), Arg(stage), Arg(name), ArgPtr(before), ArgPtr(value),
              ArgPtr(after));
    return 0;
}
