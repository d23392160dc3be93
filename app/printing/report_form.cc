#include "app/printing/report_form.h"

#include <algorithm>
#include <string>
#include <vector>

#include "services/tables/expression.h"
#include "services/tables/frm_file.h"
#include "services/tables/value.h"

namespace quillaby {
namespace {

constexpr int kMaxDecimals = 15;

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

std::string Fit(std::string text, int width, bool right) {
  const size_t w = static_cast<size_t>(width);
  if (text.size() >= w) return text.substr(0, w);
  return right ? std::string(w - text.size(), ' ') + text : text + std::string(w - text.size(), ' ');
}

struct Column {
  const FrmColumn* form;
  Expression contents;
  bool numeric = false;
  double total = 0;
  int decimals() const { return std::min(form->decimals, kMaxDecimals); }
};

class ReportPrinter {
 public:
  ReportPrinter(Runtime& rt, const FrmForm& form) : rt_(rt), form_(form) {}

  Status Print() {
    for (const FrmColumn& column : form_.columns) {
      Column c{&column, Expression()};
      if (!column.contents.empty()) {
        Status status = Expression::Compile(column.contents, &c.contents);
        if (!status.ok()) return status;
      }
      columns_.push_back(std::move(c));
      any_total_ = any_total_ || column.total;
    }
    WorkArea& area = rt_.area();
    Status status = area.GoTop();
    if (!status.ok()) return status;
    // The kind of each column, for the alignment of its heading, from the first record.
    std::vector<std::string> cells;
    status = Evaluate(&cells);
    if (!status.ok()) return status;

    if (form_.flags & kFrmEjectBefore) rt_.console().Eject();
    NewPage();
    const int per_record = form_.double_space ? 2 : 1;
    while (!area.eof()) {
      status = Evaluate(&cells);
      if (!status.ok()) return status;
      if (!form_.summary) {
        // A page too short for its head still takes one record, so printing always ends.
        if (records_on_page_ > 0 && lines_on_page_ + per_record > form_.lines_per_page) {
          rt_.console().Eject();
          NewPage();
        }
        std::string line = Margin();
        for (size_t i = 0; i < columns_.size(); ++i) line += (i ? " " : "") + cells[i];
        Line(line);
        if (form_.double_space) Line("");
        ++records_on_page_;
      }
      for (size_t i = 0; i < columns_.size(); ++i) columns_[i].total += numbers_[i];
      status = area.Skip(1);
      if (!status.ok()) return status;
    }
    if (any_total_) {
      if (lines_on_page_ + 2 > form_.lines_per_page && records_on_page_ > 0) {
        rt_.console().Eject();
        NewPage();
      }
      Line(Margin() + "*** Total ***");
      std::string line = Margin();
      for (size_t i = 0; i < columns_.size(); ++i) {
        const Column& c = columns_[i];
        line += i ? " " : "";
        line += c.form->total && c.numeric
                    ? NumberText(c.total, c.form->width, c.decimals())
                    : std::string(static_cast<size_t>(c.form->width), ' ');
      }
      Line(line);
    }
    if (form_.flags & kFrmEjectAfter) rt_.console().Eject();
    return Status();
  }

 private:
  std::string Margin() const { return std::string(static_cast<size_t>(form_.left_margin), ' '); }

  void Line(const std::string& text) {
    rt_.console().QOut(text);
    ++lines_on_page_;
  }

  // Every column's cell for the current record, and its numeric value for the totals.
  Status Evaluate(std::vector<std::string>* cells) {
    cells->clear();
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
    records_on_page_ = 0;
    if (!(form_.flags & kFrmPlain)) {
      Line(Margin() + "Page No." + NumberText(page_, 5, 0));
      Line(Margin() + DateText(rt_.Today()));
      Line("");
    }
    const std::vector<std::string> heading = HeadingLines(form_.page_heading);
    if (!heading.empty()) {
      const int room = form_.page_width - form_.left_margin - form_.right_margin;
      for (const std::string& text : heading) {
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
    for (size_t row = 0; row < rows; ++row) {
      std::string line = Margin();
      for (size_t i = 0; i < columns_.size(); ++i) {
        const std::string text = row < headings[i].size() ? headings[i][row] : "";
        line += (i ? " " : "") + Fit(text, columns_[i].form->width, columns_[i].numeric);
      }
      Line(line);
    }
    if (rows > 0) Line("");
  }

  Runtime& rt_;
  const FrmForm& form_;
  std::vector<Column> columns_;
  std::vector<double> numbers_;
  bool any_total_ = false;
  int page_ = 0;
  int lines_on_page_ = 0;
  int records_on_page_ = 0;
};

}  // namespace

Status PrintReportForm(Runtime& rt, std::string_view name) {
  const std::string file_name = UpperText(WithDefaultExtension(name, ".FRM"));
  const std::optional<std::string> path = rt.files().Find(file_name);
  if (!path) return Status::Dos(kDosFileNotFound, file_name);
  FrmForm form;
  Status status = ReadFrmFile(*path, file_name, &form);
  if (!status.ok()) return status;
  Console& con = rt.console();
  const bool console_was_on = con.console_on();
  const bool print_was_on = con.print_on();
  con.SetConsole(false);
  con.SetPrint(true);
  status = ReportPrinter(rt, form).Print();
  con.SetPrint(print_was_on);
  con.SetConsole(console_was_on);
  return status;
}

}  // namespace quillaby
