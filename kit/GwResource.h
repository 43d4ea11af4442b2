#pragma once
// GwResource: one parsed resource file (.cgw dialogs, .ngw texts), kept in memory by the resource
// manager so that a dialog can be built again after it was freed. The file format is described in
// kit/README.md.

#include "kit/GwString.h"

#include <QByteArray>

#include <memory>
#include <utility>
#include <vector>

struct GwResourceCallback {
    GwString event;
    GwString name;
    GwString userData;
};

struct GwResourceNode {
    GwString element;  // the kind: "dialog", "button", "text", ...
    GwString name;
    std::vector<std::pair<GwString, GwString>> attributes;  // in file order, "name" excluded
    GwString text;                                          // character content, verbatim
    std::vector<GwResourceCallback> callbacks;
    std::vector<GwString> items;  // rows of lists, combo boxes and spin buttons
    std::vector<std::unique_ptr<GwResourceNode>> children;
    int line = 0;

    bool has(const char* attribute) const;
    GwString attr(const char* attribute, const GwString& fallback = GwString()) const;
    int intAttr(const char* attribute, int fallback = 0) const;
};

class GwResourceFile {
public:
    // Bounds against broken or hostile files.
    static constexpr long long MaxFileBytes = 16LL * 1024 * 1024;
    static constexpr int MaxDepth = 64;
    static constexpr int MaxNodes = 200000;

    GwResourceFile() = default;
    GwResourceFile(const GwResourceFile&) = delete;
    GwResourceFile& operator=(const GwResourceFile&) = delete;

    // False with error() set when the file cannot be read or is not a well-formed resource file;
    // nothing of a broken file is kept.
    bool load(const GwString& path);
    bool parse(const QByteArray& content);

    const GwString& path() const { return m_sPath; }
    const GwString& error() const { return m_sError; }
    // Elements of unknown kinds, skipped with their contents ("line N: <name>").
    const std::vector<GwString>& skipped() const { return m_aSkipped; }

    // The top-level object of that name, or null.
    const GwResourceNode* find(const GwString& name) const;
    const std::vector<std::unique_ptr<GwResourceNode>>& objects() const { return m_aObjects; }
    // <value name="..."> entries of the file's database; found tells whether the name exists.
    GwString database_value(const GwString& name, bool* found = nullptr) const;

private:
    std::vector<std::unique_ptr<GwResourceNode>> m_aObjects;
    std::vector<std::pair<GwString, GwString>> m_aValues;
    std::vector<GwString> m_aSkipped;
    GwString m_sPath;
    GwString m_sError;
};

// Whether an element name is a kind the kit builds (widgets, menus, text objects).
bool GwIsKnownKind(const GwString& element);
