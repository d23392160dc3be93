// CONFIG1: the configuration store, its first run and its menu (task C).
#ifndef QUILLABY_APP_CONFIG_CONFIG_MENU_H_
#define QUILLABY_APP_CONFIG_CONFIG_MENU_H_

#include "services/runtime/runtime.h"

namespace quillaby {

void Config1(Runtime& rt);

}  // namespace quillaby

#endif  // QUILLABY_APP_CONFIG_CONFIG_MENU_H_
