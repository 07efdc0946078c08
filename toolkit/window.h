#pragma once
// The window layer's base: one object per window, destroyed with it. Windows
// of the toolkit's own classes get their object from GWLP_USERDATA, set at
// WM_NCCREATE; standard controls are found through the form's control list.
#include <windows.h>

#include <optional>
#include <string>

#include "toolkit/accessible.h"
#include "toolkit/application.h"
#include "toolkit/graphics.h"
#include "win/unique.h"

namespace toolkit {

class Button;
class Form;

class Window {
public:
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    virtual ~Window();

    HWND Handle() const { return m_window.Get(); }

    bool Enabled() const;
    void SetEnabled(bool enabled);
    // The window's own flag: a control of a hidden form is still Visible().
    bool Visible() const;
    void SetVisible(bool visible);
    std::wstring Caption() const;
    void SetCaption(const std::wstring& caption);
    // Paints what is waiting to be painted, children included, now: for a
    // handler about to block the message loop.
    void Update();

protected:
    Window() = default;

    // Creates a window of one of the toolkit's classes; its messages go to HandleMessage.
    [[nodiscard]] Outcome CreateOwn(const wchar_t* className, DWORD style, DWORD exStyle, HWND parent,
                                    const RECT& place, int id, const std::wstring& text);
    // Takes a standard control made by CreateWindowExW; why it could not be
    // made when window is null (GetLastError() still holds the reason).
    [[nodiscard]] Outcome Adopt(HWND window);
    virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void DestroyNow();

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    win::UniqueWindow m_window;
};

// What a control may be placed in: a form, a panel or a group box.
class Parent {
public:
    virtual HWND ContainerHandle() const = 0;
    virtual Form& OwnerForm() = 0;
    // The colour and brush a child without its own colour takes.
    virtual Color ChildColor() const = 0;
    virtual HBRUSH ChildBrush() = 0;
    // The text that names the controls placed in it for a screen reader,
    // as a group box's caption names its field; empty for none.
    virtual std::wstring LabelText() const { return {}; }

protected:
    ~Parent() = default;
};

class Control : public Window {
public:
    ~Control() override;

    Form& OwnerForm() const { return m_form; }
    int Id() const { return m_id; }

    const Font& GetFont() const { return m_font; }
    // On failure the control keeps its font.
    [[nodiscard]] Outcome SetFont(const Font& font);
    // Background colour; without one the control takes its parent's. In
    // high contrast, the system's colour for the kind of control.
    Color BackColor() const;
    // The colour its text shows in: the font's, or in high contrast the
    // system's text colour for the background.
    Color TextColor() const;
    void SetColor(Color color);
    void SetFocus();
    // The name a screen reader reads for the control where the system's own
    // finds none; without one, the parent's label text (accessible.h).
    void SetAccessibleName(const std::wstring& name) { m_accessibleName = name; }
    // What the control tells a screen reader beyond the system's proxy.
    virtual void Describe(AccessibleFacts& facts) const;

    // The Failure it returns is shown by the default error report where its
    // call returns to the window procedure, and the program goes on.
    Handler OnClick;

    // Routing from the parent window; the form calls these.
    virtual void Command(WORD /*code*/) {}
    virtual LRESULT Notify(const NMHDR& /*header*/) { return 0; }
    virtual void DrawItem(const DRAWITEMSTRUCT& /*item*/) {}
    virtual HBRUSH ControlColor(HDC dc);
    // The control as a push button, or null: the form's default-button rules
    // apply to push buttons only. A virtual call in place of dynamic_cast,
    // which would bring the runtime's type walking into the program.
    virtual Button* AsButton() { return nullptr; }

protected:
    Control(Parent& parent, const Bounds& bounds);

    Parent& ParentOf() const { return m_parent; }
    RECT ScaledRect() const;
    // A standard control (BUTTON, EDIT...) with this control's id, place and
    // font. A constructor cannot return why it failed: the form keeps it
    // (Form::StartFailure).
    void CreateStandard(const wchar_t* className, DWORD style, DWORD exStyle, const std::wstring& text);
    // A window of a toolkit class with this control's id, place and font;
    // failures as CreateStandard's.
    void CreateToolkit(const wchar_t* className, DWORD style, DWORD exStyle, const std::wstring& text);
    HFONT FontHandle() const { return m_fontHandle.Get(); }
    // A toolkit window answers WM_GETFONT as a standard control does.
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Shows the text in this face of the control's font, made at another height.
    void UseFontHandle(win::UniqueFont font);
    // Called after the font changed.
    virtual void FontChanged() {}
    HBRUSH BackBrush();
    virtual Color DefaultColor() const;
    // The surface it takes in high contrast: button face, or the window
    // colour for the texts a person reads and selects in.
    virtual Color HighContrastColor() const { return clBtnFace; }
    // Runs OnClick; its Failure goes to the default error report.
    void RunOnClick();
    // The answer to WM_GETOBJECT: the system's proxy with Describe's facts.
    LRESULT AnswerAccessibility(WPARAM wParam, LPARAM lParam);

private:
    Parent& m_parent;
    Form& m_form;
    Bounds m_bounds;
    int m_id;
    Font m_font;
    win::UniqueFont m_fontHandle;
    std::optional<Color> m_color;
    std::optional<ColorBrush> m_brush;
    std::wstring m_accessibleName;
};

// Class names of the toolkit's own windows.
inline constexpr wchar_t kFormClass[] = L"ToolkitForm";
inline constexpr wchar_t kContainerClass[] = L"ToolkitContainer";
inline constexpr wchar_t kPaintedClass[] = L"ToolkitPainted";

}  // namespace toolkit
