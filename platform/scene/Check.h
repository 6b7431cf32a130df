#pragma once
// The check lives in the base module; this name stays for the game code that includes it here.
#include "platform/base/Check.h"
