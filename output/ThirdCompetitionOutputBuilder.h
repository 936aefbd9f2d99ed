#pragma once

// The printers are declared with their base.
#include "output/OutputBuilder.h"
