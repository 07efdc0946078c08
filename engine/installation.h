#pragma once
// What one installation of the payload is: its folder, whose it is, its
// version and every name it writes into the folder. The installation run, the
// checks made before it, the /LOG check, the removal and the entry read this
// description; none of them lists a name of its own.
#include <string>
#include <vector>

#include "engine/uninstall_entry.h"

namespace MyTools {

// How a name stands in an installation's folder.
enum class NameRole {
    Installed,    // a catalogue file under the name the installation gives it
    Unrenamed,    // a language module under its written name: only a run that
                  // stopped before renaming it leaves this
    Catalogue,    // the catalogue file, written and then deleted by the run
    Obsolete,     // an earlier version's file, which the installation removes
    Uninstaller,  // the copy of the setup program that removes the installation
};

struct InstalledName {
    std::wstring path;  // in the installation's folder
    NameRole role;
};

struct Installation {
    std::wstring folder;  // as the program holds it (core::TargetFolderText)
    EntryScope scope = EntryScope::User;
    std::wstring version;  // the payload's, as the catalogue writes it

    // Every name the installation of fileLines (the catalogue's file lines)
    // writes or removes in the folder: each line under its installed name,
    // then its written name where the two differ, then the catalogue, the
    // earlier versions' files and the uninstaller.
    std::vector<InstalledName> Names(const std::vector<std::wstring>& fileLines) const;

    std::wstring Uninstaller() const;
    std::wstring Application() const;
};

// The paths of names that have one of roles.
std::vector<std::wstring> PathsOf(const std::vector<InstalledName>& names, std::initializer_list<NameRole> roles);

}  // namespace MyTools
