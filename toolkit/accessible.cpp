/*
 * Answers a screen reader's request for a control's client area with a COM object that lays the
 * control's own name, value and role over the system's standard proxy. AnswerGetObject makes the
 * proxy, wraps it and passes the wrapper to oleacc; later queries reach the wrapper, which asks
 * the facts function afresh and forwards whatever the control leaves open. Reference counts alone
 * decide how long wrapper and proxy live. The notify functions raise the events that tell
 * listeners to read again.
 */
#include "toolkit/accessible.h"

#include <oleacc.h>

#include <new>

#include "win/dll_search.h"
#include "win/proc.h"

namespace toolkit {

namespace {

using CreateStdFn = HRESULT(WINAPI*)(HWND, LONG, REFIID, void**);
using LresultFromObjectFn = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);

struct Functions {
    CreateStdFn createStd = nullptr;
    LresultFromObjectFn lresultFromObject = nullptr;
};

// oleacc is no KnownDLL: loaded from the system folder, never imported, and
// kept for the program's life.
const Functions& Get() {
    // Filled once, at the first call. A failed load is kept as well, so each later request finds
    // null pointers and is left to the system.
    static const Functions functions = [] {
        const HMODULE module = win::LoadSystemDll(L"oleacc.dll").Release();
        if (!module) return Functions{};
        return Functions{win::GetProc<CreateStdFn>(module, "CreateStdAccessibleObject"),
                         win::GetProc<LresultFromObjectFn>(module, "LresultFromObject")};
    }();
    return functions;
}

// The type is tested first, since lVal means something only under VT_I4. Queries about other
// children go to the proxy.
bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// The system's proxy for the window's client area, with the name, value and
// role the control gives. Calls come on the window's thread (COM marshals
// those of other processes there), so the control is asked directly.
class Wrapper final : public IAccessible {
public:
    Wrapper(HWND window, IAccessible* standard, AccessibleFactsFn facts)
        : m_window(window), m_standard(standard), m_facts(facts) {}

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        // The three interfaces lie on one inheritance chain, so a single pointer serves them all,
        // and IUnknown gets the same address each time, as COM's identity rule demands.
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible)) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ::InterlockedIncrement(&m_references); }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is kept in a local because the member is gone after the delete.
        const ULONG left = ::InterlockedDecrement(&m_references);
        if (left == 0) delete this;
        return left;
    }

    // IDispatch: not offered, as the system's proxies do not offer it either.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (count) *count = 0;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }

    // IAccessible: the name, value and role of the client area itself from
    // the control, all else from the proxy.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
        AccessibleFacts facts;
        // An empty name counts as no name and falls through to the proxy.
        if (IsSelf(child) && Facts(facts) && !facts.name.empty()) return Text(facts.name, name);
        return m_standard->get_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
        AccessibleFacts facts;
        // Unlike the name, an empty value that is present is still the control's answer; only an
        // absent optional falls through to the proxy.
        if (IsSelf(child) && Facts(facts) && facts.value) return Text(*facts.value, value);
        return m_standard->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
        AccessibleFacts facts;
        // role is tested here because this branch writes to it directly.
        if (IsSelf(child) && role && Facts(facts) && facts.role != 0) {
            role->vt = VT_I4;
            role->lVal = facts.role;
            return S_OK;
        }
        return m_standard->get_accRole(child, role);
    }
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override { return m_standard->get_accParent(parent); }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override { return m_standard->get_accChildCount(count); }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
        return m_standard->get_accChild(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* out) override {
        return m_standard->get_accDescription(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* out) override {
        return m_standard->get_accState(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* out) override {
        return m_standard->get_accHelp(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
        return m_standard->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* out) override {
        return m_standard->get_accKeyboardShortcut(child, out);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* out) override { return m_standard->get_accFocus(out); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* out) override { return m_standard->get_accSelection(out); }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* out) override {
        return m_standard->get_accDefaultAction(child, out);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
        return m_standard->accSelect(flags, child);
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height, VARIANT child) override {
        return m_standard->accLocation(left, top, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
        return m_standard->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long left, long top, VARIANT* child) override {
        return m_standard->accHitTest(left, top, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
        return m_standard->accDoDefaultAction(child);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override {
        return m_standard->put_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override {
        return m_standard->put_accValue(child, value);
    }

private:
    // Private, so that outside code can end the object only through Release. It gives back the
    // proxy reference that the constructor took over without an AddRef.
    ~Wrapper() { m_standard->Release(); }

    // False also when the facts function declines; the getters then use the proxy, whatever was
    // written into facts.
    bool Facts(AccessibleFacts& facts) const {
        // A window that is gone answers as the proxy does.
        return ::IsWindow(m_window) && m_facts(m_window, facts);
    }

    // The caller owns the returned string and frees it, as usual for a BSTR. Empty text still
    // yields a non-null BSTR, so null can only mean that the allocation failed.
    static HRESULT Text(const std::wstring& text, BSTR* out) {
        if (!out) return E_POINTER;
        *out = ::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
        return *out ? S_OK : E_OUTOFMEMORY;
    }

    HWND m_window;
    IAccessible* m_standard;
    AccessibleFactsFn m_facts;
    // Starts at 1 for the creator, whose reference AnswerGetObject releases at its end.
    LONG m_references = 1;
};

}  // namespace

LRESULT AnswerGetObject(HWND window, WPARAM wParam, LPARAM lParam, AccessibleFactsFn facts) {
    // Object ids are 32-bit and OBJID_CLIENT is -4. In a 64-bit process lParam may arrive as
    // 0x00000000FFFFFFFC, which would not equal -4 uncut; the cast to LONG makes both forms match.
    if (static_cast<LONG>(lParam) != OBJID_CLIENT) return 0;
    const Functions& functions = Get();
    if (!functions.createStd || !functions.lresultFromObject) return 0;
    IAccessible* standard = nullptr;
    if (FAILED(functions.createStd(window, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void**>(&standard))) ||
        !standard)
        return 0;
    // Memory that runs out ends the run in the program's operator new.
    auto* wrapper = new Wrapper(window, standard, facts);
    // If this fails without keeping a reference, the Release below takes the count from 1 to 0 and
    // frees wrapper and proxy together. The result, a failure code included, goes back unchanged.
    const LRESULT result = functions.lresultFromObject(__uuidof(IAccessible), wParam, wrapper);
    // LresultFromObject holds its own reference while the answer travels.
    wrapper->Release();
    return result;
}

// Names the same object and child that the wrapper answers for, so a listener that asks again
// reaches the control's current facts.
void NotifyValueChange(HWND window) { ::NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, window, OBJID_CLIENT, CHILDID_SELF); }

void NotifyNameChange(HWND window) { ::NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, window, OBJID_CLIENT, CHILDID_SELF); }

}  // namespace toolkit
