#pragma once
// All value types of the parameter model in one include.
#include "core/EwListTypes.h"
#include "core/EwScalarTypes.h"
#include "core/EwType.h"
