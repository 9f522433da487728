#pragma once
// A name of its own for each static registration object a macro declares.
#define PH_CONCAT_IMPL(a, b) a##b
#define PH_CONCAT(a, b) PH_CONCAT_IMPL(a, b)
#define PH_UNIQUE_NAME(prefix) PH_CONCAT(prefix, __COUNTER__)
