// MemoryVariables: the public and private variables the procedures share.
//
// Scoping: each running procedure has a frame. Assigning to a name that has
// no visible variable creates a private of the running procedure's frame; a
// private is visible in every procedure that its procedure calls and is
// released when its procedure returns (PopFrame). A parameter is a private of
// the called procedure that hides an outer variable of the same name. A public
// lives until released; declaring an existing name public changes nothing,
// a new public starts as logical false. Names are case-insensitive and
// significant to their first ten characters.
#ifndef QUILLABY_SERVICES_TABLES_MEMORY_VARIABLES_H_
#define QUILLABY_SERVICES_TABLES_MEMORY_VARIABLES_H_

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "services/tables/value.h"

namespace quillaby {

// The canonical form of a variable or field name: upper case, cut to ten characters.
std::string CanonicalName(std::string_view name);

class MemoryVariables {
 public:
  MemoryVariables();

  // Procedure frames. The outermost frame (depth 0) exists from construction.
  void PushFrame();
  void PopFrame();  // releases the privates of the innermost frame
  int depth() const;

  // The visible variable of that name, or nullptr.
  const Value* Find(std::string_view name) const;
  bool Exists(std::string_view name) const { return Find(name) != nullptr; }

  // Sets the visible variable, or creates a private of the running procedure.
  void Assign(std::string_view name, const Value& value);
  // Creates a private of the running procedure that hides any outer one (a parameter).
  void DeclarePrivate(std::string_view name, const Value& value);
  // PUBLIC: no effect when the name is visible; otherwise a new public holding false.
  void DeclarePublic(std::string_view name);

  void Release(std::string_view name);  // the visible variable of that name
  void ReleaseAll();                    // every variable, public and private, in every frame

  // Every visible variable, for SAVE TO (order: creation order).
  std::vector<std::pair<std::string, Value>> Visible() const;
  // RESTORE FROM: releases all variables, then creates each as a private of the running procedure.
  void Restore(const std::vector<std::pair<std::string, Value>>& stored);

 private:
  struct Variable {
    std::string name;  // canonical
    Value value;
    int frame;  // -1 for a public
  };
  std::vector<Variable> variables_;  // later entries hide earlier ones of the same name
  int depth_ = 0;
};

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_TABLES_MEMORY_VARIABLES_H_
