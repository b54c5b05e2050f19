#include "UiVersion.h"
