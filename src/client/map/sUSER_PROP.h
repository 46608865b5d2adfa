#pragma once
// The user properties of one sky-box child (read from its "UserPropBuffer" text by
// CsGBSkyBox::ParseUserProps): which keys were found, the rotation and animation they ask for, the
// child's render entry and its local position when the text was read. Taken from g_pUserPropPool and
// given back by CsGBSkyBox::Release. Main thread.

#include "client/map/CsGBPool.h"

#include "engine/system/NiMemObject.h"

#include <cstdint>

class CGeometry;
class NiAVObject;

// Keys found (sUSER_PROP::flags).
enum : int32_t {
    UP_STATIC = 0x1,       // "st": placed at the map's centre once
    UP_CAMERA_FOLLOW = 0x2, // "cf": follows the player
    UP_ROTATION = 0x10,    // "ro": turns about z at its own pace
    UP_NET_ROTATION = 0x20, // "net_ro": turns about z in step with the server clock
    UP_ANIMATION = 0x100,  // "ani" / "anif": its controllers run
    UP_SORT = 0x1000,      // "sort": drawn at once, in the order of its value
};
// A record with none of these flags is updated at time 0 every frame (it may have been turned).
constexpr int32_t UP_NOT_UPDATED_MASK = 0xFC0;

struct sUSER_PROP : public NiMemObject
{
    // A new record: no keys, no entry, nothing turned.
    void Clear()
    {
        flags = 0;
        rotSpeed = 0.0f;
        entry = nullptr;
        child = nullptr;
        phase = 0.0f;
        period = 0.0f;
        animTime = 0.0f;
        animSpeed = 0.0f;
        angle = 0.0f;
        base[0] = base[1] = base[2] = 0.0f;
    }

    int32_t flags = 0;
    float rotSpeed = 0.0f;      // radians per second
    CGeometry* entry = nullptr; // the child's terrain-type entry
    float phase = 0.0f;         // seconds into the revolution; -1: taken from the server time
    float period = 0.0f;        // seconds per revolution
    float animTime = 0.0f;
    float animSpeed = 0.0f;
    float angle = 0.0f;         // radians about z
    float base[3] = {0.0f, 0.0f, 0.0f}; // the child's local translation when parsed
    NiAVObject* child = nullptr;        // the child of the sky model's root (the model holds it)
};

extern CsGBPool<sUSER_PROP>* g_pUserPropPool;
