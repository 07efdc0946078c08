#include "toolkit/folder_dialog.h"

#include <windows.h>
#include <commctrl.h>

#include <vector>

#include "core/file_name.h"
#include "core/format.h"
#include "toolkit/application.h"
#include "toolkit/controls.h"
#include "toolkit/form.h"
#include "win/file_system.h"
#include "win/os_error.h"
#include "win/paths.h"
#include "win/scope_exit.h"

namespace toolkit {

namespace {

std::wstring CurrentFolder() { return win::FullFolderPath(win::CurrentFolder()); }

class TextField : public Control {
public:
    TextField(Parent& parent, const Bounds& bounds) : Control(parent, bounds) {
        CreateStandard(WC_EDITW, ES_AUTOHSCROLL | WS_TABSTOP | WS_VISIBLE | WS_GROUP, WS_EX_CLIENTEDGE, {});
    }

protected:
    Color DefaultColor() const override { return clWindow; }
};

class DriveList : public Control {
public:
    DriveList(Parent& parent, const Bounds& bounds) : Control(parent, bounds) {
        CreateStandard(WC_COMBOBOXW, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE | WS_GROUP, 0, {});
        for (const std::wstring& drive : win::LogicalDrives())
            ::SendMessageW(Handle(), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(drive.c_str()));
    }

    void Select(const std::wstring& root) {
        const LRESULT index = ::SendMessageW(Handle(), CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                             reinterpret_cast<LPARAM>(root.c_str()));
        ::SendMessageW(Handle(), CB_SETCURSEL, index == CB_ERR ? static_cast<WPARAM>(-1) : index, 0);
    }

    std::wstring Selected() const {
        const LRESULT index = ::SendMessageW(Handle(), CB_GETCURSEL, 0, 0);
        if (index == CB_ERR) return {};
        std::wstring text(static_cast<size_t>(::SendMessageW(Handle(), CB_GETLBTEXTLEN, index, 0)) + 1, L'\0');
        text.resize(static_cast<size_t>(::SendMessageW(Handle(), CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()))));
        return text;
    }

    win::Callback<void()> OnChange;

    void Command(WORD code) override {
        if (code == CBN_SELCHANGE && OnChange) Guarded(OnChange);
    }

protected:
    Color DefaultColor() const override { return clWindow; }
};

// Folders of one root, read from the disk as their branches open. An item's
// lParam says whether its subfolders have been read.
class FolderTree : public Control {
public:
    FolderTree(Parent& parent, const Bounds& bounds) : Control(parent, bounds) {
        CreateStandard(WC_TREEVIEWW,
                       TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS | WS_TABSTOP | WS_VISIBLE |
                           WS_GROUP,
                       WS_EX_CLIENTEDGE, {});
    }

    win::Callback<void(const std::wstring&)> OnSelect;

    // Shows the root's tree opened down to folder, which is selected.
    void Open(const std::wstring& root, const std::wstring& folder) {
        TreeView_DeleteAllItems(Handle());
        HTREEITEM item = Insert(TVI_ROOT, root);
        std::wstring rest = folder.size() > root.size() ? folder.substr(root.size()) : std::wstring();
        while (!rest.empty()) {
            const size_t slash = rest.find(L'\\');
            const std::wstring name = rest.substr(0, slash);
            rest = slash == std::wstring::npos ? std::wstring() : rest.substr(slash + 1);
            if (name.empty()) continue;
            TreeView_Expand(Handle(), item, TVE_EXPAND);
            HTREEITEM child = FindChild(item, name);
            if (!child) break;
            item = child;
        }
        TreeView_SelectItem(Handle(), item);
        // Where the person is, with the folders to go on to shown.
        TreeView_Expand(Handle(), item, TVE_EXPAND);
        TreeView_EnsureVisible(Handle(), item);
    }

    LRESULT Notify(const NMHDR& header) override {
        if (header.code == TVN_ITEMEXPANDINGW) {
            const auto& change = reinterpret_cast<const NMTREEVIEWW&>(header);
            if (change.action & TVE_EXPAND) Fill(change.itemNew.hItem);
        } else if (header.code == TVN_SELCHANGEDW) {
            const auto& change = reinterpret_cast<const NMTREEVIEWW&>(header);
            if (OnSelect) Guarded([&] { OnSelect(PathOf(change.itemNew.hItem)); });
        }
        return 0;
    }

private:
    HTREEITEM Insert(HTREEITEM parent, const std::wstring& name) {
        TVINSERTSTRUCTW insert{};
        insert.hParent = parent;
        insert.hInsertAfter = TVI_SORT;
        insert.item.mask = TVIF_TEXT | TVIF_CHILDREN | TVIF_PARAM;
        insert.item.pszText = const_cast<wchar_t*>(name.c_str());
        insert.item.cChildren = 1;  // known once the branch opens
        insert.item.lParam = 0;
        return TreeView_InsertItem(Handle(), &insert);
    }

    std::wstring TextOf(HTREEITEM item) const {
        wchar_t text[MAX_PATH];
        TVITEMW data{};
        data.mask = TVIF_TEXT;
        data.hItem = item;
        data.pszText = text;
        data.cchTextMax = MAX_PATH;
        text[0] = L'\0';
        TreeView_GetItem(Handle(), &data);
        return text;
    }

    std::wstring PathOf(HTREEITEM item) const {
        std::wstring path;
        for (; item; item = TreeView_GetParent(Handle(), item)) {
            const std::wstring text = TextOf(item);
            path = path.empty() ? text : core::JoinPath(text, path);
        }
        return path;
    }

    HTREEITEM FindChild(HTREEITEM parent, const std::wstring& name) const {
        for (HTREEITEM child = TreeView_GetChild(Handle(), parent); child;
             child = TreeView_GetNextSibling(Handle(), child))
            if (::CompareStringOrdinal(TextOf(child).c_str(), -1, name.c_str(), -1, TRUE) == CSTR_EQUAL) return child;
        return nullptr;
    }

    void Fill(HTREEITEM item) {
        TVITEMW data{};
        data.mask = TVIF_PARAM;
        data.hItem = item;
        TreeView_GetItem(Handle(), &data);
        if (data.lParam) return;
        // Drives that are not ready (an empty optical drive) give an empty
        // list, not the system's "insert a disk" box.
        DWORD oldMode = 0;
        ::SetThreadErrorMode(SEM_FAILCRITICALERRORS, &oldMode);
        win::ScopeExit restoreMode([oldMode] { ::SetThreadErrorMode(oldMode, nullptr); });
        const std::vector<std::wstring> names = win::SubfolderNames(PathOf(item));
        for (const std::wstring& name : names) Insert(item, name);
        data.mask = TVIF_PARAM | TVIF_CHILDREN;
        data.lParam = 1;
        data.cChildren = names.empty() ? 0 : 1;
        TreeView_SetItem(Handle(), &data);
    }
};

class FolderDialog : public Form {
public:
    FolderDialog(const std::wstring& start, const SECURITY_ATTRIBUTES* newFolders)
        : Form({kSelectDirectoryCaption, 366, 300, BorderKind::FixedSingle, clBtnFace}), m_newFolders(newFolders) {
        m_ok.OnClick = [this] { Confirm(); };
        m_cancel.SetModalResult(mrCancel);
        SetDefaultButton(&m_ok);
        SetCancelButton(&m_cancel);
        SetActiveControl(&m_name);
        m_tree.OnSelect = [this](const std::wstring& path) { m_name.SetCaption(path); };
        m_drives.OnChange = [this] { OpenOn(m_drives.Selected()); };

        const std::wstring wanted = win::FullFolderPath(start.empty() ? CurrentFolder() : start);
        const std::wstring nearest = win::NearestExistingFolder(wanted);
        OpenOn(nearest.empty() ? CurrentFolder() : nearest);
        if (!nearest.empty()) m_name.SetCaption(wanted);
    }

    const std::wstring& Chosen() const { return m_chosen; }

private:
    void OpenOn(const std::wstring& folder) {
        const std::wstring root = core::RootOf(folder);
        m_drives.Select(root);
        m_tree.Open(root, folder);
        m_name.SetCaption(folder);
    }

    void Confirm() {
        const std::wstring typed = m_name.Caption();
        if (typed.find_first_not_of(L' ') == std::wstring::npos) return;
        const std::wstring folder = win::FullFolderPath(typed);
        // The main window's own rules, before anything is made: a folder it
        // would refuse is never created here first. They see the text as
        // typed, since the full path has its ".." resolved and its trailing
        // full stops dropped, which is what they are there to refuse.
        std::wstring shown = typed;
        std::wstring problem = core::FolderTextProblem(core::NormalisedFolderText(typed));
        if (problem.empty()) {
            shown = folder;
            problem = core::FolderTextProblem(core::NormalisedFolderText(folder));
        }
        if (!problem.empty()) {
            ShowErrorBox(Handle(), core::Format("Cannot use the folder {}: {}.", {shown, problem}));
            m_name.SetFocus();
            return;
        }
        if (!win::IsFolder(folder)) {
            if (ShowMessageBox(Handle(), kCreateFolderQuestion, kCreateFolderCaption, MB_YESNO | MB_ICONQUESTION) !=
                IDYES) {
                m_name.SetFocus();
                return;
            }
            const DWORD code = win::CreateFolderWithParents(folder, m_newFolders);
            if (code != ERROR_SUCCESS) {
                ShowErrorBox(Handle(),
                             core::Format("Cannot create the folder {}: {}", {folder, win::SystemMessage(code)}));
                m_name.SetFocus();
                return;
            }
        }
        m_chosen = folder;
        SetModalResult(mrOk);
    }

    const SECURITY_ATTRIBUTES* m_newFolders;
    Label m_nameLabel{*this, {8, 8, 260, 16}, L"Directory &name:"};
    TextField m_name{*this, {8, 24, 260, 21}};
    Label m_treeLabel{*this, {8, 52, 260, 16}, L"&Directories:"};
    FolderTree m_tree{*this, {8, 68, 260, 180}};
    Label m_drivesLabel{*this, {8, 254, 260, 16}, L"Dri&ves:"};
    DriveList m_drives{*this, {8, 270, 260, 200}};
    Button m_ok{*this, {280, 24, 78, 25}, L"OK"};
    Button m_cancel{*this, {280, 56, 78, 25}, L"Cancel"};
    std::wstring m_chosen;
};

}  // namespace

bool SelectDirectory(std::wstring& folder, const SECURITY_ATTRIBUTES* newFolders) {
    FolderDialog dialog(folder, newFolders);
    // A dialog the system could not make whole is not shown; why goes to the
    // default error report, as a handler's Failure does.
    if (const Outcome& failed = dialog.StartFailure()) {
        ReportFailure(*failed);
        return false;
    }
    if (dialog.ShowModal() != mrOk) return false;
    folder = dialog.Chosen();
    return true;
}

}  // namespace toolkit
