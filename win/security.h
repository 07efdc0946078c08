#pragma once
// Security descriptors for what an elevated run makes: built before the
// object exists and handed to the call that creates it, so there is no
// moment at which a standard user could open it with inherited rights.
#include <windows.h>

#include <string>
#include <vector>

#include "win/failure.h"
#include "win/unique.h"

namespace win {

using UniqueLocal = Unique<NullTraits<HLOCAL, ::LocalFree>>;

// A self-relative descriptor the system allocated; move-only.
class SecurityDescriptor {
public:
    SecurityDescriptor() = default;
    static Result<SecurityDescriptor> FromSddl(const std::wstring& sddl);

    PSECURITY_DESCRIPTOR Get() const noexcept { return m_descriptor.Get(); }
    explicit operator bool() const noexcept { return static_cast<bool>(m_descriptor); }
    // For a Create call; an empty descriptor gives the object the default
    // security, as a null pointer would.
    SECURITY_ATTRIBUTES Attributes() const noexcept { return {sizeof(SECURITY_ATTRIBUTES), Get(), FALSE}; }

private:
    explicit SecurityDescriptor(HLOCAL owned) noexcept : m_descriptor(owned) {}
    UniqueLocal m_descriptor;
};

// Owner, group and DACL of descriptor as SDDL; empty for none.
std::wstring SddlOf(PSECURITY_DESCRIPTOR descriptor);

// A SID as text ("S-1-5-32-544"); "(unknown)" when there is none.
std::wstring SidText(PSID sid);

// The SID of the account this process runs as, as text ("S-1-5-21-...").
Result<std::wstring> CurrentUserSid();

// The descriptor a folder made directly inside a folder protected by parent
// would inherit, with every inherited entry made explicit, the list
// protected and owner as its owner (and for CREATOR OWNER's entries).
// Generic rights of the entries that apply to the folder are mapped to file
// rights, as the system does when it creates a folder.
Result<SecurityDescriptor> InheritedFolderDescriptor(PSECURITY_DESCRIPTOR parent, PSID owner);

// The Program Files folders of this Windows (both on 64-bit Windows), as the
// system records them; the administrators alone can change that record.
std::vector<std::wstring> ProgramFilesFolders();
// Whether folder lies inside (or is) one of them.
bool IsInProgramFiles(const std::wstring& folder);

// What a folder made inside Program Files gets, for a product folder an
// elevated run makes elsewhere; owned by the administrators.
Result<SecurityDescriptor> ProgramFilesChildDescriptor();

// Who, other than SYSTEM, the administrators, TrustedInstaller and the
// account self, could change a folder with the descriptor folder (write into
// it, delete it, change its list or owner), or rename it away through its
// parent's descriptor parent (which may be null: a volume's root). The text
// names the account by SID and the folder by name; empty when no one could.
std::wstring ChangeableBy(PSECURITY_DESCRIPTOR folder, PSECURITY_DESCRIPTOR parent, const std::wstring& name,
                          const std::wstring& self);

// Why users other than the administrators could change what is in folder:
// write into it, delete or rename it, change its list, or (through the
// parent) rename it away. Empty when nothing lets them, or when the volume
// keeps no lists (FAT, some shares), which the text then says instead.
std::wstring UnprotectedFolderProblem(const std::wstring& folder);

}  // namespace win
