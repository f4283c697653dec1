// The seam's constants are the platform's own numbers, so that the logic can pass them through
// and compare them without a translation table; here the compiler holds each of them to the
// system headers. (The registry roots and the invalid file handle are casts in the headers,
// which a static assertion cannot evaluate: a Win32 test compares those.)
#include <windows.h>

#include "platform/types.h"
#include "platform/windows.h"

namespace vl::os {

// Last-error and registry result codes.
static_assert(kErrorSuccess == ERROR_SUCCESS);
static_assert(kErrorFileNotFound == ERROR_FILE_NOT_FOUND);
static_assert(kErrorPathNotFound == ERROR_PATH_NOT_FOUND);
static_assert(kErrorAccessDenied == ERROR_ACCESS_DENIED);
static_assert(kErrorNotEnoughMemory == ERROR_NOT_ENOUGH_MEMORY);
static_assert(kErrorWriteFault == ERROR_WRITE_FAULT);
static_assert(kErrorSharingViolation == ERROR_SHARING_VIOLATION);
static_assert(kErrorLockViolation == ERROR_LOCK_VIOLATION);
static_assert(kErrorNotSupported == ERROR_NOT_SUPPORTED);
static_assert(kErrorFileExists == ERROR_FILE_EXISTS);
static_assert(kErrorInvalidName == ERROR_INVALID_NAME);
static_assert(kErrorDirNotEmpty == ERROR_DIR_NOT_EMPTY);
static_assert(kErrorAlreadyExists == ERROR_ALREADY_EXISTS);
static_assert(kErrorMoreData == ERROR_MORE_DATA);

// Version query.
static_assert(kPlatformWin32Windows == VER_PLATFORM_WIN32_WINDOWS);
static_assert(kPlatformWin32Nt == VER_PLATFORM_WIN32_NT);

// Message boxes.
static_assert(kMbOk == MB_OK && kMbYesNo == MB_YESNO && kMbTaskModal == MB_TASKMODAL);
static_assert(kIdOk == IDOK && kIdCancel == IDCANCEL && kIdYes == IDYES && kIdNo == IDNO);

// Registry access rights and value types.
static_assert(kKeyAllAccess == KEY_ALL_ACCESS && kKeyRead == KEY_READ);
static_assert(kRegSz == REG_SZ && kRegExpandSz == REG_EXPAND_SZ && kRegBinary == REG_BINARY);
static_assert(kRegDword == REG_DWORD && kRegMultiSz == REG_MULTI_SZ);

// MoveFileExA flags.
static_assert(kMoveFileReplaceExisting == MOVEFILE_REPLACE_EXISTING);
static_assert(kMoveFileDelayUntilReboot == MOVEFILE_DELAY_UNTIL_REBOOT);

// Window messages and notifications.
static_assert(kWmClose == WM_CLOSE && kWmInitDialog == WM_INITDIALOG && kWmCommand == WM_COMMAND);
static_assert(kWmCtlColorMsgBox == WM_CTLCOLORMSGBOX && kWmCtlColorEdit == WM_CTLCOLOREDIT);
static_assert(kWmCtlColorListBox == WM_CTLCOLORLISTBOX && kWmCtlColorBtn == WM_CTLCOLORBTN);
static_assert(kWmCtlColorDlg == WM_CTLCOLORDLG && kWmCtlColorScrollBar == WM_CTLCOLORSCROLLBAR);
static_assert(kWmCtlColorStatic == WM_CTLCOLORSTATIC);
static_assert(kBnClicked == BN_CLICKED && kEnChange == EN_CHANGE);

// Showing and placing windows, the screen, colours and buttons.
static_assert(kSwHide == SW_HIDE && kSwShow == SW_SHOW);
static_assert(kSmCxScreen == SM_CXSCREEN && kSmCyScreen == SM_CYSCREEN);
static_assert(kColorBtnFace == COLOR_BTNFACE);
static_assert(kSwpNoSize == SWP_NOSIZE && kSwpNoMove == SWP_NOMOVE);
static_assert(kSwpNoActivate == SWP_NOACTIVATE);
static_assert(kBstUnchecked == BST_UNCHECKED && kBstChecked == BST_CHECKED);

}  // namespace vl::os
