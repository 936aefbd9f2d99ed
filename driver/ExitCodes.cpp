#include "model/ExitStatus.h"

namespace vesk {
int (*reportIncoherentInput)() = nullptr;
}  // namespace vesk
