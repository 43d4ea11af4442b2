#pragma once
// Copies of a reading's files into a folder the user chose. The account joins the copy's name
// ("<title>_<account><ext>"), so that the cameras' files of one reading keep apart, and the name is
// cleaned of separators, so that a copy can't land outside the folder.

#include <string>

class CReadingCopier {
public:
    // The folder; a trailing separator is added when missing.
    explicit CReadingCopier(std::string destination);
    const std::string& Destination() const { return m_sDestination; }
    std::string TargetOf(const std::string& source, const std::string& account) const;
    // Copies over an existing copy; true when the copy is complete.
    bool Copy(const std::string& source, const std::string& account) const;

private:
    std::string m_sDestination;
};
