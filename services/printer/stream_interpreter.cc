#include "services/printer/stream_interpreter.h"

#include <algorithm>
#include <vector>

namespace quillaby {
namespace {

constexpr uint8_t kEscape = 27;
constexpr double kTenCpi = 7.2;
constexpr double kTwelveCpi = 6;

bool IsControl(uint8_t byte) { return byte < 32 || byte == 127; }

// The control strings by role, longest first, so ESC E 1 0 wins over ESC E.
struct Control {
  std::string_view bytes;
  ControlRole role;
};

std::vector<Control> ControlsLongestFirst(const CodeSet& codes) {
  std::vector<Control> controls;
  for (size_t i = 0; i < codes.codes.size(); ++i) {
    const std::string& bytes = codes.codes[i];
    // A lone escape (the stored OKIDATA CPI16RES; the printouts send byte
    // 30 for it) starts every command and so is none of them.
    const bool lone_escape = bytes.size() == 1 && bytes[0] == kEscape;
    if (!bytes.empty() && IsControl(static_cast<uint8_t>(bytes[0])) && !lone_escape) {
      controls.push_back({bytes, static_cast<ControlRole>(i)});
    }
  }
  std::stable_sort(controls.begin(), controls.end(), [](const Control& a, const Control& b) {
    return a.bytes.size() > b.bytes.size();
  });
  return controls;
}

// ESC L nn or ESC E nn with two decimal digits; `value` is nn.
bool ToshibaSpacing(std::string_view rest, int* value) {
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (rest.size() < 4 || rest[0] != kEscape || (rest[1] != 'L' && rest[1] != 'E') ||
      !digit(rest[2]) || !digit(rest[3])) {
    return false;
  }
  *value = (rest[2] - '0') * 10 + (rest[3] - '0');
  return true;
}

class Head {
 public:
  Head(PrinterFamily family, double form_length) : family_(family), form_length_(form_length) {
    job_.sheets.emplace_back();
  }

  void Apply(ControlRole role) {
    switch (role) {
      case ControlRole::kReset:
        pitch_ = kTenCpi;
        condensed_ = false;
        line_pitch_ = 12;
        letter_quality_ = false;
        break;
      case ControlRole::kCondensed:
        condensed_ = true;
        break;
      case ControlRole::kCondensedOff:
        condensed_ = false;
        break;
      case ControlRole::kTwelveCpi:
        pitch_ = kTwelveCpi;
        EndCondensedOnOkidata();
        break;
      case ControlRole::kTenCpi:
        pitch_ = kTenCpi;
        EndCondensedOnOkidata();
        break;
      case ControlRole::kEightLpi:
        line_pitch_ = 9;
        break;
      case ControlRole::kSixLpi:
        line_pitch_ = 12;
        break;
      case ControlRole::kDraft:
        letter_quality_ = false;
        break;
      case ControlRole::kLetterQuality:
        letter_quality_ = true;
        break;
    }
  }

  // TOSHIBA's spacing commands with any value: ESC L nn, the line pitch in
  // 1/48 in, and ESC E nn, the character pitch in 1/120 in. Zero is no pitch.
  void SetLinePitch(int forty_eighths) {
    if (forty_eighths > 0) line_pitch_ = forty_eighths * 1.5;
  }
  void SetCharacterPitch(int hundred_twentieths) {
    if (hundred_twentieths > 0) pitch_ = hundred_twentieths * 0.6;
  }

  void CarriageReturn() {
    x_ = 0;
    column_ = 0;
  }

  void LineFeed() {
    y_ += line_pitch_;
    ++line_;
    while (y_ >= form_length_) {
      NewSheet();
      y_ -= form_length_;  // continuous paper: the rest of the feed goes on
    }
  }

  void FormFeed() {
    NewSheet();
    y_ = 0;
  }

  void Strike(uint8_t byte) {
    if (byte != ' ') {
      job_.sheets.back().chars.push_back(
          {x_, y_, Advance(), line_pitch_, line_, column_, byte, letter_quality_});
    }
    x_ += Advance();
    ++column_;
  }

  void Skip(size_t offset, std::string_view bytes) {
    job_.skipped.push_back({offset, std::string(bytes)});
  }

  PrintedJob Finish() {
    while (!job_.sheets.empty() && job_.sheets.back().chars.empty()) job_.sheets.pop_back();
    return std::move(job_);
  }

 private:
  // OKIDATA's 10, 12 and 17.14 CPI codes are three choices of one pitch.
  void EndCondensedOnOkidata() {
    if (family_ == PrinterFamily::kOkidata) condensed_ = false;
  }

  double Advance() const {
    if (!condensed_) return pitch_;
    if (family_ == PrinterFamily::kEscP && pitch_ == kTwelveCpi) return 72.0 / 20;
    return 4.2;  // 17.14 CPI
  }

  void NewSheet() {
    job_.sheets.emplace_back();
    line_ = 0;
  }

  PrinterFamily family_;
  double form_length_;
  double pitch_ = kTenCpi;  // points per character when not condensed
  bool condensed_ = false;
  double line_pitch_ = 12;
  bool letter_quality_ = false;
  double x_ = 0;
  double y_ = 0;
  int line_ = 0;
  int column_ = 0;
  PrintedJob job_;
};

}  // namespace

PrintedJob InterpretStream(std::string_view stream, const CodeSet& codes, double form_length) {
  const std::vector<Control> controls = ControlsLongestFirst(codes);
  const PrinterFamily family = FamilyOf(codes.printer);
  Head head(family, form_length);
  size_t at = 0;
  while (at < stream.size()) {
    const uint8_t byte = static_cast<uint8_t>(stream[at]);
    if (!IsControl(byte)) {
      head.Strike(byte);
      ++at;
      continue;
    }
    const std::string_view rest = stream.substr(at);
    auto match = std::find_if(controls.begin(), controls.end(), [&](const Control& c) {
      return rest.substr(0, c.bytes.size()) == c.bytes;
    });
    if (match != controls.end()) {
      head.Apply(match->role);
      at += match->bytes.size();
    } else if (byte == '\r') {
      head.CarriageReturn();
      ++at;
    } else if (byte == '\n') {
      head.LineFeed();
      ++at;
    } else if (byte == '\f') {
      head.FormFeed();
      ++at;
    } else if (int value = 0; family == PrinterFamily::kToshiba && ToshibaSpacing(rest, &value)) {
      if (rest[1] == 'L') head.SetLinePitch(value);
      if (rest[1] == 'E') head.SetCharacterPitch(value);
      at += 4;
    } else {
      // An escape takes the byte after it: the command it would have started.
      const size_t length = (byte == kEscape && rest.size() > 1) ? 2 : 1;
      head.Skip(at, rest.substr(0, length));
      at += length;
    }
  }
  return head.Finish();
}

}  // namespace quillaby
