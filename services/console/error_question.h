// The error question: row 0 shows "proc:", the procedure, " line:", the line,
// the message, and "QUIT? (Q/A/I) " at column 60; the answer is one of Q, A
// or I (either case; other keys are ignored). The caller acts on it.
#ifndef QUILLABY_SERVICES_CONSOLE_ERROR_QUESTION_H_
#define QUILLABY_SERVICES_CONSOLE_ERROR_QUESTION_H_

#include <string_view>

#include "services/console/console.h"

namespace quillaby {

enum class QuitAnswer { kQuit, kAbort, kIgnore };

QuitAnswer AskQuit(Console& console, std::string_view procedure, int line,
                   std::string_view message);

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_CONSOLE_ERROR_QUESTION_H_
