// SPDX-License-Identifier: MIT
/*
 * brivane_c.h: the C interface of the Brivane library.
 *
 * A small, stable interface for hosts that cannot use the C++ one: programs
 * built with another compiler, and languages that call C (Python's ctypes,
 * .NET's P/Invoke, Delphi, Visual Basic). It compiles as C99 and as C++.
 *
 * Conventions that hold for every function unless its comment says more:
 * - Every name starts with brv_ or BRV_. Every function is a plain C
 *   function, __cdecl on 32-bit Windows, exported under its plain name.
 * - No C++ exception leaves a function: failures are returned as a
 *   brv_status, and brv_last_error() tells the details.
 * - A NULL where a pointer is required gives BRV_BAD_ARGUMENT, checked
 *   before anything else. The free function accepts NULL.
 * - Text is the protocol's bytes, code page 932, NUL-terminated, except
 *   brv_error's message (UTF-8, English) and what the conversion functions
 *   take or give in UTF-8.
 * - Buffers are filled as snprintf fills them: at most `size` bytes are
 *   written, the terminating NUL included, and the text is cut to fit;
 *   `*needed` is set to the size of the whole text with its NUL; the result
 *   is BRV_BUFFER_TOO_SMALL when that is more than `size`. A NULL buffer
 *   with size 0 asks for the size alone (result BRV_BUFFER_TOO_SMALL, since
 *   every text needs at least its NUL). `needed` may be NULL. On any other
 *   failure the buffer holds "" (when size > 0) and `*needed` is 0.
 * - Threads: any function may be called from any thread. A command is used
 *   by one thread at a time; different commands may be used at once.
 *   Library-owned records (schema, version) never change.
 */
#ifndef BRIVANE_BRIVANE_C_H
#define BRIVANE_BRIVANE_C_H

#include <stddef.h>

/* Kept equal to the CMake project version (the build checks it). */
#define BRV_VERSION_MAJOR 0
#define BRV_VERSION_MINOR 2
#define BRV_VERSION_PATCH 0
#define BRV_VERSION_STRING "0.2.0"
#define BRV_VERSION_NUMBER (BRV_VERSION_MAJOR * 10000 + BRV_VERSION_MINOR * 100 + BRV_VERSION_PATCH)

/* The calling convention, spelled out where there is a choice. */
#if defined(_WIN32) && !defined(_WIN64)
#define BRV_CALL __cdecl
#else
#define BRV_CALL
#endif

#if defined(BRIVANE_STATIC)
#define BRV_API
#elif defined(_WIN32)
#if defined(BRIVANE_BUILDING)
#define BRV_API __declspec(dllexport)
#else
#define BRV_API __declspec(dllimport)
#endif
#else
#define BRV_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* What a call came to. The values are fixed; new ones may be added. */
typedef enum brv_status {
  BRV_OK = 0,
  BRV_INCOMPLETE = 1,        /* no complete frame from the offset on */
  BRV_UNKNOWN_TAG = 2,       /* the next frame's tag names no class */
  BRV_LOAD_FAILED = 3,       /* the command could not read its parameters */
  BRV_MISSING = 4,           /* the command holds no such key (CPosFindException) */
  BRV_BAD_VALUE = 5,         /* the text does not fit the field's type (CTypeChangeException) */
  BRV_NOT_IN_LIST = 6,       /* the text is none of the enumeration's (CTagFindException) */
  BRV_EMPTY = 7,             /* the value is empty (CGetNullData) */
  BRV_SKIPPED = 8,           /* a stretch of text that yields no command (brv_scan, reader) */
  BRV_NO_CLASS = 9,          /* no command class by that name or type */
  BRV_NO_FIELD = 10,         /* the class has no field by that name */
  BRV_BAD_ARGUMENT = 11,     /* a NULL pointer, a bad index or a field of the wrong kind */
  BRV_BUFFER_TOO_SMALL = 12, /* the text did not fit; *needed says what does */
  BRV_NO_MEMORY = 13,        /* memory ran out */
  BRV_IO = 14,               /* a file could not be written */
  BRV_INTERNAL = 15          /* a failure inside the library that has no other status */
} brv_status;

/*
 * The outcome of this thread's last call that returns a brv_status: BRV_OK,
 * or a failure with its details. Every text member is a text, never NULL,
 * "" where it does not apply. Records handed out by pointer may gain
 * members at their end in later versions.
 */
typedef struct brv_error {
  brv_status status;     /* BRV_OK when the call succeeded */
  const char* message;   /* one line, UTF-8, English */
  const char* exception; /* "CPosFindException", "CTypeChangeException",
                            "CTagFindException", "CGetNullData" or "" */
  const char* key;       /* the exception's fields, code page 932 */
  const char* data;
  const char* type; /* the type word, e.g. "short", "CPosDateData", "CString" */
  const char* min;
  const char* max;
  const char* class_name; /* CTagFindException and CGetNullData */
  const char* tag;        /* CTagFindException */
  const char* function;   /* CPosFindException */
  const char* file;       /* CPosFindException */
  int line;               /* CPosFindException; 0 elsewhere */
} brv_error;

/*
 * A stretch of text that yields no command, as brv_scan and the reader
 * report it: bytes [begin, end) (offsets in the text, or from the start of
 * the reader's stream), why ("no-frame": no frame starts in it; "unknown-tag":
 * a frame whose tag names no class; "not-created": a frame of a known class
 * whose command could not be made; "too-long": its first opening was not
 * decided within the maximum frame), and for a frame its tag (at most 256
 * bytes), else "". `brivane decode --json` names them alike.
 */
typedef struct brv_skip {
  unsigned long long begin;
  unsigned long long end;
  const char* reason;
  const char* tag;
} brv_skip;

/* A command class. Owned by the library; lives as long as it is loaded. */
typedef struct brv_class_info {
  const char* name; /* "CQuitProcess" */
  const char* tag;  /* "[QuitProcess]" */
  int class_type;   /* 0 to 27 */
  int field_count;
} brv_class_info;

/* A field of a command class. Owned by the library; lives as long as it is
   loaded. */
typedef struct brv_field_info {
  const char* name;              /* accessor name: "SequenceNumber", "PCPOrderNumber" */
  const char* key;               /* wire key: "SequenceNumber", "VU+OrderNumber";
                                    an item's key adds its index */
  const char* kind;              /* "text", "short", "dword", "ulonglong", "decimal",
                                    "date", "time" or "enum" */
  const char* type;              /* "CPosDword<1, 999999, 0>", "CPosYesNo", "CString" */
  const char* min;               /* the bounds in the type's own text form; "" where */
  const char* max;               /*   the type has none */
  int indexed;                   /* nonzero for a repeated field, whose items are 1, 2, ... */
  int enum_count;                /* the enumeration's texts (not the catch-all); 0 else */
  const char* const* enum_texts; /* enum_count texts, then NULL; NULL else */
  int catch_all;                 /* nonzero when any other text is taken as well */
  const char* enum_class;        /* "CPosYesNo"; "" when not an enumeration */
  const char* enum_tag;          /* "tagYesNo"; "" when not an enumeration */
  int places;                    /* decimal places of a decimal; 0 else */
} brv_field_info;

/* A command. Made by brv_parse or brv_command_new, released with
   brv_command_free; used by one thread at a time. */
typedef struct brv_command brv_command;

/* ---- Version and errors ------------------------------------------------ */

/* BRV_VERSION_NUMBER of the loaded library. */
BRV_API unsigned BRV_CALL brv_version_number(void);
/* BRV_VERSION_STRING of the loaded library; static text. */
BRV_API const char* BRV_CALL brv_version_string(void);

/*
 * The outcome of this thread's last call that returns a brv_status: its
 * status and, for a failure, the details. Valid until this thread's next
 * brv_ call; this call itself leaves the record as it is. Never NULL.
 */
BRV_API const brv_error* BRV_CALL brv_last_error(void);
/* The status's name, e.g. "BRV_MISSING"; "" for a value that is none. */
BRV_API const char* BRV_CALL brv_status_name(brv_status status);

/* ---- Commands ---------------------------------------------------------- */

/*
 * Finds the next command in `text` from byte `*offset` on and makes it:
 * exactly what the C++ PosCommandCreate does (same frames, same offsets,
 * same log entries), on text that ends at `length` bytes or at its first
 * NUL, whichever comes first (no NUL needed; text[length] is never read).
 * `*offset` must be at most `length`. On BRV_OK `*out` is a new command the
 * caller owns and `*offset` is the byte after its closing tag; otherwise
 * `*out` is NULL and `*offset` unchanged: BRV_INCOMPLETE (no complete frame
 * follows), BRV_UNKNOWN_TAG (the next frame's tag names no class: a walk
 * stops there, as with the C++ factory), BRV_LOAD_FAILED, BRV_NO_MEMORY.
 */
BRV_API brv_status BRV_CALL brv_parse(const char* text, size_t length, size_t* offset,
                                      brv_command** out);

/*
 * The walk that `brivane decode` makes, one item a call: from byte
 * `*offset` of `text` (which ends at `length` bytes or at its first NUL, as
 * for brv_parse), either the next command (BRV_OK: `*out` is a new command
 * the caller owns) or the next stretch that yields none (BRV_SKIPPED:
 * `*skipped` points to a record owned by the library, valid until this
 * thread's next brv_ call); `*offset` moves past either. BRV_INCOMPLETE when
 * nothing but blanks is left. Unlike brv_parse it steps over frames of
 * unknown tags, so a host that must never stall walks with it. Frames
 * longer than 5 MiB, the most a command holds, are skipped as too long.
 * Each call costs what it reads to decide its item; to walk a text that
 * arrives in pieces, or a long hostile one, use the reader below.
 */
BRV_API brv_status BRV_CALL brv_scan(const char* text, size_t length, size_t* offset,
                                     brv_command** out, const brv_skip** skipped);

/* A new empty command of class `class_type` (0 to 27) in `*out`, owned by
   the caller. BRV_NO_CLASS for another number. */
BRV_API brv_status BRV_CALL brv_command_new(int class_type, brv_command** out);

/* The class type of the class named `name`: its class name ("CQuitProcess")
   or its tag with or without brackets ("[QuitProcess]", "QuitProcess"), in
   any case. BRV_NO_CLASS when none matches. */
BRV_API brv_status BRV_CALL brv_class_find(const char* name, int* class_type);

/* Releases a command; NULL is ignored. The command must not be used after. */
BRV_API void BRV_CALL brv_command_free(brv_command* command);

/* The command's class type; -1 for NULL. */
BRV_API int BRV_CALL brv_command_class_type(const brv_command* command);

/* The command's tag with brackets, static text; NULL for NULL. */
BRV_API const char* BRV_CALL brv_command_tag(const brv_command* command);

/* ---- Fields ------------------------------------------------------------ */
/*
 * A field is named by its accessor name ("SequenceNumber",
 * "PCPOrderNumber") or its wire key ("VU+OrderNumber"), in any case; a name
 * the class lacks gives BRV_NO_FIELD. `index` is 0 for a plain field and 1
 * or more for an item of an indexed field; anything else gives
 * BRV_BAD_ARGUMENT (items stored under 0 or below are read with
 * brv_get_raw). Where a class has a plain and an indexed field of one name
 * (Finish beside Finish1, Finish2, ...), index 0 names the plain field. A missing key gives
 * BRV_MISSING; a stored text that the field's type rejects gives BRV_BAD_VALUE or BRV_NOT_IN_LIST,
 * with the exception's fields in brv_last_error().
 */

/* The value through the field's typed getter, as the text its putter writes
   ("000123", "03/09/2009", "Yes"); "" for an empty value. */
BRV_API brv_status BRV_CALL brv_get(brv_command* command, const char* field, int index, char* buf,
                                    size_t size, size_t* needed);

/* The value of a numeric field ("short", "dword", "ulonglong", "decimal";
   another kind gives BRV_BAD_ARGUMENT), a decimal as its scaled integer
   (12.50 as 1250). An empty value gives BRV_EMPTY; a value above the range
   of long long gives BRV_BAD_VALUE (read it with brv_get_uint). */
BRV_API brv_status BRV_CALL brv_get_int(brv_command* command, const char* field, int index,
                                        long long* value);

/* As brv_get_int, for values up to the largest unsigned long long; a
   negative value gives BRV_BAD_VALUE. */
BRV_API brv_status BRV_CALL brv_get_uint(brv_command* command, const char* field, int index,
                                         unsigned long long* value);

/* The text stored under the wire key `key` (any key, known to the class or
   not, "ProductOutput3" for an item), unconverted. */
BRV_API brv_status BRV_CALL brv_get_raw(brv_command* command, const char* key, char* buf,
                                        size_t size, size_t* needed);

/* Converts `text` by the field's type and stores it through the typed
   putter: whatever the getter would reject is refused (BRV_BAD_VALUE,
   BRV_NOT_IN_LIST) and the command is then unchanged. Free text with "#"
   or the command's own tag is refused too. "" stores an empty value. */
BRV_API brv_status BRV_CALL brv_put(brv_command* command, const char* field, int index,
                                    const char* text);

/* Stores a number in a numeric field (a decimal as its scaled integer); a
   number outside the field's range gives BRV_BAD_VALUE. */
BRV_API brv_status BRV_CALL brv_put_int(brv_command* command, const char* field, int index,
                                        long long value);

/* As brv_put_int, for values up to the largest unsigned long long. */
BRV_API brv_status BRV_CALL brv_put_uint(brv_command* command, const char* field, int index,
                                         unsigned long long value);

/* The highest item index stored for an indexed field (its GetMaxNum
   accessor), 0 when none: the peer's number, no bound to loop to (see
   brv_indexes). A plain field gives BRV_BAD_ARGUMENT. */
BRV_API brv_status BRV_CALL brv_count(brv_command* command, const char* field, int* count);

/* The indexes (1 and up) of the items stored for an indexed field,
   ascending, each once (its GetIndexes accessor): the first `size` of them
   in `indexes`, and how many there are in `*count`; BRV_BUFFER_TOO_SMALL
   when that is more than `size`. `indexes` may be NULL when `size` is 0, to
   ask for the number. Walk these, not 1 to brv_count's number: that is the
   highest index the peer sent, and the items below it need not be there.
   A plain field gives BRV_BAD_ARGUMENT. */
BRV_API brv_status BRV_CALL brv_indexes(brv_command* command, const char* field, int* indexes,
                                        size_t size, size_t* count);

/* ---- Writing ----------------------------------------------------------- */

/* The command's protocol text, CR LF ended, then a NUL (the C++ SaveMem
   text). Writing it into a buffer logs it, as SaveMem does. */
BRV_API brv_status BRV_CALL brv_command_write(brv_command* command, char* buf, size_t size,
                                              size_t* needed);

/* Writes the text and a NUL into a new file at `path` (the C++ SaveFile),
   replacing any file there. BRV_IO when the file cannot be written. */
BRV_API brv_status BRV_CALL brv_command_save_file(brv_command* command, const char* path);

/* ---- The stream reader --------------------------------------------------- */

/*
 * A reader takes the bytes of a stream (a connection) as they arrive and
 * gives its items in stream order: the same commands and skipped stretches
 * as brv_scan gives walking the whole text, however the stream is cut. It
 * holds an item until the bytes decide it: an opening whose closing copy has
 * not arrived may still swallow the commands after it, so they wait until it
 * closes, cannot close any more within the maximum frame (its "[" plus that
 * many bytes have arrived), or the stream finishes; an opening not decided
 * within the maximum frame is skipped as "too-long". So an item comes at most
 * the maximum frame's bytes after its opening, the reader holds at most the
 * maximum frame plus the last piece fed, and its work is linear in the stream.
 * A NUL byte ends a text; what is open then resolves as at a stream's end.
 * One reader is used by one thread at a time.
 */
typedef struct brv_reader brv_reader;

/* A new reader in `*out`, for frames of at most `max_frame` bytes (0: the
   default, 5 MiB, the most a command holds); free it with brv_reader_free. */
BRV_API brv_status BRV_CALL brv_reader_new(size_t max_frame, brv_reader** out);
/* Takes the next `n` bytes of the stream (any bytes; `data` may be NULL
   when n is 0). BRV_BAD_ARGUMENT after brv_reader_finish. */
BRV_API brv_status BRV_CALL brv_reader_feed(brv_reader* reader, const char* data, size_t n);
/*
 * The next item: BRV_OK with `*command` (the caller's), BRV_SKIPPED with
 * `*skipped` (owned by the reader, valid until its next call), or
 * BRV_INCOMPLETE when more bytes are needed (after brv_reader_finish: when
 * every item has been taken). The other pointer is set to NULL.
 */
BRV_API brv_status BRV_CALL brv_reader_next(brv_reader* reader, brv_command** command,
                                            const brv_skip** skipped);
/* Marks the end of the stream: what is still held resolves as at the end of
   a whole text. */
BRV_API brv_status BRV_CALL brv_reader_finish(brv_reader* reader);
/* Starts a new stream (a new connection) with offsets from 0 again; what was
   held, items not yet taken included, is dropped. */
BRV_API brv_status BRV_CALL brv_reader_reset(brv_reader* reader);
/* Frees the reader and what it holds; NULL is ignored. */
BRV_API void BRV_CALL brv_reader_free(brv_reader* reader);

/* ---- Schema ------------------------------------------------------------ */

/* The number of command classes, 28. */
BRV_API int BRV_CALL brv_class_count(void);
/* The class of type `class_type`, or NULL for an unknown type. */
BRV_API const brv_class_info* BRV_CALL brv_class(int class_type);
/* Field number `field` (0 to field_count - 1, in the protocol's order) of
   class `class_type`, or NULL when there is none. */
BRV_API const brv_field_info* BRV_CALL brv_field(int class_type, int field);

/* ---- Text conversion --------------------------------------------------- */

/* The UTF-8 form of the `n` bytes of code page 932 text at `in` (NULL only
   with n 0). Each byte that starts no code page 932 character becomes
   U+FFFD and the next byte is read afresh; NUL bytes are kept. */
BRV_API brv_status BRV_CALL brv_cp932_to_utf8(const char* in, size_t n, char* buf, size_t size,
                                              size_t* needed);

/* The code page 932 form of the `n` bytes of UTF-8 text at `in` (NULL only
   with n 0). Text that is not valid UTF-8, or holds a character code page
   932 lacks, gives BRV_BAD_VALUE; the message names the byte offset. */
BRV_API brv_status BRV_CALL brv_utf8_to_cp932(const char* in, size_t n, char* buf, size_t size,
                                              size_t* needed);

#ifdef __cplusplus
}
#endif

#endif /* BRIVANE_BRIVANE_C_H */
