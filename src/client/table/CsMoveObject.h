#pragma once
// A scripted, looping path of a world object (NPCs among them): start somewhere, walk to points at given
// speeds, wait with an animation, walk back to the start. The move-control property of the object keeps
// its own clock, wraps it at the loop time and asks the path where the object is (CalcPos).
//
// Stored form (inside "Data\MO.bin", after the path id; little-endian, all signed 32-bit but the loop
// time): sFILE_HEADER (action count, extra value, loop time), then per action an int32 type word and that
// action's payload (sACT_START::sDATA, sACT_WAIT::sDATA, sACT_MOVE::sDATA, sACT_GOTO_FIRST_LOOP::sDATA).
// Positions are the world's integer X and Y; speeds are distance units per time unit; times are in the
// unit of the move-control property's clock.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

class CsTableReader;

class CsMoveObject {
public:
    enum eACT_TYPE : int32_t {
        ACT_START = 0,
        ACT_WAIT = 1,
        ACT_MOVE = 2,
        ACT_GOTO_FIRST_LOOP = 3,
    };

    // The path's head as stored after its id.
    struct sFILE_HEADER {
        int32_t nActionCount;
        int32_t nExtra;      // kept, not used
        float fLoopTime;     // the length of one pass
    };

    // One action of a path. The slots that do not apply to a class do nothing (setters) or answer 0.
    struct sACT_BASE {
        explicit sACT_BASE(eACT_TYPE eType) : m_nType(eType) {}
        virtual ~sACT_BASE() = default;

        eACT_TYPE GetType() const { return m_nType; }

        virtual std::unique_ptr<sACT_BASE> Clone() const = 0;
        // Writes the payload (not the type word) in field order; false when the write fails.
        virtual bool Write(FILE* pFile) const = 0;
        // Reads the payload in field order; false (and the reader failed) when the bytes run out. Loose
        // files and archive entries reach here through the same bounded reader.
        virtual bool Read(CsTableReader& kReader) = 0;
        virtual void Clear() {}
        // WAIT: the wait time; MOVE, GOTO_FIRST_LOOP: the speed; START: 0.
        virtual int32_t GetValue() const { return 0; }
        // The time the action takes over a walk of that distance: WAIT its wait time (distance ignored),
        // MOVE and GOTO_FIRST_LOOP distance / speed, START 0.
        virtual float GetDuration(float fDistance) const;
        virtual void SetX(int32_t /*nX*/) {}
        virtual void SetY(int32_t /*nY*/) {}
        virtual void SetValue(int32_t /*nValue*/) {}
        virtual void SetAni(int32_t /*nAni*/) {}
        virtual int32_t GetX() const { return 0; }
        virtual int32_t GetY() const { return 0; }
        virtual int32_t GetAni() const { return 0; }

    protected:
        sACT_BASE(const sACT_BASE&) = default;
        sACT_BASE& operator=(const sACT_BASE&) = default;

    private:
        eACT_TYPE m_nType;
    };

    struct sACT_START;
    struct sACT_WAIT;
    struct sACT_MOVE;
    struct sACT_GOTO_FIRST_LOOP;

    // A new action of a type word; null for a word that is not one of the four.
    static std::unique_ptr<sACT_BASE> CreateAction(int32_t nType);

    CsMoveObject() = default;
    CsMoveObject(int32_t nIdBase, int32_t nIdNumber) : m_nIdBase(nIdBase), m_nIdNumber(nIdNumber) {}
    CsMoveObject(const CsMoveObject&) = delete;
    CsMoveObject& operator=(const CsMoveObject&) = delete;

    int32_t GetIdBase() const { return m_nIdBase; }
    int32_t GetIdNumber() const { return m_nIdNumber; }
    float GetLoopTime() const { return m_fLoopTime; }    // 0 or less: the object stays still
    int32_t GetExtra() const { return m_nExtra; }
    const std::vector<std::unique_ptr<sACT_BASE>>& GetActions() const { return m_vecAction; }

    void SetLoopTime(float fLoopTime) { m_fLoopTime = fLoopTime; }
    void AddAction(std::unique_ptr<sACT_BASE> pAction);

    // Reads a stored path (header and actions) and appends its actions; the header's values replace the
    // path's. False when the bytes run out or an action's type word is unknown (such a file cannot be
    // read on: its payload size is unknown).
    bool LoadFile(CsTableReader& kReader);

    // Clears and frees every action.
    void Delete();

    // Where the path has the object at time fTime (0 <= fTime < loop time): position, unit direction,
    // animation id (-1 when the time lies beyond the whole path) and speed. True while the object is
    // walking; a wait, a zero-speed step or the end of the path answer false with direction and speed 0.
    // A path that does not begin with a START action walks from the origin.
    bool CalcPos(float fTime, float& fX, float& fY, float& fDirX, float& fDirY, int32_t& nAni,
                 float& fSpeed) const;

private:
    int32_t m_nIdBase = 0;
    int32_t m_nIdNumber = 0;
    std::vector<std::unique_ptr<sACT_BASE>> m_vecAction;
    float m_fLoopTime = 0.0f;
    int32_t m_nExtra = 0;
};

struct CsMoveObject::sACT_START : CsMoveObject::sACT_BASE {
    struct sDATA {
        int32_t nX;
        int32_t nY;
    };

    sACT_START() : sACT_BASE(ACT_START) {}
    std::unique_ptr<sACT_BASE> Clone() const override { return std::make_unique<sACT_START>(*this); }
    bool Write(FILE* pFile) const override;
    bool Read(CsTableReader& kReader) override;
    void SetX(int32_t nX) override { m_kData.nX = nX; }
    void SetY(int32_t nY) override { m_kData.nY = nY; }
    int32_t GetX() const override { return m_kData.nX; }
    int32_t GetY() const override { return m_kData.nY; }

    sDATA m_kData{};
};

struct CsMoveObject::sACT_WAIT : CsMoveObject::sACT_BASE {
    struct sDATA {
        int32_t nAni;
        int32_t nTime;
    };

    sACT_WAIT() : sACT_BASE(ACT_WAIT) {}
    std::unique_ptr<sACT_BASE> Clone() const override { return std::make_unique<sACT_WAIT>(*this); }
    bool Write(FILE* pFile) const override;
    bool Read(CsTableReader& kReader) override;
    int32_t GetValue() const override { return m_kData.nTime; }
    float GetDuration(float fDistance) const override;
    void SetValue(int32_t nValue) override { m_kData.nTime = nValue; }
    void SetAni(int32_t nAni) override { m_kData.nAni = nAni; }
    int32_t GetAni() const override { return m_kData.nAni; }

    sDATA m_kData{};
};

struct CsMoveObject::sACT_MOVE : CsMoveObject::sACT_BASE {
    struct sDATA {
        int32_t nX;
        int32_t nY;
        int32_t nAni;
        int32_t nSpeed;
    };

    sACT_MOVE() : sACT_BASE(ACT_MOVE) {}
    std::unique_ptr<sACT_BASE> Clone() const override { return std::make_unique<sACT_MOVE>(*this); }
    bool Write(FILE* pFile) const override;
    bool Read(CsTableReader& kReader) override;
    int32_t GetValue() const override { return m_kData.nSpeed; }
    float GetDuration(float fDistance) const override;
    void SetX(int32_t nX) override { m_kData.nX = nX; }
    void SetY(int32_t nY) override { m_kData.nY = nY; }
    void SetValue(int32_t nValue) override { m_kData.nSpeed = nValue; }
    void SetAni(int32_t nAni) override { m_kData.nAni = nAni; }
    int32_t GetX() const override { return m_kData.nX; }
    int32_t GetY() const override { return m_kData.nY; }
    int32_t GetAni() const override { return m_kData.nAni; }

    sDATA m_kData{};
};

struct CsMoveObject::sACT_GOTO_FIRST_LOOP : CsMoveObject::sACT_BASE {
    struct sDATA {
        int32_t nAni;
        int32_t nSpeed;   // of the walk back to the start point
    };

    sACT_GOTO_FIRST_LOOP() : sACT_BASE(ACT_GOTO_FIRST_LOOP) {}
    std::unique_ptr<sACT_BASE> Clone() const override { return std::make_unique<sACT_GOTO_FIRST_LOOP>(*this); }
    bool Write(FILE* pFile) const override;
    bool Read(CsTableReader& kReader) override;
    int32_t GetValue() const override { return m_kData.nSpeed; }
    float GetDuration(float fDistance) const override;
    void SetValue(int32_t nValue) override { m_kData.nSpeed = nValue; }
    void SetAni(int32_t nAni) override { m_kData.nAni = nAni; }
    int32_t GetAni() const override { return m_kData.nAni; }

    sDATA m_kData{};
};

static_assert(sizeof(CsMoveObject::sFILE_HEADER) == 12);
static_assert(offsetof(CsMoveObject::sFILE_HEADER, nExtra) == 4);
static_assert(offsetof(CsMoveObject::sFILE_HEADER, fLoopTime) == 8);
static_assert(sizeof(CsMoveObject::sACT_START::sDATA) == 8);
static_assert(offsetof(CsMoveObject::sACT_START::sDATA, nY) == 4);
static_assert(sizeof(CsMoveObject::sACT_WAIT::sDATA) == 8);
static_assert(offsetof(CsMoveObject::sACT_WAIT::sDATA, nTime) == 4);
static_assert(sizeof(CsMoveObject::sACT_MOVE::sDATA) == 16);
static_assert(offsetof(CsMoveObject::sACT_MOVE::sDATA, nY) == 4);
static_assert(offsetof(CsMoveObject::sACT_MOVE::sDATA, nAni) == 8);
static_assert(offsetof(CsMoveObject::sACT_MOVE::sDATA, nSpeed) == 12);
static_assert(sizeof(CsMoveObject::sACT_GOTO_FIRST_LOOP::sDATA) == 8);
static_assert(offsetof(CsMoveObject::sACT_GOTO_FIRST_LOOP::sDATA, nSpeed) == 4);
