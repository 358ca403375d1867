// The hidden temporary file (".spray-XXXXXX.part") a file is written into before it gets its
// name, so that a failed write or a crash never leaves a half file under that name. One file per
// system: temporary_file.cpp (POSIX), temporary_file_windows.cpp.
#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace platform {

// Creates a new hidden temporary file, `prefix` (a folder and its slash, or "" for the current
// folder) before its name, open for writing with the permissions of any new file: its
// descriptor, with its path in `temporary`; -1 with errno set when none can be made.
int CreateHiddenTemporary(const std::string& prefix, std::string& temporary);

// The folder of `path` with its slash ("" for a bare name), as CreateHiddenTemporary's prefix.
std::string FolderPrefixOf(const std::string& path);

// Flushes the file to the disk and closes it: 0, or -1 with errno set (it is closed either way).
int FlushAndClose(int fd);

// Gives the temporary file the name `path`, replacing a file there in one step: 0, or -1 with
// errno set.
int NameReplacing(const std::string& temporary, const std::string& path);

// Removes the file (a temporary file given up).
void RemoveFile(const std::string& path);

// Whether `name` is one CreateHiddenTemporary gives (".spray-" + six letters or digits +
// ".part"), for finding those a process killed part-way left behind.
inline bool IsHiddenTemporaryName(std::string_view name) {
  constexpr std::string_view kStart = ".spray-", kEnd = ".part";
  constexpr std::size_t kRandom = 6;  // mkstemp's XXXXXX
  if (name.size() != kStart.size() + kRandom + kEnd.size()) return false;
  if (name.substr(0, kStart.size()) != kStart || name.substr(name.size() - kEnd.size()) != kEnd)
    return false;
  for (char c : name.substr(kStart.size(), kRandom))
    if (std::isalnum(static_cast<unsigned char>(c)) == 0) return false;
  return true;
}

}  // namespace platform
