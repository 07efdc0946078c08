#pragma once
// One run of the setup at a time on the whole machine, in every session:
// wizard or unattended, installing or removing. Two runs into one folder race
// each other's renames; deployment tools know Windows' code for "another
// installation is already in progress" and retry later.
#include <windows.h>

#include <utility>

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
        Unknown,  // the system could not say; Error() tells why
    };

    // name: kSingleSetupName, another only for tests.
    explicit SingleSetup(const wchar_t* name = kSingleSetupName) noexcept : m_name(name) {}
    SingleSetup(SingleSetup&& other) noexcept
        : m_name(other.m_name), m_mutex(std::move(other.m_mutex)), m_owned(std::exchange(other.m_owned, false)),
          m_error(other.m_error) {}
    SingleSetup& operator=(SingleSetup&&) = delete;
    ~SingleSetup();

    // Takes the machine-wide object without waiting. A mutex belongs to a
    // thread and a thread may take its own mutex again: the run takes it once,
    // on the thread that lives as long as the run. Never raises.
    Claim Acquire() noexcept;

    // The system's code when Acquire() said Unknown, else ERROR_SUCCESS.
    DWORD Error() const noexcept { return m_error; }

private:
    const wchar_t* m_name;
    UniqueHandle m_mutex;
    bool m_owned = false;
    DWORD m_error = ERROR_SUCCESS;
};

}  // namespace win
