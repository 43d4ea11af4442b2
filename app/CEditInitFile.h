#pragma once
// CEditInitFile: the settings-file editor. It shows the lines of the settings file in force as a
// list of keys and values, lets the user edit the values in place, and at OK writes the file back
// and reads it again, so that the edits take effect without a restart.

#include "views/GwView.h"

#include <string>
#include <vector>

class CEditInitFile : public GwView {
public:
    explicit CEditInitFile(GwCore* parent);
    ~CEditInitFile() override;

    int OnShow(GwCore* w, GwEvent* e, const GwUD& ud) override;
    int OnOK(GwCore* w, GwEvent* e, const GwUD& ud);

    // One line of the file: the key is the text before the first "=", or the whole line.
    struct Line {
        GwString key;
        bool hasValue = false;
        GwString value;
    };
    // Lines are taken whole, however long; a CR before the line feed is dropped.
    static std::vector<Line> ParseLines(const std::string& text);
    // Each line as key "=" value (the key alone for a line without "=" and value), line feeds.
    static std::string ComposeLines(const std::vector<Line>& lines);

private:
    // The lines with the values of the list, written through a temporary file; false when the
    // file could not be written (the old one stays).
    bool Write(const GwString& path);

    GwCore* m_pcoList = nullptr;
    std::vector<Line> m_aLines;  // one per row of the list
    bool m_bUnreadable = false;
};
