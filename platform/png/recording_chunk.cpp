// Finds and unpacks the recording chunk of a PNG file; see recording_chunk.h. The PNG's chunks
// are walked here rather than through libpng, which passes over a damaged text chunk with a
// warning: a replay must know that its recording is damaged.
//
// The file is read in pieces, never whole: a first pass checks every chunk's check sum and finds
// the recording, a second unpacks the recording's compressed text piece by piece into the
// recording reader, which keeps a line at a time. Reading a file costs two buffers, whatever
// its size or what its text unpacks to.
#include "recording_chunk.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "indexed_png.h"
#include "read_only_file.h"

namespace platform {
namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::size_t kPieceBytes = 64 * 1024;

std::uint32_t BigEndian(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         std::uint32_t{p[3]};
}

// Where the recording's compressed text is in the file: after its keyword, its zero byte and
// its compression method.
struct Packed {
  std::uint64_t at = 0;
  std::uint64_t length = 0;
};

// Walks the chunks from the signature to IEND, checking each one's check sum; the recording
// chunk's data (after its keyword and zero byte) in `packed`.
bool FindRecording(ReadOnlyFile& file, Packed& packed, std::string& why) {
  bool failed = false;
  unsigned char head[8];
  if (file.Size() < sizeof kSignature || !file.Read(0, head, sizeof head, failed, why) ||
      std::memcmp(head, kSignature, sizeof kSignature) != 0) {
    if (!failed) why = "it is not a PNG file";
    return false;
  }
  const std::string_view keyword = kRecordingKeyword;
  std::vector<unsigned char> piece(kPieceBytes);
  bool found = false, first = true;
  for (std::uint64_t at = sizeof kSignature;;) {
    const auto cutShort = [&] {
      if (!failed) why = "it is cut short or damaged: a chunk runs past the end of the file";
      return false;
    };
    if (file.Size() - at < 12 || !file.Read(at, head, 8, failed, why)) {
      if (!failed) why = "it is cut short: the PNG ends before its last chunk";
      return false;
    }
    const std::uint32_t length = BigEndian(head);
    if (length > 0x7FFFFFFFu || file.Size() - at - 12 < length) return cutShort();
    const unsigned char* type = head + 4;
    std::uint32_t sum = static_cast<std::uint32_t>(crc32(crc32(0, nullptr, 0), type, 4));
    // The first bytes of the data: a recording chunk's keyword, zero byte and method.
    unsigned char start[32] = {};
    const std::size_t startBytes = std::min<std::size_t>(length, sizeof start);
    for (std::uint32_t done = 0; done < length;) {
      const std::size_t n = std::min<std::size_t>(piece.size(), length - done);
      if (!file.Read(at + 8 + done, piece.data(), n, failed, why)) return cutShort();
      if (done == 0) std::memcpy(start, piece.data(), startBytes);
      sum = static_cast<std::uint32_t>(crc32(sum, piece.data(), static_cast<uInt>(n)));
      done += static_cast<std::uint32_t>(n);
    }
    unsigned char stored[4];
    if (!file.Read(at + 8 + length, stored, 4, failed, why)) return cutShort();
    if (sum != BigEndian(stored)) {
      why = "it is damaged: a chunk's check sum is wrong";
      return false;
    }
    const std::string_view name(reinterpret_cast<const char*>(type), 4);
    if (first && name != "IHDR") {
      why = "it is damaged: it does not start with the PNG's header";
      return false;
    }
    first = false;
    if (name == "IEND") {
      if (!found) why = "it holds no recording of spray";
      return found;
    }
    const std::string_view body(reinterpret_cast<const char*>(start), startBytes);
    if (name == "zTXt" && length > keyword.size() && body.starts_with(keyword) &&
        body[keyword.size()] == '\0') {
      if (found) {
        why = "it holds two recordings";
        return false;
      }
      found = true;
      packed = {at + 8 + keyword.size() + 1, length - keyword.size() - 1};
    }
    at += 12 + length;
  }
}

// Unpacks the compressed text (a compression method byte, then a zlib stream) piece by piece
// into `reader`, up to the most text a recording may have. False when the stream is damaged,
// ends early or is followed by more bytes; true when it is whole or the reader took no more.
bool Inflate(ReadOnlyFile& file, const Packed& packed, record::RecordingReader& reader,
             std::string& why) {
  bool failed = false;
  unsigned char method = 1;
  if (packed.length == 0 || !file.Read(packed.at, &method, 1, failed, why) || method != 0) {
    if (!failed) why = "its recording chunk is damaged: an unknown compression method";
    return false;
  }
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) {
    why = "cannot unpack its recording: zlib could not start";
    return false;
  }
  std::vector<unsigned char> in(kPieceBytes), out(kPieceBytes);
  std::uint64_t at = packed.at + 1, left = packed.length - 1;
  int result = Z_OK;
  bool taken = true;
  for (;;) {
    if (zs.avail_in == 0 && left > 0) {
      const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(in.size(), left));
      if (!file.Read(at, in.data(), n, failed, why)) break;
      at += n;
      left -= n;
      zs.next_in = in.data();
      zs.avail_in = static_cast<uInt>(n);
    }
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    result = inflate(&zs, Z_NO_FLUSH);
    const std::size_t produced = out.size() - zs.avail_out;
    if (produced > 0 && !reader.Take({reinterpret_cast<const char*>(out.data()), produced})) {
      taken = false;
      break;
    }
    if (result == Z_STREAM_END || (result != Z_OK && result != Z_BUF_ERROR)) break;
    if (result == Z_BUF_ERROR && zs.avail_in == 0 && left == 0) break;  // it stops short
  }
  inflateEnd(&zs);
  if (!taken) return true;  // the reader says that the text is too large
  if (failed) return false;
  if (result != Z_STREAM_END || zs.avail_in != 0 || left != 0) {
    why = "its recording chunk is damaged: the compressed text is cut short or corrupt";
    return false;
  }
  return true;
}

}  // namespace

bool ReadRecordingChunk(const std::string& path, record::RecordingReader& reader,
                        std::string& why) {
  ReadOnlyFile file;
  Packed packed;
  return file.Open(path, kMostPictureFileBytes, why) && FindRecording(file, packed, why) &&
         Inflate(file, packed, reader, why);
}

}  // namespace platform
