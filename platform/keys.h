// Key codes as the keyboard delivers them to the program: a printable
// character is its code page 437 byte (32..126, 128..255); the extended keys
// have the codes below. A typed character whose code page 437 form is a
// control glyph (below 32, or 127) arrives as kControlGlyphBase + that byte,
// so no input field can mistake it for a key and none stores it.
#ifndef QUILLABY_PLATFORM_KEYS_H_
#define QUILLABY_PLATFORM_KEYS_H_

namespace quillaby {
namespace key {

inline constexpr int kNone = 0;
inline constexpr int kHome = 1;
inline constexpr int kPgDn = 3;  // also Ctrl-C
inline constexpr int kRight = 4;
inline constexpr int kUp = 5;
inline constexpr int kEnd = 6;
inline constexpr int kDel = 7;
inline constexpr int kBackspace = 8;
inline constexpr int kTab = 9;
inline constexpr int kEnter = 13;
inline constexpr int kPgUp = 18;  // also Ctrl-R
inline constexpr int kLeft = 19;
inline constexpr int kIns = 22;
inline constexpr int kCtrlW = 23;
inline constexpr int kDown = 24;
inline constexpr int kEsc = 27;
inline constexpr int kF1 = 28;
inline constexpr int kAltC = 302;
inline constexpr int kControlGlyphBase = 0x1000;

inline bool IsPrintable(int code) { return code >= 32 && code <= 255 && code != 127; }

}  // namespace key
}  // namespace quillaby

#endif  // QUILLABY_PLATFORM_KEYS_H_
