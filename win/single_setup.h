#pragma once
// One run of the setup at a time on the whole machine, in every session:
// wizard or unattended, installing or removing. Two runs into one folder race
// each other's renames; deployment tools know Windows' code for "another
// installation is already in progress" and retry later.
//
// Any account may make an object in Global\, so a standard user could make
// the lock first and hold it to stop every installation and removal on the
// PC. An elevated run therefore takes an object it finds for a setup's only
// when the administrators or SYSTEM own it, an owner no standard account can
// give an object.
#include <windows.h>

#include <string>
#include <utility>

#include "win/security.h"
#include "win/unique.h"

namespace win {

// The mutex every run holds for its whole life. Fixed for good: a run of an
// older setup and one of a newer must see each other.
inline constexpr wchar_t kSingleSetupName[] = L"Global\\Morvik.Tarvo.Setup";

class SingleSetup {
public:
    enum class Claim {
        Held,     // this run holds it now, also when a run that held it was killed
        Busy,     // another run holds it
        Foreign,  // elevated only: an object of the name that no setup made, ignored; Owner() or Error() tells why
        Unknown,  // the system could not say; Error() tells why
    };

    // elevated: whether this run is an elevated administrator or SYSTEM
    // (win::IsElevated()); it decides the lock's owner and whose lock counts.
    // name: kSingleSetupName, another only for tests.
    explicit SingleSetup(bool elevated, const wchar_t* name = kSingleSetupName) noexcept
        : m_elevated(elevated), m_name(name) {}
    SingleSetup(SingleSetup&& other) noexcept
        : m_elevated(other.m_elevated), m_name(other.m_name), m_descriptor(std::move(other.m_descriptor)),
          m_mutex(std::move(other.m_mutex)), m_owned(std::exchange(other.m_owned, false)), m_error(other.m_error),
          m_owner(std::move(other.m_owner)) {}
    SingleSetup& operator=(SingleSetup&&) = delete;
    ~SingleSetup();

    // Takes the machine-wide object without waiting. A mutex belongs to a
    // thread and a thread may take its own mutex again: the run takes it once,
    // on the thread that lives as long as the run. Never raises.
    Claim Acquire() noexcept;

    // The system's code when Acquire() said Unknown, or Foreign for an object
    // this run cannot open or whose owner it cannot read; else ERROR_SUCCESS.
    DWORD Error() const noexcept { return m_error; }
    // The SID, as text, of the owner of a Foreign object that could be read.
    const std::wstring& Owner() const noexcept { return m_owner; }

    // The descriptor the last Acquire() gave the object when it made it
    // (core::LockSddl); empty before the first.
    const SecurityDescriptor& Descriptor() const noexcept { return m_descriptor; }

private:
    Claim Foreign(DWORD error, std::wstring owner) noexcept;

    const bool m_elevated;
    const wchar_t* m_name;
    SecurityDescriptor m_descriptor;
    UniqueHandle m_mutex;
    bool m_owned = false;
    DWORD m_error = ERROR_SUCCESS;
    std::wstring m_owner;
};

}  // namespace win
