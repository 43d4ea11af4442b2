#pragma once
// GwRcMgr: the resource manager. It registers resource files (.cgw dialogs, .ngw texts) with the
// callback-name tables that go with them, builds objects by name from them and keeps each built
// object as a cached instance until it is freed or deleted.

#include "kit/GwApplication.h"
#include "kit/GwCore.h"
#include "kit/GwResource.h"

#include <map>
#include <memory>
#include <vector>

class GwRcMgr {
public:
    GwRcMgr();
    ~GwRcMgr();
    GwRcMgr(const GwRcMgr&) = delete;
    GwRcMgr& operator=(const GwRcMgr&) = delete;

    // Folders where relative resource and bitmap names are looked for, in order, before the
    // current directory. Nothing is taken from the environment.
    void add_search_dir(const GwString& dir);
    void clear_search_dirs();

    // Registers a resource file; registering it again succeeds and changes nothing. False when the
    // file cannot be read or is broken (see last_error()).
    bool use(const GwString& file);
    // Registers resource text held in memory under a name, as use() registers a file (tests,
    // built-in resources). Registering a name again changes nothing.
    bool use_text(const GwString& name, const QByteArray& content);
    // Registers a callback-name table with the file last registered successfully; false when
    // there is none or the table is null.
    bool use_func_desc(const GwFuncDesc* table);
    // Forgets a file and its tables; objects already built stay.
    bool unuse(const GwString& file);
    bool is_used(const GwString& file) const;
    const GwString& last_error() const { return m_sLastError; }

    // The object of that name from the registered files (files registered later are searched
    // first), built under the parent; the same instance again until it is freed or deleted. Null
    // when no file holds the name.
    GwCore* load(const GwString& name, GwCore* parent = nullptr, int flags = GwLOAD_CHILD);
    bool is_loaded(const GwString& name) const;
    // Deletes the cached instance so that the next load builds it afresh.
    bool free(const GwString& name);
    // A copy of the object with its children; a null parent gives a top-level copy (owned by the
    // caller, or by the parent).
    GwCore* copy(GwCore* w, GwCore* parent);
    // Realises an object created at run time; objects here are real from the start.
    bool create(GwCore* w);

    // The callback of that name: the file's own tables first, then every table. Unknown names
    // are reported once and give null.
    GwCallbackFunc resolve(const GwString& name, const GwString& file);
    const std::vector<GwString>& unknown_names() const { return m_aUnknownNames; }

    // The three-digit language code; objects built from then on take the attributes text.NNN,
    // title.NNN and tip.NNN of that language where a file has them.
    void set_language(int language) { m_nLanguage = language; }
    int language() const { return m_nLanguage; }
    // A <value> of the registered files; empty when none holds the name.
    GwString database_value(const GwString& name) const;
    // The file a bitmap name stands for (name, name.png, name.bmp in the search folders); the
    // name itself when none exists.
    GwString bitmap_path(const GwString& name) const;

    // Deletes every cached object, forgets every file and the language (between tests).
    void reset();

    // Called by an object that goes away.
    void forget(GwCore* object);

private:
    struct UsedFile {
        GwString name;
        GwString path;
        std::unique_ptr<GwResourceFile> resource;
        std::vector<const GwFuncDesc*> tables;
    };

    GwString resolve_path(const GwString& file) const;
    UsedFile* find_file(const GwString& file);
    const UsedFile* find_file(const GwString& file) const;
    GwCore* build(const GwResourceNode& node, GwCore* parent, const UsedFile& file);
    void apply(GwCore* w, const GwResourceNode& node, const UsedFile& file);
    GwString translated(const GwResourceNode& node, const char* attribute) const;
    static GwCallbackFunc lookup(const GwFuncDesc* table, const GwString& name);

    std::vector<std::unique_ptr<UsedFile>> m_aFiles;  // in registration order
    std::vector<GwString> m_aSearchDirs;
    std::map<GwString, GwCore*> m_aCache;
    std::vector<GwCore*> m_aOwned;  // cached objects without a parent
    std::vector<GwString> m_aUnknownNames;
    UsedFile* m_pLastUsed = nullptr;
    GwString m_sLastError;
    int m_nLanguage = 0;
};

// The default resource manager of the application.
GwRcMgr* gw_def_mgr();

// The kit's command interpreter entry, bound by the name "interpreter". It records the script (the
// user data) with the object's name and returns 1.
int interpreter(GwCore* w, GwEvent* e, const GwUD& ud);
// Runs a "{" script for an object (enable/disable rules); the same record.
int GwInterpret(GwCore* w, const GwString& script);
// The interpreter's full entry: the event, the user data and the flag are accepted and not used.
int interprete_command(GwCore* w, GwEvent* e, const GwUD& ud, const GwString& script, int flag);
struct GwInterpretedScript {
    GwString object;
    GwString script;
};
const std::vector<GwInterpretedScript>& GwInterpreterLog();
void GwClearInterpreterLog();
