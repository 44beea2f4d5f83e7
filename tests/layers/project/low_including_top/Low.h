/*
 * Declares an empty Low with no base and no includes.
 */
#pragma once

struct Low {};
