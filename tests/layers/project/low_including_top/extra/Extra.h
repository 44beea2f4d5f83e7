/*
 * Derives Extra from Top, so it needs Top's full definition.
 */
#pragma once

#include "top/Top.h"

struct Extra : Top {};
