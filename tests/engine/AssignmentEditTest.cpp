#include "ChainFixture.h"
