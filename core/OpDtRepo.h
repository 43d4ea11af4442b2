#pragma once
// Operating-data repositories: a device's identity, user text and counters, read from the device
// group by group ("4?" + group code). Each repository class builds fixed groups of free-text
// parameters; nothing is built from a profile and nothing is ever written to the device.

#include "core/EwRepository.h"

class COpDtRepo : public EwRepository {
public:
    COpDtRepo();
    ~COpDtRepo() override;
};

class COpDtRepo78x : public EwRepository {
public:
    COpDtRepo78x();
    ~COpDtRepo78x() override;
};

class COpDtRepoKWR755 : public EwRepository {
public:
    COpDtRepoKWR755();
    ~COpDtRepoKWR755() override;
};

class COpDtRepoDXP752 : public EwRepository {
public:
    COpDtRepoDXP752();
    ~COpDtRepoDXP752() override;
};

class COpDtRepoMPT1xx : public EwRepository {
public:
    COpDtRepoMPT1xx();
    ~COpDtRepoMPT1xx() override;
};

class COpDtRepoJNB755 : public EwRepository {
public:
    COpDtRepoJNB755();
    ~COpDtRepoJNB755() override;
};

// The repository for a device-family name or device type code, by the main program's rules
// ("18"/"DXP78x", "C5"/"KWR755", "39"/"DXP752", "MPT17"/"MPT12"/"17"/"12", "C7"/"JNB755", else
// the general one). The caller owns the result.
EwRepository* NewOpDtRepo(const GwString& familyOrType);
// The model layer's narrower choice: only "18" or exactly "DXP78x" get the 78x variant.
EwRepository* NewOpDtRepoForModel(const GwString& familyId);
