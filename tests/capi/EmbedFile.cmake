# SPDX-License-Identifier: MIT
# Writes the bytes of IN as a C array kSample into the header OUT, so that a
# host without a C run-time needs no file access.
file(READ "${IN}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n"
       bytes "${bytes}")
file(WRITE "${OUT}" "/* Generated from ${IN}. */\nstatic const unsigned char kSample[] = {\n${bytes}};\n")
