#pragma once
// Parser: cuts the text of a device reply into parameter values. A group reply is "3" (or "4" for
// operating data), the group ID and then, for every parameter of the group, its own code and its
// value in device form. Every cut of a reply goes through GetArrayOfValues: the reply comes from
// the device and is untrusted, so lengths are checked here and nowhere else.
//
// Base class of the device interface (CDevRepoIf) and of the report layer's template interface.

#include "core/EwPtrArrays.h"
#include "kit/GwString.h"

#include <memory>

class EwRepository;

class Parser {
public:
    Parser();
    virtual ~Parser();
    Parser(const Parser&) = delete;
    Parser& operator=(const Parser&) = delete;

    // The group ID followed by the first code of m_papszParamNames (list order) that is not empty
    // and stands at the start of the text; empty when none does.
    GwString param_prefix(const GwString& text, const GwString& groupId) const;
    // The parameter whose group ID and code begin the command text: 1 with its name and the length
    // of group ID plus code, else 0. Leaves m_papszParamNames on the last group tried.
    int get_param(EwRepository* repository, const GwString& command, GwString& name, int& length);
    // The first group of the repository whose ID begins the command text: 1 and the ID, else 0 and
    // the last ID tried.
    int get_group(EwRepository* repository, const GwString& command, GwString& group) const;
    // The device-form value that the last of the command lines ("3", a group ID, then codes and
    // values, as the extra command lines hold them) gives the named parameter; empty when none
    // does. The lines are cut as replies of the first group that holds the parameter, whose
    // names the parser holds afterwards when a line named that group.
    GwString value_in_commands(EwRepository* repository, const DynGwStringPtrArray& lines, const GwString& name);
    // Replaces the list of parameter names the parser works on (null empties it).
    void set_param_names(std::unique_ptr<DynGwStringPtrArray> names);
    const DynGwStringPtrArray* param_names() const { return m_papszParamNames.get(); }

    static GwString remove_group_id(const GwString& name, const GwString& groupId);
    static int index_nth_occurrence(const GwString& text, const GwString& pattern, int n, int start, int step);
    static GwString remove_nth_occurrence(const GwString& text, const GwString& pattern, int n, int start, int step);
    static void strip_string_front(GwString& text, const GwString& prefix);
    static void strip_string_tail(GwString& text, const GwString& suffix);
    // Appends the filler up to the target length; a gap that is no whole number of fillers is
    // reported (numbered message box) and gives an empty text.
    static GwString fill_up_string(const GwString& text, const GwString& filler, int targetLength);
    int find_nth_param_position(const GwString& text, const GwString& groupId, int n) const;
    static int is_extras_insertion_point(const GwString& line);

    // A value as a write telegram carries it. The device cuts a text ("STRING") by its field's
    // width as it cuts a number, also in its replies: a text narrower than its field, with another
    // field after it in its group, is filled with blanks to the field's width, so that the fields
    // after it stay where the device (and the next reading) looks for them.
    static GwString telegram_value(EwRepository* repository, const GwString& name, const GwString& value,
                                   bool followed);
    // True when another parameter follows the named one in its group.
    static bool followed_in_group(EwRepository* repository, const GwString& name);

    // True when the reply is a reply of that group: it begins with "3" or "4" and the group code
    // (for a "{nn}" group: the code behind the prefix, the reply with or without a filler).
    static bool reply_fits_group(const GwString& groupId, const GwString& reply);

protected:
    // Cuts the reply of one group into names and values (appended in step, each a new string)
    // and hands back what no parameter matched as the extra line ("3" + group + rest; empty when
    // everything was cut). A reply of another group yields nothing and an empty extra line.
    virtual void GetArrayOfValues(EwRepository* repository, const GwString& groupId, const GwString& reply,
                                  DynGwStringPtrArray* names, DynGwStringPtrArray* values, GwString& extra);

    std::unique_ptr<DynGwStringPtrArray> m_papszErrorGroups;
    std::unique_ptr<DynGwStringPtrArray> m_papszParamNames;

private:
    bool cut_one(EwRepository* repository, const GwString& groupId, const GwString& name, GwString& rest,
                 GwString& value) const;
};
