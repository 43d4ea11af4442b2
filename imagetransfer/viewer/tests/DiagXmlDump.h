#pragma once
// The shape of a diagnostic reader's tree in one line, for tests that compare whole trees.

#include "imagetransfer/viewer/DiagXml.h"

#include <string>

namespace diagxmltest {

// name[attributes]=value(children)
inline std::string Dump(const diagxml::CXmlElement& element)
{
    std::string text = element.m_sName + "[" + element.m_sAttributes + "]=" + element.m_sValue;
    if (!element.m_children.empty()) {
        text += "(";
        for (std::size_t i = 0; i < element.m_children.size(); ++i)
            text += (i ? "," : "") + Dump(*element.m_children[i]);
        text += ")";
    }
    return text;
}

}  // namespace diagxmltest
