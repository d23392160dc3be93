// The cookbook layout: a title page (the box's name, the date and the
// number of recipes); the contents, a chapter for each code with its
// categories under it, giving each recipe's page; every recipe on a page of
// its own, in the contents' order; the index, by recipe name and by main
// ingredient. Every page after the title page has its number at its foot,
// each line of the contents and the index links to its page, and the
// outline has a bookmark for the contents, each chapter with its recipes,
// and the index.
//
// The contents come first, so each recipe keeps to one page: where the
// page style's floor is not small enough, the type goes smaller still
// rather than run over (the fields of a recipe box always fit at the floor).
// Recipes are asked for one at a time, as their pages are drawn; only the
// contents' and index's lines are held for the whole book.
//
// Part of the typesetting module (pdf_module.h) only.
#ifndef QUILLABY_SERVICES_PRINTER_TYPESET_COOKBOOK_H_
#define QUILLABY_SERVICES_PRINTER_TYPESET_COOKBOOK_H_

#include <cairo.h>

#include "services/base/status.h"
#include "services/printer/typeset_job.h"
#include "services/printer/typeset_text.h"

namespace quillaby {

Status DrawCookbook(const TypesetJob& job, const TextSetter& text, cairo_surface_t* pdf);

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_PRINTER_TYPESET_COOKBOOK_H_
