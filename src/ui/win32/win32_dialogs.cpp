#include "tarvolo/win32/win32_dialogs.hpp"

#include <shlobj.h>
#include <shobjidl.h>

#include <utility>
#include <vector>

#include "tarvolo/app/texts.hpp"
#include "tarvolo/system/paths.hpp"
#include "tarvolo/system/wide_text.hpp"

namespace tarvolo::ui {

namespace {

int show_box(HWND owner, const std::string& text, UINT style) {
    return MessageBoxW(owner, system::to_wide(text).c_str(),
                       system::to_wide(app::texts::app_name).c_str(), style);
}

// The next box this thread shows, given a window procedure of its own
// (after `prepare`, where set, has changed it): a hook sees the box come up,
// hands it over, and goes. The box's own procedure stays in `original`.
struct box_handover {
    WNDPROC procedure = nullptr;
    void (*prepare)(HWND box) = nullptr;
    WNDPROC original = nullptr;
    HHOOK hook = nullptr;
};
thread_local box_handover next_box;

LRESULT CALLBACK on_box_activated(int code, WPARAM w, LPARAM l) {
    if (code == HCBT_ACTIVATE && next_box.hook) {
        const HWND box = reinterpret_cast<HWND>(w);
        if (next_box.prepare) {
            next_box.prepare(box);
        }
        next_box.original = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(next_box.procedure)));
        const HHOOK hook = next_box.hook;
        next_box.hook = nullptr;
        UnhookWindowsHookEx(hook);
        return 0;
    }
    return CallNextHookEx(nullptr, code, w, l);
}

// Shows the box, handing it to `procedure` first.
int show_handed_box(HWND owner, const std::string& text, UINT style, WNDPROC procedure,
                    void (*prepare)(HWND) = nullptr) {
    next_box = {procedure, prepare, nullptr,
                SetWindowsHookExW(WH_CBT, on_box_activated, nullptr, GetCurrentThreadId())};
    const int answer = show_box(owner, text, style);
    if (next_box.hook) {
        UnhookWindowsHookEx(next_box.hook);
        next_box.hook = nullptr;
    }
    return answer;
}

// Escape answers No. A Yes/No box has no Cancel button, and Windows' own
// box then takes no notice of Escape: the box's own procedure ends it with
// No instead.
LRESULT CALLBACK escape_answers_no(HWND box, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_COMMAND && LOWORD(w) == IDCANCEL) {
        EndDialog(box, IDNO);
        return 0;
    }
    return CallWindowProcW(next_box.original, box, message, w, l);
}

// "Abrir carpeta": the box's Help button, named so, which opens the folder
// and closes the box, as Aceptar would, instead of asking the owner for
// help.
thread_local bool open_folder_pressed = false;

void name_the_folder_button(HWND box) {
    SetDlgItemTextW(box, IDHELP, system::to_wide(app::texts::open_folder).c_str());
}

LRESULT CALLBACK help_opens_the_folder(HWND box, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_COMMAND && LOWORD(w) == IDHELP) {
        open_folder_pressed = true;
        EndDialog(box, IDOK);
        return 0;
    }
    return CallWindowProcW(next_box.original, box, message, w, l);
}

// Releases a COM interface when it goes.
template <class Interface>
class com_ptr {
  public:
    com_ptr() = default;
    com_ptr(const com_ptr&) = delete;
    com_ptr& operator=(const com_ptr&) = delete;
    ~com_ptr() {
        if (p_) {
            p_->Release();
        }
    }
    Interface** out() { return &p_; }
    Interface* get() const { return p_; }
    Interface* operator->() const { return p_; }

  private:
    Interface* p_ = nullptr;
};

// COM for this thread, for as long as the chooser is up.
class com_apartment {
  public:
    com_apartment()
        : started_(SUCCEEDED(
              CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {}
    ~com_apartment() {
        if (started_) {
            CoUninitialize();
        }
    }
    com_apartment(const com_apartment&) = delete;
    com_apartment& operator=(const com_apartment&) = delete;

  private:
    bool started_;
};

// The chosen file's path, empty when the player cancelled.
std::filesystem::path chosen_path(IFileDialog& dialog) {
    com_ptr<IShellItem> item;
    PWSTR path = nullptr;
    if (FAILED(dialog.GetResult(item.out())) ||
        FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, &path))) {
        return {};
    }
    const std::filesystem::path chosen(path);
    CoTaskMemFree(path);
    return chosen;
}

}  // namespace

void win32_dialogs::show_information(const std::string& text) {
    show_box(owner_, text, MB_OK | MB_ICONINFORMATION);
}

void win32_dialogs::show_file_information(const std::string& text,
                                          const std::filesystem::path& file) {
    open_folder_pressed = false;
    show_handed_box(owner_, text, MB_OK | MB_HELP | MB_ICONINFORMATION, help_opens_the_folder,
                    name_the_folder_button);
    if (open_folder_pressed && open_folder) {
        open_folder(file);
    }
}

void win32_dialogs::show_in_explorer(const std::filesystem::path& file) {
    const com_apartment com;
    PIDLIST_ABSOLUTE item = ILCreateFromPathW(file.c_str());
    if (item) {
        SHOpenFolderAndSelectItems(item, 0, nullptr, 0);
        ILFree(item);
    }
}

void win32_dialogs::show_error(const std::string& text) {
    show_box(owner_, text, MB_OK | MB_ICONERROR);
}

// Yes or No, No the default and the answer to Escape.
bool win32_dialogs::ask(const std::string& text) {
    const int answer =
        show_handed_box(owner_, text, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2, escape_answers_no);
    return answer == IDYES;
}

void win32_dialogs::show_diagnostic(const std::string& text) {
    OutputDebugStringW(system::to_wide("tarvolo-chants-tool: " + text + '\n').c_str());
}

// A popup menu under the control that asked, answered by the mouse or the
// keyboard (the arrows and Return; Escape closes it without a choice).
std::optional<std::size_t> win32_dialogs::choose_one(const std::vector<std::string>& items) {
    HMENU menu = CreatePopupMenu();
    if (!menu) {
        throw app::chooser_failure("the menu cannot be made");
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        AppendMenuW(menu, MF_STRING, i + 1, system::to_wide(items[i]).c_str());
    }
    RECT below{};
    const HWND asking = GetFocus();
    GetWindowRect(asking ? asking : owner_, &below);
    if (owner_) {
        SetForegroundWindow(owner_);
    }
    const UINT chosen = static_cast<UINT>(
        TrackPopupMenuEx(menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN | TPM_TOPALIGN,
                         below.left, below.bottom, owner_, nullptr));
    DestroyMenu(menu);
    if (chosen == 0) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(chosen - 1);
}

// The Vista chooser of `kind` (open or save), made and told its title, its
// filters and its folder with SetFolder: Windows' older chooser, given a
// start folder, may open instead in the last folder the player used.
template <class dialog_interface>
void make_chooser(com_ptr<dialog_interface>& dialog, REFCLSID kind, REFIID interface_id,
                  const std::string& title, const app::file_filter& filter,
                  const std::string& start_folder, FILEOPENDIALOGOPTIONS wanted) {
    if (FAILED(CoCreateInstance(kind, nullptr, CLSCTX_INPROC_SERVER, interface_id,
                                reinterpret_cast<void**>(dialog.out())))) {
        throw app::chooser_failure("the file dialog cannot be made");
    }
    // Each filter's label and pattern, held while the dialog reads them.
    std::vector<std::pair<std::wstring, std::wstring>> texts;
    for (const app::offered_filter& offered : app::offered_filters(filter)) {
        texts.emplace_back(system::to_wide(offered.shown), system::to_wide(offered.pattern));
    }
    std::vector<COMDLG_FILTERSPEC> filters;
    for (const auto& [shown, pattern] : texts) {
        filters.push_back({shown.c_str(), pattern.c_str()});
    }
    dialog->SetFileTypes(static_cast<UINT>(filters.size()), filters.data());
    dialog->SetFileTypeIndex(1);
    dialog->SetTitle(system::to_wide(title).c_str());
    FILEOPENDIALOGOPTIONS options = 0;
    dialog->GetOptions(&options);
    dialog->SetOptions(options | FOS_FORCEFILESYSTEM | FOS_NOCHANGEDIR | wanted);
    com_ptr<IShellItem> folder;
    const std::wstring start =
        system::full_path(system::to_wide(start_folder)).lexically_normal().native();
    if (SUCCEEDED(SHCreateItemFromParsingName(start.c_str(), nullptr, IID_IShellItem,
                                              reinterpret_cast<void**>(folder.out())))) {
        dialog->SetFolder(folder.get());
    }
}

// The chooser shown: the file chosen, or an empty path for a cancel.
std::filesystem::path shown(IFileDialog& dialog, HWND owner) {
    const HRESULT result = dialog.Show(owner);
    if (result == HRESULT_FROM_WIN32(ERROR_CANCELLED)) {
        return {};
    }
    if (FAILED(result)) {
        throw app::chooser_failure("the file dialog failed");
    }
    return chosen_path(dialog);
}

std::filesystem::path win32_dialogs::choose_file(const app::open_file_request& request) {
    const com_apartment com;
    com_ptr<IFileOpenDialog> dialog;
    make_chooser(dialog, CLSID_FileOpenDialog, IID_IFileOpenDialog, request.title, request.filter,
                 request.start_folder, FOS_FILEMUSTEXIST | FOS_PATHMUSTEXIST);
    return shown(*dialog.get(), owner_);
}

// For a file to write: the name proposed, .csv added to a name typed
// without it, and Windows' own question before an existing file is
// replaced.
std::filesystem::path win32_dialogs::choose_save_file(const app::save_file_request& request) {
    const com_apartment com;
    com_ptr<IFileSaveDialog> dialog;
    make_chooser(dialog, CLSID_FileSaveDialog, IID_IFileSaveDialog, request.title, request.filter,
                 request.start_folder, FOS_OVERWRITEPROMPT);
    dialog->SetDefaultExtension(L"csv");
    dialog->SetFileName(request.proposed_name.c_str());
    return shown(*dialog.get(), owner_);
}

}  // namespace tarvolo::ui
