#pragma once
// The model layer's numbered texts; its information boxes are protocol::InfoBox scopes.

#include "core/CoreConstants.h"
#include "core/ErrorHandler.h"
#include "devicelink/ProtocolScopes.h"
#include "kit/GwString.h"

namespace readerbasis {

inline GwString AssistText(unsigned number, const GwString& first = GwString(), const GwString& second = GwString())
{
    return ErrorHandler::GetStr(number, core::kSectionAssistInfos, first, second);
}

}  // namespace readerbasis
