/*
 * Loads resource files and builds kit objects from their named nodes, binding each object's
 * callbacks to functions found in function-description tables. use() and use_text() append a
 * parsed file to m_aFiles and mark it last used, so use_func_desc() must follow them to attach
 * tables to that file; load(), resolve() and database_value() then search the files newest first.
 * load() caches each built object by name and owns the parentless ones until reset(), while free()
 * and forget() keep the cache and the owned list in step with deletions. Scripts bound to the
 * "interpreter" callback are only recorded, in a bounded log.
 */
#include "kit/GwRcMgr.h"

#include "kit/GwShape.h"

#include "kit/GwQt.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

constexpr int kMaxInterpreterLog = 1000;

std::vector<GwInterpretedScript>& interpreterLog()
{
    static std::vector<GwInterpretedScript> log;
    return log;
}

bool isTrue(const GwString& text)
{
    // Only these exact spellings count as true, case included, so "True" or "on" read as false.
    return text == "1" || text == "true" || text == "yes";
}

}  // namespace

GwRcMgr::GwRcMgr() = default;

GwRcMgr::~GwRcMgr()
{
    reset();
}

void GwRcMgr::reset()
{
    // Owned objects go; objects under a parent belong to that parent and are only forgotten.
    for (auto& [name, object] : m_aCache)
        object->set_rc_mgr(nullptr);
    // The cache is cleared and the owned list swapped into a local before any delete, so a
    // forget() reached while an object is destroyed edits emptied members, not the list being
    // walked; search directories and the last error survive.
    m_aCache.clear();
    std::vector<GwCore*> owned;
    owned.swap(m_aOwned);
    for (GwCore* object : owned)
        delete object;
    m_aFiles.clear();
    m_pLastUsed = nullptr;
    m_aUnknownNames.clear();
    m_nLanguage = 0;
}

void GwRcMgr::add_search_dir(const GwString& dir)
{
    m_aSearchDirs.push_back(dir);
}

void GwRcMgr::clear_search_dirs()
{
    m_aSearchDirs.clear();
}

GwString GwRcMgr::resolve_path(const GwString& file) const
{
    const QString name = GwToQString(file);
    if (QFileInfo(name).isAbsolute())
        return file;
    for (const GwString& dir : m_aSearchDirs) {
        const QString candidate = QDir(GwToQString(dir)).filePath(name);
        if (QFileInfo::exists(candidate))
            return GwFromQString(candidate);
    }
    return file;
}

GwRcMgr::UsedFile* GwRcMgr::find_file(const GwString& file)
{
    for (auto& used : m_aFiles)
        if (used->name == file || used->path == file)
            return used.get();
    return nullptr;
}

const GwRcMgr::UsedFile* GwRcMgr::find_file(const GwString& file) const
{
    return const_cast<GwRcMgr*>(this)->find_file(file);
}

bool GwRcMgr::use(const GwString& file)
{
    // A file already in use is not reloaded; it only becomes the last used again, so tables
    // attached next join the existing entry.
    if (UsedFile* used = find_file(file)) {
        m_pLastUsed = used;
        return true;
    }
    auto used = std::make_unique<UsedFile>();
    used->name = file;
    used->path = resolve_path(file);
    used->resource = std::make_unique<GwResourceFile>();
    // On failure the last-used pointer is cleared, so a use_func_desc() that follows a failed
    // use() returns false rather than attaching tables to another file; an empty error text is
    // stored but not logged.
    if (file.isEmpty() || !used->resource->load(used->path)) {
        m_sLastError = used->resource->error();
        if (!m_sLastError.isEmpty())
            qWarning("kit resources: %s", m_sLastError.c_str());
        m_pLastUsed = nullptr;
        return false;
    }
    for (const GwString& skipped : used->resource->skipped())
        qWarning("kit resources: %s: skipped unknown element %s", used->path.c_str(), skipped.c_str());
    m_pLastUsed = used.get();
    m_aFiles.push_back(std::move(used));
    return true;
}

bool GwRcMgr::use_text(const GwString& name, const QByteArray& content)
{
    if (UsedFile* used = find_file(name)) {
        m_pLastUsed = used;
        return true;
    }
    auto used = std::make_unique<UsedFile>();
    used->name = name;
    used->path = name;
    used->resource = std::make_unique<GwResourceFile>();
    if (content.size() > GwResourceFile::MaxFileBytes) {
        m_sLastError = name + ": too large";
        qWarning("kit resources: %s", m_sLastError.c_str());
        m_pLastUsed = nullptr;
        return false;
    }
    if (name.isEmpty() || !used->resource->parse(content)) {
        m_sLastError = name + ": " + used->resource->error();
        qWarning("kit resources: %s", m_sLastError.c_str());
        m_pLastUsed = nullptr;
        return false;
    }
    m_pLastUsed = used.get();
    m_aFiles.push_back(std::move(used));
    return true;
}

bool GwRcMgr::use_func_desc(const GwFuncDesc* table)
{
    if (!m_pLastUsed || !table)
        return false;
    auto& tables = m_pLastUsed->tables;
    // Tables are compared by address, so attaching one table twice keeps one copy and the search
    // order stays that of first attachment.
    if (std::find(tables.begin(), tables.end(), table) == tables.end())
        tables.push_back(table);
    return true;
}

bool GwRcMgr::unuse(const GwString& file)
{
    for (auto it = m_aFiles.begin(); it != m_aFiles.end(); ++it) {
        if ((*it)->name == file || (*it)->path == file) {
            // The last-used pointer is cleared before the erase destroys the UsedFile it points
            // to; objects already built from the file stay cached.
            if (m_pLastUsed == it->get())
                m_pLastUsed = nullptr;
            m_aFiles.erase(it);
            return true;
        }
    }
    return false;
}

bool GwRcMgr::is_used(const GwString& file) const
{
    return find_file(file) != nullptr;
}

GwCallbackFunc GwRcMgr::lookup(const GwFuncDesc* table, const GwString& name)
{
    // A table ends at the first entry whose name and func are both null; an entry with a func but
    // no name is passed over, not taken as the end.
    for (const GwFuncDesc* entry = table; entry->name || entry->func; ++entry)
        if (entry->name && name == entry->name)
            return entry->func;
    return nullptr;
}

GwCallbackFunc GwRcMgr::resolve(const GwString& name, const GwString& file)
{
    // "interpreter" is reserved: it maps to interpreter() before any table is asked, so a table
    // entry of that name is never reached.
    if (name == "interpreter")
        return &interpreter;
    // The node's own file's tables come first, then every file newest first; a name found nowhere
    // gives null and is warned about once until reset() empties m_aUnknownNames.
    if (const UsedFile* own = file.isEmpty() ? nullptr : find_file(file))
        for (const GwFuncDesc* table : own->tables)
            if (GwCallbackFunc f = lookup(table, name))
                return f;
    for (auto it = m_aFiles.rbegin(); it != m_aFiles.rend(); ++it)
        for (const GwFuncDesc* table : (*it)->tables)
            if (GwCallbackFunc f = lookup(table, name))
                return f;
    if (std::find(m_aUnknownNames.begin(), m_aUnknownNames.end(), name) == m_aUnknownNames.end()) {
        m_aUnknownNames.push_back(name);
        qWarning("kit resources: no callback named %s", name.c_str());
    }
    return nullptr;
}

GwCore* GwRcMgr::load(const GwString& name, GwCore* parent, int flags)
{
    (void)flags;
    // The cache is keyed by name alone, so a second load() of a name returns the first object
    // whatever parent is passed; flags has no effect.
    if (auto it = m_aCache.find(name); it != m_aCache.end())
        return it->second;
    for (auto it = m_aFiles.rbegin(); it != m_aFiles.rend(); ++it) {
        const GwResourceNode* node = (*it)->resource->find(name);
        if (!node)
            continue;
        GwCore* object = build(*node, parent, **it);
        object->set_rc_mgr(this);
        m_aCache[name] = object;
        // Objects built without a parent are owned here and deleted by reset(); a name no used
        // file holds yields null and is not cached.
        if (!parent)
            m_aOwned.push_back(object);
        return object;
    }
    return nullptr;
}

bool GwRcMgr::is_loaded(const GwString& name) const
{
    return m_aCache.count(name) != 0;
}

bool GwRcMgr::free(const GwString& name)
{
    auto it = m_aCache.find(name);
    if (it == m_aCache.end())
        return false;
    delete it->second;  // tells forget()
    return true;
}

void GwRcMgr::forget(GwCore* object)
{
    for (auto it = m_aCache.begin(); it != m_aCache.end();) {
        if (it->second == object)
            it = m_aCache.erase(it);
        else
            ++it;
    }
    m_aOwned.erase(std::remove(m_aOwned.begin(), m_aOwned.end(), object), m_aOwned.end());
}

GwCore* GwRcMgr::copy(GwCore* w, GwCore* parent)
{
    return w ? w->clone(parent) : nullptr;
}

bool GwRcMgr::create(GwCore* w)
{
    return w && w->create();
}

GwString GwRcMgr::database_value(const GwString& name) const
{
    for (auto it = m_aFiles.rbegin(); it != m_aFiles.rend(); ++it) {
        bool found = false;
        // The found flag lets a newer file that gives a name an empty value still win over older
        // files, rather than being passed over as absent.
        GwString value = (*it)->resource->database_value(name, &found);
        if (found)
            return value;
    }
    return {};
}

GwString GwRcMgr::bitmap_path(const GwString& name) const
{
    if (name.isEmpty())
        return {};
    for (const GwString& dir : m_aSearchDirs)
        for (const char* suffix : {"", ".png", ".bmp"}) {
            const QString candidate = QDir(GwToQString(dir)).filePath(GwToQString(name + suffix));
            if (QFileInfo(candidate).isFile())
                return GwFromQString(candidate);
        }
    return name;
}

GwCore* GwRcMgr::build(const GwResourceNode& node, GwCore* parent, const UsedFile& file)
{
    GwCore* w = GwCreateObject(GwKindFromElement(node.element), node.name, parent);
    // Attributes are applied before the children are built, and each child is created under the
    // new object, so the whole subtree hangs from the object returned.
    apply(w, node, file);
    for (const auto& child : node.children)
        build(*child, w, file);
    return w;
}

GwString GwRcMgr::translated(const GwResourceNode& node, const char* attribute) const
{
    if (m_nLanguage > 0) {
        // Example: with m_nLanguage 7, attribute "title" first tries "title.007"; when the node
        // lacks it, or the language is 0, plain "title" is used.
        const GwString variant = GwString(attribute) + "." + GwFromQString(QString::asprintf("%03d", m_nLanguage));
        if (node.has(variant.c_str()))
            return node.attr(variant.c_str());
    }
    return node.attr(attribute);
}

void GwRcMgr::apply(GwCore* w, const GwResourceNode& node, const UsedFile& file)
{
    // Every raw attribute is first handed to set_resource(); the calls below then apply the known
    // ones, so a known attribute reaches the object both ways.
    for (const auto& [k, v] : node.attributes)
        w->set_resource(k, v);
    if (node.has("class"))
        w->set_class_name(node.attr("class"));
    w->set_rectangle(GwRectangle{node.intAttr("x"), node.intAttr("y"), node.intAttr("w"), node.intAttr("h")});
    if (node.has("title"))
        w->set_title(translated(node, "title"));
    w->set_help_id(node.attr("help"));
    w->set_tip(translated(node, "tip"));
    w->set_flags(node.intAttr("flags"));
    w->set_answer(node.intAttr("answer"));
    if (node.has("userdata"))
        w->set_ud_text(node.attr("userdata"));
    if (node.has("fg"))
        w->set_foreground(node.attr("fg"));
    if (node.has("bg"))
        w->set_background(node.attr("bg"));
    if (node.has("font"))
        w->set_font(node.attr("font"));
    if (node.has("columns"))
        w->set_tab_count(node.intAttr("columns"));
    if (node.has("titles"))
        w->set_column_titles(node.attr("titles"));
    if (node.has("editcolumn"))
        w->set_edit_column(node.intAttr("editcolumn"));
    if (node.has("sort"))
        w->set_sorting(node.intAttr("sort"));
    // When only one bound is given the other takes its default, so min="10" alone sets the range
    // 10 to 100.
    if (node.has("min") || node.has("max"))
        w->set_range(node.attr("min", "0").toDouble(), node.attr("max", "100").toDouble());
    if (node.has("mintomax"))
        w->set_min_to_max(isTrue(node.attr("mintomax")));
    if (node.has("buffersize"))
        w->set_buffer_size(node.intAttr("buffersize"));
    if (node.has("format"))
        w->set_format_type(node.intAttr("format"), node.intAttr("precision"));
    else if (node.has("precision"))
        w->set_precision(node.intAttr("precision"));  // a free text field that shows scaled numbers
    if (node.has("maxlength"))
        w->set_max_length(node.intAttr("maxlength"));
    if (node.has("bitmap"))
        w->set_bitmap(node.attr("bitmap"));
    if (node.has("border"))
        w->set_border(isTrue(node.attr("border")));
    if (node.has("buttontype"))
        w->set_button_type(node.intAttr("buttontype"));
    if (node.has("style"))
        w->set_style(node.intAttr("style"));
    if (node.has("indent"))
        w->set_indent(node.intAttr("indent"));
    if (node.has("checkable"))
        w->set_checkable(isTrue(node.attr("checkable")));
    if (node.has("editable"))
        w->set_editable(isTrue(node.attr("editable")));
    if (node.has("editable") && w->is_a(GwKind::ComboBox))
        w->set_typed_entry(isTrue(node.attr("editable")));
    if (node.has("focusable"))
        w->set_focusable(isTrue(node.attr("focusable")));
    // Items are added before text, value and selected are applied, so a selected index can refer
    // to an item from this same node.
    for (const GwString& item : node.items)
        w->add_item(item);
    if (node.has("text"))
        w->set_text(translated(node, "text"));
    else if (!node.text.isEmpty())
        w->set_text(node.text);
    if (node.has("value"))
        w->set_value(node.intAttr("value"));
    if (node.has("selected"))
        w->select_item(node.intAttr("selected"));
    if (node.has("enabled"))
        w->set_enabled(isTrue(node.attr("enabled")));
    if (node.has("visible") && !isTrue(node.attr("visible")))
        w->hide();
    if (node.has("considered"))
        w->set_considered(isTrue(node.attr("considered")));
    for (const GwResourceCallback& cb : node.callbacks) {
        const GwReason reason = GwReasonFromName(cb.event);
        if (reason == GwCB_NONE) {
            qWarning("kit resources: %s line %d: unknown event %s", file.path.c_str(), node.line, cb.event.c_str());
            continue;
        }
        // Resolution tries the callback's own file first; a name that resolves to nothing is still
        // bound, with a null function beside its name.
        w->add_bound_callback(GwCallback{reason, resolve(cb.name, file.name), GwUD(cb.userData), cb.name});
    }
}

GwRcMgr* gw_def_mgr()
{
    // Never destroyed: its objects are Qt widgets, which must go before the QApplication does
    // (GwCleanupApplication), not at static destruction.
    static GwRcMgr* mgr = new GwRcMgr;
    return mgr;
}

int interpreter(GwCore* w, GwEvent* e, const GwUD& ud)
{
    (void)e;
    return GwInterpret(w, ud.text());
}

int GwInterpret(GwCore* w, const GwString& script)
{
    auto& log = interpreterLog();
    // At kMaxInterpreterLog entries the oldest script is dropped first, so the log never exceeds
    // that count; erasing the front shifts all the rest.
    if (static_cast<int>(log.size()) >= kMaxInterpreterLog)
        log.erase(log.begin());
    // Scripts are only recorded, with the widget's id or an empty text for a null widget, and the
    // result is always 1.
    log.push_back(GwInterpretedScript{w ? w->id() : GwString(), script});
    return 1;
}

int interprete_command(GwCore* w, GwEvent* e, const GwUD& ud, const GwString& script, int flag)
{
    (void)e;
    (void)ud;
    (void)flag;
    return GwInterpret(w, script);
}

const std::vector<GwInterpretedScript>& GwInterpreterLog()
{
    return interpreterLog();
}

void GwClearInterpreterLog()
{
    interpreterLog().clear();
}
