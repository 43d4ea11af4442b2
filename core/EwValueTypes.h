#pragma once
// All value types of the parameter model (Parts 1.101 to 1.103) in one include.
#include "core/EwListTypes.h"
#include "core/EwScalarTypes.h"
#include "core/EwType.h"
