#include "services/console/error_question.h"

#include <string>

#include "platform/terminal.h"

namespace quillaby {
namespace {

constexpr int kPromptColumn = 60;

}  // namespace

QuitAnswer AskQuit(Console& console, std::string_view procedure, int line,
                   std::string_view message) {
  Screen& screen = console.screen();
  // Row 0 and the cursor as they were, so that I goes on with the screen intact.
  CellGrid& cells = screen.mutable_cells();
  Cell saved_row[kScreenColumns];
  for (int c = 0; c < kScreenColumns; ++c) saved_row[c] = cells[c];
  const int saved_pos = screen.position();

  const uint8_t attr = console.colours().standard;
  for (int c = 0; c < kScreenColumns; ++c) screen.Put(0, c, ' ', attr);
  std::string text = "proc:" + std::string(procedure) + " line:" + std::to_string(line);
  text.append(message);
  // The message stops short of the question; nothing wraps onto row 1.
  if (text.size() > kPromptColumn) text.resize(kPromptColumn);
  screen.MoveTo(0, 0);
  screen.Write(text, attr);
  screen.MoveTo(0, kPromptColumn);
  screen.Write("QUIT? (Q/A/I) ", attr);

  QuitAnswer answer = QuitAnswer::kQuit;
  while (true) {
    int code = console.ReadQuestionKey();
    if (code == 0) break;  // the program is being terminated
    if (code == 'q' || code == 'Q') {
      answer = QuitAnswer::kQuit;
      break;
    }
    if (code == 'a' || code == 'A') {
      answer = QuitAnswer::kAbort;
      break;
    }
    if (code == 'i' || code == 'I') {
      answer = QuitAnswer::kIgnore;
      break;
    }
  }
  for (int c = 0; c < kScreenColumns; ++c) cells[c] = saved_row[c];
  screen.set_position(saved_pos);
  return answer;
}

}  // namespace quillaby
