# SPDX-License-Identifier: MIT
"""Brivane for Python: the photo shop line protocol's commands, over ctypes.

Strings (str) are converted to and from code page 932, the protocol's
encoding, by the library; bytes are the wire bytes as they are.

    import brivane
    for item in brivane.parse(received):
        if isinstance(item, brivane.Skipped):
            continue
        if item.class_name == "CQuitProcess":
            answer = brivane.Command.new("AscQuitProcess")
            answer["VersionOfCommand"] = item["VersionOfCommand"]
            answer["SequenceNumber"] = item["SequenceNumber"]
            answer["Result"] = "0: Success"
            send(bytes(answer))
"""

import ctypes
import datetime
import decimal
import os
from collections import namedtuple

from brivane._native import SkipRecord, lib

__all__ = [
    "Command", "Skipped", "parse", "Reader", "Field", "CommandClass", "classes", "find_class",
    "cp932_to_str", "str_to_cp932",
    "version", "version_number", "Error", "Incomplete", "UnknownTag", "LoadFailed", "Missing",
    "BadValue", "NotInList", "Empty", "NoClass", "NoField", "BadArgument",
    "BufferTooSmall", "NoMemory", "IOFailure", "Internal",
]

version = lib.brv_version_string().decode("ascii")
version_number = lib.brv_version_number()


# ---- Errors ------------------------------------------------------------------

class Error(Exception):
    """A failed call. Carries the library's error record: status (an int),
    status_name, message, exception (the C++ exception's class name or ""),
    and that exception's fields: key, data, type, min, max, class_name, tag,
    function, file, line ("" or 0 where they do not apply). Texts are str."""

    def __init__(self, status, message, **fields):
        super().__init__(message)
        self.status = status
        self.status_name = lib.brv_status_name(status).decode("ascii")
        self.message = message
        self.exception = fields.get("exception", "")
        for name in ("key", "data", "type", "min", "max", "class_name", "tag", "function", "file"):
            setattr(self, name, fields.get(name, ""))
        self.line = fields.get("line", 0)


class Incomplete(Error):
    """No complete command frame follows the offset."""


class UnknownTag(Error):
    """The next frame's tag names no command class."""


class LoadFailed(Error):
    """The command could not read its parameters."""


class Missing(Error):
    """The command holds no such key (CPosFindException)."""


class BadValue(Error):
    """A text or number does not fit the field's type (CTypeChangeException),
    or a text has no code page 932 form."""


class NotInList(Error):
    """A text is none of the enumeration's (CTagFindException)."""


class Empty(Error):
    """The value is empty (CGetNullData)."""


class NoClass(Error):
    """No command class by that name or type."""


class NoField(Error):
    """The command's class has no field by that name."""


class BadArgument(Error):
    """An argument the library refuses: a bad index or a field of the wrong kind."""


class BufferTooSmall(Error):
    """Never raised by this package, which sizes its buffers itself."""


class NoMemory(Error):
    """Memory ran out."""


class IOFailure(Error):
    """A file could not be written."""


class Internal(Error):
    """A failure inside the library that has no other status."""


# BRV_SKIPPED is no failure: parse() and Reader give a Skipped record for it.
_ERRORS = [None, Incomplete, UnknownTag, LoadFailed, Missing, BadValue, NotInList, Empty, Error,
           NoClass, NoField, BadArgument, BufferTooSmall, NoMemory, IOFailure, Internal]


def _text(raw):
    return cp932_to_str(raw) if raw else ""


def _raise_last():
    record = lib.brv_last_error().contents
    # Copy the record before anything else: the next call replaces it.
    status, line = record.status, record.line
    raw = {name: getattr(record, name)
           for name in ("message", "exception", "key", "data", "type", "min", "max", "class_name",
                        "tag", "function", "file")}
    fields = {name: _text(value) for name, value in raw.items()
              if name not in ("message", "exception")}
    kind = _ERRORS[status] if 0 < status < len(_ERRORS) else Error
    raise kind(status, raw["message"].decode("utf-8", "replace"),
               exception=raw["exception"].decode("ascii"), line=line, **fields)


def _check(status):
    if status != 0:
        _raise_last()


def _filled(function, *arguments):
    """The text that a buffer-filling function gives, as bytes."""
    size = 256
    while True:
        buffer = ctypes.create_string_buffer(size)
        needed = ctypes.c_size_t(0)
        status = function(*arguments, buffer, size, ctypes.byref(needed))
        if status == 12 and needed.value > size:  # BRV_BUFFER_TOO_SMALL
            size = needed.value
            continue
        _check(status)
        return buffer.raw[:needed.value - 1]


# ---- Text ------------------------------------------------------------------------

def cp932_to_str(data):
    """Code page 932 bytes as str; a byte that starts no character becomes U+FFFD."""
    if not data:
        return ""
    utf8 = _filled(lib.brv_cp932_to_utf8, data, len(data))
    return utf8.decode("utf-8")


def str_to_cp932(text):
    """A str as code page 932 bytes; raises BadValue for a character code page 932 lacks."""
    utf8 = text.encode("utf-8", "surrogatepass")
    if not utf8:
        return b""
    return _filled(lib.brv_utf8_to_cp932, utf8, len(utf8))


def _wire(text):
    """A name or value given as str or bytes, as wire bytes."""
    return text if isinstance(text, bytes) else str_to_cp932(text)


# ---- Schema ----------------------------------------------------------------------

Field = namedtuple("Field", "name key kind type min max indexed enum_texts catch_all enum_class "
                            "enum_tag places")
Field.__doc__ = """A field of a command class: accessor name, wire key, kind ("text", "short",
"dword", "ulonglong", "decimal", "date", "time", "enum"), C++ type, range texts
("" where none), whether it is indexed, the enumeration's texts and whether it
takes any other text too, and a decimal's places."""

CommandClass = namedtuple("CommandClass", "name tag class_type fields")
CommandClass.__doc__ = """A command class: name ("CQuitProcess"), tag, class type and fields."""


def _field(record):
    texts = tuple(record.enum_texts[i].decode("ascii") for i in range(record.enum_count))
    return Field(record.name.decode("ascii"), record.key.decode("ascii"),
                 record.kind.decode("ascii"), record.type.decode("ascii"),
                 record.min.decode("ascii"), record.max.decode("ascii"), bool(record.indexed),
                 texts, bool(record.catch_all), record.enum_class.decode("ascii"),
                 record.enum_tag.decode("ascii"), record.places)


def _command_class(class_type):
    record = lib.brv_class(class_type)
    if not record:
        raise NoClass(9, "no command class has the type %d" % class_type)
    info = record.contents
    fields = tuple(_field(lib.brv_field(class_type, i).contents) for i in range(info.field_count))
    return CommandClass(info.name.decode("ascii"), info.tag.decode("ascii"), class_type, fields)


_CLASSES = tuple(_command_class(t) for t in range(lib.brv_class_count()))


def classes():
    """The 28 command classes, by class type."""
    return _CLASSES


def find_class(name):
    """The command class named by its class name, its tag with or without
    brackets (any case), or its class type; raises NoClass."""
    if isinstance(name, int) and not isinstance(name, bool):
        if 0 <= name < len(_CLASSES):
            return _CLASSES[name]
        raise NoClass(9, "no command class has the type %d" % name)
    class_type = ctypes.c_int(-1)
    _check(lib.brv_class_find(_wire(name), ctypes.byref(class_type)))
    return _CLASSES[class_type.value]


# ---- Values ----------------------------------------------------------------------

_WHOLE = ("short", "dword", "ulonglong")


def _value(field, text):
    """A field's canonical text as the Python value of its kind; None when empty."""
    if text == b"":
        return None
    if field.kind in _WHOLE:
        return int(text)
    if field.kind == "decimal":
        return decimal.Decimal(text.decode("ascii").strip())
    if field.kind == "date":
        month, day, year = (int(part) for part in text.split(b"/"))
        try:
            return datetime.date(year, month, day)
        except ValueError:  # the protocol takes 02/31: give the text
            return text.decode("ascii")
    if field.kind == "time":
        hour, minute, second = (int(part) for part in text.split(b":"))
        return datetime.time(hour, minute, second)
    return cp932_to_str(text)


def _number_text(value):
    if isinstance(value, int):
        return str(value).encode("ascii")
    if isinstance(value, float):
        value = decimal.Decimal(repr(value))
    return format(value, "f").encode("ascii")


def _put_text(field, value):
    """The text that stands for `value` in a field of that kind."""
    if value is None:
        return b""
    if isinstance(value, (bytes, str)):
        return _wire(value)
    if isinstance(value, datetime.datetime):
        value = value.date() if field.kind == "date" else value.time()
    if isinstance(value, datetime.date):
        return b"%02d/%02d/%04d" % (value.month, value.day, value.year)
    if isinstance(value, datetime.time):
        return b"%02d:%02d:%02d" % (value.hour, value.minute, value.second)
    if isinstance(value, (int, float, decimal.Decimal)) and not isinstance(value, bool):
        return _number_text(value)
    raise TypeError("a %s field takes no %s" % (field.kind, type(value).__name__))


# ---- Commands --------------------------------------------------------------------

class _Owned:
    """An object that holds what the library allocated, given back by close(),
    by leaving a with block, or when the object is collected. A subclass names
    its free function as `_free`, a class attribute so that a collection at
    interpreter exit still has it."""

    __slots__ = ()

    def close(self):
        """Gives the object's handle back; the object cannot be used after."""
        handle = getattr(self, "_handle", None)  # None when __init__ failed
        if handle:
            self._free(handle)
            self._handle = None

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.close()

    def __del__(self):
        self.close()


class Command(_Owned):
    """A protocol command. Made by Command.new or Command.parse; released by
    close(), by leaving a with block, or when it is garbage collected. Used by
    one thread at a time."""

    __slots__ = ("_handle", "_class")
    _free = staticmethod(lib.brv_command_free)

    def __init__(self, handle):
        """Takes ownership of a brv_command pointer; use new() or parse()."""
        self._handle = handle
        self._class = _CLASSES[lib.brv_command_class_type(handle)]

    @classmethod
    def new(cls, name):
        """A new empty command of the class named by class name, tag or class type."""
        handle = ctypes.c_void_p()
        _check(lib.brv_command_new(find_class(name).class_type, ctypes.byref(handle)))
        return cls(handle.value)

    @classmethod
    def parse(cls, data, offset=0):
        """The next command in the wire bytes `data` from `offset` on, and the
        offset after it, as the C++ PosCommandCreate finds it (the text ends at
        its first NUL). Raises Incomplete, UnknownTag, ... when none comes."""
        data = bytes(data)
        at = ctypes.c_size_t(offset)
        handle = ctypes.c_void_p()
        _check(lib.brv_parse(data, len(data), ctypes.byref(at), ctypes.byref(handle)))
        return cls(handle.value), at.value

    @property
    def _live(self):
        if not self._handle:
            raise ValueError("the command is closed")
        return self._handle

    class_type = property(lambda self: self._class.class_type, doc="The class type, 0 to 27.")
    class_name = property(lambda self: self._class.name, doc='The class name, "CQuitProcess".')
    tag = property(lambda self: self._class.tag, doc='The tag, "[QuitProcess]".')

    @property
    def fields(self):
        """The fields of the command's class, in the protocol's order."""
        return self._class.fields

    def field(self, name, index=0):
        """The field named by accessor name or wire key (any case); raises
        NoField. Where a plain and an indexed field share a name (Finish and
        Finish1, ...), index 0 names the plain one."""
        wanted = name.lower()
        found = [field for field in self._class.fields
                 if wanted in (field.name.lower(), field.key.lower())]
        if not found:
            raise NoField(10, "%s has no field %r" % (self.class_name, name))
        return next((field for field in found if field.indexed == (index != 0)), found[0])

    def get_bytes(self, name, index=0):
        """The field's value as its canonical wire text (what its putter writes)."""
        return _filled(lib.brv_get, self._live, _wire(name), index)

    def get(self, name, index=0):
        """The field's value by its kind: int (whole numbers), decimal.Decimal,
        datetime.date, datetime.time or str; None for an empty value. Items of
        an indexed field are 1 and up."""
        return _value(self.field(name, index), self.get_bytes(name, index))

    def get_raw(self, key):
        """The bytes stored under any wire key, unconverted."""
        return _filled(lib.brv_get_raw, self._live, _wire(key))

    def put(self, name, value, index=0):
        """Stores `value` through the field's typed putter: int, Decimal,
        float, date, time, datetime, str, bytes or None (empty). What the
        getter would reject is refused (BadValue, NotInList)."""
        field = self.field(name, index)
        if field.kind in _WHOLE and isinstance(value, int) and not isinstance(value, bool) and \
                -2**63 <= value < 2**64:
            put = lib.brv_put_int if value < 2**63 else lib.brv_put_uint
            _check(put(self._live, _wire(name), index, value))
            return
        text = _put_text(field, value)
        if b"\0" in text:
            raise BadValue(5, "a text with a NUL byte cannot be stored")
        _check(lib.brv_put(self._live, _wire(name), index, text))

    def count(self, name):
        """The highest item index stored for an indexed field: the peer's
        number, no bound to loop to (walk indexes() instead)."""
        count = ctypes.c_int(0)
        _check(lib.brv_count(self._live, _wire(name), ctypes.byref(count)))
        return count.value

    def indexes(self, name):
        """The indexes (1 and up) of the items stored for an indexed field,
        ascending."""
        count = ctypes.c_size_t(0)
        status = lib.brv_indexes(self._live, _wire(name), None, 0, ctypes.byref(count))
        if status != 12:  # BRV_BUFFER_TOO_SMALL: there are items
            _check(status)
            return []
        found = (ctypes.c_int * count.value)()
        _check(lib.brv_indexes(self._live, _wire(name), found, count.value, ctypes.byref(count)))
        return list(found)

    def save(self, path):
        """Writes the command's text and a NUL into a new file at `path`."""
        _check(lib.brv_command_save_file(self._live, os.fsencode(path)))

    def __getitem__(self, key):
        """command["Name"] or command["Name", index]: get()."""
        name, index = key if isinstance(key, tuple) else (key, 0)
        return self.get(name, index)

    def __setitem__(self, key, value):
        """command["Name"] = value or command["Name", index] = value: put()."""
        name, index = key if isinstance(key, tuple) else (key, 0)
        self.put(name, value, index)

    def __iter__(self):
        """The accessor names of the class's fields, in the protocol's order."""
        return (field.name for field in self._class.fields)

    def __len__(self):
        return len(self._class.fields)

    def __bytes__(self):
        """The command's wire text, CR LF ended (without the C interface's NUL)."""
        return _filled(lib.brv_command_write, self._live)

    def __repr__(self):
        return "<brivane.Command %s>" % self.tag


# ---- Walks -----------------------------------------------------------------------

Skipped = namedtuple("Skipped", "begin end reason tag")
Skipped.__doc__ = """A stretch of text that yields no command: bytes [begin, end), why
("no-frame", "unknown-tag", "not-created" or "too-long"), and a frame's tag
as wire bytes (b"" when none)."""

_SKIPPED = 8  # BRV_SKIPPED


def _item(status, handle, skip):
    if status == 0:
        return Command(handle.value)
    if status == _SKIPPED:
        record = skip.contents
        return Skipped(record.begin, record.end, record.reason.decode("ascii"), record.tag)
    _raise_last()


def parse(data):
    """Yields, in text order, a Command for each command in the wire bytes
    `data` and a Skipped record for each stretch that yields none, as
    `brivane decode` walks them (the text ends at its first NUL). Unlike
    Command.parse it steps over frames of unknown tags."""
    data = bytes(data)
    at = ctypes.c_size_t(0)
    while True:
        handle = ctypes.c_void_p()
        skip = ctypes.POINTER(SkipRecord)()
        status = lib.brv_scan(data, len(data), ctypes.byref(at), ctypes.byref(handle),
                              ctypes.byref(skip))
        if status == 1:  # BRV_INCOMPLETE: nothing but blanks is left
            return
        yield _item(status, handle, skip)


class Reader(_Owned):
    """Commands out of a stream that arrives in pieces (a socket): feed() what
    arrives, then take the items the bytes decide from items(); finish() at the
    stream's end. The items are those parse() gives for the whole text,
    however the stream is cut; each comes at most `max_frame` bytes (0: the
    default, 5 MiB) after its opening, and the reader holds no more than that
    and the last piece. A NUL byte ends a text."""

    _free = staticmethod(lib.brv_reader_free)

    def __init__(self, max_frame=0):
        handle = ctypes.c_void_p()
        _check(lib.brv_reader_new(max_frame, ctypes.byref(handle)))
        self._handle = handle.value

    def feed(self, data):
        """Takes the next bytes of the stream."""
        data = bytes(data)
        _check(lib.brv_reader_feed(self._handle, data, len(data)))

    def finish(self):
        """Marks the end of the stream: what is held resolves as at a text's end."""
        _check(lib.brv_reader_finish(self._handle))

    def reset(self):
        """Starts a new stream, with offsets from 0 again."""
        _check(lib.brv_reader_reset(self._handle))

    def items(self):
        """Yields the Commands and Skipped records that the bytes so far decide."""
        while True:
            handle = ctypes.c_void_p()
            skip = ctypes.POINTER(SkipRecord)()
            status = lib.brv_reader_next(self._handle, ctypes.byref(handle), ctypes.byref(skip))
            if status == 1:  # BRV_INCOMPLETE: more bytes are needed
                return
            yield _item(status, handle, skip)

