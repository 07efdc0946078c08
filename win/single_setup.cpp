#include "win/single_setup.h"

namespace win {

SingleSetup::~SingleSetup() {
    // From another thread than the one that took it the release fails, and
    // closing the handle at the end of the process leaves the mutex abandoned,
    // which the next run counts as free.
    if (m_owned) ::ReleaseMutex(m_mutex.Get());
}

SingleSetup::Claim SingleSetup::Acquire() noexcept {
    if (m_owned) return Claim::Held;
    m_error = ERROR_SUCCESS;
    // Only the rights to wait on it and release it: a run elevated by an
    // administrator creates the mutex with a default security that lets a
    // standard user's run open it for no more, or not at all.
    m_mutex.Reset(::CreateMutexExW(nullptr, m_name, 0, SYNCHRONIZE | MUTEX_MODIFY_STATE));
    if (!m_mutex) {
        const DWORD error = ::GetLastError();
        // The mutex exists, so a run holds a handle to it, but it was made by
        // an account whose security keeps this one out.
        if (error == ERROR_ACCESS_DENIED) return Claim::Busy;
        m_error = error != ERROR_SUCCESS ? error : ERROR_UNIDENTIFIED_ERROR;
        return Claim::Unknown;
    }
    switch (::WaitForSingleObject(m_mutex.Get(), 0)) {
        case WAIT_OBJECT_0:
        case WAIT_ABANDONED:  // its holder ended without releasing it: killed, or crashed
            m_owned = true;
            return Claim::Held;
        case WAIT_TIMEOUT:
            m_mutex.Reset();
            return Claim::Busy;
        default: {
            const DWORD error = ::GetLastError();
            m_mutex.Reset();
            m_error = error != ERROR_SUCCESS ? error : ERROR_UNIDENTIFIED_ERROR;
            return Claim::Unknown;
        }
    }
}

}  // namespace win
