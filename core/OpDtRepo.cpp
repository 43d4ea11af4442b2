// check-source: allow raw-owner in this file (the family factories of the operating-data repositories keep
// the system's raw-pointer interface; callers wrap the result at once)
#include "core/OpDtRepo.h"

#include "core/EwScalarTypes.h"

#include <initializer_list>
#include <utility>

namespace {

// One field of a device reply: the parameter's own code, its width, and the placeholder shown
// until the device has been read (empty: as many underscores as the width).
struct OpDtField {
    const char* code;
    int length;
    const char* placeholder = nullptr;
};

using Fields = std::initializer_list<OpDtField>;

// The groups are data sets of free-text parameters named group code + field code.
class OpDtGroup : public EwDataSet {
public:
    // Each field becomes an EwString of type "STRING" named group code plus field code, with its
    // width as length and the placeholder as value, and is added in list order. For example,
    // OpDtGroup("ID", kIdFields) starts with "IDv", length 5, value "_____". A default is set only
    // when defaultValue is given, which the constructors below do for TX groups alone.
    OpDtGroup(const GwString& code, Fields fields, const char* defaultValue = nullptr) : EwDataSet(code)
    {
        for (const OpDtField& field : fields) {
            auto* parameter = new EwString(code + field.code, "STRING");
            if (defaultValue)
                parameter->set_default(defaultValue, true);
            parameter->set_length(GwString::number(field.length));
            // Without a placeholder the value is as many underscores as the width, e.g. width 11
            // gives eleven underscores.
            parameter->set_value(field.placeholder ? GwString(field.placeholder)
                                                   : GwString(std::string(static_cast<size_t>(field.length), '_')),
                                 true);
            add_item(parameter);
        }
    }
};

// Identity group fields with the placeholders the dialogs expect ("IDs" shows blanks).
const Fields kIdFields = {{"v", 5}, {"t", 11}, {"n", 7}, {"f", 9}, {"d", 8}, {"q", 3}, {"a", 4}, {"s", 5, "     "}};
// The same fields as kIdFields except "t", which is 13 wide instead of 11.
const Fields kId1xxFields = {{"v", 5}, {"t", 13}, {"n", 7}, {"f", 9}, {"d", 8}, {"q", 3}, {"a", 4}, {"s", 5, "     "}};
// Here "n", "f" and "d" carry a five-underscore placeholder whatever their width, so "n" is 7 wide
// but shows five underscores.
const Fields kId78xFields = {{"v", 15}, {"t", 13}, {"n", 7, "_____"}, {"f", 8, "_____"}, {"d", 8, "_____"}, {"q", 2}};
const Fields kIdDXP752Fields = {{"v", 5}, {"a", 4}, {"t", 11}};
const Fields kIdKWR755Fields = {{"v", 5}, {"t", 11}, {"n", 7}, {"f", 9}, {"d", 8}, {"q", 3}, {"a", 4}};
const Fields kTxFields = {{"u", 30}};
const Fields kDdFields = {{"t", 6}, {"c", 5}, {"o", 5}, {"a", 6}, {"i", 6}, {"g", 4}};
const Fields kDd78xFields = {{"t", 5}, {"c", 10}, {"o", 10}, {"g", 4}};
const Fields kHdFields = {{"t", 5}, {"l", 10}};
const Fields kCnFields = {{"h", 7}, {"s", 5}};
const Fields kCnDXP752Fields = {{"s", 5}};
const Fields kCcFields = {{"c", 8}, {"g", 8}, {"x", 8}, {"m", 8}, {"n", 8}, {"y", 8}};
const Fields kCcDXP752Fields = {{"c", 5}, {"g", 5}, {"x", 5}, {"y", 5}, {"t", 5}};

constexpr const char* kTextDefault = "0";

// Clears the changed state, sets the name, then adds the groups in the order listed; each group
// pointer is handed to the repository as it stands.
void build(EwRepository& repo, const GwString& name, std::initializer_list<EwDataSet*> groups)
{
    repo.ResetChanged();
    repo.set_name(name);
    for (EwDataSet* group : groups)
        repo.add_item(group);
}

// Upper-cases both sides, so "dxp78x" equals "DXP78x".
bool equalsIgnoringCase(const GwString& a, const char* b)
{
    return a.upper() == GwString(b).upper();
}

}  // namespace

COpDtRepo::COpDtRepo()
{
    // The general layout: identity, user text, DD, CN and CC, in that order.
    build(*this, "Operating Data",
          {new OpDtGroup("ID", kIdFields), new OpDtGroup("TX", kTxFields, kTextDefault), new OpDtGroup("DD", kDdFields),
           new OpDtGroup("CN", kCnFields), new OpDtGroup("CC", kCcFields)});
}
COpDtRepo::~COpDtRepo() = default;

COpDtRepo78x::COpDtRepo78x()
{
    // Has an HD group and no CN or CC; TX comes after DD here.
    build(*this, "Operating Data 785",
          {new OpDtGroup("ID", kId78xFields), new OpDtGroup("DD", kDd78xFields),
           new OpDtGroup("TX", kTxFields, kTextDefault), new OpDtGroup("HD", kHdFields)});
}
COpDtRepo78x::~COpDtRepo78x() = default;

COpDtRepoKWR755::COpDtRepoKWR755()
{
    // Three identity groups distinguished by the prefixes "{00}" to "{02}", so their parameters
    // are named like "{00}IDv", "{01}IDv"; every other group carries "{00}".
    build(*this, "Operating Data KWR755",
          {new OpDtGroup("{00}ID", kIdKWR755Fields), new OpDtGroup("{01}ID", kIdKWR755Fields),
           new OpDtGroup("{02}ID", kIdKWR755Fields), new OpDtGroup("{00}TX", kTxFields, kTextDefault),
           new OpDtGroup("{00}DD", kDdFields), new OpDtGroup("{00}CN", kCnFields), new OpDtGroup("{00}CC", kCcFields)});
}
COpDtRepoKWR755::~COpDtRepoKWR755() = default;

COpDtRepoDXP752::COpDtRepoDXP752()
{
    // Has no TX or DD group, and uses the narrower CC and CN field sets.
    build(*this, "Operating Data DXP752",
          {new OpDtGroup("ID", kIdDXP752Fields), new OpDtGroup("CC", kCcDXP752Fields),
           new OpDtGroup("CN", kCnDXP752Fields)});
}
COpDtRepoDXP752::~COpDtRepoDXP752() = default;

COpDtRepoMPT1xx::COpDtRepoMPT1xx()
{
    // Identical to the general repository, name included, except that identity uses kId1xxFields.
    build(*this, "Operating Data",
          {new OpDtGroup("ID", kId1xxFields), new OpDtGroup("TX", kTxFields, kTextDefault), new OpDtGroup("DD", kDdFields),
           new OpDtGroup("CN", kCnFields), new OpDtGroup("CC", kCcFields)});
}
COpDtRepoMPT1xx::~COpDtRepoMPT1xx() = default;

COpDtRepoJNB755::COpDtRepoJNB755()
{
    // Only identity, text and CN; identity uses the general fields.
    build(*this, "Operating Data JNB755",
          {new OpDtGroup("ID", kIdFields), new OpDtGroup("TX", kTxFields, kTextDefault), new OpDtGroup("CN", kCnFields)});
}
COpDtRepoJNB755::~COpDtRepoJNB755() = default;

// The tests run in order and the first match wins: codes are compared exactly, family names
// ignoring case, and the MPT test is a case-sensitive substring test. So "dxp752" gives the DXP752
// variant, "XMPT1700" the MPT1xx one, and "mpt17" or an empty string the general repository.
EwRepository* NewOpDtRepo(const GwString& familyOrType)
{
    const GwString& f = familyOrType;
    if (f == "18" || equalsIgnoringCase(f, "DXP78x"))
        return new COpDtRepo78x;
    if (f == "C5" || equalsIgnoringCase(f, "KWR755"))
        return new COpDtRepoKWR755;
    if (f == "39" || equalsIgnoringCase(f, "DXP752"))
        return new COpDtRepoDXP752;
    if (f.contains("MPT17") || f.contains("MPT12") || f == "17" || f == "12")
        return new COpDtRepoMPT1xx;
    if (f == "C7" || equalsIgnoringCase(f, "JNB755"))
        return new COpDtRepoJNB755;
    return new COpDtRepo;
}

// Both tests are exact and case-sensitive, so "dxp78x" or "C5" get the general repository here.
EwRepository* NewOpDtRepoForModel(const GwString& familyId)
{
    if (familyId == "18" || familyId == "DXP78x")
        return new COpDtRepo78x;
    return new COpDtRepo;
}
