/*
 * For the object's lifetime, when it runs as root, this process takes an unprivileged effective
 * user and group, and it switches back on destruction.
 */
#include "tests/support/unprivileged_user.h"

#include <QtGlobal>
#include <grp.h>
#include <unistd.h>

namespace test_support {

UnprivilegedUser::UnprivilegedUser() {
    if (::geteuid() != 0)
        return;
    groups_.resize(std::size_t(::getgroups(0, nullptr)));
    // Groups and group id change before the user id, since a non-root effective user can no longer
    // change them; the destructor takes root's user id back first for the same reason.
    if (::getgroups(int(groups_.size()), groups_.data()) != int(groups_.size()) ||
        ::setgroups(0, nullptr) != 0 || ::setegid(kGroup) != 0 || ::seteuid(kUser) != 0)
        qFatal("cannot act as the user %u", unsigned(kUser));
    switched_ = true;
}

UnprivilegedUser::~UnprivilegedUser() {
    if (!switched_)
        return;
    if (::seteuid(0) != 0 || ::setegid(0) != 0 || ::setgroups(groups_.size(), groups_.data()) != 0)
        qFatal("cannot act as root again");
}

} // namespace test_support
