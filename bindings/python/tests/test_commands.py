# SPDX-License-Identifier: MIT
"""The Python binding: commands, values by kind, errors and the schema."""
import datetime
import decimal

import pytest

import brivane


def test_the_sample_walks_to_28_commands_written_back_as_they_came(sample):
    offset, start, names = 0, 0, []
    while True:
        try:
            command, offset = brivane.Command.parse(sample, offset)
        except brivane.Incomplete as error:
            assert error.status_name == "BRV_INCOMPLETE"
            break
        with command:
            assert bytes(command) == sample[start:offset] + b"\r\n"
            names.append(command.class_name)
        start = offset + 2
    assert len(names) == 28
    assert names[0] == "CMiniLabStatus"


def test_parse_stops_at_an_unknown_tag_and_keeps_the_offset():
    data = b"[QuitProcess]#SequenceNumber=5#[QuitProcess][Foo]#x=1#[Foo]"
    command, offset = brivane.Command.parse(data)
    assert (command.class_name, command["SequenceNumber"], offset) == ("CQuitProcess", 5, 44)
    with pytest.raises(brivane.UnknownTag):
        brivane.Command.parse(data, offset)


@pytest.mark.parametrize("name", ["QuitProcess", "[quitprocess]", "CQuitProcess", 18])
def test_classes_are_named_by_name_tag_or_type(name):
    assert brivane.Command.new(name).tag == "[QuitProcess]"


def test_an_unknown_class_is_no_class():
    with pytest.raises(brivane.NoClass):
        brivane.Command.new("QuitProcesses")
    with pytest.raises(brivane.NoClass):
        brivane.Command.new(28)


@pytest.mark.parametrize("field, value, wire", [
    ("VersionOfCommand", 7, b"7"),
    ("StoreNumber", 99999, b"99999"),
    ("TransactionSequenceNumber", "00042", b"42"),
    ("MachineId", "ミニラボ 1", "ミニラボ 1".encode("cp932")),
    ("Model", b"\x93\xfa", b"\x93\xfa"),
    ("PrinterReady", "yes", b"Yes"),
    ("StatusDate", datetime.date(2009, 3, 9), b"03/09/2009"),
    ("StatusTime", datetime.time(7, 5), b"07:05:00"),
    ("NextStartUpDate", datetime.datetime(2010, 1, 2, 3, 4, 5), b"01/02/2010"),
    ("NextStartUpTime", datetime.datetime(2010, 1, 2, 3, 4, 5), b"03:04:05"),
    ("Model", None, b""),
])
def test_values_go_in_by_kind_and_come_back_as_their_wire_text(field, value, wire):
    command = brivane.Command.new("MiniLabStatus")
    command[field] = value
    assert command.get_bytes(field) == wire
    assert command.get_raw(field) == wire


def test_values_come_out_by_kind():
    command, _ = brivane.Command.parse(
        "[MiniLabStatus]#StoreNumber=00017#Model=日本#StatusDate=02/31/2009#StatusTime=23:59:59#"
        "NextStartUpDate=12/31/3000#TransactionSequenceNumber=#[MiniLabStatus]".encode("cp932"))
    assert command["StoreNumber"] == 17
    assert command["Model"] == "日本"
    assert command["StatusDate"] == "02/31/2009"  # the protocol takes it; the calendar does not
    assert command["NextStartUpDate"] == datetime.date(3000, 12, 31)
    assert command["StatusTime"] == datetime.time(23, 59, 59)
    assert command["TransactionSequenceNumber"] is None


def test_decimals_and_big_numbers():
    media = brivane.Command.new("NotifyMediaConsumption")
    media["PaperLength", 1] = decimal.Decimal("12.5")
    media["PaperLength", 2] = 3
    media["PaperLength", 3] = 1.25
    media["RequestNumber"] = 9999999999999999999
    assert [media["PaperLength", i] for i in (1, 2, 3)] == [
        decimal.Decimal("12.50"), decimal.Decimal("3.00"), decimal.Decimal("1.25")]
    assert media.count("PaperLength") == 3
    assert media["RequestNumber"] == 9999999999999999999
    with pytest.raises(brivane.BadValue):
        media["RequestNumber"] = 10**19


def test_indexes_are_the_items_stored_not_up_to_the_count():
    text = (b"[AscRequestClickCounts]#ProductOutput7=a#ProductOutput2=b#ProductOutput0=c"
            b"#ProductOutput2147483647=d#[AscRequestClickCounts]")
    command, _ = brivane.Command.parse(text)
    assert command.indexes("ProductOutput") == [2, 7, 2147483647]
    assert command.count("ProductOutput") == 2147483647
    assert command.indexes("Count") == []
    with pytest.raises(brivane.BadArgument):
        command.indexes("StoreNumber")


def test_refusals_carry_the_exceptions_fields_and_change_nothing():
    command = brivane.Command.new("QuitProcess")
    command["SequenceNumber"] = 5
    with pytest.raises(brivane.BadValue) as caught:
        command["SequenceNumber"] = 1000000
    error = caught.value
    assert (error.exception, error.key, error.data, error.type, error.min, error.max) == (
        "CTypeChangeException", "SequenceNumber", "1000000", "DWORD", "1", "999999")
    assert command["SequenceNumber"] == 5
    status = brivane.Command.new("MiniLabStatus")
    with pytest.raises(brivane.NotInList) as caught:
        status["PrinterReady"] = "Maybe"
    assert (caught.value.class_name, caught.value.tag, caught.value.key) == (
        "CPosYesNo", "tagYesNo", "PrinterReady")
    with pytest.raises(brivane.Missing) as caught:
        status.get("Model")
    assert (caught.value.key, caught.value.function) == ("Model", "CParamStringArray::GetData")
    with pytest.raises(brivane.BadValue):
        status["Model"] = "no € in code page 932"
    with pytest.raises(brivane.NoField):
        status.get("Result")
    with pytest.raises(brivane.BadArgument):
        brivane.Command.new("NotifyOrderUpdate").get("ProductOutput", 0)


def a_value_for(field):
    if field.kind == "text":
        return "x"
    if field.kind == "date":
        return datetime.date(2001, 2, 3)
    if field.kind == "time":
        return datetime.time(4, 5, 6)
    if field.kind == "decimal":
        return decimal.Decimal(field.max)
    if field.kind == "enum":
        return field.enum_texts[0] if field.enum_texts else "any"
    return int(field.max)


def test_the_schema_drives_iteration_and_every_field_round_trips():
    assert len(brivane.classes()) == 28
    for info in brivane.classes():
        command = brivane.Command.new(info.class_type)
        assert list(command) == [field.name for field in info.fields]
        for field in info.fields:
            index = 1 if field.indexed else 0
            command[field.name, index] = a_value_for(field)
            assert command[field.name, index] == a_value_for(field), (info.name, field.name)
        again, _ = brivane.Command.parse(bytes(command))
        assert bytes(again) == bytes(command)


def test_text_conversion_both_ways():
    assert brivane.cp932_to_str(b"\x93\xfa\x96\x7b") == "日本"
    assert brivane.cp932_to_str(b"a\x80b") == "a\ufffdb"
    assert brivane.str_to_cp932("ｱ日") == b"\xb1\x93\xfa"
    with pytest.raises(brivane.BadValue):
        brivane.str_to_cp932("\U0001F600")


def test_save_writes_the_text_and_a_nul(tmp_path):
    command = brivane.Command.new("AscQuitProcess")
    command["Result"] = "0: Success"
    path = tmp_path / "answer.txt"
    command.save(path)
    assert path.read_bytes() == bytes(command) + b"\0"
    with pytest.raises(brivane.IOFailure):
        command.save(tmp_path / "missing" / "answer.txt")


def test_a_closed_command_is_refused():
    command = brivane.Command.new("QuitProcess")
    command.close()
    command.close()
    with pytest.raises(ValueError):
        bytes(command)


def test_parse_yields_commands_and_skipped_stretches_in_text_order():
    data = b"noise [Foo]#x=1#[Foo] [QuitProcess]#SequenceNumber=5#[QuitProcess]\r\n[a"
    items = list(brivane.parse(data))
    assert items[0] == brivane.Skipped(0, 5, "no-frame", b"")
    assert items[1] == brivane.Skipped(6, 21, "unknown-tag", b"[Foo]")
    assert (items[2].class_name, items[2]["SequenceNumber"]) == ("CQuitProcess", 5)
    assert items[3] == brivane.Skipped(68, 70, "no-frame", b"")
    assert len(items) == 4


def test_the_reader_gives_the_walk_of_the_whole_text_however_it_is_cut(sample):
    data = sample + b"[Foo]#x#[Foo] [a"
    whole = [item if isinstance(item, brivane.Skipped) else bytes(item)
             for item in brivane.parse(data)]
    for step in (1, 7, 1000):
        with brivane.Reader() as reader:
            items = []
            for at in range(0, len(data), step):
                reader.feed(data[at:at + step])
                items.extend(reader.items())
            reader.finish()
            items.extend(reader.items())
        assert [item if isinstance(item, brivane.Skipped) else bytes(item)
                for item in items] == whole
