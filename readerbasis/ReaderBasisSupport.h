#pragma once
// Small helpers of the model layer: numbered texts and the information box as a scope.

#include "core/CoreConstants.h"
#include "core/ErrorHandler.h"
#include "kit/GwString.h"

namespace readerbasis {

inline GwString AssistText(unsigned number, const GwString& first = GwString(), const GwString& second = GwString())
{
    return ErrorHandler::GetStr(number, core::kSectionAssistInfos, first, second);
}

// The non-modal information box with a text while the scope runs (or until close()).
class InfoScope {
public:
    explicit InfoScope(const GwString& text) : m_pBox(ErrorHandler::info_msg(text)) {}
    ~InfoScope() { close(); }
    InfoScope(const InfoScope&) = delete;
    InfoScope& operator=(const InfoScope&) = delete;
    void close()
    {
        if (m_pBox)
            ErrorHandler::msgbox_destroy(m_pBox);
        m_pBox = nullptr;
    }

private:
    GwMessageBox* m_pBox;
};

}  // namespace readerbasis
