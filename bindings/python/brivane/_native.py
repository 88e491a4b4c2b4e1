# SPDX-License-Identifier: MIT
"""The shared library and the prototypes of its C interface (brivane_c.h)."""

import ctypes
import ctypes.util
import os
import sys

c_char_p = ctypes.c_char_p
c_int = ctypes.c_int
c_size_t = ctypes.c_size_t
c_ulonglong = ctypes.c_ulonglong
c_longlong = ctypes.c_longlong
c_void_p = ctypes.c_void_p
POINTER = ctypes.POINTER


class ErrorRecord(ctypes.Structure):
    _fields_ = [
        ("status", c_int),
        ("message", c_char_p),
        ("exception", c_char_p),
        ("key", c_char_p),
        ("data", c_char_p),
        ("type", c_char_p),
        ("min", c_char_p),
        ("max", c_char_p),
        ("class_name", c_char_p),
        ("tag", c_char_p),
        ("function", c_char_p),
        ("file", c_char_p),
        ("line", c_int),
    ]


class SkipRecord(ctypes.Structure):
    _fields_ = [("begin", ctypes.c_ulonglong), ("end", ctypes.c_ulonglong),
                ("reason", c_char_p), ("tag", c_char_p)]


class ClassRecord(ctypes.Structure):
    _fields_ = [
        ("name", c_char_p),
        ("tag", c_char_p),
        ("class_type", c_int),
        ("field_count", c_int),
    ]


class FieldRecord(ctypes.Structure):
    _fields_ = [
        ("name", c_char_p),
        ("key", c_char_p),
        ("kind", c_char_p),
        ("type", c_char_p),
        ("min", c_char_p),
        ("max", c_char_p),
        ("indexed", c_int),
        ("enum_count", c_int),
        ("enum_texts", POINTER(c_char_p)),
        ("catch_all", c_int),
        ("enum_class", c_char_p),
        ("enum_tag", c_char_p),
        ("places", c_int),
    ]


_NAMES = {
    "win32": ["brivane.dll"],
    "darwin": ["libbrivane.dylib"],
}.get(sys.platform, ["libbrivane.so", "libbrivane.so.0"])


def _candidates():
    """Where the library is looked for, in order (see the package README)."""
    chosen = os.environ.get("BRIVANE_LIBRARY")
    if chosen:
        return [chosen]
    here = os.path.dirname(os.path.abspath(__file__))
    beside = [os.path.join(here, name) for name in _NAMES]
    found = ctypes.util.find_library("brivane")
    return [path for path in beside if os.path.exists(path)] + ([found] if found else []) + _NAMES


def _load():
    failures = []
    for candidate in _candidates():
        try:
            return ctypes.CDLL(candidate)
        except OSError as error:
            failures.append("%s (%s)" % (candidate, error))
    raise OSError("the Brivane library cannot be loaded; tried: " + "; ".join(failures) +
                  ". Set BRIVANE_LIBRARY to its path.")


lib = _load()

_BUFFER = [c_void_p, c_size_t, POINTER(c_size_t)]
_PROTOTYPES = {
    "brv_version_number": (ctypes.c_uint, []),
    "brv_version_string": (c_char_p, []),
    "brv_last_error": (POINTER(ErrorRecord), []),
    "brv_status_name": (c_char_p, [c_int]),
    "brv_parse": (c_int, [c_char_p, c_size_t, POINTER(c_size_t), POINTER(c_void_p)]),
    "brv_scan": (c_int, [c_char_p, c_size_t, POINTER(c_size_t), POINTER(c_void_p),
                         POINTER(POINTER(SkipRecord))]),
    "brv_reader_new": (c_int, [c_size_t, POINTER(c_void_p)]),
    "brv_reader_feed": (c_int, [c_void_p, c_char_p, c_size_t]),
    "brv_reader_next": (c_int, [c_void_p, POINTER(c_void_p), POINTER(POINTER(SkipRecord))]),
    "brv_reader_finish": (c_int, [c_void_p]),
    "brv_reader_reset": (c_int, [c_void_p]),
    "brv_reader_free": (None, [c_void_p]),
    "brv_command_new": (c_int, [c_int, POINTER(c_void_p)]),
    "brv_class_find": (c_int, [c_char_p, POINTER(c_int)]),
    "brv_command_free": (None, [c_void_p]),
    "brv_command_class_type": (c_int, [c_void_p]),
    "brv_command_tag": (c_char_p, [c_void_p]),
    "brv_get": (c_int, [c_void_p, c_char_p, c_int] + _BUFFER),
    "brv_get_int": (c_int, [c_void_p, c_char_p, c_int, POINTER(c_longlong)]),
    "brv_get_uint": (c_int, [c_void_p, c_char_p, c_int, POINTER(c_ulonglong)]),
    "brv_get_raw": (c_int, [c_void_p, c_char_p] + _BUFFER),
    "brv_put": (c_int, [c_void_p, c_char_p, c_int, c_char_p]),
    "brv_put_int": (c_int, [c_void_p, c_char_p, c_int, c_longlong]),
    "brv_put_uint": (c_int, [c_void_p, c_char_p, c_int, c_ulonglong]),
    "brv_count": (c_int, [c_void_p, c_char_p, POINTER(c_int)]),
    "brv_indexes": (c_int, [c_void_p, c_char_p, POINTER(c_int), c_size_t, POINTER(c_size_t)]),
    "brv_command_write": (c_int, [c_void_p] + _BUFFER),
    "brv_command_save_file": (c_int, [c_void_p, c_char_p]),
    "brv_class_count": (c_int, []),
    "brv_class": (POINTER(ClassRecord), [c_int]),
    "brv_field": (POINTER(FieldRecord), [c_int, c_int]),
    "brv_cp932_to_utf8": (c_int, [c_char_p, c_size_t] + _BUFFER),
    "brv_utf8_to_cp932": (c_int, [c_char_p, c_size_t] + _BUFFER),
}

for _name, (_result, _arguments) in _PROTOTYPES.items():
    _function = getattr(lib, _name)
    _function.restype = _result
    _function.argtypes = _arguments
