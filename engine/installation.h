#pragma once
// What one installation of the payload is: its folder, whose it is, its
// version and every name it writes into the folder. The installation run, the
// checks made before it, the /LOG check, the removal and the entry read this
// description; none of them lists a name of its own.
#include <optional>
#include <string>
#include <vector>

#include "engine/uninstall_entry.h"
#include "win/failure.h"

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

// Whose links an installation makes.
enum class LinkOwner {
    Person,    // the account that ran the setup
    Everyone,  // every user of the PC: the common desktop and Start menu
};

// One place a link of the product goes.
struct LinkLocation {
    bool common;     // the common desktop or Start menu, not the person's own
    bool onDesktop;  // else the Start menu's group
};

struct InstalledName {
    std::wstring path;  // in the installation's folder
    NameRole role;
};

struct Installation {
    std::wstring folder{};  // as the program holds it (core::TargetFolderText)
    EntryScope scope = EntryScope::User;
    std::wstring version{};  // the payload's, as the catalogue writes it
    LinkOwner links = LinkOwner::Person;

    // Where its links go: the desktop, then the Start menu's group.
    std::vector<LinkLocation> LinkPlaces() const;
    // Whether its run writes the Active Setup key, which gives every later
    // user the Danish-module value at his next logon.
    bool ForEveryUser() const { return links == LinkOwner::Everyone; }

    // Every name the installation of fileLines (the catalogue's file lines)
    // writes or removes in the folder: each line under its installed name,
    // then its written name where the two differ, then the catalogue, the
    // earlier versions' files and the uninstaller.
    std::vector<InstalledName> Names(const std::vector<std::wstring>& fileLines) const;

    std::wstring Uninstaller() const;
    std::wstring Application() const;
};

// The installation a run makes into folder: the one home of the rule that an
// elevated run writes the machine's entry but the person's own links, and
// that /ALLUSERS (which needs an elevated run) writes the machine's entry,
// the common links and the Active Setup key.
Installation InstallationOfRun(std::wstring folder, std::wstring version, bool allUsers, bool elevated);

// Where a run of scope installs when it is given no folder: the folder the
// entry of its scope names, so that an upgrade lands on the installation
// (the run, which reads the entry again, tells an entry it cannot read).
// Nothing without such an entry.
std::optional<std::wstring> UpgradeFolder(EntryScope scope);

// Every place an installation of scope may have made its links, from the
// same rule: a removal looks in each. The common places come first.
std::vector<LinkLocation> LinkPlacesOf(EntryScope scope);

// How a run's target folder stands to the folder an earlier installation's
// entry names, by the folders' identity (volume and file index), so that a
// short name, a trailing backslash, \\?\ or a link to the same folder is the
// same folder.
enum class FolderRelation {
    Same,
    EarlierGone,  // the earlier folder no longer exists: nothing to move
    Apart,        // another folder, neither inside the other: the installation moves
    Nested,       // one lies inside the other: no move can keep both apart
};

// Never raises; the failure when an existing folder cannot be opened.
win::Result<FolderRelation> RelationOf(const std::wstring& target, const std::wstring& earlier);

// The paths of names that have one of roles.
std::vector<std::wstring> PathsOf(const std::vector<InstalledName>& names, std::initializer_list<NameRole> roles);

}  // namespace MyTools
