#!/bin/sh
# SPDX-License-Identifier: MIT
# Usage: BoundedDecode.sh TOOL LIMIT_KB BYTES CHAR
# Pipes BYTES bytes of CHAR into 'TOOL decode' with the address space
# limited to LIMIT_KB; passes when decode reads them all and ends normally
# (status 0 or 1). A decoder that held its input would run out of room and
# end with status 2.
tool=$1 limit=$2 bytes=$3 char=$4
ulimit -v "$limit" || exit 3
head -c "$bytes" /dev/zero | tr '\0' "$char" | "$tool" decode >/dev/null
status=$?
echo "decode ended with status $status"
[ "$status" -le 1 ]
