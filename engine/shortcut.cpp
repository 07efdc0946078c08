// Shell links on the desktop and in a Start-menu group. The component library
// must already be initialised on the calling thread (the toolkit does it at
// program start).
#include "engine/shortcut.h"

#include <shlobj.h>
#include <shobjidl.h>

#include "core/file_name.h"
#include "core/format.h"
#include "engine/file_system.h"
#include "engine/registry.h"
#include "win/os_error.h"
#include "win/unique.h"

namespace MyTools {

namespace {

constexpr const wchar_t* kExplorerKey = L"Software\\MicroSoft\\Windows\\CurrentVersion\\Explorer";

// The folder the user's "Shell Folders" value names; where the value is absent
// or empty the shell itself is asked, so that a link never lands in the root
// of the current drive.
win::Result<std::wstring> LinkFolder(HKEY explorer, const wchar_t* valueName, int shellFolder,
                                     const char* whatFolder) {
    std::wstring folder = explorer ? ReadStringValue(explorer, L"Shell Folders", valueName) : std::wstring();
    if (!folder.empty()) return folder;
    wchar_t path[MAX_PATH] = L"";
    const HRESULT hr = ::SHGetFolderPathW(nullptr, shellFolder, nullptr, SHGFP_TYPE_CURRENT, path);
    if (FAILED(hr) || path[0] == L'\0')
        return win::Failure{0, core::Format("Unable to find the {} folder for the shortcut", {whatFolder})};
    return std::wstring(path);
}

win::Result<std::wstring> InGroup(win::Result<std::wstring> programs, const std::wstring& groupName) {
    if (!programs) return programs;
    return core::Format("{}\\{}", {*programs, groupName});
}

}  // namespace

// The user's desktop or group as the "Shell Folders" name them, or the common
// ones as the shell names them.
win::Result<std::wstring> FindLinkPlace(const std::wstring& groupName, bool onDesktop, bool allUsers) {
    if (allUsers) {
        if (onDesktop) return LinkFolder(nullptr, nullptr, CSIDL_COMMON_DESKTOPDIRECTORY, "common desktop");
        return InGroup(LinkFolder(nullptr, nullptr, CSIDL_COMMON_PROGRAMS, "common Start menu"), groupName);
    }
    // A key that can be neither opened nor created holds no values; the shell
    // then names the folders.
    const win::Result<win::UniqueKey> explorer = CreateUserKey(kExplorerKey);
    const HKEY key = explorer ? explorer->Get() : nullptr;
    if (onDesktop) return LinkFolder(key, L"Desktop", CSIDL_DESKTOPDIRECTORY, "desktop");
    return InGroup(LinkFolder(key, L"Programs", CSIDL_PROGRAMS, "Start menu"), groupName);
}

namespace {

// A shell-link object and its file interface.
std::optional<win::Failure> NewShellLink(win::ComPtr<IShellLinkW>& link, win::ComPtr<IPersistFile>& file) {
    if (const HRESULT hr = ::CoCreateInstance(__uuidof(ShellLink), nullptr, CLSCTX_INPROC_SERVER,
                                              __uuidof(IShellLinkW), link.PutVoid());
        FAILED(hr))
        return win::HrFailure(hr, core::Format("Unable to create the shell link object"));
    if (const HRESULT hr = link->QueryInterface(__uuidof(IPersistFile), file.PutVoid()); FAILED(hr))
        return win::HrFailure(hr, core::Format("Unable to create the shell link object"));
    return std::nullopt;
}

}  // namespace

win::Result<std::wstring> SaveLink(const std::wstring& targetPath, const std::wstring& arguments,
                                   const std::wstring& workingFolder, const std::wstring& groupName, bool onDesktop,
                                   bool allUsers) {
    win::ComPtr<IShellLinkW> link;
    win::ComPtr<IPersistFile> file;
    if (std::optional<win::Failure> failed = NewShellLink(link, file)) return std::move(*failed);

    if (const HRESULT hr = link->SetArguments(arguments.c_str()); FAILED(hr))
        return win::HrFailure(hr, core::Format("Unable to set the shortcut's arguments"));
    if (const HRESULT hr = link->SetPath(targetPath.c_str()); FAILED(hr))
        return win::HrFailure(hr, "Unable to set the shortcut's target {}", targetPath);
    if (const HRESULT hr = link->SetWorkingDirectory(workingFolder.c_str()); FAILED(hr))
        return win::HrFailure(hr, "Unable to set the shortcut's working folder {}", workingFolder);

    // Found (and a group made) only once the link object stands; an existing
    // group folder is fine.
    const win::Result<std::wstring> folder = FindLinkPlace(groupName, onDesktop, allUsers);
    if (!folder) return folder.Why();
    if (!onDesktop) CreateDir(*folder);
    const std::wstring linkPath = core::Format("{}\\{}", {*folder, LinkFileName(targetPath)});
    if (const HRESULT hr = file->Save(linkPath.c_str(), FALSE); FAILED(hr))
        return win::HrFailure(hr, "Unable to save the shortcut {}", linkPath);
    return linkPath;
}

std::optional<win::Failure> CreateShortcut(const std::wstring& targetPath, const std::wstring& arguments,
                                           const std::wstring& workingFolder, const std::wstring& groupName,
                                           bool onDesktop) {
    const win::Result<std::wstring> saved = SaveLink(targetPath, arguments, workingFolder, groupName, onDesktop, false);
    if (!saved) return saved.Why();
    return std::nullopt;
}

std::optional<win::Failure> CreateShortcutForAllUsers(const std::wstring& targetPath, const std::wstring& arguments,
                                                      const std::wstring& workingFolder, const std::wstring& groupName,
                                                      bool onDesktop) {
    const win::Result<std::wstring> saved = SaveLink(targetPath, arguments, workingFolder, groupName, onDesktop, true);
    if (!saved) return saved.Why();
    return std::nullopt;
}

std::wstring LinkFileName(const std::wstring& targetPath) { return ExtractFileBaseName(targetPath) + L".lnk"; }

win::Result<std::wstring> ReadLinkTarget(const std::wstring& linkPath) {
    win::ComPtr<IShellLinkW> link;
    win::ComPtr<IPersistFile> file;
    if (const std::optional<win::Failure> failed = NewShellLink(link, file)) return *failed;
    if (FAILED(file->Load(linkPath.c_str(), STGM_READ))) return std::wstring();
    // As stored, not resolved: a link that the shell would first have to
    // search for is not the one SaveLink wrote.
    std::wstring target(32768, L'\0');
    if (link->GetPath(target.data(), static_cast<int>(target.size()), nullptr, SLGP_RAWPATH) != S_OK)
        return std::wstring();
    target.resize(std::char_traits<wchar_t>::length(target.c_str()));
    return target;
}

}  // namespace MyTools
