#pragma once
// A top-level window built from a table of controls. A derived form declares
// its controls as members, each with its parent and its place in design
// pixels; they are created in declaration order, which is also the Tab order.
#include <windows.h>

#include <string>
#include <vector>

#include "toolkit/window.h"

namespace toolkit {

class Button;

enum ModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

enum class BorderKind {
    FixedSingle,  // caption with only the close box; not sizeable
    ToolWindow,   // small caption with the close box; not sizeable
};

struct FormSettings {
    std::wstring caption;
    int clientWidth = 0;   // design pixels
    int clientHeight = 0;  // design pixels
    BorderKind border = BorderKind::FixedSingle;
    Color color = clBtnFace;
};

class Form : public Window, public Parent {
public:
    explicit Form(const FormSettings& settings);
    ~Form() override;

    // The big and small icons from an icon resource of the module; on
    // failure the form keeps the icons it had.
    [[nodiscard]] Outcome SetIcon(HINSTANCE module, const wchar_t* name);

    // The first failure in making the form and its controls (a window, a
    // font, a subclass), kept here because a constructor cannot return it;
    // the maker of a form adds its own steps' failures with NoteStartFailure.
    // A form with one is incomplete: whoever made it reports it and does not
    // show the form.
    const Outcome& StartFailure() const noexcept { return m_startFailure; }
    // Keeps failure unless an earlier one is kept: the first explains the rest.
    void NoteStartFailure(Outcome failure);

    // Enter presses the focused push button, otherwise the default button;
    // either only while it is enabled and visible. The button Enter would
    // press shows the default frame, as in a dialog. The default may change
    // at run time; nullptr leaves none.
    void SetDefaultButton(Button* button);
    // Esc presses it while it is enabled and visible.
    void SetCancelButton(Button* button);
    // The control focused when the form is shown; else the default button if
    // it can take the focus, else the first Tab stop.
    void SetActiveControl(Control* control) { m_active = control; }

    // Modeless: shows and activates the form.
    void Show();
    void Hide();
    // Modal: ends ShowModal with mrCancel; modeless: hides the form and marks it closed.
    void Close();
    bool Closed() const { return m_closed; }

    // Disables the thread's other windows, runs a nested loop until a modal
    // result is set, re-enables them, hides the form and returns the result.
    // The form must be hidden: showing a visible form modal is a fault of
    // the program, which ends the run (win::EndForFault).
    int ShowModal();
    int ModalResult() const { return m_modalResult; }
    void SetModalResult(int result) { m_modalResult = result; }

    // Runs before the form becomes visible (each Show and ShowModal).
    Handler OnShow;
    // Runs once, when the form's first painting, its controls' included, is
    // done: for work the user need not wait for before seeing the form.
    Handler AfterFirstPaint;

    // Parent
    HWND ContainerHandle() const override { return Handle(); }
    Form& OwnerForm() override { return *this; }
    // The designed colour, or button face in high contrast.
    Color ChildColor() const override;
    HBRUSH ChildBrush() override;

    // For the controls and containers of this form.
    int Register(Control* control);
    void Unregister(Control* control);
    Control* FindControl(HWND window) const;
    // A push button of the form took the focus, or (nullptr) lost it.
    void ButtonFocused(Button* button);
    // Handles WM_COMMAND, WM_NOTIFY, WM_DRAWITEM and WM_CTLCOLOR* sent to any
    // window of this form on behalf of a child control.
    bool Route(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // The form whose window this is, or nullptr.
    static Form* FromHandle(HWND window);

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    bool CanPress(const Button* button) const;
    void PressIfAllowed(Button* button);
    void FocusFirst();
    void ShowDefaultFrame();

    Color m_color;
    ColorBrush m_brush;
    std::vector<Control*> m_controls;
    int m_nextId = 100;  // clear of IDOK and IDCANCEL, which the dialog manager sends for Enter and Esc
    Button* m_default = nullptr;
    Button* m_cancel = nullptr;
    Button* m_focusedButton = nullptr;
    Control* m_active = nullptr;
    HWND m_lastFocus = nullptr;
    win::UniqueIcon m_bigIcon;
    win::UniqueIcon m_smallIcon;
    bool m_modal = false;
    bool m_closed = false;
    bool m_painted = false;
    int m_modalResult = mrNone;
    Outcome m_startFailure;
};

}  // namespace toolkit
