// Owners of the background window's drawing resources: device contexts, pens and the font.
//
// Every operation first checks that it runs on the UI thread (uiThreadId). A device context
// records the pen selected into it and a pen counts its selections, so that a pen is never
// deleted while selected and a context is never given back with one of our pens in it. A
// breach, a null handle from the system and a failed give-back or deletion are internal
// errors; none of them can be reached through user input.
#pragma once

#include <windows.h>

#include "platform/owner.h"
#include "platform/win32/win32_last_error.h"

namespace vl {

class GdiPen {
  public:
    GdiPen() = default;
    GdiPen(int width, COLORREF colour);  // a solid pen (CreatePen)
    ~GdiPen();
    GdiPen(const GdiPen&) = delete;
    GdiPen& operator=(const GdiPen&) = delete;

    // Takes the pen that the other one holds; this one must hold none.
    void adopt(GdiPen&& other);
    // Gives the held pen to the caller, who then deletes it.
    HPEN handOver();
    // Deletes the held pen now.
    void deletePen();

    HPEN handle() const;
    bool holdsPen() const { return pen_ != nullptr; }
    int selections() const { return selections_; }

  private:
    friend class DcOwner;

    HPEN pen_ = nullptr;
    int selections_ = 0;
};

// What the three device-context owners share: the context and the record of the selection.
class DcOwner {
  public:
    DcOwner(const DcOwner&) = delete;
    DcOwner& operator=(const DcOwner&) = delete;

    HDC handle() const;
    // Selects the pen; the pen selected before it is no longer counted.
    void select(GdiPen& pen);
    // Selects a stock pen (NULL_PEN, BLACK_PEN or WHITE_PEN) and clears the record.
    void selectStock(int kind);
    bool recordsSelection() const { return selectedPen_ != nullptr || selectedHandle_ != nullptr; }

  protected:
    DcOwner() = default;
    ~DcOwner() = default;

    // The record must be empty when a context is taken and when it is given back.
    void checkNoSelectionOnAcquire() const;
    void checkNoSelectionOnGiveBack() const;

    HDC dc_ = nullptr;

  private:
    void forgetSelection();

    GdiPen* selectedPen_ = nullptr;
    HGDIOBJ selectedHandle_ = nullptr;
};

// The context of a WM_PAINT (BeginPaint to EndPaint).
class PaintDc final : public DcOwner {
  public:
    explicit PaintDc(HWND window);
    ~PaintDc();
    void end();

  private:
    HWND window_;
    PAINTSTRUCT paint_{};
};

// A context of a window, or of the whole screen for no window (GetDC to ReleaseDC).
class ScreenDc final : public DcOwner {
  public:
    explicit ScreenDc(HWND window = nullptr);
    ~ScreenDc();
    void release();

  private:
    HWND window_;
};

// A context that someone else gives back; only the selections are recorded.
class BorrowedDc final : public DcOwner {
  public:
    explicit BorrowedDc(HDC dc);
    ~BorrowedDc();
    void end();
};

// A pen selected into a context for a scope: the stock black pen takes its place when the
// scope ends, so that the pen can be deleted after it. select() gives the scope another pen.
class PenSelection {
  public:
    explicit PenSelection(DcOwner& dc) : dc_(dc) {}
    PenSelection(DcOwner& dc, GdiPen& pen) : dc_(dc) { dc_.select(pen); }
    ~PenSelection() { dc_.selectStock(BLACK_PEN); }
    PenSelection(const PenSelection&) = delete;
    PenSelection& operator=(const PenSelection&) = delete;

    void select(GdiPen& pen) { dc_.select(pen); }

  private:
    DcOwner& dc_;
};

struct FontTraits {
    using Value = HFONT;
    static constexpr Value invalid() { return nullptr; }
    static bool close(Value font) {
        const os::LastErrorKept kept;
        return DeleteObject(font) != FALSE;
    }
};

// A font, deleted when its owner goes or takes another. Unlike a pen it stays selected in the
// window's own context between paints, so its owner outlives the window.
class GdiFont : public os::Owner<FontTraits> {
  public:
    // Takes a font that CreateFontA made (or none); the font held before is deleted.
    void reset(HFONT font = nullptr) { *receive() = font; }
    HFONT handle() const { return get(); }
};

// An internal error with the line when the caller is not the UI thread.
void CheckUiThread(int line);

}  // namespace vl
