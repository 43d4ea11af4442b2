#pragma once
// The static repository: the program's own connection, picture-output and assistant settings as
// ordinary parameters, built from "statrepo.ini" with built-in defaults, and mirrored to the
// user's settings store by InitMgr::ReadInitFile / WriteInitFile.

#include "core/EwRepository.h"

class InitMgr;

// The repository class: the gateway channel "CHNCANTHROUGH" also answers to the spelling
// "CHNCANTROUGH" used in older texts, so both names reach the same parameter.
class CStaticRepository : public EwRepository {
public:
    CStaticRepository() = default;

    static GwString CanonicalName(const GwString& n);

    EwType* GetTypePtr(const GwString& n) const override;
    bool IsActive(const GwString& n) const override;
    bool IsVisible(const GwString& n) const override;
    bool IsEnabled(const GwString& n) const override;
    GwString type(const GwString& n) const override;
    GwString length(const GwString& n) const override;
    GwString value(const GwString& n, bool raw) const override;
    GwString prf_value(const GwString& n, bool raw) const override;
    GwString Default(const GwString& n, bool raw) const override;
    bool IsValid(const GwString& n, const GwString& v) const override;
    bool set_active(const GwString& n, const bool& flag) override;
    bool set_visible(const GwString& n, const bool& flag) override;
    bool set_enabled(const GwString& n, const bool& flag) override;
    bool set_length(const GwString& n, const GwString& text) override;
    bool set_value(const GwString& n, const GwString& v, bool raw) override;
    bool set_prf_value(const GwString& n, const GwString& v, bool raw) override;
    bool set_default(const GwString& n, const GwString& v, bool raw) override;
    bool set_bounds(const GwString& n, const GwString& low, const GwString& high) override;
    bool SetOffset(const GwString& n, int offset) override;
    int Offset(const GwString& n) const override;
    GwString bounds(const GwString& n) const override;
    DynGwStringPtrArray* Mapping(const GwString& n) const override;
    DynGwStringPtrArray* Enumeration(const GwString& n) const override;
    DynGwStringPtrArray* Exception(const GwString& n) const override;
};

// Null until InitStaticRepo runs; the main program deletes it after its main loop
// (DeleteStaticRepo).
extern EwRepository* gb_StaticRepo;

// Builds the repository from "statrepo.ini" of the data folder (or the given profile) and sets the
// built-in defaults. A repository built earlier is deleted first.
void InitStaticRepo();
void InitStaticRepo(const GwString& profile);
void DeleteStaticRepo();

// The mirror between the repository and the settings store; both directions use the device form,
// so a value read back is the value written.
void StaticRepoFromStore(const InitMgr& settings);
void StaticRepoToStore(const InitMgr& settings);
