// IndexKey: what an index holds for a key field. A character field's key is
// its text as the record holds it; a numeric field's key is the 8-byte form
// of its value (NumericKey), whatever the field's width. INDEX ON, the
// start-up build and PACK all make their keys here, so that an index built
// one way finds the records edited another.
#ifndef QUILLABY_SERVICES_TABLES_INDEX_KEY_H_
#define QUILLABY_SERVICES_TABLES_INDEX_KEY_H_

#include <string>
#include <string_view>

#include "services/tables/dbf_table.h"

namespace quillaby {

// The index's key type ('N' or 'C') and key width for a key field.
char IndexKeyType(const FieldInfo& field);
int IndexKeyWidth(const FieldInfo& field);

// The key of one field text.
std::string IndexKey(const FieldInfo& field, std::string_view text);
// The keys of a column of field texts (each field.width bytes, in record
// order), in the same order.
std::string IndexKeys(const FieldInfo& field, std::string texts);

}  // namespace quillaby

#endif  // QUILLABY_SERVICES_TABLES_INDEX_KEY_H_
