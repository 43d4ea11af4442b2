#pragma once
// DocumentReports: the document's printed forms - the profile sheet of the differences from the
// closest factory profile, its options, the printed report and the RTF report. The work is the
// current session's report manager's; this class asks the document for it at each call.

class CDeviceDoc;

class DocumentReports {
public:
    explicit DocumentReports(CDeviceDoc& document) : m_rDocument(document) {}
    DocumentReports(const DocumentReports&) = delete;
    DocumentReports& operator=(const DocumentReports&) = delete;

    // The sheet of the differences from the closest factory profile.
    void Print();
    // The sheet's options dialog, run modally.
    void Configure();
    // The printed report, with the page comment the user may change first; 1.
    int PrintSclFile();
    // The RTF report into a file the user names; 1.
    int ExportRtf();

private:
    CDeviceDoc& m_rDocument;
};
