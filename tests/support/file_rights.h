#pragma once

#ifndef _WIN32
#include <unistd.h>

#ifdef __linux__
#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#endif

namespace nuvaro::testing {

/// Makes this process, and every program it starts, bound by the modes of files and folders
/// as any user is, even where it runs as root: it gives up the rights to override and to
/// bypass them, and keeps its user, so that it still reaches whatever it reached before
/// (the build in a folder only its owner may enter among them). False where it could not.
inline bool GiveUpFileRightsOverride() {
#ifdef __linux__
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &header, data) != 0) return false;
    for (const int right : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) {
        // Out of the bounding set too, or a program started as root would get it back; a
        // program another user starts gets none of them.
        if (::geteuid() == 0 && ::prctl(PR_CAPBSET_READ, right) == 1 &&
            ::prctl(PR_CAPBSET_DROP, right) != 0) {
            return false;
        }
        const unsigned bit = 1U << static_cast<unsigned>(right);
        data[0].effective &= ~bit;
        data[0].permitted &= ~bit;
        data[0].inheritable &= ~bit;
    }
    return ::syscall(SYS_capset, &header, data) == 0;
#else
    return ::geteuid() != 0;  // nothing to give up but for root, which keeps its rights here
#endif
}

}  // namespace nuvaro::testing
#endif
