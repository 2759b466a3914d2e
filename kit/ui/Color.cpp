#include "kit/ui/Color.h"
