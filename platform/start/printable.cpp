// Escaping the command line's words for messages; see printable.h.
//
// An argument is echoed in the one line that says why it was refused. Raw, an escape sequence in
// it would reach the terminal as a command (clear the screen, retitle the window, move the
// cursor over the message), so the controls are shown as text.
#include "printable.h"

#include <cstddef>
#include <cstdio>

namespace start {
namespace {

void AppendHex(std::string& out, unsigned char byte) {
  char code[5];
  std::snprintf(code, sizeof code, "\\x%02X", byte);
  out += code;
}

bool IsContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 character at text[at] that is no C1 control, or 0.
std::size_t CharacterLength(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  char32_t least = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    least = 0xA0;  // U+0080 to U+009F are the C1 controls
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    least = 0x10000;
  } else {
    return 0;
  }
  if (text.size() - at < length) return 0;
  char32_t value = lead & (0x3F >> (length - 1));
  for (std::size_t i = 1; i < length; ++i) {
    if (!IsContinuation(byte(i))) return 0;
    value = (value << 6) | (byte(i) & 0x3F);
  }
  const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
  if (value < least || value > 0x10FFFF || surrogate) return 0;
  return length;
}

}  // namespace

std::string Printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte >= 0x80) {
      if (const std::size_t length = CharacterLength(text, at); length != 0) {
        out.append(text.substr(at, length));
        at += length;
      } else {
        AppendHex(out, byte);
        ++at;
      }
      continue;
    }
    ++at;
    switch (byte) {
      case '\\':
        out += "\\\\";
        continue;
      case '\n':
        out += "\\n";
        continue;
      case '\r':
        out += "\\r";
        continue;
      case '\t':
        out += "\\t";
        continue;
      case 0x1B:
        out += "\\e";
        continue;
      default:
        break;
    }
    if (byte < 0x20 || byte == 0x7F)
      AppendHex(out, byte);
    else
      out += static_cast<char>(byte);
  }
  return out;
}

}  // namespace start
