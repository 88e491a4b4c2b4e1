// SPDX-License-Identifier: MIT
// Brivane for .NET: the photo shop line protocol's commands through P/Invoke
// over the library's C interface (brivane_c.h).
//
// Strings are converted to and from code page 932, the protocol's encoding,
// by the library; byte arrays are the wire bytes as they are. The library is
// "brivane" to the loader: brivane.dll on Windows, libbrivane.so elsewhere.
using System;
using System.Runtime.InteropServices;
using System.Text;

namespace Brivane
{
    /// <summary>What a call came to; the values of brv_status.</summary>
    public enum Status
    {
        Ok = 0, Incomplete = 1, UnknownTag = 2, LoadFailed = 3, Missing = 4, BadValue = 5,
        NotInList = 6, Empty = 7, Skipped = 8, NoClass = 9, NoField = 10, BadArgument = 11,
        BufferTooSmall = 12, NoMemory = 13, IO = 14, Internal = 15
    }

    /// <summary>A failed call, with the library's error record: the status,
    /// a message, the C++ exception's class name ("" when none) and its fields
    /// ("" or 0 where they do not apply).</summary>
    public class BrivaneException : Exception
    {
        public Status Status { get; private set; }
        public string ExceptionName { get; private set; }
        public string Key { get; private set; }
        public string DataText { get; private set; }  // the record's data (Exception.Data is taken)
        public string Type { get; private set; }
        public string Min { get; private set; }
        public string Max { get; private set; }
        public string ClassName { get; private set; }
        public string Tag { get; private set; }
        public string Function { get; private set; }
        public string File { get; private set; }
        public int Line { get; private set; }

        internal BrivaneException(Status status, string message, string[] fields, int line)
            : base(message)
        {
            Status = status;
            ExceptionName = fields[0];
            Key = fields[1];
            DataText = fields[2];
            Type = fields[3];
            Min = fields[4];
            Max = fields[5];
            ClassName = fields[6];
            Tag = fields[7];
            Function = fields[8];
            File = fields[9];
            Line = line;
        }
    }

    /// <summary>A field of a command class, from the library's schema.</summary>
    public sealed class FieldInfo
    {
        public string Name { get; internal set; }  // accessor name, "PCPOrderNumber"
        public string Key { get; internal set; }   // wire key, "VU+OrderNumber"
        public string Kind { get; internal set; }  // "text", "short", ..., "enum"
        public string Type { get; internal set; }  // "CPosDword<1, 999999, 0>"
        public string Min { get; internal set; }   // "" where the type has no bounds
        public string Max { get; internal set; }
        public bool Indexed { get; internal set; }
        public string[] EnumTexts { get; internal set; }
        public bool CatchAll { get; internal set; }
    }

    /// <summary>A command class: name, tag, class type and fields.</summary>
    public sealed class CommandClass
    {
        public string Name { get; internal set; }
        public string Tag { get; internal set; }
        public int ClassType { get; internal set; }
        public FieldInfo[] Fields { get; internal set; }
    }

    /// <summary>Owns one brv_command and frees it exactly once.</summary>
    public sealed class CommandHandle : SafeHandle
    {
        public CommandHandle() : base(IntPtr.Zero, true) { }
        public override bool IsInvalid { get { return handle == IntPtr.Zero; } }
        protected override bool ReleaseHandle()
        {
            Native.brv_command_free(handle);
            return true;
        }
    }

    internal static class Native
    {
        const string Lib = "brivane";
        const CallingConvention Cdecl = CallingConvention.Cdecl;

        [StructLayout(LayoutKind.Sequential)]
        internal struct Error
        {
            public Status Status;
            public IntPtr Message, Exception, Key, Data, Type, Min, Max, ClassName, Tag, Function,
                File;
            public int Line;
        }

        [StructLayout(LayoutKind.Sequential)]
        internal struct ClassRecord
        {
            public IntPtr Name, Tag;
            public int ClassType, FieldCount;
        }

        [StructLayout(LayoutKind.Sequential)]
        internal struct FieldRecord
        {
            public IntPtr Name, Key, Kind, Type, Min, Max;
            public int Indexed, EnumCount;
            public IntPtr EnumTexts;
            public int CatchAll;
            public IntPtr EnumClass, EnumTag;
            public int Places;
        }

        // A function that fills a buffer: the C interface's snprintf rule.
        internal delegate Status Fill(byte[] buf, UIntPtr size, out UIntPtr needed);

        [DllImport(Lib, CallingConvention = Cdecl)] internal static extern uint brv_version_number();
        [DllImport(Lib, CallingConvention = Cdecl)] internal static extern IntPtr brv_version_string();
        [DllImport(Lib, CallingConvention = Cdecl)] internal static extern IntPtr brv_last_error();
        [DllImport(Lib, CallingConvention = Cdecl)]
        internal static extern Status brv_parse(byte[] text, UIntPtr length, ref UIntPtr offset,
                                                out CommandHandle command);
        [DllImport(Lib, CallingConvention = Cdecl)]
        internal static extern Status brv_command_new(int classType, out CommandHandle command);
        [DllImport(Lib, CallingConvention = Cdecl)]
        internal static extern Status brv_class_find(byte[] name, out int classType);
        [DllImport(Lib, CallingConvention = Cdecl)]
        internal static extern void brv_command_free(IntPtr command);
        [DllImport(Lib, CallingConvention = Cdecl)]
        internal static extern int brv_command_class_type(CommandHandle command);
        [DllImport(Lib, CallingConvention = Cdecl)]
        internal static extern Status brv_get(CommandHandle command, byte[] field, int index,
                                              byte[] buf, UIntPtr size, out UIntPtr needed);
        [DllImport(Lib, CallingConvention = Cdecl)]
        internal static extern Status brv_get_int(CommandHandle command, byte[] field, int index,
                                                  out long value);
        [DllImport(Lib, CallingConvention = Cdecl)]
        internal static extern Status brv_get_raw(CommandHandle command, byte[] key, byte[] buf,
                                                  UIntPtr size, out UIntPtr needed);
        [DllImport(Lib, CallingConvention = Cdecl)]
        internal static extern Status brv_put(CommandHandle command, byte[] field, int index,
                                              byte[] text);
        [DllImport(Lib, CallingConvention = Cdecl)]
        internal static extern Status brv_put_int(CommandHandle command, byte[] field, int index,
                                                  long value);
        [DllImport(Lib, CallingConvention = Cdecl)]
        internal static extern Status brv_count(CommandHandle command, byte[] field, out int count);
        [DllImport(Lib, CallingConvention = Cdecl)]
        internal static extern Status brv_indexes(CommandHandle command, byte[] field, int[] indexes,
                                                  UIntPtr size, out UIntPtr count);
        [DllImport(Lib, CallingConvention = Cdecl)]
        internal static extern Status brv_command_write(CommandHandle command, byte[] buf,
                                                        UIntPtr size, out UIntPtr needed);
        [DllImport(Lib, CallingConvention = Cdecl)]
        internal static extern Status brv_command_save_file(CommandHandle command, byte[] path);
        [DllImport(Lib, CallingConvention = Cdecl)] internal static extern int brv_class_count();
        [DllImport(Lib, CallingConvention = Cdecl)] internal static extern IntPtr brv_class(int type);
        [DllImport(Lib, CallingConvention = Cdecl)]
        internal static extern IntPtr brv_field(int type, int field);
        [DllImport(Lib, CallingConvention = Cdecl)]
        internal static extern Status brv_cp932_to_utf8(byte[] input, UIntPtr n, byte[] buf,
                                                        UIntPtr size, out UIntPtr needed);
        [DllImport(Lib, CallingConvention = Cdecl)]
        internal static extern Status brv_utf8_to_cp932(byte[] input, UIntPtr n, byte[] buf,
                                                        UIntPtr size, out UIntPtr needed);

        // The bytes of a NUL-terminated text the library owns.
        internal static byte[] Bytes(IntPtr text)
        {
            if (text == IntPtr.Zero) return new byte[0];
            int n = 0;
            while (Marshal.ReadByte(text, n) != 0) ++n;
            byte[] bytes = new byte[n];
            Marshal.Copy(text, bytes, 0, n);
            return bytes;
        }

        internal static string Ascii(IntPtr text) { return Encoding.ASCII.GetString(Bytes(text)); }

        // The text a buffer-filling function gives, without its NUL.
        internal static byte[] Filled(Fill fill)
        {
            UIntPtr needed;
            byte[] buffer = new byte[256];
            Status status = fill(buffer, (UIntPtr)buffer.Length, out needed);
            if (status == Status.BufferTooSmall && (ulong)needed > (ulong)buffer.Length)
            {
                buffer = new byte[(int)needed];
                status = fill(buffer, (UIntPtr)buffer.Length, out needed);
            }
            Check(status);
            byte[] text = new byte[(int)needed - 1];
            Array.Copy(buffer, text, text.Length);
            return text;
        }

        // Raises the thread's last failure unless `status` is Ok.
        internal static void Check(Status status)
        {
            if (status == Status.Ok) return;
            // Copy the record first: the conversions below replace it.
            Error e = (Error)Marshal.PtrToStructure(brv_last_error(), typeof(Error));
            string message = Encoding.UTF8.GetString(Bytes(e.Message));
            IntPtr[] raw = { e.Exception, e.Key, e.Data, e.Type, e.Min, e.Max, e.ClassName, e.Tag,
                             e.Function, e.File };
            byte[][] copies = Array.ConvertAll(raw, Bytes);
            string[] fields = Array.ConvertAll(copies, Text.FromCp932);
            throw new BrivaneException(status, message, fields, e.Line);
        }

        // A text as the NUL-terminated bytes a const char* parameter takes.
        internal static byte[] Terminated(byte[] text)
        {
            byte[] terminated = new byte[text.Length + 1];
            Array.Copy(text, terminated, text.Length);
            return terminated;
        }
    }

    /// <summary>Code page 932 to and from .NET strings, by the library.</summary>
    public static class Text
    {
        /// <summary>Code page 932 bytes as a string; a byte that starts no
        /// character becomes U+FFFD.</summary>
        public static string FromCp932(byte[] data)
        {
            if (data.Length == 0) return "";
            byte[] utf8 = Native.Filled(delegate(byte[] b, UIntPtr s, out UIntPtr n) {
                return Native.brv_cp932_to_utf8(data, (UIntPtr)data.Length, b, s, out n);
            });
            return Encoding.UTF8.GetString(utf8);
        }

        /// <summary>A string as code page 932 bytes; throws BrivaneException
        /// (BadValue) for a character code page 932 lacks.</summary>
        public static byte[] ToCp932(string text)
        {
            byte[] utf8 = Encoding.UTF8.GetBytes(text);
            if (utf8.Length == 0) return new byte[0];
            return Native.Filled(delegate(byte[] b, UIntPtr s, out UIntPtr n) {
                return Native.brv_utf8_to_cp932(utf8, (UIntPtr)utf8.Length, b, s, out n);
            });
        }
    }

    /// <summary>The library's version and schema.</summary>
    public static class Library
    {
        public static string Version { get { return Native.Ascii(Native.brv_version_string()); } }
        public static uint VersionNumber { get { return Native.brv_version_number(); } }

        static CommandClass[] classes;

        /// <summary>The 28 command classes, by class type.</summary>
        public static CommandClass[] Classes
        {
            get
            {
                if (classes == null) classes = ReadClasses();
                return classes;
            }
        }

        static CommandClass[] ReadClasses()
        {
            CommandClass[] all = new CommandClass[Native.brv_class_count()];
            for (int type = 0; type < all.Length; ++type)
            {
                Native.ClassRecord record = (Native.ClassRecord)Marshal.PtrToStructure(
                    Native.brv_class(type), typeof(Native.ClassRecord));
                FieldInfo[] fields = new FieldInfo[record.FieldCount];
                for (int f = 0; f < fields.Length; ++f) fields[f] = ReadField(type, f);
                all[type] = new CommandClass {
                    Name = Native.Ascii(record.Name), Tag = Native.Ascii(record.Tag),
                    ClassType = type, Fields = fields
                };
            }
            return all;
        }

        static FieldInfo ReadField(int type, int field)
        {
            Native.FieldRecord r = (Native.FieldRecord)Marshal.PtrToStructure(
                Native.brv_field(type, field), typeof(Native.FieldRecord));
            string[] texts = new string[r.EnumCount];
            for (int i = 0; i < texts.Length; ++i)
                texts[i] = Native.Ascii(Marshal.ReadIntPtr(r.EnumTexts, i * IntPtr.Size));
            return new FieldInfo {
                Name = Native.Ascii(r.Name), Key = Native.Ascii(r.Key), Kind = Native.Ascii(r.Kind),
                Type = Native.Ascii(r.Type), Min = Native.Ascii(r.Min), Max = Native.Ascii(r.Max),
                Indexed = r.Indexed != 0, EnumTexts = texts, CatchAll = r.CatchAll != 0
            };
        }
    }

    /// <summary>A protocol command: made by New or Parse, released by Dispose
    /// (or by the finalizer). Used by one thread at a time.</summary>
    public sealed class Command : IDisposable
    {
        readonly CommandHandle handle;

        Command(CommandHandle handle) { this.handle = handle; }

        /// <summary>A new empty command of the class named by its class name or
        /// its tag with or without brackets, in any case.</summary>
        public static Command New(string className)
        {
            int type;
            Native.Check(Native.brv_class_find(Native.Terminated(Text.ToCp932(className)), out type));
            return New(type);
        }

        /// <summary>A new empty command of class type 0 to 27.</summary>
        public static Command New(int classType)
        {
            CommandHandle made;
            Native.Check(Native.brv_command_new(classType, out made));
            return new Command(made);
        }

        /// <summary>The next command in the wire bytes from `offset` on, as the
        /// C++ PosCommandCreate finds it; `offset` moves past it. Throws
        /// BrivaneException (Incomplete, UnknownTag, ...) when none comes, and
        /// leaves `offset` as it was.</summary>
        public static Command Parse(byte[] data, ref int offset)
        {
            UIntPtr at = (UIntPtr)offset;
            CommandHandle made;
            Native.Check(Native.brv_parse(data, (UIntPtr)data.Length, ref at, out made));
            offset = (int)at;
            return new Command(made);
        }

        public int ClassType { get { return Native.brv_command_class_type(handle); } }
        public CommandClass Class { get { return Library.Classes[ClassType]; } }

        /// <summary>The field's value through its typed getter, as the text its
        /// putter writes; "" for an empty value. Items of an indexed field are 1
        /// and up.</summary>
        public string Get(string field, int index = 0)
        {
            return Text.FromCp932(GetBytes(field, index));
        }

        /// <summary>As Get, as wire bytes.</summary>
        public byte[] GetBytes(string field, int index = 0)
        {
            byte[] name = Name(field);
            return Native.Filled(delegate(byte[] b, UIntPtr s, out UIntPtr n) {
                return Native.brv_get(handle, name, index, b, s, out n);
            });
        }

        /// <summary>A numeric field's value; a decimal as its scaled integer.</summary>
        public long GetInt(string field, int index = 0)
        {
            long value;
            Native.Check(Native.brv_get_int(handle, Name(field), index, out value));
            return value;
        }

        /// <summary>The bytes stored under any wire key, unconverted.</summary>
        public byte[] GetRaw(string key)
        {
            byte[] name = Name(key);
            return Native.Filled(delegate(byte[] b, UIntPtr s, out UIntPtr n) {
                return Native.brv_get_raw(handle, name, b, s, out n);
            });
        }

        /// <summary>Stores the text through the field's typed putter: what the
        /// getter would reject is refused with BadValue or NotInList.</summary>
        public void Put(string field, string value, int index = 0)
        {
            Put(field, Text.ToCp932(value), index);
        }

        /// <summary>As Put, with wire bytes.</summary>
        public void Put(string field, byte[] value, int index = 0)
        {
            Native.Check(Native.brv_put(handle, Name(field), index, Native.Terminated(value)));
        }

        /// <summary>Stores a number in a numeric field (a decimal as its scaled
        /// integer).</summary>
        public void Put(string field, long value, int index = 0)
        {
            Native.Check(Native.brv_put_int(handle, Name(field), index, value));
        }

        /// <summary>The highest item index stored for an indexed field: the
        /// peer's number, no bound to loop to (walk Indexes instead).</summary>
        public int Count(string field)
        {
            int count;
            Native.Check(Native.brv_count(handle, Name(field), out count));
            return count;
        }

        /// <summary>The indexes (1 and up) of the items stored for an indexed
        /// field, ascending.</summary>
        public int[] Indexes(string field)
        {
            UIntPtr count;
            Status status = Native.brv_indexes(handle, Name(field), null, UIntPtr.Zero, out count);
            if (status != Status.BufferTooSmall) { Native.Check(status); return new int[0]; }
            int[] indexes = new int[(int)count.ToUInt32()];
            Native.Check(Native.brv_indexes(handle, Name(field), indexes, count, out count));
            return indexes;
        }

        /// <summary>The command's wire text, CR LF ended.</summary>
        public byte[] ToBytes()
        {
            return Native.Filled(delegate(byte[] b, UIntPtr s, out UIntPtr n) {
                return Native.brv_command_write(handle, b, s, out n);
            });
        }

        /// <summary>Writes the text and a NUL into a new file at `path`.</summary>
        public void Save(string path)
        {
            Native.Check(Native.brv_command_save_file(handle,
                                                      Native.Terminated(Encoding.UTF8.GetBytes(path))));
        }

        public void Dispose() { handle.Dispose(); }

        static byte[] Name(string name) { return Native.Terminated(Text.ToCp932(name)); }
    }
}
