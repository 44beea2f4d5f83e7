/*
 * Derives an empty type from Low, whose full definition it includes.
 */
#pragma once

#include "low/Low.h"

struct Extra : Low {};
