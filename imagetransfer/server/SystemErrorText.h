#pragma once
// The words a reply or trace gives for a system error number ("disk full"), shared by the transfers
// and the folder commands so that a client reads the same reason for the same cause.

#include <string>

namespace ftp {

// The reason for the error, or "system error <n>" for one without words of its own.
std::string SystemErrorText(int error);

}  // namespace ftp
