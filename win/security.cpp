/*
 * Builds security descriptors for new folders and judges whether existing folders can be altered
 * by accounts it does not trust. For building, ProgramFilesChildDescriptor reads the access list
 * of the first Program Files folder, and InheritedFolderDescriptor works out what a child would
 * inherit and passes the result through SDDL text to get one allocated block. For judging,
 * UnprotectedFolderProblem reads the descriptors of a folder and its parent, and ChangeableBy
 * tests owners and entries. Lists and SIDs are often pointers into a descriptor or buffer, which
 * must outlive their use.
 */
#include "win/security.h"

#include <aclapi.h>
#include <sddl.h>

#include <cstring>

#include "core/file_name.h"
#include "core/format.h"
#include "core/text.h"
#include "win/os_error.h"
#include "win/paths.h"

namespace win {

namespace {

constexpr SECURITY_INFORMATION kDescribed =
    OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;

// A well-known SID in a buffer of its own.
struct KnownSid {
    explicit KnownSid(WELL_KNOWN_SID_TYPE type) {
        DWORD size = sizeof(bytes);
        if (!::CreateWellKnownSid(type, nullptr, bytes, &size)) std::memset(bytes, 0, sizeof(bytes));
    }
    PSID Get() { return bytes; }
    BYTE bytes[SECURITY_MAX_SID_SIZE];
};

// The rights that change what is in a folder, or who may: the rights a
// standard user must not have over what an elevated run later starts.
constexpr ACCESS_MASK kChangingRights = FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY | FILE_WRITE_DATA | FILE_APPEND_DATA |
                                        FILE_DELETE_CHILD | DELETE | WRITE_DAC | WRITE_OWNER | GENERIC_WRITE |
                                        GENERIC_ALL;
// What in a parent lets a user rename the folder away.
constexpr ACCESS_MASK kRenamingRights = FILE_DELETE_CHILD | WRITE_DAC | WRITE_OWNER | GENERIC_ALL;

// NT SERVICE\TrustedInstaller, the owner of Windows' own folders.
constexpr wchar_t kTrustedInstaller[] = L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464";

// SYSTEM, the administrators, TrustedInstaller, CREATOR OWNER (the creator is
// checked as the owner) and the account this run is.
bool IsTrusted(PSID sid, const std::wstring& self) {
    for (const WELL_KNOWN_SID_TYPE type : {WinLocalSystemSid, WinBuiltinAdministratorsSid, WinCreatorOwnerSid}) {
        if (::IsWellKnownSid(sid, type)) return true;
    }
    // Both remaining accounts are known as text, so the SID is converted once. An empty self
    // matches nothing, because SidText never returns an empty string.
    const std::wstring text = SidText(sid);
    return text == kTrustedInstaller || text == self;
}

// The first entry of dacl that grants an untrusted SID any of rights, as
// text; empty when none does.
std::wstring UntrustedGrant(PACL dacl, ACCESS_MASK rights, bool appliesHereOnly, const std::wstring& self) {
    for (DWORD i = 0; i < dacl->AceCount; ++i) {
        void* entry = nullptr;
        if (!::GetAce(dacl, i, &entry)) continue;
        const auto* header = static_cast<const ACE_HEADER*>(entry);
        // Only plain allow entries are weighed. A deny entry that would cancel a grant is not
        // taken into account, so a grant is reported even then.
        if (header->AceType != ACCESS_ALLOWED_ACE_TYPE) continue;
        if (appliesHereOnly && (header->AceFlags & INHERIT_ONLY_ACE)) continue;
        const auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(entry);
        PSID sid = const_cast<DWORD*>(&allowed->SidStart);
        if ((allowed->Mask & rights) != 0 && !IsTrusted(sid, self)) return SidText(sid);
    }
    return {};
}

std::wstring ReadRegistryPath(const wchar_t* value) {
    HKEY key = nullptr;
    // The 64-bit view: a 32-bit program's own view names Program Files (x86)
    // twice.
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion", 0,
                        KEY_QUERY_VALUE | KEY_WOW64_64KEY, &key) != ERROR_SUCCESS)
        return {};
    const UniqueKey owned(key);
    wchar_t buffer[MAX_PATH + 1] = {};
    // One character is held back, so the zeroed buffer still ends in a null when the stored value
    // has none.
    DWORD type = REG_NONE, bytes = sizeof(buffer) - sizeof(wchar_t);
    if (::RegQueryValueExW(key, value, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &bytes) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return {};
    std::wstring path(buffer, bytes / sizeof(wchar_t));
    while (!path.empty() && path.back() == L'\0') path.pop_back();
    if (type == REG_EXPAND_SZ) {
        wchar_t expanded[MAX_PATH + 1];
        const DWORD length = ::ExpandEnvironmentStringsW(path.c_str(), expanded, MAX_PATH + 1);
        // The returned length counts the null, and exceeds the buffer's size when the text did not
        // fit; failure and overflow both give an empty path rather than a cut one.
        path = length > 0 && length <= MAX_PATH + 1 ? std::wstring(expanded) : std::wstring();
    }
    while (path.size() > 3 && path.back() == L'\\') path.pop_back();
    return path;
}

bool StartsWithFolder(const std::wstring& path, const std::wstring& folder) {
    if (folder.empty() || path.size() < folder.size()) return false;
    if (::CompareStringOrdinal(path.c_str(), static_cast<int>(folder.size()), folder.c_str(),
                               static_cast<int>(folder.size()), TRUE) != CSTR_EQUAL)
        return false;
    // The prefix must end at a folder boundary. "C:\Program Files (x86)\App" shares its first 16
    // characters with "C:\Program Files", but the next one is a space, so it is not inside. A root
    // such as "D:\" brings its own backslash, so no further one is needed.
    return path.size() == folder.size() || path[folder.size()] == L'\\' || folder.back() == L'\\';
}

}  // namespace

std::wstring SidText(PSID sid) {
    wchar_t* text = nullptr;
    if (!sid || !::ConvertSidToStringSidW(sid, &text)) return L"(unknown)";
    std::wstring result = text;
    ::LocalFree(text);
    return result;
}

Result<SecurityDescriptor> SecurityDescriptor::FromSddl(const std::wstring& sddl) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &descriptor, nullptr))
        return LastFailure("The security descriptor {} cannot be built", sddl);
    return SecurityDescriptor(descriptor);
}

std::wstring SddlOf(PSECURITY_DESCRIPTOR descriptor) {
    if (!descriptor) return {};
    wchar_t* text = nullptr;
    if (!::ConvertSecurityDescriptorToStringSecurityDescriptorW(descriptor, SDDL_REVISION_1, kDescribed, &text,
                                                                nullptr))
        return {};
    std::wstring result = text;
    ::LocalFree(text);
    return result;
}

Result<std::wstring> CurrentUserSid() {
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token))
        return LastFailure(core::Format("The account of this program cannot be read"));
    const UniqueHandle owned(token);
    // The first GetTokenInformation call is expected to fail: it only fills in size. The SID later
    // lies in the same buffer as the TOKEN_USER, so it is turned into text before the buffer goes
    // away.
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> buffer(size ? size : 1);
    if (!::GetTokenInformation(token, TokenUser, buffer.data(), size, &size))
        return LastFailure(core::Format("The account of this program cannot be read"));
    return SidText(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid);
}

// Walks the parent's list in order, turns each entry into none, one or two for the child, then
// packs these into a new list. The order is kept because Windows evaluates entries from first to
// last, and a deny entry has to stay ahead of the grants it limits.
Result<SecurityDescriptor> InheritedFolderDescriptor(PSECURITY_DESCRIPTOR parent, PSID owner) {
    BOOL present = FALSE, defaulted = FALSE;
    PACL dacl = nullptr;
    if (!::GetSecurityDescriptorDacl(parent, &present, &dacl, &defaulted))
        return LastFailure(core::Format("The access list of Program Files cannot be read"));
    // No list at all would mean "everyone may do anything": nothing to copy.
    if (!present || !dacl) return Failure{ERROR_INVALID_ACL, core::Format("Program Files has no access list")};

    KnownSid creatorOwner(WinCreatorOwnerSid);
    std::vector<std::vector<BYTE>> entries;
    const auto add = [&](BYTE type, BYTE flags, ACCESS_MASK mask, PSID sid) {
        const DWORD sidSize = ::GetLengthSid(sid);
        // An entry is a 4-byte header, a 4-byte mask and the SID, without gaps: a 16-byte SID such
        // as S-1-5-32-544 makes 24 bytes, which the header also records as its size.
        std::vector<BYTE> entry(sizeof(ACE_HEADER) + sizeof(ACCESS_MASK) + sidSize);
        const ACE_HEADER header{type, flags, static_cast<WORD>(entry.size())};
        std::memcpy(entry.data(), &header, sizeof(header));
        std::memcpy(entry.data() + sizeof(header), &mask, sizeof(mask));
        ::CopySid(sidSize, entry.data() + sizeof(header) + sizeof(mask), sid);
        entries.push_back(std::move(entry));
    };
    GENERIC_MAPPING fileMapping{FILE_GENERIC_READ, FILE_GENERIC_WRITE, FILE_GENERIC_EXECUTE, FILE_ALL_ACCESS};
    constexpr BYTE kInheritFlags = OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE;
    for (DWORD i = 0; i < dacl->AceCount; ++i) {
        void* raw = nullptr;
        if (!::GetAce(dacl, i, &raw))
            return LastFailure(core::Format("The access list of Program Files cannot be read"));
        const auto* header = static_cast<const ACE_HEADER*>(raw);
        // Object entries belong to directory objects, not to files.
        if (header->AceType != ACCESS_ALLOWED_ACE_TYPE && header->AceType != ACCESS_DENIED_ACE_TYPE) continue;
        const auto* ace = static_cast<ACCESS_ALLOWED_ACE*>(raw);
        PSID sid = const_cast<DWORD*>(&ace->SidStart);
        const BYTE flags = header->AceFlags;
        const bool noPropagation = (flags & NO_PROPAGATE_INHERIT_ACE) != 0;
        // Without CONTAINER_INHERIT_ACE the entry gives a subfolder no rights of its own. One for
        // files is passed on as inherit-only, unless it may not propagate: then it reaches only
        // files directly in the parent and ends here.
        if (!(flags & CONTAINER_INHERIT_ACE)) {
            // Meant for the files below: it stays meant for them.
            if ((flags & OBJECT_INHERIT_ACE) && !noPropagation)
                add(header->AceType, OBJECT_INHERIT_ACE | INHERIT_ONLY_ACE, ace->Mask, sid);
            continue;
        }
        const bool creator = ::EqualSid(sid, creatorOwner.Get()) != FALSE;
        // Generic bits have to be spelled out in an entry that takes effect; GENERIC_ALL becomes
        // FILE_ALL_ACCESS, for example. A mask that mapping leaves unchanged held none.
        ACCESS_MASK mapped = ace->Mask;
        ::MapGenericMask(&mapped, &fileMapping);
        if (noPropagation) {
            // Such an entry reaches this one level: flags of 0 make it take effect here and stop
            // it from being handed further down.
            add(header->AceType, 0, mapped, creator ? owner : sid);
        } else if (creator || mapped != ace->Mask) {
            // As the system does: what applies to this folder, mapped, and the
            // entry as it was for what is made inside.
            add(header->AceType, 0, mapped, creator ? owner : sid);
            // An inheritable CREATOR OWNER entry with GENERIC_ALL thus becomes two:
            // FILE_ALL_ACCESS for owner on this folder, and an inherit-only CREATOR OWNER entry
            // with GENERIC_ALL, so that whoever creates something inside gets rights to it.
            add(header->AceType, (flags & kInheritFlags) | INHERIT_ONLY_ACE, ace->Mask, sid);
        } else {
            // Nothing differs between this folder and its contents, so one entry serves both.
            // Masking the flags drops the parent's inherit-only mark, which would otherwise keep
            // the entry from applying to the folder itself.
            add(header->AceType, flags & kInheritFlags, ace->Mask, sid);
        }
    }

    DWORD size = sizeof(ACL);
    for (const std::vector<BYTE>& entry : entries) size += static_cast<DWORD>(entry.size());
    std::vector<BYTE> aclBytes(size);
    auto* acl = reinterpret_cast<PACL>(aclBytes.data());
    if (!::InitializeAcl(acl, size, ACL_REVISION)) return LastFailure(core::Format("The access list cannot be built"));
    for (std::vector<BYTE>& entry : entries) {
        if (!::AddAce(acl, ACL_REVISION, MAXDWORD, entry.data(), static_cast<DWORD>(entry.size())))
            return LastFailure(core::Format("The access list cannot be built"));
    }
    // This form only points at the owner and the list, so both must stay alive until SddlOf has
    // read them. The protected flag keeps the new folder from also inheriting the entries of the
    // place where it is made.
    SECURITY_DESCRIPTOR absolute;
    if (!::InitializeSecurityDescriptor(&absolute, SECURITY_DESCRIPTOR_REVISION) ||
        !::SetSecurityDescriptorOwner(&absolute, owner, FALSE) ||
        !::SetSecurityDescriptorDacl(&absolute, TRUE, acl, FALSE) ||
        !::SetSecurityDescriptorControl(&absolute, SE_DACL_PROTECTED, SE_DACL_PROTECTED))
        return LastFailure(core::Format("The security descriptor cannot be built"));
    // Through its text: the system then allocates the self-relative form.
    const std::wstring sddl = SddlOf(&absolute);
    if (sddl.empty()) return LastFailure(core::Format("The security descriptor cannot be built"));
    return SecurityDescriptor::FromSddl(sddl);
}

std::vector<std::wstring> ProgramFilesFolders() {
    std::vector<std::wstring> folders;
    // The order matters: ProgramFilesChildDescriptor takes the first folder found as its model. A
    // second value that repeats the first is dropped.
    for (const wchar_t* value : {L"ProgramFilesDir", L"ProgramFilesDir (x86)"}) {
        std::wstring folder = ReadRegistryPath(value);
        if (folder.empty()) continue;
        bool known = false;
        for (const std::wstring& other : folders) known = known || StartsWithFolder(other, folder);
        if (!known) folders.push_back(std::move(folder));
    }
    return folders;
}

bool IsInProgramFiles(const std::wstring& folder) {
    // Made absolute first, because the comparison is on text: "C:\Program Files\..\Temp" begins
    // like a Program Files path but resolves to "C:\Temp".
    const std::wstring full = FullFolderPath(folder);
    for (const std::wstring& programFiles : ProgramFilesFolders()) {
        if (StartsWithFolder(full, programFiles)) return true;
    }
    return false;
}

Result<SecurityDescriptor> ProgramFilesChildDescriptor() {
    const std::vector<std::wstring> folders = ProgramFilesFolders();
    if (folders.empty()) return Failure{ERROR_PATH_NOT_FOUND, core::Format("Windows names no Program Files folder")};
    PSECURITY_DESCRIPTOR parent = nullptr;
    const DWORD status = ::GetNamedSecurityInfoW(folders.front().c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                                                 nullptr, nullptr, nullptr, nullptr, &parent);
    if (status != ERROR_SUCCESS)
        return StatusFailure(status, "The access list of {} cannot be read", folders.front());
    const UniqueLocal owned(parent);
    KnownSid administrators(WinBuiltinAdministratorsSid);
    return InheritedFolderDescriptor(parent, administrators.Get());
}

std::wstring ChangeableBy(PSECURITY_DESCRIPTOR folder, PSECURITY_DESCRIPTOR parent, const std::wstring& name,
                          const std::wstring& self) {
    // Entries meant only for what is made inside count for the folder: the
    // files the run writes there would get them.
    const auto problemOf = [&](PSECURITY_DESCRIPTOR descriptor, ACCESS_MASK rights, bool hereOnly) -> std::wstring {
        PSID owner = nullptr;
        BOOL defaulted = FALSE, present = FALSE;
        PACL dacl = nullptr;
        // The owner is checked first, since Windows normally lets an owner rewrite the access list
        // even when no entry grants it.
        if (::GetSecurityDescriptorOwner(descriptor, &owner, &defaulted) && owner && !IsTrusted(owner, self))
            return SidText(owner) + L" owns it";
        if (!::GetSecurityDescriptorDacl(descriptor, &present, &dacl, &defaulted))
            return core::Format("its list cannot be read");
        // A missing list means that everyone has full access, unlike a list that is present but
        // empty, which grants nothing.
        if (!present || !dacl) return core::Format("it has no access list");
        if (std::wstring sid = UntrustedGrant(dacl, rights, hereOnly, self); !sid.empty()) return sid + L" may change it";
        return {};
    };
    if (std::wstring problem = problemOf(folder, kChangingRights, false); !problem.empty())
        return core::Format("{}: {}", {name, problem});
    if (parent) {
        // Entries the parent only passes on to its children do not act on the parent itself, hence
        // the true. kRenamingRights leaves out the rights to add files or folders, because
        // creating neighbours does not let a user move this folder.
        if (std::wstring problem = problemOf(parent, kRenamingRights, true); !problem.empty())
            return core::Format("the folder that holds {}: {}, and with it rename {} away", {name, problem, name});
    }
    return {};
}

std::wstring UnprotectedFolderProblem(const std::wstring& folder) {
    wchar_t volume[MAX_PATH + 1] = {};
    DWORD flags = 0;
    if (::GetVolumePathNameW(folder.c_str(), volume, MAX_PATH + 1) &&
        ::GetVolumeInformationW(volume, nullptr, 0, nullptr, nullptr, &flags, nullptr, 0) &&
        !(flags & FILE_PERSISTENT_ACLS)) {
        return core::Format("the volume {} keeps no access lists: whoever reaches it may change {}", {volume, folder});
    }
    const auto read = [](const std::wstring& path, UniqueLocal& owned) -> std::wstring {
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        const DWORD status = ::GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT,
                                                     OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, nullptr,
                                                     nullptr, nullptr, nullptr, &descriptor);
        owned.Reset(descriptor);
        if (status == ERROR_SUCCESS) return {};
        return core::Format("the access list of {} cannot be read: {} ({})",
                            {path, SystemMessage(status), core::DecimalText(static_cast<long long>(status))});
    };
    UniqueLocal own, parentOwn;
    if (std::wstring problem = read(folder, own); !problem.empty()) return problem;
    std::wstring parent = core::ExtractFolderPart(folder);
    while (parent.size() > 3 && parent.back() == L'\\') parent.pop_back();
    // A real parent has a shorter path than its folder; the size test keeps a root from being
    // checked as its own parent.
    const bool hasParent = !parent.empty() && parent.size() < folder.size() && read(parent, parentOwn).empty();
    const Result<std::wstring> self = CurrentUserSid();
    // When the account cannot be determined, the empty self leaves it out of the trusted set, so
    // more may be reported, never less.
    return ChangeableBy(own.Get(), hasParent ? parentOwn.Get() : nullptr, folder, self ? *self : std::wstring());
}

}  // namespace win
