#pragma once
// What a tool window runs each of its transfers with the device inside. The main program hands the
// window a maker of such scopes: a controller project's network is then paused for one transfer
// ("O3") and resumed after it ("O1"), not for as long as the window stays open. Without a maker a
// transfer runs as it is.

#include <functional>
#include <memory>

namespace tools {

class TransferScope {
public:
    virtual ~TransferScope() = default;
};

using TransferScopes = std::function<std::unique_ptr<TransferScope>()>;

// The scope of one transfer: held from its start to its end; null without a maker.
inline std::unique_ptr<TransferScope> BeginTransfer(const TransferScopes& scopes)
{
    return scopes ? scopes() : nullptr;
}

}  // namespace tools
