// APPEND FROM ... SDF: lines of a text file appended as records.
#include <memory>
#include <optional>
#include <string>

#include "services/tables/work_area.h"
#include "services/tables/work_area_state.h"

namespace quillaby {

// Bytes gather in `line` across the 64 KB chunks, so a line may straddle two reads. Each finished
// line is appended and its key entered in the open indexes before the next one is built.
Status WorkArea::AppendFromSdf(std::string_view file) {
  State& st = *state_;
  if (!st.table) return Status::Database("no dbf");
  std::string name = WithDefaultExtension(file, ".TXT");
  std::optional<std::string> path = locator_.Find(name);
  if (!path) return Status::Dos(kDosFileNotFound, name);
  std::unique_ptr<FileHandle> in;
  if (int err = locator_.file_system().Open(*path, FileSystem::Access::kRead, &in)) {
    return Status::Dos(DosCodeFromErrno(err), name);
  }

  const std::vector<FieldInfo>& fields = st.table->fields();
  auto append_line = [&](std::string& line) -> Status {
    // No CR survives into a field (CR LF line ends, stray CRs).
    std::erase(line, '\r');
    std::string record = st.table->BlankRecord();
    size_t at = 0;
    for (size_t i = 0; i < fields.size() && at < line.size(); ++i) {
      // A line that runs out gives a shorter text, which overwrites only its own length of the
      // blank record; the rest stays blank. Numbers are moved to the right edge: in a field of
      // width 4, "7" or "7   " is stored as "   7".
      size_t width = static_cast<size_t>(fields[i].width);
      std::string text = line.substr(at, width);
      at += width;
      if (fields[i].type == 'N' || fields[i].type == 'F') {
        std::string t = Trimmed(text);
        if (t.size() <= width) text = std::string(width - t.size(), ' ') + t;
      }
      record.replace(static_cast<size_t>(st.table->offsets()[i]), text.size(), text);
    }
    Status s = st.table->Append(record);
    if (!s.ok()) return s;
    freshness_.Edited(st.table_path, IndexFreshness::kEveryField, st.OpenPaths());
    st.prepared.Clear();
    uint32_t r = st.table->record_count();
    for (OpenIndex& index : st.indexes) index.file->Insert(st.KeyOf(index, record), r);
    return Status();
  };

  std::string line;
  char chunk[65536];
  bool ended = false;
  for (uint64_t offset = 0; !ended;) {
    size_t n = 0;
    if (in->ReadAt(offset, chunk, sizeof chunk, &n) != 0) return Status::Dos(kDosReadFault, name);
    if (n == 0) break;
    offset += n;
    for (size_t i = 0; i < n && !ended; ++i) {
      char c = chunk[i];
      if (c == 0x1A) {
        ended = true;
      } else if (c == '\n') {
        Status s = append_line(line);
        if (!s.ok()) return s;
        line.clear();
      } else {
        line.push_back(c);
      }
    }
  }
  // The last line may lack its line end. A lone CR left over makes no record, whereas an empty
  // line closed by LF, handled in the loop, makes a blank one.
  if (!line.empty() && line != "\r") {
    Status s = append_line(line);
    if (!s.ok()) return s;
  }
  st.bof = false;
  if (st.table->record_count() == 0) return GoTop();
  // The last record becomes the current one. Load goes by record number, so Locate must then find
  // its position in the controlling index, from which a later Skip counts.
  Status s = st.Load(st.table->record_count());
  if (s.ok()) st.Locate();
  return s;
}

}  // namespace quillaby
