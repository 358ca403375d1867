#!/bin/sh
# png_to_ico.sh IN.png SIZE OUT.ico: an icon file whose one image is the PNG as it is (SIZE x SIZE
# pixels, at most 255), the form Windows reads icons in since Vista.
set -eu
bytes=$(wc -c <"$1")
byte() { printf "\\$(printf %03o $(($1 & 255)))"; }
le16() { byte "$1"; byte $(($1 >> 8)); }
le32() { le16 $(($1 & 65535)); le16 $(($1 >> 16)); }
{
  le16 0; le16 1; le16 1                # an icon file of one image
  byte "$2"; byte "$2"; byte 0; byte 0  # its width, height, no palette
  le16 1; le16 32; le32 "$bytes"; le32 22
  cat "$1"
} >"$3.new"
mv "$3.new" "$3"
