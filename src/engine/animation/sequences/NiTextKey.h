#pragma once
// One text key: a moment of an animation clip marked with a text (a start or end marker, a
// footstep, a sound cue). Text-key extra data hold arrays of them and stream them one by one.
//
// Stream form: the time (float32), then the text: a shared string (an index into the file's string
// table) from 20.1.0.1 on, a u32 length and that many bytes before. Writing always uses the shared
// string, so a saving stream must have the text registered first.

#include "engine/main/object/NiSharedString.h"

class NifStream;

class NiTextKey {
public:
    NiTextKey() = default;  // time 0, null text
    NiTextKey(float time, const NiSharedString& text) : m_fTime(time), m_kText(text) {}

    float GetTime() const { return m_fTime; }
    void SetTime(float time) { m_fTime = time; }
    const NiSharedString& GetText() const { return m_kText; }

    // Takes the text (one more reference to the new string, one less to the old).
    void AssignText(const NiSharedString& text);
    // Adds the text to the saving stream's string table; the stream's answer.
    bool RegisterTextForSave(NifStream& stream) const;
    // The time, then the text in the form of the file's version (lengths checked by the stream).
    void LoadTextKey(NifStream& stream);
    void SaveTextKey(NifStream& stream) const;  // the time, then the text as a shared string

private:
    float m_fTime = 0.0f;
    NiSharedString m_kText;
};
