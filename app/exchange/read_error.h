// ReadError: why an exchange file cannot be read, and the line where that
// shows (1-based; 0 for the file as a whole).
#ifndef QUILLABY_APP_EXCHANGE_READ_ERROR_H_
#define QUILLABY_APP_EXCHANGE_READ_ERROR_H_

#include <string>

namespace quillaby {

struct ReadError {
  int line = 0;
  std::string message;
};

}  // namespace quillaby

#endif  // QUILLABY_APP_EXCHANGE_READ_ERROR_H_
