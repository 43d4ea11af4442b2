// check-source: allow raw-owner in this file (NewInterface keeps the system's raw-pointer interface; callers
// wrap the result at once)
#include "devicelink/CIfCreator.h"

#include "devicelink/CDXP3xxIf.h"
#include "devicelink/CDXP7xxIf.h"
#include "devicelink/CJNB755_WQE755If.h"
#include "devicelink/CKWR755If.h"
#include "devicelink/CMPT12x_17xIf.h"

#include <array>
#include <memory>

namespace {

template <typename T>
CDevRepoIf* make()
{
    return new T();
}

// The trial order: earlier classes win where names overlap ("17x" is CMPT175If).
constexpr std::array<CDevRepoIf* (*)(), 31> kTrialOrder = {
    make<CMPT175If>,    make<CMPT172If>,   make<CMPT1723LIf>, make<CMPT1703LIf>, make<CMPT174If>,
    make<CMPT1743LIf>,  make<CMPT125If>,   make<CMPT123If>,   make<CMPT122If>,   make<CJNB755If>,
    make<CWQE755If>,    make<CKWR755If>,   make<CVelmoDeviceIf>, make<CDXQ705If>, make<CDXP705If>,
    make<CDXP715If>,    make<CDXP712If>,   make<CDXP72xQZTIf>, make<CDXP72xIf>,  make<CDXP77xIf>,
    make<CDXP76xIf>,    make<CDXP73xIf>,   make<CDXP78xIf>,   make<CDXP752If>,   make<CDXP302If>,
    make<CDXP315If>,    make<CDXP392If>,   make<CDXP325If>,   make<CDXP365If>,   make<CDXP335If>,
    make<CDXP38xIf>,
};

}  // namespace

bool CIfCreator::MatchInterface(CDevRepoIf* candidate, const GwString& name)
{
    const GwString upper = name.upper();
    return upper == candidate->GetDeviceName().upper() || upper == candidate->GetShortDeviceName().upper()
           || upper == candidate->GetAltShortDeviceName().upper() || name == candidate->GetDeviceID();
}

CDevRepoIf* CIfCreator::NewInterface(CDevRepoIf* old, const GwString& name)
{
    const GwString wanted = name;  // before `old` goes: the name may be one of its members
    delete old;
    for (auto create : kTrialOrder) {
        std::unique_ptr<CDevRepoIf> candidate(create());
        if (MatchInterface(candidate.get(), wanted))
            return candidate.release();
    }
    return new CUnknownIf();
}
