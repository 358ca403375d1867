// Picture files whose recording cannot be replayed, each with the reason a reader gives, for the
// tests of the reader and of the programs that replay (spray --replay, spray-picture --replay).
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "indexed_png.h"

namespace bad_recordings {

// A short, valid recording: Right for 40 frames, then Down with C for 2.
constexpr const char* kGoodText = "spray recording 1\nframes 42\n40 39\n2 40+67\nend\n";

// Writes a 640 x 480 picture with this recording text (none when null) to `path`.
inline void WritePicture(const std::string& path, const char* text) {
  static const std::vector<BYTE> indices(640 * 480, 7);
  PALETTEENTRY palette[256]{};
  const platform::IndexedPicture picture{640, 480, indices.data(), palette, text};
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::string why;
  platform::WriteIndexedPng(fd, picture, why);
  close(fd);
}

inline std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline void Write(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Where the recording chunk's length field starts in a file's bytes.
inline std::size_t ChunkAt(const std::string& bytes) {
  return bytes.find("zTXtspray-recording") - 4;
}
inline std::uint32_t LengthAt(const std::string& bytes, std::size_t at) {
  return (std::uint32_t{static_cast<unsigned char>(bytes[at])} << 24) |
         (std::uint32_t{static_cast<unsigned char>(bytes[at + 1])} << 16) |
         (std::uint32_t{static_cast<unsigned char>(bytes[at + 2])} << 8) |
         std::uint32_t{static_cast<unsigned char>(bytes[at + 3])};
}

// Puts the right check sum on the chunk at `at` after its data were changed.
inline void FixCheckSum(std::string& bytes, std::size_t at) {
  const std::uint32_t length = LengthAt(bytes, at);
  const auto sum = static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(bytes.data() + at + 4), length + 4));
  for (int i = 0; i < 4; ++i)
    bytes[at + 8 + length + i] = static_cast<char>((sum >> (24 - 8 * i)) & 0xFF);
}

// A good picture changed by `change`.
inline std::function<void(const std::string&)> Changed(std::function<void(std::string&)> change) {
  return [change](const std::string& path) {
    WritePicture(path, kGoodText);
    std::string bytes = Read(path);
    change(bytes);
    Write(path, bytes);
  };
}

inline std::function<void(const std::string&)> WithText(const char* text) {
  return [text](const std::string& path) { WritePicture(path, text); };
}

struct BadFile {
  const char* what;
  std::function<void(const std::string& path)> make;
  const char* reason;  // what the one line says after the file's name
};

inline std::vector<BadFile> Files() {
  return {
      {"a picture without a recording", WithText(nullptr), "it holds no recording of spray"},
      {"not a PNG", [](const std::string& p) { Write(p, "just some text\n"); },
       "it is not a PNG file"},
      {"an empty file", [](const std::string& p) { Write(p, ""); }, "it is not a PNG file"},
      {"cut in its image data", Changed([](std::string& b) { b.resize(b.size() / 2); }),
       "it is cut short or damaged: a chunk runs past the end of the file"},
      {"cut in its recording chunk", Changed([](std::string& b) { b.resize(ChunkAt(b) + 20); }),
       "it is cut short or damaged: a chunk runs past the end of the file"},
      {"without its end chunk", Changed([](std::string& b) { b.resize(b.size() - 12); }),
       "it is cut short: the PNG ends before its last chunk"},
      {"a byte of the recording changed",
       Changed([](std::string& b) { b[ChunkAt(b) + 8 + 20] ^= 0x10; }),
       "it is damaged: a chunk's check sum is wrong"},
      {"the compressed text corrupt, its check sum made right", Changed([](std::string& b) {
         const std::size_t at = ChunkAt(b);
         b[at + 8 + 20] ^= 0x55;
         FixCheckSum(b, at);
       }),
       "its recording chunk is damaged: the compressed text is cut short or corrupt"},
      {"the compressed text cut, its check sum made right", Changed([](std::string& b) {
         const std::size_t at = ChunkAt(b);
         const std::uint32_t length = LengthAt(b, at);
         b.erase(at + 8 + length - 6, 6);
         for (int i = 0; i < 4; ++i)
           b[at + i] = static_cast<char>(((length - 6) >> (24 - 8 * i)) & 0xFF);
         FixCheckSum(b, at);
       }),
       "its recording chunk is damaged: the compressed text is cut short or corrupt"},
      {"an unknown compression method", Changed([](std::string& b) {
         const std::size_t at = ChunkAt(b);
         b[at + 8 + 16] = 1;  // after "spray-recording\0"
         FixCheckSum(b, at);
       }),
       "its recording chunk is damaged: an unknown compression method"},
      {"a chunk length past any file",
       Changed([](std::string& b) { b.replace(ChunkAt(b), 4, "\xFF\xFF\xFF\xF0"); }),
       "it is cut short or damaged: a chunk runs past the end of the file"},
      {"two recordings", Changed([](std::string& b) {
         const std::size_t at = ChunkAt(b);
         const std::uint32_t length = LengthAt(b, at);
         b.insert(at, b.substr(at, 12 + length));
       }),
       "it holds two recordings"},
      {"an unknown format version", WithText("spray recording 2\nframes 1\n1 -\nend\n"),
       "its recording is in format version 2, which this spray cannot read (it reads version 1)"},
      {"another program's text", WithText("hello\n"), "its recording is not in spray's format"},
      {"a run longer than a recording may be",
       WithText("spray recording 1\nframes 25000000\n25000001 -\nend\n"),
       "its recording is damaged: line 3 is no run of frames"},
      {"runs that overflow the frame count",
       WithText("spray recording 1\nframes 25000000\n25000000 -\n25000000 39\nend\n"),
       "its recording's runs add up to more than the 25000000 frames it gives"},
      {"a frame count past any number",
       WithText("spray recording 1\nframes 18446744073709551616\n"),
       "its recording is damaged: line 2 does not give the number of frames"},
      {"runs short of the frame count", WithText("spray recording 1\nframes 40\n30 -\nend\n"),
       "its recording's runs add up to 30 frames, not the 40 it gives"},
      {"a text cut before its end line", WithText("spray recording 1\nframes 40\n40 -\n"),
       "its recording is cut short: it has no end line"},
      {"a key past 255", WithText("spray recording 1\nframes 1\n1 256\nend\n"),
       "its recording is damaged: line 3 is no run of frames"},
      {"keys out of order", WithText("spray recording 1\nframes 1\n1 39+37\nend\n"),
       "its recording is damaged: line 3 is no run of frames"},
      {"a run of no frames", WithText("spray recording 1\nframes 0\n0 -\nend\n"),
       "its recording is damaged: line 3 is no run of frames"},
      {"text after the end", WithText("spray recording 1\nframes 1\n1 -\nend\nmore\n"),
       "its recording goes on after its end line"},
      {"a 2 GB file",
       [](const std::string& p) {
         WritePicture(p, kGoodText);
         std::filesystem::resize_file(p, 2ull << 30);
       },
       "it is too large for a picture of spray (2.0 GiB; at most 64 MiB)"},
      {"a FIFO", [](const std::string& p) { mkfifo(p.c_str(), 0644); },
       "it is a pipe (FIFO), not a picture file"},
      {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); },
       "it is a folder, not a picture"},
      {"a file that is not there", [](const std::string&) {},
       "cannot open it: No such file or directory"},
  };
}

}  // namespace bad_recordings
