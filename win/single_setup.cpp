#include "win/single_setup.h"

#include <aclapi.h>

#include "core/security_text.h"

namespace win {

namespace {

DWORD NonZero(DWORD error) { return error != ERROR_SUCCESS ? error : ERROR_UNIDENTIFIED_ERROR; }

}  // namespace

SingleSetup::~SingleSetup() {
    // From another thread than the one that took it the release fails, and
    // closing the handle at the end of the process leaves the mutex abandoned,
    // which the next run counts as free.
    if (m_owned) ::ReleaseMutex(m_mutex.Get());
}

SingleSetup::Claim SingleSetup::Foreign(DWORD error, std::wstring owner) noexcept {
    // Not held: the run goes on without a lock rather than let an object of
    // someone else's stop it.
    m_mutex.Reset();
    m_error = error;
    m_owner = std::move(owner);
    return Claim::Foreign;
}

SingleSetup::Claim SingleSetup::Acquire() noexcept {
    if (m_owned) return Claim::Held;
    m_error = ERROR_SUCCESS;
    m_owner.clear();
    if (!m_descriptor) {
        Result<SecurityDescriptor> descriptor = SecurityDescriptor::FromSddl(core::LockSddl(m_elevated));
        if (!descriptor) {
            m_error = NonZero(descriptor.Why().code);
            return Claim::Unknown;
        }
        m_descriptor = std::move(*descriptor);
    }
    // Made with its protection from the start: no moment in which another
    // account could open it with default rights. Only the rights to wait on
    // it, release it and read its owner, which the descriptor of an elevated
    // run grants a standard user's run too.
    SECURITY_ATTRIBUTES attributes = m_descriptor.Attributes();
    ::SetLastError(ERROR_SUCCESS);
    m_mutex.Reset(::CreateMutexExW(&attributes, m_name, 0, core::kLockUserRights));
    const DWORD created = ::GetLastError();
    if (!m_mutex) {
        // The object exists and keeps this account out. A standard user's
        // run counts it as a setup's, made by an administrator's run; an
        // elevated run is kept out only by an object a setup did not make.
        if (created == ERROR_ACCESS_DENIED) return m_elevated ? Foreign(created, {}) : Claim::Busy;
        m_error = NonZero(created);
        return Claim::Unknown;
    }
    if (m_elevated && created == ERROR_ALREADY_EXISTS) {
        PSID owner = nullptr;
        PSECURITY_DESCRIPTOR described = nullptr;
        const DWORD status = ::GetSecurityInfo(m_mutex.Get(), SE_KERNEL_OBJECT, OWNER_SECURITY_INFORMATION, &owner,
                                               nullptr, nullptr, nullptr, &described);
        const UniqueLocal ownedDescriptor(described);
        if (status != ERROR_SUCCESS) return Foreign(NonZero(status), {});
        if (!owner ||
            (!::IsWellKnownSid(owner, WinBuiltinAdministratorsSid) && !::IsWellKnownSid(owner, WinLocalSystemSid)))
            return Foreign(ERROR_SUCCESS, SidText(owner));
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
            m_error = NonZero(error);
            return Claim::Unknown;
        }
    }
}

}  // namespace win
