#include "engine/installation.h"

#include <algorithm>
#include <iterator>

#include "core/catalogue.h"
#include "core/file_name.h"
#include "core/text.h"
#include "core/uninstall_entry.h"

namespace MyTools {

std::vector<InstalledName> Installation::Names(const std::vector<std::wstring>& fileLines) const {
    std::vector<InstalledName> names;
    for (const std::wstring& line : fileLines) {
        // A catalogue that lists itself still has it written once.
        if (core::EqualsIgnoringCase(line, core::kCatalogueFile)) continue;
        const std::wstring_view installed = core::InstalledNameOf(line);
        names.push_back({core::JoinPath(folder, installed), NameRole::Installed});
        if (installed != line) names.push_back({core::JoinPath(folder, line), NameRole::Unrenamed});
    }
    names.push_back({core::JoinPath(folder, core::kCatalogueFile), NameRole::Catalogue});
    for (const wchar_t* obsolete : core::kObsoleteFiles)
        names.push_back({core::JoinPath(folder, obsolete), NameRole::Obsolete});
    names.push_back({Uninstaller(), NameRole::Uninstaller});
    return names;
}

std::wstring Installation::Uninstaller() const { return core::JoinPath(folder, core::kUninstallerName); }

std::wstring Installation::Application() const { return core::JoinPath(folder, core::kApplicationFile); }

std::vector<std::wstring> PathsOf(const std::vector<InstalledName>& names, std::initializer_list<NameRole> roles) {
    std::vector<std::wstring> paths;
    for (const InstalledName& name : names) {
        if (std::find(roles.begin(), roles.end(), name.role) != roles.end()) paths.push_back(name.path);
    }
    return paths;
}

}  // namespace MyTools
