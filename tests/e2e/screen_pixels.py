"""The pixels of a rectangle of the X screen, read in one GetImage request on
the root window through libX11.

A picture taken window by window (as xwd does without -screen, to handle
several visuals) asks for each window's image in turn, and a window that
goes away between the listing and its request (a chooser closing) fails the
whole picture with BadDrawable. The root window lives as long as the server,
so one request on it cannot be broken by any window's life. An X error is
reported as such, with its codes, instead of ending the process as Xlib's
default handler does.
"""
import ctypes
import ctypes.util
import os

_x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")

ZPIXMAP = 2
ALL_PLANES = 0xFFFFFFFF


class _error_event(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("display", ctypes.c_void_p),
                ("resourceid", ctypes.c_ulong), ("serial", ctypes.c_ulong),
                ("error_code", ctypes.c_ubyte), ("request_code", ctypes.c_ubyte),
                ("minor_code", ctypes.c_ubyte)]


class _image(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
                ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]


_handler_type = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.POINTER(_error_event))
_x11.XOpenDisplay.restype = ctypes.c_void_p
_x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
_x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
_x11.XDefaultRootWindow.restype = ctypes.c_ulong
_x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
_x11.XGetImage.restype = ctypes.POINTER(_image)
_x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                           ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
_x11.XFree.argtypes = [ctypes.c_void_p]
_x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
_x11.XSetErrorHandler.restype = ctypes.c_void_p
_x11.XSetErrorHandler.argtypes = [_handler_type]


class XError(RuntimeError):
    """An X protocol error, told with its codes."""


_errors = []


@_handler_type
def _record_error(_display, event):
    e = event.contents
    _errors.append("X error %d on request %d.%d for resource 0x%x" %
                   (e.error_code, e.request_code, e.minor_code, e.resourceid))
    return 0


_x11.XSetErrorHandler(_record_error)


def pixels(left, top, width, height):
    """The rectangle's pixels as rows of bytes, `bits_per_pixel // 8` bytes a
    pixel: (rows, bytes_per_pixel)."""
    rows, step, _ = _read(left, top, width, height)
    return rows, step


def rgb_rows(left, top, width, height):
    """The rectangle's pixels as rows of red, green and blue bytes, as a
    picture file keeps them."""
    rows, step, (masks, order) = _read(left, top, width, height)
    shifts = [(mask & -mask).bit_length() - 1 for mask in masks]
    picture = []
    for row in rows:
        out = bytearray()
        for c in range(0, len(row), step):
            value = int.from_bytes(row[c:c + step], order)
            out += bytes((value & mask) >> shift for mask, shift in zip(masks, shifts))
        picture.append(bytes(out))
    return picture


def _read(left, top, width, height):
    display = _x11.XOpenDisplay(os.environ["DISPLAY"].encode())
    if not display:
        raise XError("cannot open the display %s" % os.environ["DISPLAY"])
    try:
        del _errors[:]
        image = _x11.XGetImage(display, _x11.XDefaultRootWindow(display), left, top, width,
                               height, ALL_PLANES, ZPIXMAP)
        _x11.XSync(display, 0)
        if _errors or not image:
            raise XError("; ".join(_errors) or "GetImage on the root window gave nothing")
        try:
            i = image.contents
            step = i.bits_per_pixel // 8
            raw = ctypes.string_at(i.data, i.bytes_per_line * i.height)
            rows = [raw[row * i.bytes_per_line:row * i.bytes_per_line + width * step]
                    for row in range(i.height)]
            masks = ((i.red_mask, i.green_mask, i.blue_mask),
                     "little" if i.byte_order == 0 else "big")
        finally:
            _x11.XFree(image.contents.data)
            _x11.XFree(image)
        return rows, step, masks
    finally:
        _x11.XCloseDisplay(display)


def colours(left, top, width, height):
    """How many different colours the rectangle of the screen shows."""
    rows, step = pixels(left, top, width, height)
    return len({row[c:c + step] for row in rows for c in range(0, len(row), step)})
