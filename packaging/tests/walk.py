# SPDX-License-Identifier: MIT
"""Walks a protocol text file with the installed Python binding and prints
each command's class and its VersionOfCommand, then the count."""
import sys

import brivane

data = open(sys.argv[1], "rb").read()
offset = 0
count = 0
while True:
    try:
        command, offset = brivane.Command.parse(data, offset)
    except brivane.Incomplete:
        break
    print(command.class_name, command.get("VersionOfCommand"))
    count += 1
print("%d commands, library %s from %s" % (count, brivane.version, brivane.__file__))
sys.exit(0 if count > 0 else 1)
