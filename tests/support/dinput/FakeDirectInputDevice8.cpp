/*
 * Answers DirectInput device calls from values a test has set and notes what the caller passed in.
 * Create fills the identity and AddObject the object list, which EnumObjects replays in order.
 * QueueElement appends to a queue that GetDeviceData drains from the front, while GetDeviceState
 * copies the separate state bytes; neither feeds the other. A setter whose scripted result is a
 * failure leaves its recorded value as it was.
 */
#include "support/dinput/FakeDirectInputDevice8.h"

#include <algorithm>
#include <cstring>

namespace test {

namespace {

GUID NextInstanceGuid()
{
    static DWORD counter = 0;
    GUID guid = {0x6F1D2B60, 0xD5A0, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0, 0}};
    // The counter is shared by all fake devices and rises before use, so the first Data1 ends in
    // 61 and the second in 62 (hexadecimal).
    guid.Data1 += ++counter;
    return guid;
}

}  // namespace

FakeDirectInputDevice8* FakeDirectInputDevice8::Create(DWORD typeByte, const std::string& name)
{
    auto* device = new FakeDirectInputDevice8;
    device->m_instance.dwSize = sizeof(DIDEVICEINSTANCEA);
    device->m_instance.guidInstance = NextInstanceGuid();
    device->m_instance.dwDevType = typeByte;
    // lstrcpynA cuts a long name to 259 characters and still ends it with a null.
    lstrcpynA(device->m_instance.tszInstanceName, name.c_str(), MAX_PATH);
    lstrcpynA(device->m_instance.tszProductName, name.c_str(), MAX_PATH);
    return device;
}

void FakeDirectInputDevice8::AddObject(const GUID& kind, const std::string& name, DWORD type)
{
    DIDEVICEOBJECTINSTANCEA object{};
    object.dwSize = sizeof(object);
    object.guidType = kind;
    object.dwType = type;
    lstrcpynA(object.tszName, name.c_str(), MAX_PATH);
    m_objects.push_back(object);
}

void FakeDirectInputDevice8::QueueElement(DWORD offset, DWORD data, UINT_PTR appData)
{
    DIDEVICEOBJECTDATA element{};
    element.dwOfs = offset;
    element.dwData = data;
    element.uAppData = appData;
    elements.push_back(element);
}

HRESULT FakeDirectInputDevice8::EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA callback, LPVOID ref, DWORD)
{
    for (const DIDEVICEOBJECTINSTANCEA& object : m_objects) {
        if (callback(&object, ref) == DIENUM_STOP) {
            break;
        }
    }
    return DI_OK;
}

HRESULT FakeDirectInputDevice8::SetProperty(REFGUID property, LPCDIPROPHEADER header)
{
    if (FAILED(setPropertyResult)) {
        return setPropertyResult;
    }
    // The value is read before the property is known, so every caller must pass a header that
    // begins a DIPROPDWORD.
    const DWORD value = reinterpret_cast<const DIPROPDWORD*>(header)->dwData;
    // The DIPROP_ names are small integers dressed up as GUID references. Only their addresses can
    // be compared; reading the GUID would access an invalid address.
    if (&property == &DIPROP_BUFFERSIZE) {
        bufferSize = value;
    } else if (&property == &DIPROP_DEADZONE) {
        deadZone = value;
    }
    return DI_OK;
}

HRESULT FakeDirectInputDevice8::Acquire()
{
    // The attempt is counted whatever the result, so retries after a scripted failure show up.
    ++acquireCalls;
    return acquireResult;
}

HRESULT FakeDirectInputDevice8::Unacquire()
{
    ++unacquireCalls;
    return DI_OK;
}

HRESULT FakeDirectInputDevice8::GetDeviceState(DWORD size, LPVOID data)
{
    if (FAILED(getDeviceStateResult)) {
        return getDeviceStateResult;
    }
    // At most 256 bytes are copied; the rest of a larger buffer keeps its old contents.
    std::memcpy(data, state, std::min<DWORD>(size, sizeof(state)));
    return DI_OK;
}

HRESULT FakeDirectInputDevice8::GetDeviceData(DWORD, LPDIDEVICEOBJECTDATA data, LPDWORD count, DWORD)
{
    if (FAILED(getDeviceDataResult)) {
        *count = 0;
        return getDeviceDataResult;
    }
    if (!data) {  // a flush
        // A count of INFINITE empties the queue: with 5 elements waiting, 5 are dropped and
        // reported.
        const DWORD flushed = std::min<DWORD>(*count, static_cast<DWORD>(elements.size()));
        elements.erase(elements.begin(), elements.begin() + flushed);
        *count = flushed;
        return DI_OK;
    }
    DWORD copied = 0;
    // With 5 elements queued and a count of 3, the first call returns 3 and the next returns 2. An
    // empty queue gives a count of 0 and DI_OK.
    while (copied < *count && !elements.empty()) {
        data[copied++] = elements.front();
        elements.pop_front();
    }
    *count = copied;
    return DI_OK;
}

HRESULT FakeDirectInputDevice8::SetDataFormat(LPCDIDATAFORMAT format)
{
    if (SUCCEEDED(setDataFormatResult)) {
        // Only the pointer is kept, so the format must still exist if a test looks inside it.
        dataFormat = format;
    }
    return setDataFormatResult;
}

HRESULT FakeDirectInputDevice8::SetCooperativeLevel(HWND, DWORD level)
{
    if (SUCCEEDED(setCooperativeLevelResult)) {
        cooperativeLevel = level;
    }
    return setCooperativeLevelResult;
}

HRESULT FakeDirectInputDevice8::GetDeviceInfo(LPDIDEVICEINSTANCEA instance)
{
    *instance = m_instance;
    return DI_OK;
}

HRESULT FakeDirectInputDevice8::BuildActionMap(LPDIACTIONFORMATA, LPCSTR, DWORD)
{
    return buildActionMapResult;
}

HRESULT FakeDirectInputDevice8::SetActionMap(LPDIACTIONFORMATA format, LPCSTR, DWORD)
{
    if (SUCCEEDED(setActionMapResult)) {
        actionFormat = format;
    }
    return setActionMapResult;
}

}  // namespace test
