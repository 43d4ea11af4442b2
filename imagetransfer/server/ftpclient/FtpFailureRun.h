#pragma once
// A failure of the pull client that comes again at every retry: said when it first comes, then
// only counted. How often it came in a row is said once, when another failure takes its place or
// the run ends.

#include <string>

class CFtpFailureRun {
public:
    // True when text is the failure of the open run; it is counted and not said again.
    bool Repeats(const std::string& text);
    // Opens a run with text, which the caller says now. Close the run before first.
    void Begin(const std::string& text);
    // Closes the run; returns the line that gives its count, or empty when its failure came only once.
    std::string End();

private:
    std::string m_sText;
    int m_nCount = 0;
};
