// Code page 932 (Shift_JIS as Windows defines it): the encoding of every
// text of the library and of the protocol, on every platform.
#ifndef BRIVANE_CODEPAGE_H
#define BRIVANE_CODEPAGE_H

// Whether `byte` leads a double-byte character: 0x81-0x9F and 0xE0-0xFC. A
// lead byte followed by NUL counts as a single byte.
inline bool PosIsLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

#endif  // BRIVANE_CODEPAGE_H
