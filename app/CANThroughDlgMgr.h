#pragma once
// CANThroughDlgMgr: the choice of the CAN gateway channel that transfers go through. Its radio
// buttons are named by the channel values; "00" means no channel. OK stores the choice and
// answers 6, every other way out answers 15 and stores nothing.

#include "views/GwView.h"

class CANThroughDlgMgr : public GwView {
public:
    CANThroughDlgMgr(EwRepository* repository, const char* dialogName, CDocumentSeam* document, GwCore* parent);
    ~CANThroughDlgMgr() override;

    int OnShow(GwCore* w, GwEvent* e, const GwUD& ud) override;
    int OnQuit(GwCore* w, GwEvent* e, const GwUD& ud) override;
};
