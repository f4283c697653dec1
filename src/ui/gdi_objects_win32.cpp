/*
 * Wraps GDI pens and device contexts so that handles are checked on use and selections are
 * counted. A context's select() raises the pen's count and remembers the pen. Selecting another
 * pen or a stock pen lowers it again. Both sides rely on that record: a pen refuses deletion while
 * its count is above zero, and a context refuses to be given back while it remembers a pen. So a
 * stock pen must be selected before either is let go.
 */
#include "ui/gdi_objects_win32.h"

#include "catalogue/setup_state.h"
#include "runtime/internal_error.h"

namespace vl {
namespace {

// The handle of a context or a pen, as every user of it asks for it.
template <typename Handle>
Handle CheckedHandle(Handle handle) {
    CheckUiThread(1088);
    if (handle == nullptr) InternalError(kSourceFile, 1089);
    return handle;
}

void LowerSelectionCount(int& selections) {
    if (selections <= 0) InternalError(kSourceFile, 1142);
    --selections;
}

}  // namespace

void CheckUiThread(int line) {
    if (GetCurrentThreadId() != State().uiThreadId) InternalError(kSourceFile, line);
}

// --- GdiPen

GdiPen::GdiPen(int width, COLORREF colour) {
    CheckUiThread(1160);
    pen_ = CreatePen(PS_SOLID, width, colour);
    if (pen_ == nullptr) InternalError(kSourceFile, 1162);
}

GdiPen::~GdiPen() {
    // The count is tested even for an empty owner, but the thread only when there is a pen to
    // delete, so an owner emptied by handOver() or deletePen() passes quietly.
    if (selections_ > 0) InternalError(kSourceFile, 1152);
    if (pen_ == nullptr) return;
    CheckUiThread(1080);
    if (!DeleteObject(pen_)) InternalError(kSourceFile, 1083);
}

void GdiPen::adopt(GdiPen&& other) {
    CheckUiThread(1093);
    if (other.pen_ == nullptr) InternalError(kSourceFile, 1094);
    HPEN taken = other.handOver();
    CheckUiThread(1098);
    if (pen_ != nullptr) InternalError(kSourceFile, 1100);
    pen_ = taken;
}

HPEN GdiPen::handOver() {
    CheckUiThread(1108);
    if (pen_ == nullptr) InternalError(kSourceFile, 1109);
    HPEN pen = pen_;
    pen_ = nullptr;
    return pen;
}

void GdiPen::deletePen() {
    // Unlike the destructor, this does not accept an empty owner: DeleteObject fails on a null
    // handle, which ends in the internal error.
    CheckUiThread(1117);
    if (selections_ > 0) InternalError(kSourceFile, 1152);
    if (!DeleteObject(pen_)) InternalError(kSourceFile, 1120);
    pen_ = nullptr;
}

HPEN GdiPen::handle() const {
    return CheckedHandle(pen_);
}

// --- DcOwner

HDC DcOwner::handle() const {
    return CheckedHandle(dc_);
}

void DcOwner::select(GdiPen& pen) {
    // Both handles are checked before SelectObject, so an empty owner is reported before the
    // context changes.
    const HDC dc = handle();
    const HPEN handle = pen.handle();
    SelectObject(dc, handle);
    // The old pen is released before the new one is counted, so selecting the same pen twice takes
    // its count from 1 to 0 and back to 1.
    forgetSelection();
    ++pen.selections_;
    selectedPen_ = &pen;
    selectedHandle_ = handle;
}

void DcOwner::selectStock(int kind) {
    // Only pens may pass: another stock object would leave our pen in the context while the record
    // says it is gone.
    if (kind != NULL_PEN && kind != BLACK_PEN && kind != WHITE_PEN)
        InternalError(kSourceFile, 1245);
    SelectObject(handle(), GetStockObject(kind));
    forgetSelection();
}

// Clears only the record; the caller must already have put another pen into the context.
void DcOwner::forgetSelection() {
    if (selectedPen_ != nullptr) LowerSelectionCount(selectedPen_->selections_);
    selectedPen_ = nullptr;
    selectedHandle_ = nullptr;
}

void DcOwner::checkNoSelectionOnAcquire() const {
    if (selectedPen_ != nullptr) InternalError(kSourceFile, 1208);
    if (selectedHandle_ != nullptr) InternalError(kSourceFile, 1209);
}

void DcOwner::checkNoSelectionOnGiveBack() const {
    if (selectedPen_ != nullptr) InternalError(kSourceFile, 1212);
    if (selectedHandle_ != nullptr) InternalError(kSourceFile, 1213);
}

// --- PaintDc

PaintDc::PaintDc(HWND window) : window_(window) {
    CheckUiThread(1352);
    if (window == nullptr) InternalError(kSourceFile, 1353);
    checkNoSelectionOnAcquire();
    dc_ = BeginPaint(window, &paint_);
    if (dc_ == nullptr) InternalError(kSourceFile, 1355);
}

PaintDc::~PaintDc() {
    if (dc_ != nullptr) end();
}

void PaintDc::end() {
    CheckUiThread(1360);
    checkNoSelectionOnGiveBack();
    if (!EndPaint(window_, &paint_)) InternalError(kSourceFile, 1363);
    // The null handle tells the destructor that the paint has ended, so EndPaint runs once.
    dc_ = nullptr;
}

// --- ScreenDc

ScreenDc::ScreenDc(HWND window) : window_(window) {
    CheckUiThread(1317);
    checkNoSelectionOnAcquire();
    dc_ = GetDC(window);
    if (dc_ == nullptr) InternalError(kSourceFile, 1319);
}

ScreenDc::~ScreenDc() {
    if (dc_ == nullptr) return;
    CheckUiThread(1324);
    checkNoSelectionOnGiveBack();
    // ReleaseDC returns 1 when the context was released and 0 when not.
    if (ReleaseDC(window_, dc_) != 1) InternalError(kSourceFile, 1327);
}

void ScreenDc::release() {
    CheckUiThread(1334);
    checkNoSelectionOnGiveBack();
    if (ReleaseDC(window_, dc_) != 1) InternalError(kSourceFile, 1337);
    dc_ = nullptr;
}

// --- BorrowedDc

BorrowedDc::BorrowedDc(HDC dc) {
    checkNoSelectionOnAcquire();
    dc_ = dc;
}

BorrowedDc::~BorrowedDc() {
    if (dc_ != nullptr) end();
}

void BorrowedDc::end() {
    // A second end() is an internal error, while the destructor skips a context already ended.
    if (dc_ == nullptr) InternalError(kSourceFile, 1304);
    checkNoSelectionOnGiveBack();
    dc_ = nullptr;
}

}  // namespace vl
