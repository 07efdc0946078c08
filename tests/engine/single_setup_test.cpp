// One run at a time: the machine-wide mutex seen by a second holder in
// another thread, as a second run would see it, and after its holder ended
// without giving it back; the descriptor each run makes it with; and an
// object of the name that a standard user made first, which must not stop an
// elevated run.
#include <gtest/gtest.h>

#include <aclapi.h>

#include <optional>
#include <string>

#include "core/security_text.h"
#include "test_support.h"
#include "win/security.h"
#include "win/single_setup.h"

namespace {

using Claim = win::SingleSetup::Claim;

// Not the product's name: a setup started on this machine meanwhile must
// neither stop these tests nor be stopped by them.
constexpr wchar_t kName[] = L"Global\\Morvik.Tarvo.Setup.Test";

// What a second run sees.
struct Seen {
    Claim claim = Claim::Unknown;
    DWORD error = ERROR_SUCCESS;
    std::wstring owner;
};

// A mutex is a thread's: a second run is a holder on another thread.
Seen AcquireOnAnotherThread(bool elevated) {
    Seen seen;
    test_support::RunOnOwnThread([&] {
        win::SingleSetup setup(elevated, kName);
        seen.claim = setup.Acquire();
        seen.error = setup.Error();
        seen.owner = setup.Owner();
    });
    return seen;
}

const char* RuleName(bool elevated) { return elevated ? "elevated" : "standard user"; }

// Owner and access list of the named object as the system keeps them.
std::wstring ObjectSddl(const wchar_t* name) {
    const win::UniqueHandle object(::OpenMutexW(READ_CONTROL, FALSE, name));
    if (!object) return L"(cannot be opened)";
    PSECURITY_DESCRIPTOR described = nullptr;
    if (::GetSecurityInfo(object.Get(), SE_KERNEL_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                          nullptr, nullptr, nullptr, nullptr, &described) != ERROR_SUCCESS)
        return L"(cannot be read)";
    const win::UniqueLocal owned(described);
    return win::SddlOf(described);
}

std::wstring Canonical(const std::wstring& sddl) {
    const win::Result<win::SecurityDescriptor> descriptor = win::SecurityDescriptor::FromSddl(sddl);
    return descriptor ? win::SddlOf(descriptor->Get()) : L"(not built: " + sddl + L")";
}

std::wstring UserSid() {
    const win::Result<std::wstring> sid = win::CurrentUserSid();
    return sid ? *sid : L"(unknown)";
}

std::wstring DefaultOwnerSid() {
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return L"(unknown)";
    const win::UniqueHandle owned(token);
    BYTE buffer[sizeof(TOKEN_OWNER) + SECURITY_MAX_SID_SIZE];
    DWORD size = 0;
    if (!::GetTokenInformation(token, TokenOwner, buffer, sizeof(buffer), &size)) return L"(unknown)";
    return win::SidText(reinterpret_cast<TOKEN_OWNER*>(buffer)->Owner);
}

TEST(SingleSetup, ASecondRunIsBusyUntilTheFirstEnds) {
    // The first run elevated, as deployment tools start it: its lock counts
    // for both kinds of run.
    std::optional<win::SingleSetup> first(std::in_place, true, kName);
    ASSERT_EQ(first->Acquire(), Claim::Held);
    EXPECT_EQ(first->Error(), static_cast<DWORD>(ERROR_SUCCESS));
    for (const bool elevated : {true, false}) {
        SCOPED_TRACE(RuleName(elevated));
        EXPECT_EQ(AcquireOnAnotherThread(elevated).claim, Claim::Busy);
        // Asking again while holding it changes nothing.
        EXPECT_EQ(first->Acquire(), Claim::Held);
        EXPECT_EQ(AcquireOnAnotherThread(elevated).claim, Claim::Busy);
    }
    first.reset();
    EXPECT_EQ(AcquireOnAnotherThread(true).claim, Claim::Held);
}

TEST(SingleSetup, AHolderThatEndedWithoutReleasingLeavesItFree) {
    // The holder's thread ends while its handle stays open: the mutex is
    // abandoned, as when a run is killed.
    std::optional<win::SingleSetup> killed;
    test_support::RunOnOwnThread([&] {
        win::SingleSetup holder(true, kName);
        ASSERT_EQ(holder.Acquire(), Claim::Held);
        killed.emplace(std::move(holder));
    });
    ASSERT_TRUE(killed);
    win::SingleSetup next(true, kName);
    EXPECT_EQ(next.Acquire(), Claim::Held);
    EXPECT_EQ(AcquireOnAnotherThread(true).claim, Claim::Busy);
}

// Each run makes the object with the descriptor of its rule, read back from
// the object itself: the administrators own an elevated run's lock, and a
// standard user's run may wait on it, release it and read its owner.
TEST(SingleSetup, MakesTheLockWithTheDescriptorOfItsRule) {
    for (const bool elevated : {true, false}) {
        SCOPED_TRACE(RuleName(elevated));
        win::SingleSetup setup(elevated, kName);
        ASSERT_EQ(setup.Acquire(), Claim::Held);
        const std::wstring expected = Canonical(core::LockSddl(elevated));
        EXPECT_EQ(win::SddlOf(setup.Descriptor().Get()), expected);
        // A standard user's run names no owner: the system gives the
        // token's default owner, a standard user's own account.
        EXPECT_EQ(ObjectSddl(kName), elevated ? expected : Canonical(L"O:" + DefaultOwnerSid() + expected));
    }
}

// An object of the lock's name that was there first. Rows whose owner is not
// SYSTEM or the administrators stand for one a standard user made: on
// Windows such an account can give an object neither owner (an owner must
// be the account itself or a group of it marked as owner, and a standard
// token has none; SeRestorePrivilege, which lifts that, is an
// administrator's). Wine runs these tests elevated and lets the test give
// any owner, so each row makes the object as the account in it would.
struct ExistingCase {
    const char* what;
    std::wstring sddl;  // of the object made first
    bool held;          // by the one who made it
    Claim elevated;     // what an elevated run sees
    Claim standard;     // what a standard user's run sees
    DWORD error;        // Error() of the elevated run
    bool ownerTold;     // Owner() of the elevated run names the user
};

TEST(SingleSetup, AnExistingObjectCountsByItsOwner) {
    const std::wstring user = UserSid();
    const std::wstring open = L"D:(A;;0x1F0001;;;WD)";
    const ExistingCase cases[] = {
        {"a user's, held", L"O:" + user + open, true, Claim::Foreign, Claim::Busy, ERROR_SUCCESS, true},
        {"a user's, free: not taken by an elevated run", L"O:" + user + open, false, Claim::Foreign, Claim::Held,
         ERROR_SUCCESS, true},
        // Nothing granted: only its owner may read or change its list, and
        // no run may wait on it.
        {"a user's that keeps every run out", L"O:" + user + L"D:", true, Claim::Foreign, Claim::Busy,
         ERROR_ACCESS_DENIED, false},
        {"a setup's run elevated, held", core::LockSddl(true), true, Claim::Busy, Claim::Busy, ERROR_SUCCESS, false},
        {"a setup's run as SYSTEM, held", L"O:SY" + core::LockSddl(false), true, Claim::Busy, Claim::Busy,
         ERROR_SUCCESS, false},
        {"a setup's run elevated, free", core::LockSddl(true), false, Claim::Held, Claim::Held, ERROR_SUCCESS,
         false},
    };
    for (const ExistingCase& row : cases) {
        SCOPED_TRACE(row.what);
        const win::Result<win::SecurityDescriptor> descriptor = win::SecurityDescriptor::FromSddl(row.sddl);
        ASSERT_TRUE(descriptor) << descriptor.Why().code;
        SECURITY_ATTRIBUTES attributes = descriptor->Attributes();
        const win::UniqueHandle first(
            ::CreateMutexExW(&attributes, kName, row.held ? CREATE_MUTEX_INITIAL_OWNER : 0, MUTEX_ALL_ACCESS));
        ASSERT_TRUE(first) << ::GetLastError();
        ASSERT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_SUCCESS)) << "the object was there before the row";

        const Seen elevated = AcquireOnAnotherThread(true);
        EXPECT_EQ(elevated.claim, row.elevated);
        EXPECT_EQ(elevated.error, row.error);
        EXPECT_EQ(elevated.owner, row.ownerTold ? user : L"");
        EXPECT_EQ(AcquireOnAnotherThread(false).claim, row.standard);
        if (row.held) ::ReleaseMutex(first.Get());
    }
}

}  // namespace
