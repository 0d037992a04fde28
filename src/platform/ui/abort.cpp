#include "platform/ui/abort.h"

namespace ui {

void abortSilently() {
    throw EAbort();
}

} // namespace ui
