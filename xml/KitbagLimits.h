#pragma once
// Bounds of the XML reader. The documents it reads (device answers of the Ethernet scan) are a few
// kilobytes at most; the bounds keep hostile input from costing more than a linear pass.

#include <cstddef>

namespace kitbag {

inline constexpr std::size_t kMaxInput = 1024 * 1024;  // larger input is refused unread
inline constexpr int kMaxDepth = 64;                    // nesting deeper than this stops the parse
inline constexpr int kMaxElements = 10000;              // elements of one document
inline constexpr int kMaxAttributes = 64;               // attributes of one element

// What ValidateTag makes of the text between "<" and ">".
enum TagKind : int {
    kTagNone = -1,         // empty tag text: nothing happens
    kTagOpen = 0,
    kTagClose = 1,
    kTagEmpty = 2,         // "<name/>"
    kTagInstruction = 3,   // "<?...?>"
    kTagDeclaration = 4,   // "<!...>": comments, DOCTYPE, CDATA are handled before classification
};

} // namespace kitbag
