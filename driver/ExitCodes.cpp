#include "driver/ExitCodes.h"

int EXIT_CODE = 0;
