/*
 * Draws boxes and rules from corners that travel through memory variables. Each public procedure
 * opens its own scope, declares the corners as privates in it, and the shared drawing step reads
 * them back as numbers. The scope has to be open before the corners are declared, or they would
 * land in the caller's frame.
 */
#include "app/screens/frames.h"

namespace quillaby {
namespace {

// The parameters TOP, LEFT, BOTTOM, RIGHT as privates of the running frame procedure.
void DeclareCorners(Runtime& rt, int top, int left, int bottom, int right) {
  rt.vars().DeclarePrivate("TOP", Value::Number(top));
  rt.vars().DeclarePrivate("LEFT", Value::Number(left));
  rt.vars().DeclarePrivate("BOTTOM", Value::Number(bottom));
  rt.vars().DeclarePrivate("RIGHT", Value::Number(right));
}

void DrawFrame(Runtime& rt, std::string_view frame) {
  rt.console().Box(static_cast<int>(rt.Number("TOP")), static_cast<int>(rt.Number("LEFT")),
                   static_cast<int>(rt.Number("BOTTOM")), static_cast<int>(rt.Number("RIGHT")),
                   frame);
}

}  // namespace

void Box1(Runtime& rt, int top, int left, int bottom, int right) {
  ProcedureScope scope(rt, "BOX1");
  DeclareCorners(rt, top, left, bottom, right);
  // FRAME is assigned, not declared; when the caller has no such variable it goes away with the
  // BOX1 scope.
  rt.Assign("FRAME", std::string_view(kDoubleFrame));
  DrawFrame(rt, rt.Text("FRAME"));
}

void Line1(Runtime& rt, int top, int left, int bottom, int right) {
  ProcedureScope scope(rt, "LINE1");
  DeclareCorners(rt, top, left, bottom, right);
  DrawFrame(rt, kSingleRule);
}

}  // namespace quillaby
