// The selection-criteria dialog shared by review, search, deletion and
// printing: it builds CONDIT from fixed templates, installs the record filter
// and chooses the order. Its variables are privates of the running procedure
// (the caller's), so the filter can read them while the selection is in use.
#ifndef QUILLABY_APP_SCREENS_SELECTION_DIALOG_H_
#define QUILLABY_APP_SCREENS_SELECTION_DIALOG_H_

#include "services/runtime/runtime.h"

namespace quillaby {

enum class SelectionUse { kReview, kSearch, kDeletion, kPrinting };
enum class SelectionOutcome { kCancelled, kNothingSelected, kSelected };

// Entered with the recipe table open with both indexes in the caller's order.
SelectionOutcome SelectRecords(Runtime& rt, SelectionUse use);

}  // namespace quillaby

#endif  // QUILLABY_APP_SCREENS_SELECTION_DIALOG_H_
