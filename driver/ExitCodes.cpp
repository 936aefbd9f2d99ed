#include "model/ExitStatus.h"

int EXIT_CODE = 0;

namespace vesk {
int (*reportIncoherentInput)() = nullptr;
}  // namespace vesk
