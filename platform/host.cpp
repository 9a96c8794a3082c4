/*
 * Holds the installed host as a bare pointer it never deletes; installing null brings the headless
 * host back.
 */
#include "platform/host.h"

#include <cstdio>

#include "platform/headless.h"

namespace {

Host* installedHost = nullptr;

}  // namespace

Host& CurrentHost() { return installedHost != nullptr ? *installedHost : HeadlessHostInstance(); }
void InstallHost(Host* host) { installedHost = host; }

void EchoDosText(const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); }
