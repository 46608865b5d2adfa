/*
 * Loads sound files into memory, plays them through Miles handles and keeps a source's stored
 * settings apart from the handle that carries them out. Load fills the sample data or, for a
 * stream, only marks the source loaded; Play then acquires a handle, sends the stored settings to
 * it and starts it. Update follows the sound, moves a 3D sample with its node and gives the handle
 * back once the sound has ended. Sample data can belong to several sources at once, so it is freed
 * only through FreeSampleData, and after the handle that reads it is released.
 */
#include "engine/audio/NiMilesSource.h"

#include "engine/audio/NiAudioSystem.h"
#include "engine/audio/NiAudioUnits.h"
#include "engine/audio/NiMilesAudioSystem.h"

NI_IMPLEMENT_RTTI(NiMilesSource, NiAudioSource);

namespace {

constexpr float kThreshold = 0.0001f;

}  // namespace

NiMilesSource::NiMilesSource(int type) : NiAudioSource(type)
{
    NiAudioSource::SetAllowSharing(!GetStreamed());
}

NiMilesSource::~NiMilesSource()
{
    NiMilesSource::Unload();
}

void NiMilesSource::SetAllowSharing(bool allow)
{
    NiAudioSource::SetAllowSharing(GetStreamed() ? false : allow);
}

void NiMilesSource::SetStreamed(bool streamed)
{
    if (m_iType != TYPE_AMBIENT) {
        NiAudioSource::SetStreamed(false);
        return;
    }
    NiAudioSource::SetStreamed(streamed);
    if (streamed) {
        // Sharing is cleared here but not restored when streaming is turned off later; the caller
        // has to allow it again.
        SetAllowSharing(false);
    }
}

void NiMilesSource::SetFilename(const char* fileName)
{
    // Both names must be non-null to count as the same, so passing null takes the other branch and
    // unloads what the old name had loaded.
    const bool same = GetFilename() && fileName && m_kFilename == fileName;
    if (same) {
        if (HasHandle()) {
            return;
        }
        // The data would be replaced by the next Load: give them back now (by the sharing rule).
        FreeSampleData();
    } else if (GetFilename()) {
        Unload();
    }
    SetLoaded(false);
    StoreFilename(fileName);
    // A non-zero word stops GetStatus from answering DONE on account of the previous sound's end.
    m_iStatusWord = 6;
}

void NiMilesSource::FreeSampleData()
{
    if (!m_pvSampleData) {
        return;
    }
    bool shared = false;
    if (NiAudioSystem* system = NiAudioSystem::GetAudioSystem()) {
        // No reference count is kept: the owners are found by comparing data pointers across the
        // audio system's source list, so the cost grows with the number of sources.
        for (NiAudioSource* source : system->GetSources()) {
            auto* other = NiTypeCastTo<NiMilesSource>(source);
            if (other && other != this && other->m_pvSampleData == m_pvSampleData) {
                shared = true;
                break;
            }
        }
    }
    if (!shared) {
        AIL_mem_free_lock(m_pvSampleData);
    }
    m_pvSampleData = nullptr;
}

bool NiMilesSource::LoadWholeFile3D()
{
    const char* name = GetFilename();
    // The size is needed beside the image because the type check and the MPEG decoder both take
    // it.
    const int32_t size = AIL_file_size(name);
    void* image = AIL_file_read(name, nullptr);
    if (!image) {
        return false;
    }
    switch (AIL_file_type(image, size)) {
    case AIL_FILE_TYPE_PCM_WAV:
        // PCM needs no decoding, so the file image itself becomes the sample data; the two
        // compressed types below keep a decoded block instead and free the image whether or not
        // decoding worked.
        m_pvSampleData = image;
        return true;
    case AIL_FILE_TYPE_ADPCM_WAV: {
        AILSOUNDINFO info = {};
        void* decoded = nullptr;
        const bool ok = AIL_WAV_info(image, &info) && AIL_decompress_ADPCM(&info, &decoded, nullptr) && decoded;
        AIL_mem_free_lock(image);
        m_pvSampleData = ok ? decoded : nullptr;
        return ok;
    }
    case AIL_FILE_TYPE_MPEG: {
        void* decoded = nullptr;
        const bool ok = AIL_decompress_ASI(image, static_cast<uint32_t>(size), name, &decoded, nullptr, nullptr) &&
                        decoded;
        AIL_mem_free_lock(image);
        m_pvSampleData = ok ? decoded : nullptr;
        return ok;
    }
    default:
        AIL_mem_free_lock(image);
        return false;
    }
}

bool NiMilesSource::Load()
{
    if (IsLoaded() || !GetFilename()) {
        return false;
    }
    m_iStatusWord = 6;
    if (m_iType == TYPE_3D) {
        if (!LoadWholeFile3D()) {
            return false;
        }
        SetLoaded(true);
        return true;
    }
    if (m_iType == TYPE_AMBIENT) {
        if (GetStreamed()) {
            SetLoaded(true);  // the stream opens at Play
            return true;
        }
        m_pvSampleData = AIL_file_read(GetFilename(), nullptr);
        if (!m_pvSampleData) {
            return false;  // nothing to play: not reported as loaded
        }
        SetLoaded(true);
        return true;
    }
    return true;
}

bool NiMilesSource::Unload()
{
    if (!IsLoaded()) {
        return false;
    }
    // The handle goes first because a playing sample still reads from the data freed on the next
    // line.
    ReleaseHandle();
    FreeSampleData();
    SetLoaded(false);
    return true;
}

void NiMilesSource::ReleaseHandle()
{
    if (m_hStream) {
        AIL_pause_stream(m_hStream, 1);
        AIL_close_stream(m_hStream);
    }
    if (m_hSample) {
        AIL_release_sample_handle(m_hSample);
    }
    m_hStream = nullptr;
    m_hSample = nullptr;
}

void NiMilesSource::AcquireHandle()
{
    // A handle already held is kept, so Play on a playing source reuses it instead of taking a
    // second one.
    if (HasHandle() || !IsLoaded()) {
        return;
    }
    const HDIGDRIVER driver = NiMilesAudioSystem::GetCurrentDriver();
    if (m_iType == TYPE_AMBIENT && GetStreamed()) {
        m_hStream = AIL_open_stream(driver, GetFilename(), 0);
        return;
    }
    if ((m_iType == TYPE_3D || m_iType == TYPE_AMBIENT) && !GetStreamed()) {
        m_hSample = AIL_allocate_sample_handle(driver);
        // Zero means Miles did not accept the data. The handle is then returned at once and left
        // null, which makes Play answer false.
        if (m_hSample && AIL_set_sample_file(m_hSample, m_pvSampleData, 0) == 0) {
            AIL_release_sample_handle(m_hSample);
            m_hSample = nullptr;
        }
    }
}

bool NiMilesSource::Play()
{
    if (!IsLoaded()) {
        return false;
    }
    AcquireHandle();
    if (!HasHandle()) {
        return false;
    }
    // A new handle knows none of the stored settings, so Play runs them through the setters again.
    // The cone is guarded by its flag because SetConeData also enables the cone.
    if (IsConeEnabled()) {
        SetConeData(m_fConeInnerAngle, m_fConeOuterAngle, m_fConeOuterVolume);
    }
    // With a minimum distance at or below the threshold neither distance is sent, so a maximum set
    // alone has no effect on the platform here.
    if (m_fMinDistance > kThreshold) {
        SetMinMaxDistance(m_fMinDistance, m_fMaxDistance);
    }
    // Sent without a threshold test, since a gain of 0 is a real setting and must silence the new
    // handle.
    SetGain(m_fGain);
    if (m_iPlaybackRate > 0) {
        SetPlaybackRate(m_iPlaybackRate);
    }
    if (m_fPlayTime > kThreshold) {
        SetPlayTime(m_fPlayTime);
    }
    // Applied after the play time, so when both are set the byte position wins; the sample branch
    // below keeps the same precedence.
    if (m_iPlayPosition != 0) {
        SetPlayPosition(m_iPlayPosition);
    }
    if (m_fRoomEffectLevel > kThreshold) {
        SetRoomEffectLevel(m_fRoomEffectLevel);
    }
    if (m_fOcclusion > kThreshold) {
        SetOcclusion(m_fOcclusion);
    }
    if (m_fObstruction > kThreshold) {
        SetObstruction(m_fObstruction);
    }
    if (m_hStream) {
        AIL_set_stream_loop_count(m_hStream, m_iLoopCount);
        AIL_start_stream(m_hStream);
        return true;
    }
    if (m_iType == TYPE_3D) {
        // Placed before the start so that the sound is not first heard from a stale position.
        Update3D();
    }
    AIL_set_sample_loop_count(m_hSample, m_iLoopCount);
    AIL_start_sample(m_hSample);
    // Starting resets the position.
    if (m_iPlayPosition > 0) {
        AIL_set_sample_position(m_hSample, static_cast<uint32_t>(m_iPlayPosition));
    } else if (m_fPlayTime > kThreshold) {
        AIL_set_sample_ms_position(m_hSample, NiAudioMilliseconds(m_fPlayTime));
    }
    return true;
}

bool NiMilesSource::Stop()
{
    if (!IsLoaded() || !HasHandle()) {
        return false;
    }
    if (m_hStream) {
        AIL_pause_stream(m_hStream, 1);
    } else {
        AIL_stop_sample(m_hSample);
    }
    // Giving the handle back loses the current place: the next Play begins from the stored play
    // time or position, not where the sound stopped.
    ReleaseHandle();
    return true;
}

void NiMilesSource::Rewind()
{
    if (!IsLoaded() || !HasHandle()) {
        return;
    }
    // Only the live handle moves; the stored play time and position stay and apply again at the
    // next Play.
    if (m_hStream) {
        AIL_set_stream_ms_position(m_hStream, 0);
    } else {
        AIL_set_sample_ms_position(m_hSample, 0);
    }
}

int NiMilesSource::GetStatus()
{
    if (!IsLoaded()) {
        return NOT_SET;
    }
    // Update sets the word to 0 when it sees the sound finished, so the result stays DONE after
    // the handle is gone.
    if (!HasHandle() && m_iStatusWord == 0) {
        return DONE;
    }
    // With an empty handle the platform answers "done": nothing plays.
    const uint32_t value = GetStreamed() ? AIL_stream_status(m_hStream) : AIL_sample_status(m_hSample);
    switch (value) {
    case 1:
        return FREE;
    case 2:
        return DONE;
    case 4:
        return PLAYING;
    case 8:
        return STOPPED;
    case 16:
        return PLAYING_RELEASED;
    default:
        return NOT_SET;
    }
}

void NiMilesSource::SetLoopCount(int count)
{
    NiAudioSource::SetLoopCount(count);
    // The base has already stored the count, and Play sends it with each start, so nothing is lost
    // by returning here.
    if (GetStatus() != PLAYING) {
        return;
    }
    if (m_hStream) {
        AIL_set_stream_loop_count(m_hStream, count);
    } else {
        AIL_set_sample_loop_count(m_hSample, count);
    }
}

void NiMilesSource::Update(float time)
{
    NiAudioSource::Update(time);
    const int status = GetStatus();
    if (status == DONE || status == FREE) {
        // The word is cleared along with the handle, and the test below then fails, so Update3D
        // does not touch a released sample.
        m_iStatusWord = 0;
        ReleaseHandle();
    }
    if (HasHandle() && m_iType == TYPE_3D) {
        Update3D();
    }
}

// Needs a valid m_hSample; both callers check for a handle and for TYPE_3D first. Orientation is
// sent only with a cone, the one setting here that depends on where the source points.
void NiMilesSource::Update3D()
{
    const NiPoint3 p = GetWorldTranslate();
    const NiPoint3 v = GetStoredVelocity();
    const float k = NiAudioVelocityScale();
    AIL_set_sample_3D_position(m_hSample, p.x, p.y, -p.z);
    AIL_set_sample_3D_velocity_vector(m_hSample, v.x / k, v.y / k, -v.z / k);
    if (IsConeEnabled()) {
        const NiPoint3 d = GetWorldRotate() * m_kDirection;
        const NiPoint3 u = GetWorldRotate() * m_kUp;
        AIL_set_sample_3D_orientation(m_hSample, d.x, d.y, -d.z, u.x, u.y, -u.z);
    }
}

NiObject* NiMilesSource::CreateClone(NiCloneContext& context)
{
    auto* copy = new NiMilesSource(TYPE_3D);
    CopyMembers(copy, context);
    return copy;
}

void NiMilesSource::CopyMembers(NiMilesSource* copy, NiCloneContext& context)
{
    NiAudioSource::CopyMembers(copy, context);
    // Only the data pointer is copied. The copy keeps its own null handles and initial status
    // word, so it is silent until it is played itself.
    copy->m_pvSampleData = m_pvSampleData;
}

bool NiMilesSource::IsEqualTo(const NiObject* other) const
{
    // The cast relies on the base comparison having rejected other types. Data is compared by
    // address, so two sources that each loaded the same file are not equal, while a source and its
    // clone can be.
    return NiAudioSource::IsEqualTo(other) &&
           static_cast<const NiMilesSource*>(other)->m_pvSampleData == m_pvSampleData;
}
