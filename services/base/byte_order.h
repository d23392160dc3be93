// Little-endian integers inside byte strings, as the program's file formats
// (DBF, NTX, MEM, FRM) store them.
#ifndef QUILLABY_SERVICES_BASE_BYTE_ORDER_H_
#define QUILLABY_SERVICES_BASE_BYTE_ORDER_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quillaby {

inline uint16_t Get16(std::string_view bytes, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(bytes[at]) |
                               static_cast<unsigned char>(bytes[at + 1]) << 8);
}

inline uint32_t Get32(std::string_view bytes, size_t at) {
  return static_cast<uint32_t>(Get16(bytes, at)) | static_cast<uint32_t>(Get16(bytes, at + 2))
                                                       << 16;
}

// The low 16 bits of `value`.
inline void Put16(std::string* bytes, size_t at, uint32_t value) {
  (*bytes)[at] = static_cast<char>(value & 0xFF);
  (*bytes)[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

inline void Put32(std::string* bytes, size_t at, uint32_t value) {
  Put16(bytes, at, value & 0xFFFF);
  Put16(bytes, at + 2, value >> 16);
}

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_BASE_BYTE_ORDER_H_
