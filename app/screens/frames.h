// BOX1 and LINE1: the double frame and the single rule every screen draws.
// Both only draw; afterwards the cursor stands at TOP + 1, LEFT + 1.
#ifndef QUILLABY_APP_SCREENS_FRAMES_H_
#define QUILLABY_APP_SCREENS_FRAMES_H_

#include "services/runtime/runtime.h"

namespace quillaby {

void Box1(Runtime& rt, int top, int left, int bottom, int right);
void Line1(Runtime& rt, int top, int left, int bottom, int right);

}  // namespace quillaby

#endif  // QUILLABY_APP_SCREENS_FRAMES_H_
