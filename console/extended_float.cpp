#include "console/extended_float.h"
