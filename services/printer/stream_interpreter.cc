#include "services/printer/stream_interpreter.h"

#include <algorithm>

namespace quillaby {
namespace {

constexpr uint8_t kEscape = 27;
constexpr double kTenCpi = 7.2;
constexpr double kTwelveCpi = 6;
constexpr size_t kToshibaSpacingLength = 4;  // ESC L nn, ESC E nn

bool IsControl(uint8_t byte) { return byte < 32 || byte == 127; }

// ESC L nn or ESC E nn with two decimal digits; `value` is nn.
bool ToshibaSpacing(std::string_view rest, int* value) {
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (rest.size() < kToshibaSpacingLength || rest[0] != kEscape ||
      (rest[1] != 'L' && rest[1] != 'E') || !digit(rest[2]) || !digit(rest[3])) {
    return false;
  }
  *value = (rest[2] - '0') * 10 + (rest[3] - '0');
  return true;
}

}  // namespace

class StreamInterpreter::Head {
 public:
  Head(PrinterFamily family, double form_length, SheetHandler on_sheet)
      : family_(family), form_length_(form_length), on_sheet_(std::move(on_sheet)) {}

  const Status& status() const { return status_; }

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

  // Strikes `printable` (no control bytes) at the pitch, spacing and
  // quality in force.
  void Strike(std::string_view printable) {
    const double advance = Advance();
    // Within the piece every cell follows the one before, so only its first
    // byte can find the open run ended.
    if (run_open_ && !Continues(advance)) run_open_ = false;
    for (const char byte : printable) {
      if (byte == ' ') {
        // A blank strikes nothing; it stays in the run only if a character
        // follows it there.
        if (run_open_) ++blanks_;
      } else if (run_open_) {
        PrintedRun& run = sheet_.runs.back();
        if (blanks_ > 0) sheet_.bytes.append(blanks_, ' ');
        sheet_.bytes.push_back(byte);
        run.length += static_cast<uint32_t>(blanks_) + 1;
        blanks_ = 0;
      } else {
        sheet_.runs.push_back({x_, y_, advance, line_pitch_, line_, column_,
                               static_cast<uint32_t>(sheet_.bytes.size()), 1, letter_quality_});
        sheet_.bytes.push_back(byte);
        run_open_ = true;
        blanks_ = 0;
      }
      x_ += advance;
      ++column_;
    }
  }

  // Hands over the last sheet if it has ink.
  void Finish() {
    if (!sheet_.empty()) HandOver();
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

  // Whether the head stands on the cell after the open run (and its
  // blanks), with the run's pitch, spacing and quality.
  bool Continues(double advance) const {
    const PrintedRun& run = sheet_.runs.back();
    return run.line == line_ && run.advance == advance && run.line_pitch == line_pitch_ &&
           run.letter_quality == letter_quality_ &&
           static_cast<int64_t>(column_) ==
               run.column + static_cast<int64_t>(run.length) + static_cast<int64_t>(blanks_);
  }

  void NewSheet() {
    if (sheet_.empty()) {
      ++blank_sheets_;  // handed over only if a later sheet has ink
    } else {
      HandOver();
    }
    line_ = 0;
    run_open_ = false;
  }

  void HandOver() {
    if (status_.ok()) {
      const Sheet blank;
      for (; blank_sheets_ > 0 && status_.ok(); --blank_sheets_) status_ = on_sheet_(blank);
      if (status_.ok()) status_ = on_sheet_(sheet_);
    }
    sheet_.runs.clear();
    sheet_.bytes.clear();
  }

  PrinterFamily family_;
  double form_length_;
  SheetHandler on_sheet_;
  Status status_;
  double pitch_ = kTenCpi;  // points per character when not condensed
  bool condensed_ = false;
  double line_pitch_ = 12;
  bool letter_quality_ = false;
  double x_ = 0;
  double y_ = 0;
  int line_ = 0;
  int column_ = 0;
  Sheet sheet_;
  bool run_open_ = false;  // the sheet's last run may go on
  size_t blanks_ = 0;      // blanks passed since the open run's last character
  size_t blank_sheets_ = 0;
};

StreamInterpreter::StreamInterpreter(const CodeSet& codes, double form_length,
                                     SheetHandler on_sheet, SkipHandler on_skip)
    : lookahead_(kToshibaSpacingLength),
      family_(FamilyOf(codes.printer)),
      head_(std::make_unique<Head>(family_, form_length, std::move(on_sheet))),
      on_skip_(std::move(on_skip)) {
  for (size_t i = 0; i < codes.codes.size(); ++i) {
    const std::string& bytes = codes.codes[i];
    // A lone escape (the stored OKIDATA CPI16RES; the printouts send byte
    // 30 for it) starts every command and so is none of them.
    const bool lone_escape = bytes.size() == 1 && bytes[0] == kEscape;
    if (!bytes.empty() && IsControl(static_cast<uint8_t>(bytes[0])) && !lone_escape) {
      controls_.push_back({bytes, static_cast<ControlRole>(i)});
      lookahead_ = std::max(lookahead_, bytes.size());
    }
  }
  // Longest first, so ESC E 1 0 wins over ESC E.
  std::stable_sort(controls_.begin(), controls_.end(), [](const Control& a, const Control& b) {
    return a.bytes.size() > b.bytes.size();
  });
}

StreamInterpreter::~StreamInterpreter() = default;

size_t StreamInterpreter::skipped() const { return skipped_; }

Status StreamInterpreter::Feed(std::string_view bytes) {
  if (!head_->status().ok()) return head_->status();
  if (held_.empty()) {
    const size_t read = Read(bytes, false);
    held_.assign(bytes.substr(read));
  } else {
    held_.append(bytes);
    held_.erase(0, Read(held_, false));
  }
  return head_->status();
}

Status StreamInterpreter::Finish() {
  if (head_->status().ok()) {
    Read(held_, true);
    held_.clear();
    head_->Finish();
  }
  return head_->status();
}

size_t StreamInterpreter::Read(std::string_view stream, bool last) {
  Head& head = *head_;
  size_t at = 0;
  while (at < stream.size() && head.status().ok()) {
    const uint8_t byte = static_cast<uint8_t>(stream[at]);
    if (!IsControl(byte)) {
      size_t end = at + 1;
      while (end < stream.size() && !IsControl(static_cast<uint8_t>(stream[end]))) ++end;
      head.Strike(stream.substr(at, end - at));
      at = end;
      continue;
    }
    const std::string_view rest = stream.substr(at);
    // What a control byte starts depends on the bytes after it: wait for
    // them unless the stream ends here.
    if (!last && rest.size() < lookahead_) break;
    auto match = std::find_if(controls_.begin(), controls_.end(), [&](const Control& c) {
      return rest.substr(0, c.bytes.size()) == c.bytes;
    });
    if (match != controls_.end()) {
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
    } else if (int value = 0; family_ == PrinterFamily::kToshiba && ToshibaSpacing(rest, &value)) {
      if (rest[1] == 'L') head.SetLinePitch(value);
      if (rest[1] == 'E') head.SetCharacterPitch(value);
      at += kToshibaSpacingLength;
    } else {
      // An escape takes the byte after it: the command it would have started.
      const size_t length = (byte == kEscape && rest.size() > 1) ? 2 : 1;
      ++skipped_;
      if (on_skip_) on_skip_({offset_ + at, std::string(rest.substr(0, length))});
      at += length;
    }
  }
  offset_ += at;
  return at;
}

PrintedJob InterpretStream(std::string_view stream, const CodeSet& codes, double form_length) {
  PrintedJob job;
  StreamInterpreter interpreter(
      codes, form_length,
      [&job](const Sheet& sheet) {
        job.sheets.push_back(sheet);
        return Status();
      },
      [&job](const SkippedBytes& skipped) { job.skipped.push_back(skipped); });
  // The handlers never fail, so neither does the reading.
  (void)interpreter.Feed(stream);
  (void)interpreter.Finish();
  return job;
}

}  // namespace quillaby
