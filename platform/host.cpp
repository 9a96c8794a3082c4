#include "platform/host.h"

#include "platform/headless.h"

namespace {

Host* installedHost = nullptr;

}  // namespace

Host& CurrentHost() { return installedHost != nullptr ? *installedHost : HeadlessHostInstance(); }
void InstallHost(Host* host) { installedHost = host; }
