// What a screen reader reads of the three windows: every control a person
// reaches has a name, and the gauge is a progress bar whose value is the
// percentage it shows, announced at each change.
#include <gtest/gtest.h>
#include <oleacc.h>

#include "ui_test_support.h"

using namespace ui_test;

namespace {

struct Read {
    std::wstring name;
    std::wstring value;
    long role = 0;
};

std::wstring Take(BSTR text) {
    std::wstring taken = text ? std::wstring(text, ::SysStringLen(text)) : std::wstring();
    ::SysFreeString(text);
    return taken;
}

// As a screen reader asks: through the window's accessible object.
Read ReadAccessible(const toolkit::Window& control) {
    Read read;
    win::ComPtr<IAccessible> accessible;
    const HRESULT hr = ::AccessibleObjectFromWindow(control.Handle(), static_cast<DWORD>(OBJID_CLIENT),
                                                    __uuidof(IAccessible), accessible.PutVoid());
    EXPECT_EQ(hr, S_OK);
    if (FAILED(hr)) return read;
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR text = nullptr;
    if (SUCCEEDED(accessible->get_accName(self, &text))) read.name = Take(text);
    text = nullptr;
    if (SUCCEEDED(accessible->get_accValue(self, &text))) read.value = Take(text);
    VARIANT role{};
    if (SUCCEEDED(accessible->get_accRole(self, &role)) && role.vt == VT_I4) read.role = role.lVal;
    return read;
}

int g_valueChanges = 0;
HWND g_watched = nullptr;

void CALLBACK CountValueChange(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD) {
    if (event == EVENT_OBJECT_VALUECHANGE && window == g_watched && object == OBJID_CLIENT && child == CHILDID_SELF)
        ++g_valueChanges;
}

}  // namespace

TEST(Accessibility, EveryControlHasANameAPersonUnderstands) {
    Windows w;
    w.Form2.RG1Click();
    const struct {
        const toolkit::Window& control;
        std::wstring name;
    } cases[] = {
        // Named by the caption its group box paints.
        {w.Form2.Edit1, L"Destinationsmappe:"},
        {w.Form2.Button1, L"Gennemse..."},
        {w.Form2.BtnDalej, L"N\u00e6ste"},
        {w.Form2.BtnKoniec, L"Annuller"},
        // The licence text by the dialog's title.
        {w.FormLicencjaDK.Memo1, L"LICENSAFTALE"},
        {w.FormLicencjaDK.RadioButton2, L"Acceptere ikke"},
        {w.FormLicencjaDK.BitBtn2, L"Annuller"},
        {w.Form3.CheckBox2, L"I startmenu"},
        {w.Form3.BitBtn2, L"No"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control.Caption());
        EXPECT_EQ(ReadAccessible(c.control).name, c.name);
    }
    // The message area by its message, the blank lines left out.
    EXPECT_EQ(ReadAccessible(w.Form2.M1).name.rfind(L"Dette vil installere service softwaren til Orbant "
                                                     L"alarmcentralerne Morvik ORBANT - Tarvo - version ",
                                                     0),
              0u)
        << ReadAccessible(w.Form2.M1).name;
}

TEST(Accessibility, GaugeIsAProgressBarWhoseValueIsThePercentageAnnouncedAtEachChange) {
    Windows w;
    toolkit::Gauge& gauge = w.Form2.G1;
    gauge.SetVisible(true);
    g_watched = gauge.Handle();
    g_valueChanges = 0;
    const HWINEVENTHOOK hook = ::SetWinEventHook(EVENT_OBJECT_VALUECHANGE, EVENT_OBJECT_VALUECHANGE, nullptr,
                                                 &CountValueChange, ::GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(hook, nullptr);
    gauge.SetMax(10);
    const struct {
        int position;
        std::wstring value;
        int changes;
    } points[] = {{4, L"40%", 1}, {4, L"40%", 1}, {10, L"100%", 2}};
    for (const auto& point : points) {
        gauge.SetPosition(point.position);
        driver::Pump();
        const Read read = ReadAccessible(gauge);
        EXPECT_EQ(read.role, ROLE_SYSTEM_PROGRESSBAR);
        EXPECT_EQ(read.value, point.value);
        EXPECT_EQ(g_valueChanges, point.changes);
    }
    ::UnhookWinEvent(hook);
}
