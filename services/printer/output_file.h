// Finished printouts and rendered files appear whole: each is written
// through a FileWriter (platform/file_writer.h), so no reader ever sees half
// a PDF and a failure leaves what was there before.
#ifndef QUILLABY_SERVICES_PRINTER_OUTPUT_FILE_H_
#define QUILLABY_SERVICES_PRINTER_OUTPUT_FILE_H_

#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "platform/file_writer.h"
#include "services/base/status.h"

namespace quillaby {

// Writes `bytes` as the file `path`, replacing what was there.
Status WriteWholeFile(FileSystem& fs, const std::string& path, std::string_view bytes);

// The `number`th name of a numbered file: `path` itself for 1, else with
// "-2", "-3", ... before its extension (cards.pdf, cards-2.pdf, ...).
std::string NumberedFileName(const std::string& path, int number);

// Puts what `writer` holds under the first free name of `path` (as
// WriteNumberedFile); 0, or the errno of the failure.
int PublishNumbered(FileWriter& writer, const std::string& path, std::string* written);

// Writes `bytes` under the first free name of `path`, `path` with "-2",
// "-3", ... before its extension (cards.pdf, cards-2.pdf, ...), never
// replacing a file; `written` is the name taken.
Status WriteNumberedFile(FileSystem& fs, const std::string& path, std::string_view bytes,
                         std::string* written);

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_PRINTER_OUTPUT_FILE_H_
