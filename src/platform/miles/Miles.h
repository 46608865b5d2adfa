#pragma once
// The sound platform the engine's audio library plays through: the AIL_ calls it makes, with the
// arguments, results and numeric meanings it relies on. Output is DirectSound 8.
//
// Handles: one output driver (made by AIL_quick_startup), sample handles (sound data in memory,
// one DirectSound buffer each) and stream handles (a file read while it plays). Every call answers
// an empty (null) or released handle safely: setters do nothing, getters give zeros, statuses give
// AIL_SMP_DONE.
//
// Space: positions and directions are in DirectSound's left-handed space (callers negate z from
// their right-handed one); distances are scaled by the distance factor set on the driver.
// Levels are 0..1 (linear); getters return exactly the stored level.
//
// Sound plays from a decoder through a DirectSound buffer of about a second that the driver's own
// thread keeps filled: a sample's decoder is its sound in memory, a stream's is its file, read and
// decoded while it plays. That thread also counts the passes of the loop count. Every call runs on the
// caller's thread; no call is safe from two threads at once.

#include <cstdint>

struct MilesDriver;
struct MilesSample;
struct MilesStream;
using HDIGDRIVER = MilesDriver*;
using HSAMPLE = MilesSample*;
using HSTREAM = MilesStream*;

// AIL_file_type results.
enum : int32_t {
    AIL_FILE_TYPE_UNKNOWN = 0,
    AIL_FILE_TYPE_PCM_WAV = 1,
    AIL_FILE_TYPE_ADPCM_WAV = 2,
    AIL_FILE_TYPE_MPEG = 13,
};

// Sample and stream statuses.
enum : uint32_t {
    AIL_SMP_FREE = 1,     // allocated, nothing bound
    AIL_SMP_DONE = 2,     // bound and not playing: never started, finished or ended
    AIL_SMP_PLAYING = 4,
    AIL_SMP_STOPPED = 8,  // stopped or paused
};

// What AIL_WAV_info fills. Counted from 1 as 32-bit words on the original platform: word 4 is the
// rate, word 6 the channel count, word 8 the number of sample values (frames x channels), so
// samples / channels / rate is the length in seconds.
struct AILSOUNDINFO {
    int32_t format;        // 1 PCM, 2 ADPCM (WAV format tags 0x11 or 0x02), 0x55 MPEG
    const void* data_ptr;  // first byte of the encoded sound data inside the image
    uint32_t data_len;     // bytes of encoded sound data
    uint32_t rate;         // frames per second
    int32_t bits;          // bits per sample value of the encoded data
    int32_t channels;
    uint32_t block_size;   // bytes per encoded block (per frame for PCM)
    uint32_t samples;      // sample values after decoding
    const void* image;     // the whole image the record describes
    uint32_t image_size;   // its bytes
};

// --- start-up and the driver ---
void AIL_set_redist_directory(const char* folder);
// use_digital 1 opens DirectSound output at `rate`; MIDI is never opened. 0 on failure (see
// AIL_last_error), 1 on success. A second start-up while started answers 1 and changes nothing.
int32_t AIL_quick_startup(int32_t use_digital, int32_t use_midi, uint32_t rate, int32_t bits, int32_t channels);
// The driver of the last successful start-up (null when not started); the other two outputs
// (MIDI, DLS) are set to null when given.
void AIL_quick_handles(HDIGDRIVER* driver, void** midi, void** dls);
void AIL_close_digital_driver(HDIGDRIVER driver);  // releases every sample and stream of it
void AIL_quick_shutdown();                         // closes what AIL_quick_startup opened
void AIL_shutdown();
const char* AIL_last_error();

void AIL_set_3D_distance_factor(HDIGDRIVER driver, float factor);
float AIL_3D_distance_factor(HDIGDRIVER driver);
int32_t AIL_room_type(HDIGDRIVER driver);  // -1: rooms are not supported
void AIL_set_room_type(HDIGDRIVER driver, int32_t type);

// --- the listener ---
void AIL_set_listener_3D_position(HDIGDRIVER driver, float x, float y, float z);
void AIL_set_listener_3D_velocity_vector(HDIGDRIVER driver, float dx, float dy, float dz);
void AIL_set_listener_3D_orientation(HDIGDRIVER driver, float xFace, float yFace, float zFace, float xUp, float yUp,
                                     float zUp);
void AIL_listener_3D_position(HDIGDRIVER driver, float* x, float* y, float* z);
void AIL_listener_3D_velocity(HDIGDRIVER driver, float* dx, float* dy, float* dz);
void AIL_listener_3D_orientation(HDIGDRIVER driver, float* xFace, float* yFace, float* zFace, float* xUp, float* yUp,
                                 float* zUp);

// --- sample handles ---
HSAMPLE AIL_allocate_sample_handle(HDIGDRIVER driver);  // null when not started
void AIL_release_sample_handle(HSAMPLE sample);
// Binds a type-1, -2 or -13 image (decoded here); 0 for anything else or no data, 1 on success.
int32_t AIL_set_sample_file(HSAMPLE sample, const void* image, int32_t block);
void AIL_start_sample(HSAMPLE sample);  // from the beginning, with the loop count set
void AIL_stop_sample(HSAMPLE sample);
void AIL_resume_sample(HSAMPLE sample);
uint32_t AIL_sample_status(HSAMPLE sample);
// Passes to play, 0 endless. While playing it counts from the pass under way (1 ends with it), unless
// the last pass has already been queued; otherwise it applies at the next start.
void AIL_set_sample_loop_count(HSAMPLE sample, int32_t count);
int32_t AIL_sample_loop_count(HSAMPLE sample);
void AIL_set_sample_volume_levels(HSAMPLE sample, float left, float right);
void AIL_sample_volume_levels(HSAMPLE sample, float* left, float* right);
void AIL_set_sample_playback_rate(HSAMPLE sample, int32_t rate);
int32_t AIL_sample_playback_rate(HSAMPLE sample);
void AIL_set_sample_ms_position(HSAMPLE sample, int32_t milliseconds);
void AIL_sample_ms_position(HSAMPLE sample, int32_t* total, int32_t* current);
void AIL_set_sample_position(HSAMPLE sample, uint32_t bytes);  // bytes of decoded PCM
uint32_t AIL_sample_position(HSAMPLE sample);
void AIL_set_sample_reverb_levels(HSAMPLE sample, float dry, float wet);
void AIL_sample_reverb_levels(HSAMPLE sample, float* dry, float* wet);
void AIL_set_sample_occlusion(HSAMPLE sample, float occlusion);
float AIL_sample_occlusion(HSAMPLE sample);
void AIL_set_sample_obstruction(HSAMPLE sample, float obstruction);
float AIL_sample_obstruction(HSAMPLE sample);
// 3D settings; a sample of stereo data keeps them but is not positioned.
void AIL_set_sample_3D_position(HSAMPLE sample, float x, float y, float z);
void AIL_sample_3D_position(HSAMPLE sample, float* x, float* y, float* z);
void AIL_set_sample_3D_velocity_vector(HSAMPLE sample, float dx, float dy, float dz);
void AIL_sample_3D_velocity(HSAMPLE sample, float* dx, float* dy, float* dz);
void AIL_set_sample_3D_orientation(HSAMPLE sample, float xFace, float yFace, float zFace, float xUp, float yUp,
                                   float zUp);
void AIL_sample_3D_orientation(HSAMPLE sample, float* xFace, float* yFace, float* zFace, float* xUp, float* yUp,
                               float* zUp);
void AIL_set_sample_3D_distances(HSAMPLE sample, float maxDistance, float minDistance, int32_t auto3D);
void AIL_sample_3D_distances(HSAMPLE sample, float* maxDistance, float* minDistance, int32_t* auto3D);
void AIL_set_sample_3D_cone(HSAMPLE sample, float innerAngle, float outerAngle, float outerVolume);
void AIL_sample_3D_cone(HSAMPLE sample, float* innerAngle, float* outerAngle, float* outerVolume);
// Output-stage properties: there are none; answers 0 and touches no output.
int32_t AIL_sample_stage_property(void* handle, int32_t stage, const char* name, void* before, const void* value,
                                  void* after);

// --- streams ---
// Opens a sound file for playing while it is read (same formats as samples, by content); null when it
// cannot. The file stays open until AIL_close_stream or the driver closes.
HSTREAM AIL_open_stream(HDIGDRIVER driver, const char* fileName, int32_t memory);
void AIL_close_stream(HSTREAM stream);
// From where the stream was last set while not playing, else from the beginning.
void AIL_start_stream(HSTREAM stream);
void AIL_pause_stream(HSTREAM stream, int32_t onOff);
uint32_t AIL_stream_status(HSTREAM stream);
HSAMPLE AIL_stream_sample_handle(HSTREAM stream);
void AIL_set_stream_loop_count(HSTREAM stream, int32_t count);
void AIL_set_stream_ms_position(HSTREAM stream, int32_t milliseconds);
void AIL_stream_ms_position(HSTREAM stream, int32_t* total, int32_t* current);
void AIL_set_stream_position(HSTREAM stream, int32_t bytes);
int32_t AIL_stream_position(HSTREAM stream);

// --- files and memory ---
int32_t AIL_file_size(const char* fileName);  // -1 when it cannot be opened
// The whole file in new platform memory (free with AIL_mem_free_lock), or into `dest` when given
// (which must hold AIL_file_size bytes); null when it cannot be read.
void* AIL_file_read(const char* fileName, void* dest);
int32_t AIL_file_type(const void* data, int32_t size);  // by content, never by name
// Fills `info` for an image this layer can decode; 0 (info zeroed) otherwise.
int32_t AIL_WAV_info(const void* image, AILSOUNDINFO* info);
// Both give a new 16-bit PCM WAV image in platform memory; 0 (and a null output) on failure. ADPCM
// takes the record AIL_WAV_info filled for the image.
int32_t AIL_decompress_ADPCM(const AILSOUNDINFO* info, void** wav, uint32_t* wavSize);
int32_t AIL_decompress_ASI(const void* data, uint32_t size, const char* fileName, void** wav, uint32_t* wavSize,
                           void* callback);
void* AIL_mem_alloc_lock(uint32_t size);
void AIL_mem_free_lock(void* block);
