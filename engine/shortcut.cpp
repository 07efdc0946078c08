// Shell links on the desktop and in a Start-menu group. The component library
// must already be initialised on the calling thread (the toolkit does it at
// program start).
#include "engine/shortcut.h"

#include <shlobj.h>
#include <shobjidl.h>

#include "core/errors.h"
#include "core/file_name.h"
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
std::wstring LinkFolder(HKEY explorer, const wchar_t* valueName, int shellFolder, const wchar_t* whatFolder) {
    std::wstring folder = explorer ? ReadStringValue(explorer, L"Shell Folders", valueName) : std::wstring();
    if (!folder.empty()) return folder;
    wchar_t path[MAX_PATH] = L"";
    const HRESULT hr = ::SHGetFolderPathW(nullptr, shellFolder, nullptr, SHGFP_TYPE_CURRENT, path);
    if (FAILED(hr) || path[0] == L'\0') {
        throw core::Error(std::wstring(L"Unable to find the ") + whatFolder + L" folder for the shortcut");
    }
    return path;
}

}  // namespace

// The user's desktop or group as the "Shell Folders" name them, or the common
// ones as the shell names them.
std::wstring LinkPlace(const std::wstring& groupName, bool onDesktop, bool allUsers) {
    if (allUsers) {
        if (onDesktop) return LinkFolder(nullptr, nullptr, CSIDL_COMMON_DESKTOPDIRECTORY, L"common desktop");
        return LinkFolder(nullptr, nullptr, CSIDL_COMMON_PROGRAMS, L"common Start menu") + L"\\" + groupName;
    }
    // A key that can be neither opened nor created holds no values; the shell
    // then names the folders.
    win::UniqueKey explorer;
    try {
        explorer = CreateUserKey(kExplorerKey);
    } catch (const core::OsError&) {
    }
    if (onDesktop) return LinkFolder(explorer.Get(), L"Desktop", CSIDL_DESKTOPDIRECTORY, L"desktop");
    return LinkFolder(explorer.Get(), L"Programs", CSIDL_PROGRAMS, L"Start menu") + L"\\" + groupName;
}

namespace {

// The folder of one link, with a group folder made; an existing one is fine.
std::wstring PlaceFolder(const std::wstring& groupName, bool onDesktop, bool allUsers) {
    const std::wstring folder = LinkPlace(groupName, onDesktop, allUsers);
    if (!onDesktop) CreateDir(folder);
    return folder;
}

// A shell-link object and its file interface; raises core::OsError.
void NewShellLink(win::ComPtr<IShellLinkW>& link, win::ComPtr<IPersistFile>& file) {
    win::CheckHr(::CoCreateInstance(__uuidof(ShellLink), nullptr, CLSCTX_INPROC_SERVER, __uuidof(IShellLinkW),
                                    link.PutVoid()),
                 L"Unable to create the shell link object");
    win::CheckHr(link->QueryInterface(__uuidof(IPersistFile), file.PutVoid()), L"Unable to create the shell link object");
}

}  // namespace

std::wstring SaveLink(const std::wstring& targetPath, const std::wstring& arguments, const std::wstring& workingFolder,
                      const std::wstring& groupName, bool onDesktop, bool allUsers) {
    win::ComPtr<IShellLinkW> link;
    win::ComPtr<IPersistFile> file;
    NewShellLink(link, file);

    win::CheckHr(link->SetArguments(arguments.c_str()), L"Unable to set the shortcut's arguments");
    win::CheckHr(link->SetPath(targetPath.c_str()), L"Unable to set the shortcut's target " + targetPath);
    win::CheckHr(link->SetWorkingDirectory(workingFolder.c_str()),
                 L"Unable to set the shortcut's working folder " + workingFolder);

    // Found (and a group made) only once the link object stands.
    const std::wstring folder = PlaceFolder(groupName, onDesktop, allUsers);
    const std::wstring linkPath = folder + L"\\" + LinkFileName(targetPath);
    win::CheckHr(file->Save(linkPath.c_str(), FALSE), L"Unable to save the shortcut " + linkPath);
    return linkPath;
}

void CreateShortcut(const std::wstring& targetPath, const std::wstring& arguments, const std::wstring& workingFolder,
                    const std::wstring& groupName, bool onDesktop) {
    SaveLink(targetPath, arguments, workingFolder, groupName, onDesktop, false);
}

void CreateShortcutForAllUsers(const std::wstring& targetPath, const std::wstring& arguments,
                               const std::wstring& workingFolder, const std::wstring& groupName, bool onDesktop) {
    SaveLink(targetPath, arguments, workingFolder, groupName, onDesktop, true);
}

std::wstring LinkFileName(const std::wstring& targetPath) { return ExtractFileBaseName(targetPath) + L".lnk"; }

std::wstring LinkTarget(const std::wstring& linkPath) {
    win::ComPtr<IShellLinkW> link;
    win::ComPtr<IPersistFile> file;
    NewShellLink(link, file);
    if (FAILED(file->Load(linkPath.c_str(), STGM_READ))) return {};
    // As stored, not resolved: a link that the shell would first have to
    // search for is not the one SaveLink wrote.
    std::wstring target(32768, L'\0');
    if (link->GetPath(target.data(), static_cast<int>(target.size()), nullptr, SLGP_RAWPATH) != S_OK) return {};
    target.resize(std::char_traits<wchar_t>::length(target.c_str()));
    return target;
}

}  // namespace MyTools
