/*
 * Imports recipe files by building a new recipe table beside the old one and swapping it in at the
 * end. RunImportCommand drives one Import: Begin takes the lock, collects the used numbers and
 * known recipes and starts the new table; ReadFile settles each file's encoding and format and
 * streams its text through a reader whose callback ends in Add; Commit swaps the tables and
 * rebuilds the indexes. The steps must run in that order, as Add needs what Begin sets up. A step
 * that fails keeps its message and returns false, which ends the run, so a bad third file keeps
 * the first two out as well.
 */
#include "app/exchange/import_command.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <istream>
#include <memory>
#include <optional>
#include <sstream>
#include <streambuf>
#include <utility>

#include "app/exchange/csv.h"
#include "app/exchange/encoding_detector.h"
#include "app/exchange/jsonld.h"
#include "app/exchange/line_splitter.h"
#include "app/exchange/mealmaster_reader.h"
#include "app/exchange/recipe_fitting.h"
#include "app/exchange/recipe_keys.h"
#include "app/exchange/recipe_numbers.h"
#include "app/exchange/text_decoder.h"
#include "app/exchange/text_encoding.h"
#include "app/model/recipe.h"
#include "services/base/cp437.h"
#include "services/base/message_text.h"
#include "services/base/text.h"
#include "services/tables/dbf_table.h"
#include "services/tables/file_locator.h"
#include "services/tables/work_area.h"

namespace quillaby {

namespace {

// Also the mark by which ReadFile knows a whole file: a first piece shorter than this means
// nothing follows.
constexpr size_t kChunk = 64 * 1024;
constexpr size_t kMaxJsonFile = 64 * 1024 * 1024;
constexpr char kJsonTooLarge[] = "larger than 64 MB, too large for a JSON file";
constexpr size_t kMaxStandardInput = kMaxJsonFile;
constexpr char kStandardInputTooLarge[] =
    "larger than 64 MB, too large to find its encoding; name it with --encoding";
constexpr uint32_t kOwnerWrite = 0200;

enum class Format { kMealMaster, kJsonLd, kCsv };

// The file name's ending decides before the content does, so a .csv file that starts with "{" is
// still CSV. Text that matches nothing counts as MealMaster, which means an unknown file is turned
// down only later, when no recipe is found in it.
Format Sniff(std::string_view start, const std::string& file) {
  std::string lower = file;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower.ends_with(".json") || lower.ends_with(".jsonld") || lower.ends_with(".html") ||
      lower.ends_with(".htm")) {
    return Format::kJsonLd;
  }
  if (lower.ends_with(".csv")) return Format::kCsv;
  // The UTF-8 byte order mark would hide the first real character from the tests below.
  if (start.substr(0, 3) == "\xEF\xBB\xBF") start.remove_prefix(3);
  size_t first = start.find_first_not_of(" \t\r\n");
  if (first != std::string_view::npos && (start[first] == '{' || start[first] == '[')) {
    return Format::kJsonLd;
  }
  if (LooksLikeHtml(start)) return Format::kJsonLd;
  if (UpperText(start.substr(0, 7)) == "NUMBER," || UpperText(start.substr(0, 5)) == "CODE,") {
    return Format::kCsv;
  }
  return Format::kMealMaster;
}

// A file of the file system as a std::istream's bytes: read in order, and
// sought back to the start only.
class StreamBuffer : public std::streambuf {
 public:
  explicit StreamBuffer(std::unique_ptr<ReadStream> stream) : stream_(std::move(stream)) {}
  // The errno of a failed read, else 0.
  int error() const { return error_; }

 protected:
  // A failed read looks like the end of the file to the stream, so whoever reads through it must
  // ask error() afterwards. The error is kept, and no further read is tried once there is one.
  int_type underflow() override {
    size_t got = 0;
    if (error_ == 0) error_ = stream_->Read(buffer_, sizeof buffer_, &got);
    if (error_ != 0 || got == 0) return traits_type::eof();
    setg(buffer_, buffer_, buffer_ + got);
    return traits_type::to_int_type(buffer_[0]);
  }
  pos_type seekpos(pos_type pos, std::ios_base::openmode) override {
    if (pos != pos_type(0) || stream_->Rewind() != 0) return pos_type(off_type(-1));
    // Leaves the buffer empty, so that the next read calls underflow and fetches the file's first
    // bytes instead of handing out old ones.
    setg(buffer_, buffer_, buffer_);
    return pos;
  }
  pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode m) override {
    return off == 0 && dir == std::ios_base::beg ? seekpos(0, m) : pos_type(off_type(-1));
  }

 private:
  std::unique_ptr<ReadStream> stream_;
  char buffer_[kChunk];
  int error_ = 0;
};

// "3 characters with no form in code page 437, written as "?": 😀 (2), U+E000".
std::string NoFormReport(const std::u32string& characters) {
  // A list searched from the front rather than a map, to keep the characters in the order they
  // first appear: A, B, A gives A twice, then B once. The total in the heading counts repeats,
  // here 3.
  std::vector<std::pair<char32_t, int>> counts;
  for (char32_t c : characters) {
    auto it =
        std::find_if(counts.begin(), counts.end(), [c](const auto& p) { return p.first == c; });
    if (it == counts.end()) {
      counts.push_back({c, 1});
    } else {
      ++it->second;
    }
  }
  size_t n = characters.size();
  std::string out = std::to_string(n) + " character" + (n == 1 ? "" : "s") +
                    " with no form in code page 437, written as \"?\":";
  for (size_t i = 0; i < counts.size(); ++i) {
    // Room for "U+", up to eight hex digits and the closing null, 11 in all.
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(counts[i].first));
    out += (i ? ", " : " ") + std::string(code);
    char32_t c = counts[i].first;
    // The character itself too, unless it could move or hide text on a terminal.
    if (c >= 0xA0 && c != 0xFFFD && c != 0xFEFF && !(c >= 0x2000 && c <= 0x206F)) {
      out += " ";
      cp437::AppendUtf8(c, out);
    }
    if (counts[i].second > 1) out += " (" + std::to_string(counts[i].second) + ")";
  }
  return out;
}

// Comes back short only at the end of the input or on a failed read. A short read also leaves the
// stream in a failed state, so later calls return nothing until the state is cleared.
std::string ReadChunk(std::istream& in) {
  std::string chunk(kChunk, '\0');
  in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
  chunk.resize(static_cast<size_t>(in.gcount()));
  return chunk;
}

// The rest of a file after its first piece, as UTF-8 when it has a decoder,
// else as it is; an empty piece at the end.
struct Source {
  std::istream& in;
  TextDecoder* decoder;
  bool finished = false;

  std::string Next() {
    std::string utf8;
    // A decoder may take in bytes and give no text yet, as when a piece ends inside a character.
    // Callers take an empty piece for the end, so this reads on until there is text or the input
    // has run out.
    while (decoder && utf8.empty() && !finished) {
      std::string raw = ReadChunk(in);
      if (raw.empty()) {
        decoder->Finish(&utf8);
        finished = true;
      } else {
        decoder->Decode(raw, &utf8);
      }
    }
    return decoder ? utf8 : ReadChunk(in);
  }
};

// One import run: the table, the new table beside it, the numbering and the report.
class Import {
 public:
  explicit Import(FileSystem& fs, const ImportOptions& options)
      : fs_(fs),
        dry_run_(options.dry_run),
        encoding_(options.encoding),
        keep_duplicates_(options.keep_duplicates),
        locator_(fs) {}

  bool Begin() {
    // Each running copy of the program holds its recipe directory, the
    // working directory, under a shared lock: the table is not replaced
    // under one, even at its main menu, where it holds no table open.
    if (!dry_run_) {
      // Taken before the table is opened and held as long as the Import lives, so it covers the
      // swap and the index rebuild too. A dry run replaces nothing and goes without it.
      int err = fs_.LockDirectory(".", FileSystem::LockMode::kExclusive, false, &in_use_);
      if (err == EWOULDBLOCK) {
        return Fail("RECIPE.DBF", 0,
                    "a copy of the program (or another import) is running in this recipe box; "
                    "try again when it has ended");
      }
      if (err != 0) {
        return Fail("RECIPE.DBF", 0,
                    std::string("cannot lock the recipe box: ") + std::strerror(err));
      }
    }
    std::optional<std::string> path = locator_.Find("RECIPE.DBF");
    if (!path) return Fail("RECIPE.DBF", 0, "no such table in this directory");
    path_ = *path;
    if (Status s = DbfTable::Open(fs_, path_, "RECIPE.DBF", &table_); !s.ok()) {
      if (s.dos_code() == kDosSharingViolation) {
        return Fail("RECIPE.DBF", 0,
                    "in use by another copy of the program; try again when it has ended");
      }
      return Fail("RECIPE.DBF", 0, s.InWords());
    }
    if (Status s = RecipeLayout::Of(*table_, &layout_); !s.ok()) {
      return Fail("RECIPE.DBF", 0, "not a recipe table (a recipe field is missing)");
    }
    std::string numbers;
    if (Status s = table_->ReadColumn(table_->FieldIndex("NUMBER"), &numbers); !s.ok()) {
      return Fail("RECIPE.DBF", 0, s.InWords());
    }
    const size_t width = static_cast<size_t>(kRecipeNumberWidth);
    // The column arrives as fields of equal width set end to end, with no separators; each slice
    // is one record's number. Numbers marked here are not given out by Take.
    for (size_t i = 0; i + width <= numbers.size(); i += width) {
      numbers_.MarkUsed(static_cast<int>(DecodeNumber(std::string_view(numbers).substr(i, width))));
    }
    // The recipes in the box, marked for deletion aside, for telling duplicates.
    Recipe recipe;  // each record in turn, in the same texts
    // With duplicates kept, the loop ends before its first record, as nothing will be looked up.
    // The result of Add is of no interest here: two equal recipes already in the box simply share
    // one key.
    for (uint32_t r = 1; !keep_duplicates_ && r <= table_->record_count(); ++r) {
      const char* record = nullptr;
      if (Status s = table_->Read(r, &record); !s.ok()) return Fail("RECIPE.DBF", 0, s.InWords());
      // The first byte of a DBF record is its deletion mark. Passing over marked records lets a
      // deleted recipe be imported again.
      if (record[0] == '*') continue;
      layout_.FromRecordInto(record, &recipe);
      in_box_.Add(recipe);
    }
    record_ = table_->BlankRecord();
    // A dry run has read all it needs to number recipes and tell duplicates. With no new table
    // begun, Add and Commit must both test the flag before they touch one.
    if (dry_run_) return true;
    // The table is replaced by renaming, which its own write permission does
    // not govern; a table the user made read-only stays as it is.
    FileStatus status;
    if (fs_.Stat(path_, &status) != 0 || (status.permissions & kOwnerWrite) == 0) {
      return Fail("RECIPE.DBF", 0, "the table is read-only");
    }
    // The new table is built beside it: its records first, the imported ones
    // after them as they are read.
    if (Status s = table_->BeginReplacement([](const char*) { return true; }); !s.ok()) {
      return Fail("RECIPE.DBF", 0, "cannot build the new table: " + s.InWords());
    }
    return true;
  }

  // `given` is a file name, or "-" for standard input.
  bool ReadFile(const std::string& given) {
    const std::string file = given == "-" ? "standard input" : given;
    file_ = file;
    std::unique_ptr<ReadStream> stream;
    if (int err = fs_.OpenStream(given == "-" ? "/dev/stdin" : given, &stream)) {
      return Fail(file, 0, err == EISDIR ? "is a directory" : std::strerror(err));
    }
    StreamBuffer buffer(std::move(stream));
    std::istream opened(&buffer);
    // Finding the encoding reads the file twice; standard input can be read
    // once only, so it is read into memory first, up to the limit.
    const bool whole_in_memory = given == "-" && encoding_.empty();
    std::istringstream memory;
    if (whole_in_memory) {
      std::string whole;
      for (std::string chunk = ReadChunk(opened); !chunk.empty(); chunk = ReadChunk(opened)) {
        whole += chunk;
        if (whole.size() > kMaxStandardInput) return Fail(file, 0, kStandardInputTooLarge);
      }
      if (buffer.error() != 0) return Fail(file, 0, std::strerror(buffer.error()));
      memory.str(std::move(whole));
    }
    std::istream& in = whole_in_memory ? static_cast<std::istream&>(memory) : opened;
    std::string raw = ReadChunk(in);
    // A first guess from undecoded bytes, good enough for the size check and for choosing what the
    // detector is given. In UTF-16, say, a JSON file does not start with the byte "{", so the
    // format is judged again once the text is decoded, and that second answer picks the reader.
    Format format = Sniff(raw, file);
    // A JSON file past the limit is refused before any of it is read.
    FileStatus status;
    // Standard input has no size to ask for. There, and where Stat fails, the count kept in
    // ReadJson applies the same limit.
    if (format == Format::kJsonLd && given != "-" && fs_.Stat(given, &status) == 0 &&
        status.size > kMaxJsonFile) {
      return Fail(file, 0, kJsonTooLarge);
    }
    std::string encoding = encoding_;
    if (encoding.empty()) {
      EncodingDetector detector(format == Format::kMealMaster ? "cp437" : "cp1252");
      // The detector is fed the file to its end, starting with the piece already taken from the
      // stream.
      for (std::string chunk = raw; !chunk.empty(); chunk = ReadChunk(in)) detector.Feed(chunk);
      if (buffer.error() != 0) return Fail(file, 0, std::strerror(buffer.error()));
      encoding = detector.Finish();
      // Reading to the end has set the stream's fail bit, and seekg would refuse to move while it
      // stands.
      in.clear();
      if (!in.seekg(0)) {
        return Fail(file, 0, "cannot be read twice to find its encoding; name it with --encoding");
      }
      raw = ReadChunk(in);
    }
    std::unique_ptr<TextDecoder> decoder = TextDecoder::For(encoding);
    if (!decoder) return Fail(file, 0, "unknown encoding " + encoding);
    std::string start;
    decoder->Decode(raw, &start);
    // Brings out what the decoder still holds before the text is judged. A file of 10,000 bytes is
    // finished here; one of 65,536 or more fills the first piece and goes on through Source.
    if (raw.size() < kChunk) decoder->Finish(&start);  // the whole file
    format = Sniff(start, file);
    // Code page 437 MealMaster lines are read as they are, glyph bytes and all.
    bool as_is = format == Format::kMealMaster && EncodingName(encoding) == "cp437";
    // The source and the first piece must be of one kind: raw bytes with no decoder, or decoded
    // text with the same decoder, which may hold the beginning of a character from that piece.
    Source source{in, as_is ? nullptr : decoder.get()};
    // The counters run over all files, so this file's share is the difference from here.
    int before = imported_;
    int duplicates_before = duplicates_;
    bool ok = false;
    switch (format) {
      case Format::kMealMaster:
        ok = ReadMealMaster(source, as_is ? raw : start, as_is);
        break;
      case Format::kJsonLd:
        ok = ReadJson(source, start);
        break;
      case Format::kCsv:
        ok = ReadCsv(source, start);
        break;
    }
    if (!ok) return false;
    // The readers take a failed read for the end of the text, so a file that broke off may have
    // passed as complete. This is where it is told apart.
    if (buffer.error() != 0) return Fail(file, 0, std::strerror(buffer.error()));
    int count = imported_ - before;
    int duplicates = duplicates_ - duplicates_before;
    // A file whose recipes are all in the box already is no failure: 0 new and 3 duplicates pass,
    // 0 and 0 do not.
    if (count + duplicates == 0) {
      return Fail(file, 0, "no recipes found (MealMaster, JSON-LD or CSV)");
    }
    std::string already =
        duplicates == 0 ? "" : " and " + std::to_string(duplicates) + " already in the box";
    std::printf("%s: %d recipe%s%s, encoding %s (%s)\n", ShownInMessage(file).c_str(), count,
                count == 1 ? "" : "s", already.c_str(), EncodingName(encoding).c_str(),
                encoding_.empty() ? "detected" : "as given");
    return true;
  }

  bool Commit() {
    if (dry_run_) {
      Summary("would import");
      std::printf("nothing written (--dry-run)\n");
      return true;
    }
    bool in_place = false;
    // Two answers come back. in_place says whether the new table has taken over; the status can be
    // bad even then, so the import counts as committed before the status is looked at.
    Status s = table_->CommitReplacement(&in_place);
    if (!in_place) return Fail("RECIPE.DBF", 0, "cannot write the new table: " + s.InWords());
    committed_ = true;
    // The table is let go before the work area opens it again by name for indexing.
    static_cast<void>(table_->Close());
    table_.reset();
    Summary("imported");
    if (!s.ok()) {
      return Fail(
          "RECIPE.DBF", 0,
          "recipes imported, but the table may not be on the disk yet (" + s.InWords() + ")");
    }
    WorkArea area(locator_);
    s = area.Use("RECIPE");
    if (s.ok()) s = area.IndexOn("NUMBER", "REC-NO");
    if (s.ok()) s = area.IndexOn("CAT", "REC-SORT");
    // Close runs whatever happened before it, but its status counts only if no earlier step
    // failed, so the first error is the one reported.
    if (Status c = area.Close(); s.ok()) s = c;
    if (!s.ok()) {
      return Fail("RECIPE.DBF", 0,
                  "recipes imported, but the index files were not rebuilt (" + s.InWords() +
                      "); the program rebuilds them when it starts");
    }
    return true;
  }

  const std::string& failure() const { return failure_; }
  bool committed() const { return committed_; }

 private:
  bool Fail(const std::string& file, int line, const std::string& message) {
    failure_ = file + (line > 0 ? ":" + std::to_string(line) : "") + ": " + message;
    return false;
  }

  bool Add(FittedRecipe&& fitted, int line) {
    // The same recipe twice in the files is a duplicate too.
    if (!keep_duplicates_ && !in_box_.Add(fitted.recipe)) {
      ++duplicates_;
      return true;
    }
    // Numbers follow the highest in use, then fill the gaps: with 3, 5 and 9998 taken, the next
    // are 9999, 1, 2 and 4. A dry run takes them as well, so its reports name them.
    int number = numbers_.Take();
    if (number == 0) {
      return Fail(file_, line, "no recipe number is free (all of 1-9999 are in use)");
    }
    fitted.recipe.number = number;
    if (!dry_run_) {
      layout_.ToRecordInto(fitted.recipe, &record_);
      Status s = table_->AppendToReplacement(record_);
      if (!s.ok()) return Fail(file_, line, "cannot write the new table: " + s.InWords());
    }
    if (first_number_ == 0) first_number_ = number;
    last_number_ = number;
    ++imported_;
    for (const std::string& note : fitted.notes) {
      std::string report = file_ + ":" + std::to_string(line) + ": recipe " +
                           std::to_string(number) + " \"" + Cp437ToUtf8(fitted.recipe.name) +
                           "\": " + Cp437ToUtf8(note);
      std::printf("%s\n", ShownInMessage(report).c_str());
    }
    // NoFormReport already gives UTF-8, so unlike the notes and losses it must not be converted
    // from code page 437.
    if (!fitted.no_form.empty()) {
      no_form_ += static_cast<int>(fitted.no_form.size());
      std::string report = file_ + ":" + std::to_string(line) + ": recipe " +
                           std::to_string(number) + " \"" + Cp437ToUtf8(fitted.recipe.name) +
                           "\": " + NoFormReport(fitted.no_form);
      std::printf("%s\n", ShownInMessage(report).c_str());
    }
    if (!fitted.losses.empty()) {
      // Counts recipes, not losses: one with a cut title and dropped categories adds 1. no_form_
      // above counts characters.
      ++cut_;
      std::string report = file_ + ":" + std::to_string(line) + ": recipe " +
                           std::to_string(number) + " \"" + Cp437ToUtf8(fitted.recipe.name) +
                           "\" cut:";
      for (size_t i = 0; i < fitted.losses.size(); ++i) {
        report += (i ? "; " : " ") + Cp437ToUtf8(fitted.losses[i]);
      }
      std::printf("%s\n", ShownInMessage(report).c_str());
    }
    return true;
  }

  bool ReadMealMaster(Source& source, std::string chunk, bool cp437) {
    MealMasterReader reader(
        [this](ExchangeRecipe&& r) { return Add(FitRecipe(r), r.line); },
        cp437 ? MealMasterReader::Lines::kCp437 : MealMasterReader::Lines::kUtf8);
    // Pieces may break anywhere in a line; the splitter turns them into numbered lines for the
    // reader, which hands each recipe to Add. A false from Add comes back up the same way and
    // stops the reading.
    LineSplitter lines(kMealMasterMaxLine,
                       [&reader](std::string_view line, int n) { return reader.AddLine(line, n); });
    auto failed = [&] {
      const ReadError& e = lines.error().message.empty() ? reader.error() : lines.error();
      // With no message from the splitter or the reader, the stop came from Add, which has already
      // kept its reason; calling Fail here would write over it.
      return e.message.empty() ? false : Fail(file_, e.line, e.message);
    };
    while (!chunk.empty()) {
      if (!lines.Feed(chunk)) return failed();
      chunk = source.Next();
    }
    // The splitter must finish first, since it may still hold a last line without a line end that
    // belongs to the reader's last recipe.
    if (!lines.Finish() || !reader.Finish()) return failed();
    transliterated_ += reader.transliterated();
    return true;
  }

  bool ReadCsv(Source& source, std::string chunk) {
    // The CSV reader delivers recipes already fitted to the table's fields, so FitRecipe has no
    // part here.
    CsvReader reader([this](FittedRecipe&& r, int line) { return Add(std::move(r), line); });
    auto failed = [&] {
      return reader.error().message.empty()
                 ? false
                 : Fail(file_, reader.error().line, reader.error().message);
    };
    while (!chunk.empty()) {
      if (!reader.Feed(chunk)) return failed();
      chunk = source.Next();
    }
    if (!reader.Finish()) return failed();
    transliterated_ += reader.transliterated();
    return true;
  }

  // Each recipe goes into the new table as it is read.
  bool ReadJson(Source& source, std::string start) {
    size_t read = 0;
    bool too_large = false;
    auto next = [&]() {
      // The piece ReadFile has decoded goes first; exchange empties it, so the next call reads on
      // from the source.
      std::string piece = start.empty() ? source.Next() : std::exchange(start, {});
      // Counts decoded text, which can outgrow the file: 40 MB of nothing but "é" in cp1252
      // becomes 80 MB of UTF-8 and is refused.
      read += piece.size();
      if (read > kMaxJsonFile) too_large = true;
      return too_large ? std::string() : piece;
    };
    ReadError error;
    bool ok = ReadJsonLd(
        next, [this](ExchangeRecipe&& r) { return Add(FitRecipe(r), r.line); }, &transliterated_,
        &error);
    // Asked before the parser's own result. Past the limit the parser was shown an early end, and
    // its complaint about that would hide the real reason.
    if (too_large) return Fail(file_, 0, kJsonTooLarge);
    if (!ok) return error.message.empty() ? false : Fail(file_, error.line, error.message);
    return true;
  }

  // Parts with a zero count are left out, so a plain run reads like "imported 3 recipes (numbers
  // 12-14) into RECIPE.DBF".
  void Summary(const char* verb) {
    std::string numbers = imported_ == 0
                              ? ""
                              : (imported_ > 1 ? " (numbers " + std::to_string(first_number_) +
                                                     "-" + std::to_string(last_number_) + ")"
                                               : " (number " + std::to_string(first_number_) + ")");
    std::printf("%s %d recipe%s%s into %s", verb, imported_, imported_ == 1 ? "" : "s",
                numbers.c_str(), path_.c_str());
    if (cut_ > 0) std::printf("; %d cut (listed above)", cut_);
    if (transliterated_ > 0) {
      std::printf("; %d character%s transliterated to code page 437", transliterated_,
                  transliterated_ == 1 ? "" : "s");
    }
    if (no_form_ > 0) {
      std::printf("; %d without a form written as \"?\" (listed above)", no_form_);
    }
    if (duplicates_ > 0) {
      std::printf("; %d already in the box left out (--duplicates keep imports them)", duplicates_);
    }
    std::printf("\n");
  }

  FileSystem& fs_;
  bool dry_run_;
  // Empty when each file's encoding is to be detected; otherwise the one name holds for all the
  // files.
  std::string encoding_;
  bool keep_duplicates_;
  RecipeKeys in_box_;  // the recipes of the box and those added, unless kept
  int duplicates_ = 0;
  std::unique_ptr<DirectoryLock> in_use_;  // the recipe box, held exclusively
  FileLocator locator_;
  RecipeLayout layout_;
  RecipeNumbers numbers_;
  std::string path_;
  std::unique_ptr<DbfTable> table_;  // held, and replaced whole, from Begin to Commit
  std::string record_;               // the record of the recipe being added
  std::string file_;
  std::string failure_;
  bool committed_ = false;
  int imported_ = 0;
  int cut_ = 0;
  int transliterated_ = 0;
  int no_form_ = 0;
  int first_number_ = 0;
  int last_number_ = 0;
};

}  // namespace

int RunImportCommand(FileSystem& fs, const ImportOptions& options) {
  const std::vector<std::string>& files = options.files;
  Import import(fs, options);
  bool ok = import.Begin();
  for (size_t i = 0; ok && i < files.size(); ++i) ok = import.ReadFile(files[i]);
  if (ok) ok = import.Commit();
  // The reports go out before the error line, which would otherwise overtake them where both
  // streams share a terminal.
  std::fflush(stdout);
  if (!ok) {
    std::fprintf(stderr, "quillaby import: %s%s\n", ShownInMessage(import.failure()).c_str(),
                 import.committed() ? "" : "; nothing imported");
    // A failure after the swap has its own exit code, because the recipes are in the table by then
    // and running the import again is not the remedy.
    return import.committed() ? kImportedButNotIndexed : 1;
  }
  return 0;
}

}  // namespace quillaby
