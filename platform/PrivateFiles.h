#pragma once
// Files of the program's own below the shared temporary folder. A fixed name in a folder that every
// user may write to can be a link planted by another user, so such files live in a folder of the
// user's own (mode 0700, checked to be ours and no link) and are written to a fresh temporary file
// that is renamed over the name: the write never follows a link, and a reader never sees half a file.

#include <cstddef>
#include <string>

namespace platform {

// "<temporary folder>/<prefix>-<uid>", made when missing; empty when it cannot be made or what is
// there is not a directory of this user's that only this user may enter.
std::string privateTempFolder(const std::string& prefix);

// Writes the bytes as the file at path: a temporary file beside it (opened without following
// links), written in full, then renamed over path. False when any step fails; the file at path is
// then as it was.
bool writeFileReplacing(const std::string& path, const void* data, std::size_t size);

}  // namespace platform
