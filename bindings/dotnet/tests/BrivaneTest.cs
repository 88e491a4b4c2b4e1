// SPDX-License-Identifier: MIT
// The .NET binding's test program: exits 0 when every check holds, 1 and a
// line for each failed check otherwise. Usage: BrivaneTest.exe SAMPLE TEMPDIR
using System;
using System.IO;
using System.Text;
using Brivane;

static class BrivaneTest
{
    static int failures;

    static void Check(bool ok, string what)
    {
        if (ok) return;
        Console.WriteLine("FAILED: " + what);
        ++failures;
    }

    static string Ascii(byte[] bytes) { return Encoding.ASCII.GetString(bytes); }

    // Runs `action`, which must throw a BrivaneException; returns it.
    static BrivaneException Thrown(Action action, string what)
    {
        try
        {
            action();
        }
        catch (BrivaneException e)
        {
            return e;
        }
        Check(false, what + " throws");
        return null;
    }

    // The sample walks to 28 commands, each written back as it came.
    static void WalkSample(byte[] sample)
    {
        int offset = 0, start = 0, count = 0;
        for (;;)
        {
            Command command;
            try
            {
                command = Command.Parse(sample, ref offset);
            }
            catch (BrivaneException e)
            {
                Check(e.Status == Status.Incomplete, "the walk ends with Incomplete: " + e.Status);
                break;
            }
            using (command)
            {
                ++count;
                byte[] expected = new byte[offset + 2 - start];
                Array.Copy(sample, start, expected, 0, expected.Length);
                Check(Ascii(command.ToBytes()) == Ascii(expected), "written back " + count);
                Check(command.GetInt("VersionOfCommand") == 1, "version of " + command.Class.Name);
            }
            start = offset + 2;
        }
        Check(count == 28, "28 commands, not " + count);
    }

    static void BuildAnswer()
    {
        using (Command answer = Command.New("ascquitprocess"))
        {
            answer.Put("VersionOfCommand", 1);
            answer.Put("SequenceNumber", "399");
            answer.Put("Result", "0: Success");
            Check(Ascii(answer.ToBytes()) ==
                      "[AscQuitProcess]#VersionOfCommand=1#SequenceNumber=399#Result=0: Success#" +
                      "[AscQuitProcess]\r\n",
                  "the answer's text");
            Check(answer.Get("SequenceNumber") == "399" && answer.GetInt("SequenceNumber") == 399,
                  "read back");
            Check(answer.ClassType == 19 && answer.Class.Tag == "[AscQuitProcess]", "class");
        }
    }

    static void Errors()
    {
        using (Command quit = Command.New(18))
        {
            BrivaneException e = Thrown(() => quit.Put("SequenceNumber", 0), "0");
            Check(e != null && e.Status == Status.BadValue && e.ExceptionName == "CTypeChangeException" &&
                      e.Key == "SequenceNumber" && e.DataText == "0" && e.Type == "DWORD" &&
                      e.Min == "1" && e.Max == "999999",
                  "a refused number carries the exception's fields");
            e = Thrown(() => quit.Get("SequenceNumber"), "missing");
            Check(e != null && e.Status == Status.Missing && e.Key == "SequenceNumber" &&
                      e.Function == "CParamStringArray::GetData" && e.Line > 0,
                  "a missing key carries its fields");
            e = Thrown(() => quit.Get("Result"), "no field");
            Check(e != null && e.Status == Status.NoField, "no such field");
        }
        using (Command status = Command.New("MiniLabStatus"))
        {
            BrivaneException e = Thrown(() => status.Put("PrinterReady", "Maybe"), "Maybe");
            Check(e != null && e.Status == Status.NotInList && e.ClassName == "CPosYesNo" &&
                      e.Tag == "tagYesNo" && e.Key == "PrinterReady",
                  "a text not in the list carries its fields");
        }
        int at = 3;
        BrivaneException unknown =
            Thrown(() => Command.Parse(Encoding.ASCII.GetBytes("xx [Foo]#x=1#[Foo]"), ref at), "Foo");
        Check(unknown != null && unknown.Status == Status.UnknownTag && at == 3, "unknown tag");
        Check(Thrown(() => Command.New("NoSuchClass"), "class").Status == Status.NoClass, "no class");
    }

    static void TextAndSchema(string temp)
    {
        using (Command status = Command.New("MiniLabStatus"))
        {
            status.Put("Model", "日本 ﾐﾆﾗﾎﾞ");
            Check(status.Get("Model") == "日本 ﾐﾆﾗﾎﾞ", "Japanese text there and back");
            Check(status.GetRaw("Model")[0] == 0x93 && status.GetRaw("Model")[1] == 0xFA,
                  "stored as code page 932");
            Check(Thrown(() => status.Put("Model", "€"), "euro").Status == Status.BadValue,
                  "a character code page 932 lacks");
            string path = Path.Combine(temp, "dotnet_saved.txt");
            status.Save(path);
            Check(File.ReadAllBytes(path).Length == status.ToBytes().Length + 1, "saved with a NUL");
        }
        using (Command media = Command.New("NotifyMediaConsumption"))
        {
            media.Put("PaperLength", 1250, 2);
            Check(media.Get("PaperLength", 2) == "12.50" && media.Count("PaperLength") == 2,
                  "a decimal item");
            int[] items = media.Indexes("PaperLength");
            Check(items.Length == 1 && items[0] == 2, "the items stored");
        }
        Check(Library.Classes.Length == 28 && Library.Classes[18].Name == "CQuitProcess" &&
                  Library.Classes[18].Fields[1].Name == "SequenceNumber" &&
                  Library.Classes[19].Fields[2].EnumTexts[0] == "0: Success",
              "the schema");
        Check(Library.VersionNumber > 0 && Library.Version.Split('.').Length == 3, "version");
    }

    static int Main(string[] args)
    {
        WalkSample(File.ReadAllBytes(args[0]));
        BuildAnswer();
        Errors();
        TextAndSchema(args[1]);
        Console.WriteLine(failures == 0 ? "the .NET binding is content" : failures + " failures");
        return failures == 0 ? 0 : 1;
    }
}
