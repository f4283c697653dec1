// The layer above.
#pragma once

#include "low/reaches_up.h"
