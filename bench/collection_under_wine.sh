#!/usr/bin/env bash
# Times velmora-fontbuild.exe under Wine drawing with a player's font file that is an honest collection
# of 65,535 faces (every offset real, all to one shared face) against the same face as a collection of
# one. Windows adds every face of a file it is given, so this is the time the system takes for them.
#   bench/collection_under_wine.sh [BUILD_DIR]   (default: build-windows)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-windows}"
program="$build/src/velmora-fontbuild.exe"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work" <<'PY'
import struct, sys
work = sys.argv[1]
font = open("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "rb").read()
face = struct.unpack(">I", font[12:16])[0]
tables = struct.unpack(">H", font[face + 4:face + 6])[0]
for faces in (1, 65535):
    header = 12 + 4 * faces
    out = bytearray(b"ttcf" + struct.pack(">II", 0x00010000, faces) + struct.pack(">I", header) * faces)
    directory = bytearray(font[face:face + 12 + 16 * tables])
    body = bytearray()
    for i in range(tables):
        record = 12 + 16 * i
        offset, length = struct.unpack(">II", directory[record + 8:record + 16])
        while (header + len(directory) + len(body)) % 4:
            body += b"\0"
        struct.pack_into(">I", directory, record + 8, header + len(directory) + len(body))
        body += font[offset:offset + length]
    open(f"{work}/faces-{faces}.ttc", "wb").write(out + directory + body)
PY

for faces in 1 65535; do
  start=$(date +%s.%N)
  cmake/wine-run.sh "$program" --quiet --font-file "$(winepath -w "$work/faces-$faces.ttc" 2>/dev/null)" \
    --face-index $((faces - 1)) --dir "$(winepath -w "$work" 2>/dev/null)\\out-$faces" || echo "exit $?"
  end=$(date +%s.%N)
  echo "collection of $faces faces: $(echo "$end - $start" | bc) s"
done
