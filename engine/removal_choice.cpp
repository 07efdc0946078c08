#include "engine/removal_choice.h"

#include "core/file_name.h"
#include "win/file_system.h"
#include "win/paths.h"

namespace MyTools {

namespace {

// The entries that name folder, HKLM's first; each scope once.
std::vector<EntryScope> EntriesNaming(const std::wstring& folder, const EntriesFound& entries) {
    std::vector<EntryScope> naming;
    for (const auto& [scope, found] :
         {std::pair{EntryScope::Machine, &entries.machine}, std::pair{EntryScope::User, &entries.user}}) {
        if (*found && **found && win::SamePath(core::TargetFolderText((**found)->folder), folder))
            naming.push_back(scope);
    }
    return naming;
}

RemovalChoice Chosen(const std::wstring& folder, std::vector<EntryScope> entries) {
    RemovalChoice choice;
    choice.target.installation.folder = folder;
    for (const EntryScope scope : entries) {
        if (scope == EntryScope::Machine) choice.target.installation.scope = EntryScope::Machine;
    }
    choice.target.entries = std::move(entries);
    return choice;
}

}  // namespace

EntriesFound ReadEntries() { return {ReadUninstallEntry(EntryScope::Machine), ReadUninstallEntry(EntryScope::User)}; }

RemovalChoice ChooseRemoval(const std::wstring& program, const std::optional<std::wstring>& folder,
                            const EntriesFound& entries) {
    // An entry that cannot be read may name any folder: removing without
    // it could leave it listing a program that is gone.
    for (const win::Result<std::optional<RecordedEntry>>* found : {&entries.machine, &entries.user}) {
        if (!*found) {
            RemovalChoice refused;
            refused.code = core::ExitCode::SetupFault;
            refused.failure = found->Why();
            return refused;
        }
    }
    if (folder) {
        const std::wstring chosen = core::TargetFolderText(*folder);
        std::vector<EntryScope> naming = EntriesNaming(chosen, entries);
        // A folder on a drive or share out of reach is not "no
        // installation": the removal says why it cannot go there (267).
        if (naming.empty() && !win::IsFolder(chosen) && !win::NearestExistingFolder(chosen).empty()) {
            RemovalChoice none;
            none.code = core::ExitCode::UnknownProduct;
            return none;
        }
        return Chosen(chosen, std::move(naming));
    }
    std::vector<FolderFound> folders;
    const Installation own{
        .folder = core::TargetFolderText(core::ExtractFolderPart(program)), .scope = {}, .version = {}};
    if (win::SamePath(program, own.Uninstaller())) {
        if (std::vector<EntryScope> naming = EntriesNaming(own.folder, entries); !naming.empty())
            return Chosen(own.folder, std::move(naming));
        // The uninstaller of an installation whose entry names another
        // folder (edited by hand): which of the two the person means, only
        // /DIR can say.
        if (win::IsFile(own.Application())) folders.push_back({own.folder, std::nullopt});
    }
    for (const auto& [scope, found] :
         {std::pair{EntryScope::Machine, &entries.machine}, std::pair{EntryScope::User, &entries.user}}) {
        if (!**found) continue;
        const std::wstring named = core::TargetFolderText((**found)->folder);
        if (folders.empty() || !win::SamePath(folders.back().folder, named)) folders.push_back({named, scope});
    }
    // The uninstaller's own installation alone, with no entry at all, is
    // not found: no entry names it.
    if (folders.size() == 1 && folders.front().entry)
        return Chosen(folders.front().folder, EntriesNaming(folders.front().folder, entries));
    if (folders.size() == 1) folders.clear();
    RemovalChoice refused;
    refused.code = folders.empty() ? core::ExitCode::UnknownProduct : core::ExitCode::BadCommandLine;
    refused.folders = std::move(folders);
    return refused;
}

bool RunsFromFolder(const RemovalTarget& target, const std::wstring& program) {
    return win::SamePath(program, target.installation.Uninstaller());
}

bool NeedsElevation(const RemovalTarget& target, bool elevated) {
    return !elevated && target.installation.scope == EntryScope::Machine;
}

}  // namespace MyTools
