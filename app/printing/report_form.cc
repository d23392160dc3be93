/*
 * Prints the current work area's records as a columnar report with up to two nested levels of
 * groups, running sums and page heads. For each record the cells are evaluated first, then level
 * changes are printed, then the record line, and only then are its numbers added to the sums.
 * Every printed line passes through one method that counts it, and that count decides when a new
 * page starts. The entry function loads the form and switches output to the printer around the
 * run.
 */
#include "app/printing/report_form.h"

#include <algorithm>
#include <string>
#include <vector>

#include "services/base/text.h"
#include "services/tables/expression.h"
#include "services/tables/frm_file.h"
#include "services/tables/value.h"

namespace quillaby {
namespace {

constexpr int kMaxDecimals = 15;

// Splits at semicolons: "Qty;Unit" gives two lines, and "Qty;" gives "Qty" and an empty one. An
// empty heading gives no lines at all, which lets NewPage leave out the blank line after it.
std::vector<std::string> HeadingLines(const std::string& heading) {
  std::vector<std::string> lines;
  if (heading.empty()) return lines;
  size_t start = 0;
  for (;;) {
    const size_t semicolon = heading.find(';', start);
    lines.push_back(heading.substr(start, semicolon - start));
    if (semicolon == std::string::npos) return lines;
    start = semicolon + 1;
  }
}

// Makes the text exactly `width` long: "Eggs" in 6 becomes "Eggs" and two blanks, or two blanks
// and "Eggs" when `right` is set. Longer text loses its end in both cases.
std::string Fit(std::string text, int width, bool right) {
  const size_t w = static_cast<size_t>(width);
  if (text.size() >= w) return text.substr(0, w);
  return right ? std::string(w - text.size(), ' ') + text
               : text + std::string(w - text.size(), ' ');
}

std::string Trim(std::string text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A group or sub-group: the records between changes of its expression's value.
struct Break {
  Expression key;  // empty: the form has no such level
  std::string heading;
  std::string marker;    // "**" for a group, "*" for a sub-group
  std::string subtotal;  // the title of its totals
  std::string value;     // of the records now printed
  // False until the first record and again after Close, so closing a level that was never opened
  // prints nothing.
  bool open = false;
  std::vector<double> totals;
};

struct Column {
  // Points into the form's column list, so the form must outlive the printer.
  const FrmColumn* form;
  Expression contents;
  // Set by Evaluate from the value at the latest record; page heads and total lines use it as it
  // then stands.
  bool numeric = false;
  double total = 0;
  int decimals() const { return std::min(form->decimals, kMaxDecimals); }
};

class ReportPrinter {
 public:
  ReportPrinter(Runtime& rt, const FrmForm& form) : rt_(rt), form_(form) {}

  Status Print() {
    Status status = Prepare(form_.group, form_.group_heading, "**", "** Subtotal **", &group_);
    if (status.ok()) {
      status = Prepare(form_.subgroup, form_.subgroup_heading, "*", "* Subsubtotal *", &subgroup_);
    }
    if (!status.ok()) return status;
    for (const FrmColumn& column : form_.columns) {
      Column c{&column, Expression()};
      if (!column.contents.empty()) {
        status = Expression::Compile(column.contents, &c.contents);
        if (!status.ok()) return status;
      }
      columns_.push_back(std::move(c));
      any_total_ = any_total_ || column.total;
    }
    WorkArea& area = rt_.area();
    status = area.GoTop();
    if (!status.ok()) return status;
    // The kind of each column, for the alignment of its heading, from the first record.
    std::vector<std::string> cells;
    // Must precede the first NewPage, which aligns headings by `numeric`. The loop evaluates this
    // record again.
    status = Evaluate(&cells);
    if (!status.ok()) return status;

    if (form_.flags & kFrmEjectBefore) rt_.console().Eject();
    NewPage();
    const int per_record = form_.double_space ? 2 : 1;
    while (!area.eof()) {
      status = Evaluate(&cells);
      if (!status.ok()) return status;
      // Runs before this record's numbers are added below, so the subtotals it prints cover only
      // the records of the closing run.
      status = Breaks();
      if (!status.ok()) return status;
      if (!form_.summary) {
        // Asks for the record line and its blank line together, so double spacing never splits
        // them over two pages.
        Room(per_record);
        std::string line = Margin();
        for (size_t i = 0; i < columns_.size(); ++i) line += (i ? " " : "") + cells[i];
        Line(line);
        if (form_.double_space) Line("");
      }
      // Done for summary forms too, and for columns without a total; Totals leaves those blank.
      for (size_t i = 0; i < columns_.size(); ++i) {
        columns_[i].total += numbers_[i];
        for (Break* level : {&group_, &subgroup_}) {
          if (level->open) level->totals[i] += numbers_[i];
        }
      }
      status = area.Skip(1);
      if (!status.ok()) return status;
    }
    // The inner level closes first, so its sums stand above those of the group around it.
    Close(&subgroup_);
    Close(&group_);
    if (any_total_) {
      std::vector<double> totals;
      for (const Column& c : columns_) totals.push_back(c.total);
      Totals("*** Total ***", totals);
    }
    if (form_.flags & kFrmEjectAfter) rt_.console().Eject();
    return Status();
  }

 private:
  Status Prepare(const std::string& key, const std::string& heading, const char* marker,
                 const char* subtotal, Break* level) {
    level->heading = heading;
    level->marker = marker;
    level->subtotal = subtotal;
    // An empty key leaves the expression empty, and Breaks then passes over the level.
    return key.empty() ? Status() : Expression::Compile(key, &level->key);
  }

  // Closes the levels whose value changes at this record and opens them
  // again with their heading line.
  Status Breaks() {
    std::string values[2];
    Break* levels[2] = {&group_, &subgroup_};
    for (int n = 0; n < 2; ++n) {
      if (levels[n]->key.empty()) continue;
      Value value;
      Status status = levels[n]->key.Evaluate(rt_.context(), &value);
      if (!status.ok()) return status;
      // Runs are told apart by trimmed display text, so values that display alike stay in one run.
      values[n] = Trim(DisplayText(value));
    }
    const bool new_group = !group_.key.empty() && (!group_.open || values[0] != group_.value);
    // A new group also restarts the sub-group, even with an equal value: going from group A to B
    // with sub-group X in both closes X and opens it again, so its sums never span two groups.
    const bool new_subgroup =
        !subgroup_.key.empty() && (new_group || !subgroup_.open || values[1] != subgroup_.value);
    if (new_subgroup) Close(&subgroup_);
    if (new_group) {
      // Remembered before Close clears it: the first group has nothing to close and must not eject
      // the page whose head was just printed.
      const bool closed = group_.open;
      Close(&group_);
      if (closed && form_.eject_after_group) {
        rt_.console().Eject();
        NewPage();
      }
    }
    for (int n = 0; n < 2; ++n) {
      Break& level = *levels[n];
      if (n == 0 ? !new_group : !new_subgroup) continue;
      level.value = values[n];
      level.open = true;
      level.totals.assign(columns_.size(), 0);
      Room(1);
      // The outer Trim drops the joining blank when the heading or value is empty: no heading and
      // the value SOUP give "** SOUP".
      Line(Margin() + level.marker + " " + Trim(level.heading + " " + level.value));
    }
    return Status();
  }

  void Close(Break* level) {
    if (!level->open) return;
    level->open = false;
    if (any_total_) Totals(level->subtotal, level->totals);
  }

  // A title line, then the totalled columns' sums under their columns.
  void Totals(const std::string& title, const std::vector<double>& totals) {
    // Keeps the title and its sums on one page.
    Room(2);
    Line(Margin() + title);
    std::string line = Margin();
    for (size_t i = 0; i < columns_.size(); ++i) {
      const Column& c = columns_[i];
      line += i ? " " : "";
      // Other columns are filled with blanks of their width, so the sums stay under their own
      // columns.
      line += c.form->total && c.numeric ? NumberText(totals[i], c.form->width, c.decimals())
                                         : std::string(static_cast<size_t>(c.form->width), ' ');
    }
    Line(line);
  }

  // A new page when the next `lines` do not fit; a page too short for its
  // head still takes them, so printing always ends.
  void Room(int lines) {
    // With 58 lines to a page and 57 printed, one more line fits, but two would make 59 and start
    // a new page.
    if (lines_on_page_ > head_lines_ && lines_on_page_ + lines > form_.lines_per_page) {
      rt_.console().Eject();
      NewPage();
    }
  }

  std::string Margin() const { return std::string(static_cast<size_t>(form_.left_margin), ' '); }

  // All text goes through here; a line sent straight to the console would be missing from the page
  // count.
  void Line(const std::string& text) {
    rt_.console().QOut(text);
    ++lines_on_page_;
  }

  // Every column's cell for the current record, and its numeric value for the totals.
  Status Evaluate(std::vector<std::string>* cells) {
    cells->clear();
    // Columns that are not numeric keep 0, so the summing needs no test of kind.
    numbers_.assign(columns_.size(), 0);
    for (size_t i = 0; i < columns_.size(); ++i) {
      Column& c = columns_[i];
      Value value = Value::Character("");
      if (!c.contents.empty()) {
        Status status = c.contents.Evaluate(rt_.context(), &value);
        if (!status.ok()) return status;
      }
      c.numeric = value.is_numeric();
      if (c.numeric) {
        numbers_[i] = value.number;
        cells->push_back(NumberText(value.number, c.form->width, c.decimals()));
      } else {
        cells->push_back(Fit(DisplayText(value), c.form->width, false));
      }
    }
    return Status();
  }

  void NewPage() {
    ++page_;
    lines_on_page_ = 0;
    if (!(form_.flags & kFrmPlain)) {
      Line(Margin() + "Page No." + NumberText(page_, 5, 0));
      Line(Margin() + DateText(rt_.Today()));
      Line("");
    }
    const std::vector<std::string> heading = HeadingLines(form_.page_heading);
    if (!heading.empty()) {
      const int room = form_.page_width - form_.left_margin - form_.right_margin;
      for (const std::string& text : heading) {
        // Room for 70 and a text of 30 give 20 blanks in front. A heading wider than the room
        // starts at the margin and is not cut.
        const int pad = std::max(0, (room - static_cast<int>(text.size())) / 2);
        Line(Margin() + std::string(static_cast<size_t>(pad), ' ') + text);
      }
      Line("");
    }
    std::vector<std::vector<std::string>> headings;
    size_t rows = 0;
    for (const Column& c : columns_) {
      headings.push_back(HeadingLines(c.form->heading));
      rows = std::max(rows, headings.back().size());
    }
    // Column headings are aligned at the top: those with fewer lines get blank rows below.
    for (size_t row = 0; row < rows; ++row) {
      std::string line = Margin();
      for (size_t i = 0; i < columns_.size(); ++i) {
        const std::string text = row < headings[i].size() ? headings[i][row] : "";
        line += (i ? " " : "") + Fit(text, columns_[i].form->width, columns_[i].numeric);
      }
      Line(line);
    }
    if (rows > 0) Line("");
    // Room compares against this to tell whether anything stands below the head.
    head_lines_ = lines_on_page_;
  }

  Runtime& rt_;
  const FrmForm& form_;
  std::vector<Column> columns_;
  std::vector<double> numbers_;
  bool any_total_ = false;
  int page_ = 0;
  int lines_on_page_ = 0;
  int head_lines_ = 0;  // of the page now printed
  Break group_;
  Break subgroup_;
};

}  // namespace

Status PrintReportForm(Runtime& rt, std::string_view name) {
  const std::string file_name = UpperText(WithDefaultExtension(name, ".FRM"));
  const std::optional<std::string> path = rt.files().Find(file_name);
  if (!path) return Status::Dos(kDosFileNotFound, file_name);
  FrmForm form;
  Status status = ReadFrmFile(rt.files().file_system(), *path, file_name, &form);
  if (!status.ok()) return status;
  Console& con = rt.console();
  const bool console_was_on = con.console_on();
  const bool print_was_on = con.print_on();
  con.SetConsole(false);
  con.SetPrint(true);
  // Failures come back as a status, so the two settings are restored after them as well.
  status = ReportPrinter(rt, form).Print();
  con.SetPrint(print_was_on);
  con.SetConsole(console_was_on);
  return status;
}

}  // namespace quillaby
