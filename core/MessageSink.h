#pragma once
// Where a reader hands the messages about broken input: the reader only reports, and its caller
// decides whether they become message boxes (ErrorHandler::show_error), a log or nothing at all.

#include "kit/GwString.h"

#include <functional>

using MessageSink = std::function<void(const GwString& message)>;
