// Finds and unpacks the recording chunk of a PNG file; see recording_chunk.h. The PNG's chunks
// are walked here rather than through libpng, which passes over a damaged text chunk with a
// warning: a replay must know that its recording is damaged.
#include "recording_chunk.h"

#include <zlib.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "indexed_png.h"
#include "whole_file.h"

namespace platform {
namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::uint32_t BigEndian(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         std::uint32_t{p[3]};
}

// Unpacks the chunk's zlib stream, refusing more than kMostRecordingTextBytes.
bool Inflate(std::string_view packed, std::string& text, std::string& why) {
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) {
    why = "cannot unpack its recording: zlib could not start";
    return false;
  }
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  zs.avail_in = static_cast<uInt>(packed.size());
  text.clear();
  char buffer[64 * 1024];
  int result = Z_OK;
  while (result == Z_OK) {
    zs.next_out = reinterpret_cast<Bytef*>(buffer);
    zs.avail_out = sizeof buffer;
    result = inflate(&zs, Z_NO_FLUSH);
    text.append(buffer, sizeof buffer - zs.avail_out);
    if (static_cast<long long>(text.size()) > kMostRecordingTextBytes) {
      inflateEnd(&zs);
      why = "its recording is too large (more than " + ReadableSize(kMostRecordingTextBytes) +
            " of text)";
      return false;
    }
    if (result == Z_BUF_ERROR && zs.avail_in == 0) break;  // the stream stops short
  }
  const bool whole = result == Z_STREAM_END && zs.avail_in == 0;
  inflateEnd(&zs);
  if (!whole) {
    why = "its recording chunk is damaged: the compressed text is cut short or corrupt";
    return false;
  }
  return true;
}

}  // namespace

bool ReadRecordingChunk(const std::string& path, std::string& text, std::string& why) {
  std::vector<unsigned char> bytes;
  if (!ReadWholeFile(path, kMostPictureFileBytes, bytes, why)) return false;
  if (bytes.size() < sizeof kSignature || std::memcmp(bytes.data(), kSignature, 8) != 0) {
    why = "it is not a PNG file";
    return false;
  }
  const std::string_view keyword = kRecordingKeyword;
  std::string_view packed;
  bool found = false, first = true;
  std::size_t at = sizeof kSignature;
  for (;;) {
    if (bytes.size() - at < 12) {
      why = "it is cut short: the PNG ends before its last chunk";
      return false;
    }
    const std::uint32_t length = BigEndian(&bytes[at]);
    const unsigned char* type = &bytes[at + 4];
    if (length > 0x7FFFFFFFu || bytes.size() - at - 12 < length) {
      why = "it is cut short or damaged: a chunk runs past the end of the file";
      return false;
    }
    const unsigned char* data = type + 4;
    const auto sum = static_cast<std::uint32_t>(crc32(crc32(0, nullptr, 0), type, length + 4));
    if (sum != BigEndian(data + length)) {
      why = "it is damaged: a chunk's check sum is wrong";
      return false;
    }
    const std::string_view name(reinterpret_cast<const char*>(type), 4);
    if (first && name != "IHDR") {
      why = "it is damaged: it does not start with the PNG's header";
      return false;
    }
    first = false;
    if (name == "IEND") break;
    const std::string_view body(reinterpret_cast<const char*>(data), length);
    if (name == "zTXt" && body.size() > keyword.size() && body.starts_with(keyword) &&
        body[keyword.size()] == '\0') {
      if (found) {
        why = "it holds two recordings";
        return false;
      }
      found = true;
      packed = body.substr(keyword.size() + 1);
    }
    at += 12 + length;
  }
  if (!found) {
    why = "it holds no recording of spray";
    return false;
  }
  if (packed.empty() || packed[0] != 0) {
    why = "its recording chunk is damaged: an unknown compression method";
    return false;
  }
  return Inflate(packed.substr(1), text, why);
}

}  // namespace platform
